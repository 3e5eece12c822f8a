// The congratulations screen: the congrats model's two sections of rows,
// kept as a strict list view, so that the show-badges switch's batch
// ("toggle-item-hidden") is checked against the rows it flips.

import {h} from "./dom.js";
import {call} from "./core.js";
import {perform, model} from "./effects.js";
import {checkItem} from "./protocol.js";
import {ListView} from "./listview.js";
import {drawItem} from "./items.js";

export const kPresentedFromAtrium = "presented-from-atrium";

export class Congrats {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.model = null;
    this.list = root.querySelector("[data-list]");
    const m = () => this.model.handle;
    this.view = new ListView(this.list, {
      count: () => call("congrats.count-sections", m()),
      section: async (i, key) => {
        const r = await call("congrats.section", m(), i);
        return key ? r?.[key] : r;
      },
      header: async () => null,
      item: (s, i) => call("congrats.item", m(), s, i),
    }, {
      section: s => {
        s.itemsEl = h("div", {class: "items"});
        s.el = h("section", {class: `congrats-section congrats-section-${this.view.sections.indexOf(s)}`}, s.itemsEl);
        return s.el;
      },
      replaceHeader: () => {},
      item: entry => {
        checkItem(entry.record, "congratulations screen");
        entry.el = drawItem(entry.record, {touch: effects => this.app.act(() => this.touch(effects))});
        return entry.el;
      },
    }, "congratulations screen");
  }

  // Presents the screen for a solved puzzle; `marker` is null after
  // solving, "presented-from-atrium" from the library's solved list.
  async present(db, puzzleId, marker = null) {
    if (!this.model) this.model = model("congrats", await call("congrats.new", db));
    if (marker) await call("congrats.set-puzzle", this.model.handle, puzzleId, marker);
    else await call("congrats.set-puzzle", this.model.handle, puzzleId);
    this.puzzleId = puzzleId;
    await this.view.recreate();
    await this.view.checkCounts("when presented");
    this.app.present(this);
  }

  touch(effects) {
    return perform(effects, {model: this.model, screen: this, list: this.view, where: "congratulations screen"});
  }

  dismiss() { return this.app.close(this); }
}
