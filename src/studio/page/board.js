// The deduction board, played as the engine of the grid app plays it. The
// layout comes from the core's board geometry (dorv-board): the groups per
// side, the row and column letters (A is the puzzle's first label, B the
// second, ...) and the row table, from which each 1-based cell index gets
// its row and column as index->row-column gives them. Marks are "X"
// (FALSE), "O" (TRUE) or empty; a touch turns empty into X, X into O and O
// into empty. The saved progress is the cell text itself, one character
// per cell ("X", "O", "_"), which is also what suggest-move reads.

import {h} from "./dom.js";
import {call} from "./core.js";

const kCycle = {"": "X", X: "O", O: ""};

export class Board {
  constructor(puzzle) {
    this.puzzle = puzzle;
    this.labels = puzzle.labels ?? [];
    this.titles = this.labels.length;
    this.n = this.labels[0]?.subtitles?.length ?? 0;
    this.solution = new Set(puzzle.solution ?? []);
    this.cells = [];
    this.els = [];
    this.solved = puzzle.award !== undefined && puzzle.award !== null;
  }

  async load() {
    this.gps = await call("dorv-board.groups-per-side", this.titles);
    this.rowLetters = await call("dorv-board.row-letters", this.gps);
    this.columnLetters = await call("dorv-board.column-letters", this.gps);
    this.rows = await call("dorv-board.cell-indices-for-rows", this.gps, this.n);
    this.total = this.rows.reduce((sum, r) => sum + r.count, 0);
    this.cells = new Array(this.total).fill("");
    this.restore(this.puzzle.details);
    if (this.solved) this.fillSolution();
  }

  // The row and column (both 1-based) of a 1-based cell index, walking the
  // row table as the core's index->row-column does.
  rowColumn(index) {
    for (let r = 0; r < this.rows.length; r++) {
      const {first, count} = this.rows[r];
      if (first <= index && index < first + count) return [r + 1, index - first + 1];
    }
    return null;
  }

  itemName(letters, offset) {
    const group = Math.floor((offset - 1) / this.n);
    const label = this.labels[letters[group].charCodeAt(0) - 65];
    return {title: label?.title ?? "?", name: label?.subtitles?.[(offset - 1) % this.n] ?? "?"};
  }

  restore(details) {
    if (typeof details !== "string" || details.length !== this.total || /[^XO_]/.test(details)) return;
    this.cells = [...details].map(c => (c === "_" ? "" : c));
  }
  details() { return this.text(); }
  text() { return this.cells.map(c => c || "_").join(""); }

  draw(onTouch) {
    const side = this.gps * this.n;
    const grid = h("div", {class: "board", role: "grid", style: {"--side": side, "--n": this.n}});
    // Column categories and their items along the top, row ones down the side.
    for (let g = 0; g < this.gps; g++) {
      const col = this.itemName(this.columnLetters, g * this.n + 1);
      grid.append(h("div", {class: "cat cat-col", text: col.title,
        style: {"grid-row": "1", "grid-column": `${3 + g * this.n} / span ${this.n}`}}));
      const row = this.itemName(this.rowLetters, g * this.n + 1);
      grid.append(h("div", {class: "cat cat-row", text: row.title,
        style: {"grid-column": "1", "grid-row": `${3 + g * this.n} / span ${this.n}`}}));
    }
    for (let o = 1; o <= side; o++) {
      grid.append(h("div", {class: "name name-col", text: this.itemName(this.columnLetters, o).name,
                            style: {"grid-row": "2", "grid-column": String(2 + o)}}));
      grid.append(h("div", {class: "name name-row", text: this.itemName(this.rowLetters, o).name,
                            style: {"grid-column": "2", "grid-row": String(2 + o)}}));
    }
    this.els = [];
    for (let k = 1; k <= this.total; k++) {
      const [r, c] = this.rowColumn(k);
      const row = this.itemName(this.rowLetters, r), column = this.itemName(this.columnLetters, c);
      const cell = h("button", {type: "button", class: "cell", data: {cell: `${r},${c}`, index: k - 1, mark: ""},
        "aria-label": `${row.name} and ${column.name}`,
        style: {"grid-row": String(2 + r), "grid-column": String(2 + c)},
        on: {click: () => onTouch(k - 1)}});
      if ((r - 1) % this.n === 0) cell.classList.add("block-top");
      if ((c - 1) % this.n === 0) cell.classList.add("block-left");
      this.els.push(cell);
      grid.append(cell);
    }
    this.grid = grid;
    this.redraw();
    return grid;
  }

  redraw() {
    this.els.forEach((el, i) => { el.dataset.mark = this.cells[i]; el.disabled = this.solved; });
  }

  touch(i) {
    this.cells[i] = kCycle[this.cells[i]];
    this.clearMarks();
    this.redraw();
  }

  truth(i) { return this.solution.has(i) ? "O" : "X"; }

  // The marks equal the solution once its TRUE cells, and only they, are O.
  isSolved() {
    for (let i = 0; i < this.total; i++) if ((this.cells[i] === "O") !== this.solution.has(i)) return false;
    return true;
  }
  fillSolution() {
    for (let i = 0; i < this.total; i++) this.cells[i] = this.truth(i);
  }

  clearMarks() {
    for (const el of this.els) { delete el.dataset.hint; delete el.dataset.wrong; }
  }

  mistakes() {
    const wrong = [];
    this.cells.forEach((m, i) => { if (m && m !== this.truth(i)) wrong.push(i); });
    return wrong;
  }

  // Check Progress: marks the wrong cells; answers how many.
  check() {
    this.clearMarks();
    const wrong = this.mistakes();
    for (const i of wrong) this.els[i].dataset.wrong = "";
    return wrong.length;
  }

  // Erase Mistakes: clears them; answers how many.
  erase() {
    const wrong = this.mistakes();
    for (const i of wrong) this.cells[i] = "";
    this.clearMarks();
    this.redraw();
    return wrong.length;
  }

  // Highlights a hint record's cells (0-based).
  showHint(hint) {
    this.clearMarks();
    for (const i of hint.reason ?? []) if (this.els[i]) this.els[i].dataset.hint = "reason";
    for (const i of hint.conclusion ?? []) if (this.els[i]) this.els[i].dataset.hint = "conclusion";
  }

  // The editions without smart hints: reveals one TRUE cell of the
  // solution that is not yet O (the first, in cell order), or, once every
  // one is, the first cell whose mark is not the solution's. Answers the
  // cell, or null when none is left.
  reveal() {
    let cell = [...this.solution].sort((a, b) => a - b).find(i => this.cells[i] !== "O");
    if (cell === undefined) cell = this.cells.findIndex((m, i) => m !== this.truth(i));
    if (cell === undefined || cell < 0) return null;
    this.cells[cell] = this.truth(cell);
    this.clearMarks();
    this.redraw();
    this.els[cell].dataset.hint = "conclusion";
    return cell;
  }

  pairName(i) {
    const [r, c] = this.rowColumn(i + 1);
    return `${this.itemName(this.rowLetters, r).name}/${this.itemName(this.columnLetters, c).name}`;
  }
}
