// The quotation puzzle, played as the engine of the quotation app plays it.
//
// The sample library's form: each clue element is the JSON text of
// {"clue", "answer"}, and the record's `solution` maps each answer's number
// (from 1, in clue order) to the positions of its letters in the quote
// grid. A position counts the letters of the grid quote (gameplay's
// `grid-quote`) from 1; digits count too unless the record says
// `ignore-numbers-in-quote`. The player types each answer into its field;
// its letters appear in the grid at their positions. The saved progress is
// the JSON text of {"answers": {NUMBER: TEXT}}, a blank for an empty place.

import {h} from "./dom.js";
import {warn} from "./core.js";

export class Quote {
  constructor(puzzle, gridQuote) {
    this.puzzle = puzzle;
    this.gridQuote = gridQuote ?? "";
    this.solved = puzzle.award !== undefined && puzzle.award !== null;
    const isCell = puzzle["ignore-numbers-in-quote"] ? /\p{L}/u : /[\p{L}\p{N}]/u;
    this.quoteLetters = [...this.gridQuote].filter(c => isCell.test(c));
    this.isCell = isCell;
    this.clues = (puzzle.clues ?? []).map((element, i) => {
      let clue = element;
      if (typeof element === "string") { try { clue = JSON.parse(element); } catch { clue = {clue: element}; } }
      const positions = puzzle.solution?.[String(i + 1)] ?? [];
      const answer = (clue.answer ?? positions.map(p => this.quoteLetters[p - 1] ?? "?").join("")).toUpperCase();
      return {number: i + 1, text: clue.clue ?? String(element), answer, positions, entry: ""};
    });
    for (const c of this.clues) {
      const fromGrid = c.positions.map(p => this.quoteLetters[p - 1] ?? "?").join("").toUpperCase();
      if (fromGrid !== c.answer) warn(`clue ${c.number}: the answer ${c.answer} is ${fromGrid} in the quote grid`);
    }
    this.restore(puzzle.details);
    if (this.solved) for (const c of this.clues) c.entry = c.answer;
  }

  async load() {}

  restore(details) {
    let saved = null;
    try { saved = JSON.parse(details ?? "null"); } catch { return; }
    if (!saved || typeof saved.answers !== "object") return;
    for (const c of this.clues) c.entry = String(saved.answers[c.number] ?? "").toUpperCase().slice(0, c.answer.length);
  }
  details() {
    const answers = {};
    for (const c of this.clues) if (c.entry.trim()) answers[c.number] = c.entry;
    return JSON.stringify({answers});
  }

  draw(onChange) {
    this.cellEls = new Map();
    const grid = h("div", {class: "quote-grid", "aria-label": "Quote grid"});
    let word = h("span", {class: "quote-word"});
    let position = 0;
    for (const c of this.gridQuote) {
      if (c === " ") { grid.append(word); word = h("span", {class: "quote-word"}); continue; }
      if (this.isCell.test(c)) {
        position += 1;
        const cell = h("span", {class: "qcell", data: {quoteCell: position}},
          h("small", {text: String(position)}), h("b", {text: ""}));
        this.cellEls.set(position, cell);
        word.append(cell);
      } else {
        word.append(h("span", {class: "qpunct", text: c}));
      }
    }
    grid.append(word);
    this.inputs = new Map();
    const clues = h("ol", {class: "clues"}, ...this.clues.map(c => {
      const input = h("input", {type: "text", class: "answer", maxlength: c.answer.length, autocomplete: "off",
        autocapitalize: "characters", spellcheck: "false", placeholder: "·".repeat(c.answer.length),
        "aria-label": `Answer ${c.number}: ${c.text}`, data: {answer: c.number}, style: {"--len": c.answer.length},
        on: {input: ev => {
          c.entry = ev.target.value.toUpperCase().replace(/[^\p{L}\p{N} ]/gu, "").slice(0, c.answer.length);
          ev.target.value = c.entry;
          this.clearMarks();
          this.redraw();
          onChange();
        }}});
      input.value = c.entry;
      input.disabled = this.solved;
      this.inputs.set(c.number, input);
      return h("li", {class: "clue"}, h("span", {class: "clue-number", text: String(c.number)}),
        h("span", {class: "clue-text", text: c.text}), input);
    }));
    this.root = h("div", {class: "quote"}, grid, clues);
    this.redraw();
    return this.root;
  }

  redraw() {
    for (const cell of this.cellEls.values()) { cell.querySelector("b").textContent = ""; cell.classList.add("uncovered"); }
    for (const c of this.clues) {
      c.positions.forEach((p, i) => {
        const cell = this.cellEls.get(p);
        if (!cell) return;
        cell.classList.remove("uncovered");
        cell.querySelector("b").textContent = (c.entry[i] ?? "").trim();
      });
      const input = this.inputs?.get(c.number);
      if (input) { input.value = c.entry; input.disabled = this.solved; }
    }
    if (this.solved) for (const [p, cell] of this.cellEls) cell.querySelector("b").textContent = this.quoteLetters[p - 1];
  }

  isSolved() { return this.clues.every(c => c.entry === c.answer); }
  fillSolution() { for (const c of this.clues) c.entry = c.answer; this.redraw(); }

  clearMarks() {
    for (const cell of this.cellEls.values()) { delete cell.dataset.wrong; delete cell.dataset.hint; }
    for (const input of this.inputs.values()) delete input.dataset.wrong;
  }

  // Every entered letter that differs from its answer: [clue, index].
  mistakes() {
    const wrong = [];
    for (const c of this.clues)
      for (let i = 0; i < c.entry.length; i++) if (c.entry[i] !== " " && c.entry[i] !== c.answer[i]) wrong.push([c, i]);
    return wrong;
  }

  check() {
    this.clearMarks();
    const wrong = this.mistakes();
    for (const [c, i] of wrong) {
      const cell = this.cellEls.get(c.positions[i]);
      if (cell) cell.dataset.wrong = "";
      this.inputs.get(c.number).dataset.wrong = "";
    }
    return wrong.length;
  }

  erase() {
    const wrong = this.mistakes();
    for (const [c, i] of wrong) c.entry = (c.entry.slice(0, i) + " " + c.entry.slice(i + 1)).replace(/ +$/, "");
    this.clearMarks();
    this.redraw();
    return wrong.length;
  }

  // Reveal: the first letter, in clue order, that is empty or wrong.
  // Answers the grid position filled, or null when every letter is right.
  reveal() {
    for (const c of this.clues) {
      for (let i = 0; i < c.answer.length; i++) {
        if (c.entry[i] === c.answer[i]) continue;
        c.entry = (c.entry.padEnd(i, " ").slice(0, i) + c.answer[i] + c.entry.slice(i + 1)).replace(/ +$/, "");
        this.clearMarks();
        this.redraw();
        const cell = this.cellEls.get(c.positions[i]);
        if (cell) cell.dataset.hint = "conclusion";
        return c.positions[i];
      }
    }
    return null;
  }
}
