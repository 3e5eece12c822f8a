// The library screen: the atrium model's tabs, each a list of sections
// (layer 1) and perhaps a pushed section (layer 2), with their title bars
// and the tab bar. Everything drawn comes from the model's records; the
// lists are strict list views (listview.js) that change only as the
// model's effects say.

import {h, rgb, applyOpacity, clear, afterAnimation} from "./dom.js";
import {call, problem, warn} from "./core.js";
import {perform, drain, model} from "./effects.js";
import {checkRecord, checkItem} from "./protocol.js";
import {ListView} from "./listview.js";
import {drawItem} from "./items.js";
import {icon} from "./artwork.js";
import {showDialog} from "./dialogs.js";

export class Library {
  constructor(root, app) {
    this.root = root;
    this.app = app;
    this.tabs = [];      // {record, page, layers: {1: Layer, 2: Layer|null}}
    this.shown = null;   // the visible tab
  }

  async open(db, width) {
    this.width = width;
    this.model = model("atrium", await call("atrium.new", db));
    await call("atrium.set-width", this.model.handle, width);
    this.pages = this.root.querySelector("[data-tab-pages]");
    this.tabBar = this.root.querySelector("[data-tab-bar]");
    const count = await call("atrium.count-tabs", this.model.handle);
    for (let t = 0; t < count; t++) {
      const record = await call("atrium.tab", this.model.handle, t);
      checkRecord(record, "tab", `tab ${t}`);
      const page = h("div", {class: "tab-page", data: {tabPage: t}, hidden: true});
      this.pages.append(page);
      const tab = {index: t, record, page, layers: {1: null, 2: null}};
      this.tabs.push(tab);
      tab.layers[1] = new Layer(this, tab, 1, record.title);
      page.append(tab.layers[1].el);
      await tab.layers[1].open();
      this.tabBar.append(h("button", {type: "button", class: "tab-button", data: {tab: t},
                                      on: {click: () => this.app.act(() => this.touch(record.effects))}},
        icon(record.icon), h("span", {text: record.title})));
    }
    await this.onShow();
  }

  // The library comes into view: on-show, then its queue.
  async onShow() {
    await call("atrium.on-show", this.model.handle);
    await drain(this.model, this.context());
  }

  context() { return {model: this.model, where: "library"}; }
  touch(effects) { return perform(effects, this.context()); }

  tab(index) {
    const tab = this.tabs[index];
    if (!tab) problem(`an effect names tab ${index} of ${this.tabs.length}`);
    return tab;
  }
  layer(tabIndex, layer) {
    const tab = this.tab(tabIndex);
    if (!tab) return null;
    const l = tab.layers[layer];
    if (!l) problem(`an effect names layer ${layer} of tab ${tabIndex}, which has none`);
    return l;
  }

  // Effects of the library's model.
  showTab(e) {
    if (!this.tab(e.tab)) return;
    this.shown = e.tab;
    for (const tab of this.tabs) tab.page.hidden = tab.index !== e.tab;
    for (const b of this.tabBar.querySelectorAll("[data-tab]"))
      b.setAttribute("aria-selected", Number(b.dataset.tab) === e.tab ? "true" : "false");
  }
  setTabBarHidden(e) { this.tabBar.hidden = !!e.hidden; }
  async pushLayer(e) {
    const tab = this.tab(e.tab);
    if (!tab) return;
    if (e.layer !== 2) problem(`push-layer with layer ${e.layer}`);
    if (tab.layers[2]) { problem(`push-layer on tab ${e.tab}, which already has a pushed layer`); tab.layers[2].el.remove(); }
    const layer = new Layer(this, tab, 2, e.title);
    tab.layers[2] = layer;
    tab.page.append(layer.el);
    await layer.open();
    // Layer 1 stays in sight while layer 2 slides over it, then hides.
    afterAnimation(layer.el, "pushing").then(() => {
      layer.el.classList.remove("pushing");
      if (tab.layers[2] === layer) tab.layers[1].el.hidden = true;
    });
  }
  async popLayer(e) {
    const tab = this.tab(e.tab);
    if (!tab) return;
    const layer = tab.layers[2];
    if (!layer) { problem(`pop-layer on tab ${e.tab}, which has no pushed layer`); return; }
    tab.layers[2] = null;
    tab.layers[1].el.hidden = false;
    layer.el.inert = true;
    delete layer.el.dataset.layer;
    afterAnimation(layer.el, "popping").then(() => layer.el.remove());
  }
}

// One list of a tab, with its title bar.
class Layer {
  constructor(library, tab, layer, title) {
    this.library = library;
    this.tab = tab;
    this.layer = layer;
    this.title = title ?? "";
    this.titleEl = h("h1", {class: "title", text: this.title});
    this.left = h("div", {class: "side left"});
    this.right = h("div", {class: "side right"});
    this.listEl = h("div", {class: "list", data: {list: `${tab.index},${layer}`}});
    this.el = h("div", {class: `layer layer-${layer}`, data: {layer}},
      h("header", {class: "title-bar", data: {titleBar: `${tab.index},${layer}`}}, this.left, this.titleEl, this.right),
      this.listEl);
    const m = () => library.model.handle;
    this.view = new ListView(this.listEl, {
      count: () => call("atrium.count-sections", m(), tab.index, layer),
      section: (i, ...keys) => call("atrium.section", m(), tab.index, layer, i, ...keys),
      header: i => call("atrium.section", m(), tab.index, layer, i, "header"),
      item: (s, i) => call("atrium.item", m(), tab.index, layer, s, i),
    }, {
      section: (s, view) => this.drawSection(s, view),
      replaceHeader: (s, view) => this.replaceHeader(s, view),
      item: (entry, view) => this.drawItem(entry, view),
      selection: entry => this.drawSelection(entry),
    }, `tab ${tab.index} layer ${layer}`);
  }

  async open() {
    await this.view.recreate();
    await this.reloadTitleBar({});
  }

  act(f) { return this.library.app.act(f); }

  async reloadTitleBar(e) {
    if (typeof e.title === "string") { this.title = e.title; this.titleEl.textContent = e.title; }
    const m = this.library.model.handle;
    const left = await call("atrium.title-bar-items", m, this.tab.index, "left", this.layer);
    const right = await call("atrium.title-bar-items", m, this.tab.index, "right", this.layer);
    clear(this.left);
    clear(this.right);
    if (this.layer === 2 && !this.view.selecting)
      this.left.append(h("button", {type: "button", class: "bar-button back", data: {action: "pop-layer"},
        "aria-label": "Back", on: {click: () => this.act(() => this.pop())}}, "‹"));
    if (this.layer === 1)
      this.left.append(h("button", {type: "button", class: "bar-button host", data: {action: "theme"},
        title: "Theme", on: {click: () => this.act(() => this.library.app.openTheme())}}, "◐"));
    for (const item of left ?? []) this.left.append(this.barItem(item));
    for (const item of right ?? []) this.right.append(this.barItem(item));
    if (this.layer === 2 && this.view.selecting)
      this.right.append(h("button", {type: "button", class: "bar-button host", data: {action: "end-selecting"},
        on: {click: () => this.act(() => this.endSelecting())}}, "Done"));
  }

  barItem(item) {
    checkRecord(item, "title-bar-item", `title bar of tab ${this.tab.index} layer ${this.layer}`);
    const b = h("button", {type: "button", class: item.prominent ? "bar-button prominent" : "bar-button",
                           disabled: item.enabled !== true, "aria-label": item.description ?? item.title,
                           on: {click: () => this.act(() => this.library.touch(item.effects))}},
      item["show-title"] ? item.title : "•");
    if (item.color !== undefined) b.style.color = rgb(item.color);
    return b;
  }

  async pop() {
    await call("atrium.pop-layer", this.library.model.handle, this.tab.index);
    await drain(this.library.model, this.library.context());
  }
  async endSelecting() {
    await call("atrium.end-selecting", this.library.model.handle, this.tab.index);
    await drain(this.library.model, this.library.context());
  }

  // The list's layout from the section's rows, item-width and paging.
  drawSection(s, view) {
    const r = s.record ?? {};
    checkRecord(r, "section", view.name);
    s.itemsEl = h("div", {class: "items"});
    layout(s.itemsEl, r, this.library.width);
    s.el = h("section", {class: `section section-${r.kind}`, data: {sectionKind: r.kind}});
    if (r.background) s.el.style.background = rgb(r.background.color, r.background.opacity ?? 1);
    s.headerEl = this.drawHeader(r.header);
    if (s.headerEl) s.el.append(s.headerEl);
    s.el.append(s.itemsEl);
    return s.el;
  }

  replaceHeader(s) {
    const next = this.drawHeader(s.record.header);
    if (s.headerEl && next) s.headerEl.replaceWith(next);
    else if (s.headerEl) s.headerEl.remove();
    else if (next) s.el.prepend(next);
    s.headerEl = next;
  }

  drawHeader(header) {
    if (!header) return null;
    const touchable = header.effects?.length > 0;
    const el = h(touchable ? "button" : "div", {class: touchable ? "header touchable" : "header",
      type: touchable ? "button" : undefined, "aria-label": header.description,
      on: touchable ? {click: () => this.act(() => this.library.touch(header.effects))} : undefined},
      h("div", {class: "header-text"},
        header.title ? h("div", {class: "header-title", text: header.title}) : null,
        header.subtitle ? h("div", {class: "header-subtitle", text: header.subtitle}) : null),
      header.trailer ? h("span", {class: "trailer", text: header.trailer.text,
                                  style: {color: rgb(header.trailer.color)}}) : null,
      touchable ? h("span", {class: "chevron", "aria-hidden": "true"}, "›") : null);
    applyOpacity(el, header.opacity);
    return el;
  }

  drawItem(entry, view) {
    const record = entry.record;
    checkItem(record, view.name);
    if (view.selecting && record?.kind === "puzzle" && record.selected) view.selected.add(record["puzzle-id"]);
    const el = drawItem(record, {
      selecting: view.selecting,
      touch: effects => this.act(() => this.library.touch(effects)),
      touchPuzzle: r => this.act(() => this.touchPuzzle(entry, r)),
    });
    entry.el = el;
    if (record?.kind === "puzzle")
      el.addEventListener("contextmenu", ev => { ev.preventDefault(); this.act(() => this.puzzleActions(entry)); });
    this.drawSelection(entry);
    return el;
  }

  // The host's own menu for one puzzle (a long press, or the right button):
  // Hide on the puzzles tab, Clear for a solved puzzle (its row leads to the
  // congratulations screen), Unhide for the other rows of the more tab. The
  // move comes back as batches of updates for each list it changes.
  async puzzleActions(entry) {
    if (this.view.selecting || !this.view.position(entry)) return;
    const r = entry.record;
    const solved = (r.effects ?? []).some(e => e.kind === "show-congrats");
    const [label, operation] = this.tab.index === 0 ? ["Hide", "hide-puzzle"]
                             : solved ? ["Clear", "clear-puzzle"] : ["Unhide", "unhide-puzzle"];
    const chosen = await showDialog("puzzle-actions", {title: r.title, buttons: [{title: "Cancel"}, {title: label, primary: true}]});
    if (chosen !== 1) return;
    const m = this.library.model;
    await call(`atrium.${operation}`, m.handle, r["puzzle-id"]);
    await drain(m, this.library.context());
  }

  drawSelection(entry) {
    const id = entry.record?.["puzzle-id"];
    if (id === undefined || !entry.el) return;
    entry.el.classList.toggle("selecting", this.view.selecting);
    if (this.view.selecting) entry.el.setAttribute("aria-selected", this.view.selected.has(id) ? "true" : "false");
    else entry.el.removeAttribute("aria-selected");
  }

  // A touch on a puzzle: while selecting it goes to toggle-selected, whose
  // answer the row's `selected` field must then show.
  async touchPuzzle(entry, record) {
    if (!this.view.selecting) return this.library.touch(record.effects);
    const id = record["puzzle-id"];
    const m = this.library.model;
    await call("atrium.toggle-selected", m.handle, this.tab.index, id);
    if (this.view.selected.has(id)) this.view.selected.delete(id);
    else this.view.selected.add(id);
    this.drawSelection(entry);
    await drain(m, this.library.context());
    const at = this.view.position(entry);
    if (!at) return;
    const selected = await call("atrium.item", m.handle, this.tab.index, this.layer, at.section, at.item, "selected");
    if (selected !== this.view.selected.has(id))
      problem(`${this.view.name}: puzzle ${id} is ${selected ? "" : "not "}selected in the model, but the view shows otherwise`);
  }

  // Selection effects.
  beginSelecting() {
    this.view.selecting = true;
    this.view.selected.clear();
    this.el.classList.add("selecting");
    this.view.redrawSelection();
  }
  endSelectingView() {
    this.view.selecting = false;
    this.view.selected.clear();
    this.el.classList.remove("selecting");
    this.view.redrawSelection();
  }
  selectAll(all) {
    if (!this.view.selecting) warn(`${this.view.name}: select-all while not selecting`);
    this.view.selected = new Set(all ? this.view.puzzleIds() : []);
    this.view.redrawSelection();
  }
}

// A section's layout: paging sections scroll sideways, page by page, with
// `rows` rows of items `item-width` wide; the others flow down the list,
// `width / item-width` items to a line, or `items / rows` without an item
// width. A line wraps where its cells would get narrower than this host
// draws them (studio.css: --cell-min).
function layout(el, r, width) {
  const rows = Math.max(1, r.rows ?? 1);
  const items = r.items ?? 0;
  if (r.paging) {
    el.classList.add("paging");
    el.style.gridTemplateRows = `repeat(${rows}, auto)`;
    el.style.gridAutoColumns = r["item-width"] ? `${r["item-width"]}px` : "100%";
    return;
  }
  const columns = r["item-width"] ? Math.max(1, Math.floor(width / r["item-width"])) : Math.max(1, Math.ceil(items / rows));
  el.classList.add("flow");
  el.style.setProperty("--columns", String(columns));
}
