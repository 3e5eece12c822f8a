// The gameplay screen around the page's own puzzle engine (board.js for
// the grid app, quote.js for the quotation app).
//
// The screen's texts come from the gameplay model (title, the clue list's
// message, the guide button, the story dialog through its queue, the
// no-hint dialog); the puzzle from the bridge. The engine counts the
// seconds played while the screen is in front and the hints it gives, and
// stores them with the marks through update-puzzle, as an engine does; on
// the solve it stores the award (expert, no hints or solved) with the
// details cleared in one call and presents the congratulations screen.

import {h, clear} from "./dom.js";
import {call, optional, warn} from "./core.js";
import {perform, drain, model} from "./effects.js";
import {checkRecord} from "./protocol.js";
import {dialogOpen, showDialog} from "./dialogs.js";
import {Board} from "./board.js";
import {Quote} from "./quote.js";

const kAwards = {solved: 0, noHints: 1, expert: 2};

export class Gameplay {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.model = null;
    this.titleEl = root.querySelector("[data-title]");
    this.guideEl = root.querySelector("[data-guide]");
    this.messageEl = root.querySelector("[data-clue-message]");
    this.engineEl = root.querySelector("[data-engine]");
    this.hintEl = root.querySelector("[data-hint-message]");
    this.statusEl = root.querySelector("[data-status]");
    root.querySelector("[data-action=back]").addEventListener("click", () => app.act(() => this.back()));
    root.querySelector("[data-action=hints]").addEventListener("click", () => app.act(() => this.openHints()));
    setInterval(() => this.tick(), 1000);
  }

  get bridge() { return this.app.setup.app === "dorv" ? "scaffold-dorv" : "scaffold"; }

  async open(puzzleId) {
    const db = this.app.db;
    if (!this.model) this.model = model("gameplay", await call("gameplay.new", db));
    await call("gameplay.set-puzzle", this.model.handle, puzzleId);
    this.puzzleId = puzzleId;
    this.root.dataset.puzzleId = puzzleId;
    this.hintEl.hidden = true;
    this.titleEl.textContent = await call("gameplay.title", this.model.handle);
    const message = await call("gameplay.initial-clue-list-message", this.model.handle);
    this.messageEl.hidden = message === null;
    this.messageEl.textContent = message ?? "";
    const guide = await call("gameplay.guide-title-bar-button", this.model.handle);
    checkRecord(guide, "title-bar-item", "gameplay");
    this.guideEl.textContent = guide?.title ?? "";
    this.guideEl.onclick = () => this.app.act(() => perform(guide?.effects ?? [], this.context()));
    if (this.app.setup.app === "dorv") {
      this.puzzle = await call("scaffold-dorv.puzzle", db, puzzleId);
      this.engine = new Board(this.puzzle);
    } else {
      this.puzzle = await call("db-sql.scaffold-quib-puzzle", this.app.dbSql, puzzleId);
      this.engine = new Quote(this.puzzle, await call("gameplay.grid-quote", this.model.handle));
    }
    await this.engine.load();
    this.time = Number(this.puzzle["time-taken"] ?? 0);
    this.hints = Number(this.puzzle["hints-taken"] ?? 0);
    this.touched = false;
    clear(this.engineEl);
    this.engineEl.dataset.engine = this.app.setup.app === "dorv" ? "board" : "quote";
    this.engineEl.append(this.engine.draw(arg => this.app.act(() => this.changed(arg))));
    this.showStatus();
    this.app.present(this);
    await this.onShow();
  }

  context() { return {model: this.model, where: "gameplay"}; }

  async onShow() {
    await call("gameplay.on-show", this.model.handle);
    await drain(this.model, this.context());
  }

  playing() { return this.app.top() === this && !dialogOpen() && this.engine && !this.engine.solved; }

  tick() {
    if (!this.playing()) return;
    this.time += 1;
    this.showStatus();
  }

  showStatus() {
    const t = Math.floor(this.time);
    const clock = `${String(Math.floor(t / 60)).padStart(2, "0")}:${String(t % 60).padStart(2, "0")}`;
    this.statusEl.textContent = `${clock} · ${this.hints} ${this.hints === 1 ? "hint" : "hints"}` +
                                (this.engine?.solved ? " · solved" : "");
  }

  // A touch on the board (a cell index) or a changed answer field.
  async changed(cell) {
    if (this.engine.solved) return;
    if (typeof cell === "number") this.engine.touch(cell);
    this.hintEl.hidden = true;
    this.touched = true;
    if (this.engine.isSolved()) return this.solve();
    await this.save();
  }

  async save() {
    if (this.engine.solved) return;
    await call(`${this.bridge}.update-puzzle`, this.app.db, this.puzzleId,
               "last-modified-at", Math.floor(Date.now() / 1000), "time-taken", Math.floor(this.time),
               "hints-taken", this.hints, "details", this.engine.details());
  }

  award() {
    if (this.hints > 0) return kAwards.solved;
    const expert = this.puzzle["expert-time"];
    return typeof expert === "number" && Math.floor(this.time) <= expert ? kAwards.expert : kAwards.noHints;
  }

  async solve() {
    this.engine.solved = true;
    this.engine.fillSolution();
    this.engine.redraw();
    this.showStatus();
    await call(`${this.bridge}.update-puzzle`, this.app.db, this.puzzleId,
               "last-modified-at", Math.floor(Date.now() / 1000), "time-taken", Math.floor(this.time),
               "hints-taken", this.hints, "details", null, "award", this.award());
    await this.app.congrats.present(this.app.db, this.puzzleId);
  }

  async back() {
    if (this.touched) await this.save();
    await this.app.close(this);
  }

  async openHints() { await this.app.hintMenu.present(this.app.db, this.puzzleId); }

  // The hint menu's actions, handed to the engine.
  async checkProgress() {
    const wrong = this.engine.check();
    this.say(wrong === 0 ? "No mistakes so far." : `${wrong} ${wrong === 1 ? "mark is" : "marks are"} wrong.`);
  }
  async eraseMistakes() {
    const erased = this.engine.erase();
    this.say(erased === 0 ? "Nothing to erase." : `${erased} ${erased === 1 ? "mistake" : "mistakes"} erased.`);
    if (erased) { this.touched = true; await this.save(); }
  }
  async suggestMove() {
    if (this.app.setup.app === "dorv" && this.app.smartHints) return this.smartHint();
    const revealed = this.engine.reveal();
    if (revealed === null) { this.say("Nothing left to reveal."); return; }
    this.hints += 1;
    this.touched = true;
    this.showStatus();
    this.say(this.app.setup.app === "dorv" ? `Revealed ${this.engine.pairName(revealed)}.` : "Revealed a letter.");
    if (this.engine.isSolved()) return this.solve();
    await this.save();
  }

  // Smart hints: suggest-move on the marks, the deep hint when it finds
  // nothing, and the model's no-hint dialog when neither does.
  async smartHint() {
    const args = [this.engine.titles, this.engine.n, this.engine.text()];
    let hint = await call("dorv-board-hints.suggest-move", ...args);
    if (hint === null) hint = await optional("dorv-board-hints.deep-hint", ...args);
    if (hint === null) return this.noHint();
    checkRecord(hint, "hint", "suggest-move");
    this.engine.showHint(hint);
    this.hints += 1;
    this.touched = true;
    this.showStatus();
    const mark = hint.mark ?? (/as TRUE/.test(hint.message) ? true : /as FALSE/.test(hint.message) ? false : null);
    this.say(hint.message, mark === null ? null : mark ? "TRUE" : "FALSE");
    await this.save();
  }

  async noHint() {
    const d = await call("gameplay.no-board-hint-dialog", this.model.handle);
    checkRecord(d, "no-board-hint-dialog", "gameplay");
    const chosen = await showDialog("no-board-hint", {title: d.title, text: d.message,
      buttons: [{title: d["cancel-button-title"]}, {title: d["confirm-button-title"], primary: true}]});
    if (chosen === 1) await showDialog("answer", {title: d["confirm-button-title"], text: this.puzzle.answer ?? "",
                                                  buttons: [{title: "OK", primary: true}]});
  }

  say(text, mark = null) {
    clear(this.hintEl);
    this.hintEl.append(h("span", {text}));
    if (mark) this.hintEl.append(h("span", {class: `mark mark-${mark}`, text: mark}));
    this.hintEl.hidden = false;
  }

  dismiss() { warn("a dismiss for the gameplay screen, which no menu row belongs to"); }
}
