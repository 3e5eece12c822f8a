// The theme menu: a sheet over the library with the theme model's rows.
// A row's effects store the choice ("set-theme"), apply it ("use-theme")
// and have the rows read again ("reload-item-views").

import {h, clear} from "./dom.js";
import {call, problem} from "./core.js";
import {perform, model} from "./effects.js";
import {checkItem} from "./protocol.js";

export class ThemeMenu {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.model = null;
    this.rows = root.querySelector("[data-rows]");
    this.titleEl = root.querySelector("[data-title]");
    root.querySelector("[data-action=close]").addEventListener("click", () => app.act(() => this.dismiss()));
  }

  async open(db) {
    if (!this.model) this.model = model("theme", await call("theme.new", db));
    return this.model;
  }

  async present(db) {
    await this.open(db);
    this.titleEl.textContent = await call("theme.title", this.model.handle);
    await this.reload();
    this.app.present(this);
  }

  async reload() {
    clear(this.rows);
    const count = await call("theme.count-items", this.model.handle);
    let selected = 0;
    for (let i = 0; i < count; i++) {
      const r = await call("theme.item", this.model.handle, i);
      checkItem(r, "theme menu");
      if (r.selected) selected += 1;
      this.rows.append(h("button", {type: "button", class: r.selected ? "theme-row selected" : "theme-row",
          role: "menuitemradio", "aria-checked": r.selected ? "true" : "false", data: {item: i},
          on: {click: () => this.app.act(() => perform(r.effects ?? [], {model: this.model, where: "theme menu"}))}},
        h("span", {text: r.title}), h("span", {class: "tick", "aria-hidden": "true"}, r.selected ? "✓" : "")));
    }
    if (selected > 1) problem(`the theme menu shows ${selected} selected rows`);
  }

  async set(variant) { await call("theme.set", this.model.handle, variant); }

  dismiss() { return this.app.close(this); }
}
