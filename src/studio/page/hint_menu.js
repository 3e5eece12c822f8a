// The hint menu: a sheet over the gameplay screen whose rows come from the
// hint model. Its buttons carry "dismiss" and then the engine's action.

import {clear} from "./dom.js";
import {call} from "./core.js";
import {perform, model} from "./effects.js";
import {checkItem} from "./protocol.js";
import {drawItem} from "./items.js";

export class HintMenu {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.model = null;
    this.rows = root.querySelector("[data-rows]");
    root.querySelector("[data-action=close]").addEventListener("click", () => app.act(() => this.dismiss()));
  }

  async present(db, puzzleId) {
    if (!this.model) this.model = model("hint", await call("hint.new", db));
    await call("hint.set-puzzle", this.model.handle, puzzleId);
    clear(this.rows);
    const count = await call("hint.count-items", this.model.handle);
    for (let i = 0; i < count; i++) {
      const record = await call("hint.item", this.model.handle, i);
      checkItem(record, "hint menu");
      this.rows.append(drawItem(record, {touch: effects => this.app.act(() => this.touch(effects))}));
    }
    this.app.present(this);
  }

  touch(effects) { return perform(effects, {model: this.model, screen: this, where: "hint menu"}); }

  dismiss() { return this.app.close(this); }
}
