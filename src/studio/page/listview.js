// A strict list view: the page's own copy of one list (sections of rows),
// changed only as the core's batches say, as a phone's list view is.
//
// recreate() reads the list anew: count, then each section and each of its
// rows. applyBatch() applies the update records of one "perform-updates" in
// order, each position counted in the list as the updates before it left
// it; a position outside the copy is a fault, as it is in a native list
// view. Rows and sections that a batch inserts or reloads are read from
// the model once the whole batch is applied, at their final positions, and
// after every batch the copy's counts are checked against the model's: a
// mismatch means the core's updates and its lists disagree, and is
// reported as a problem (console error and red banner), after which the
// copy is read anew so that the page can go on.
//
// "toggle-item-hidden" flips a row; the row read again must say the same.
//
// The DOM follows the copy: removed elements fade out and leave (they lose
// data-item and data-section-kind at once), inserted ones fade in when the
// batch is animated.

import {afterAnimation} from "./dom.js";
import {problem, warn} from "./core.js";
import {checkUpdate} from "./protocol.js";

// The update kinds a list view applies.
export const kUpdateKinds = ["remove-sections", "insert-sections", "reload-sections", "rebind-section-header",
                             "remove-items", "insert-items", "reload-items", "toggle-item-hidden"];

export class ListView {
  // source: {count(), section(index), header(index), item(section, index)},
  // each answering a promise of the model's answer; draw: {section(entry,
  // view) -> element with .itemsEl, header(entry, view) -> element or null,
  // item(entry, view) -> element}.
  constructor(container, source, draw, name) {
    this.container = container;
    this.source = source;
    this.draw = draw;
    this.name = name;
    this.sections = [];
    this.selecting = false;
    this.selected = new Set();
  }

  async recreate() {
    for (const s of this.sections) s.el.remove();
    this.sections = [];
    const count = await this.source.count();
    for (let i = 0; i < count; i++) this.sections.push(this.placeholder());
    await this.fill(false);
    for (const s of this.sections) this.container.append(s.el);
  }

  placeholder() { return {record: null, items: [], el: null, pending: true, headerPending: false}; }

  // Reads every pending section, header and row from the model.
  async fill(animated) {
    for (let i = 0; i < this.sections.length; i++) {
      const s = this.sections[i];
      if (s.pending) {
        s.record = await this.source.section(i);
        s.items = [];
        const n = s.record?.items ?? 0;
        for (let j = 0; j < n; j++) s.items.push({record: await this.source.item(i, j), el: null});
        const old = s.el;
        s.el = this.draw.section(s, this);
        for (const item of s.items) this.placeItem(s, item, null);
        if (old) old.replaceWith(s.el);
        if (animated) s.el.classList.add("entering");
        s.pending = false;
        s.headerPending = false;
        continue;
      }
      if (s.headerPending) {
        s.record = {...s.record, header: await this.source.header(i)};
        this.draw.replaceHeader(s, this);
        s.headerPending = false;
      }
      for (let j = 0; j < s.items.length; j++) {
        const item = s.items[j];
        if (!item.pending) continue;
        item.record = await this.source.item(i, j);
        item.pending = false;
        if ("expectHidden" in item) {
          if ((item.record?.hidden ?? false) !== item.expectHidden)
            this.fault(`row ${j} of section ${i} was to turn ${item.expectHidden ? "hidden" : "shown"}, but reads hidden ${item.record?.hidden}`);
          delete item.expectHidden;
        }
        const old = item.el;
        item.el = this.draw.item(item, this);
        if (old) old.replaceWith(item.el);
        else this.placeItem(s, item, j);
        if (animated && item.inserted) item.el.classList.add("entering");
        item.inserted = false;
      }
    }
  }

  // Puts an item's element into its section at copy position j (null: at the end).
  placeItem(s, item, j) {
    if (!item.el) item.el = this.draw.item(item, this);
    const next = j === null ? null : s.items.slice(j + 1).find(x => x.el && x.el.parentNode === s.itemsEl);
    s.itemsEl.insertBefore(item.el, next ? next.el : null);
  }

  leave(el, animated) {
    if (!el) return;
    delete el.dataset.item;
    delete el.dataset.sectionKind;
    el.dataset.leaving = "";
    el.inert = true;
    if (animated) afterAnimation(el, "leaving").then(() => el.remove());
    else el.remove();
  }

  fault(text) { problem(`${this.name}: ${text}`); return false; }

  // Applies one batch; answers false (after reporting) when an update does
  // not fit the copy, in which case the copy is read anew.
  async applyBatch(updates, animated) {
    let fits = true;
    for (const u of updates ?? []) {
      checkUpdate(u, this.name);
      if (!this.apply(u, animated)) { fits = false; break; }
    }
    if (!fits) { await this.recreate(); return false; }
    await this.fill(animated);
    this.attachNewSections();
    if (await this.checkCounts("after a batch")) return true;
    await this.recreate();  // reported; the copy starts again from the model
    return false;
  }

  apply(u, animated) {
    const S = this.sections;
    const range = (index, count, length) =>
        Number.isInteger(index) && Number.isInteger(count) && index >= 0 && count >= 0 && index + count <= length;
    const where = JSON.stringify(u);
    switch (u.kind) {
      case "remove-sections":
        if (!range(u.index, u.count, S.length)) return this.fault(`${where} does not fit ${S.length} sections`);
        for (const s of S.splice(u.index, u.count)) this.leave(s.el, animated);
        return true;
      case "insert-sections":
        if (!range(u.index, 0, S.length) || !(u.count >= 0)) return this.fault(`${where} does not fit ${S.length} sections`);
        S.splice(u.index, 0, ...Array.from({length: u.count}, () => ({...this.placeholder(), inserted: true})));
        return true;
      case "reload-sections":
        if (!range(u.index, u.count, S.length)) return this.fault(`${where} does not fit ${S.length} sections`);
        for (const s of S.slice(u.index, u.index + u.count)) s.pending = true;
        return true;
      case "rebind-section-header":
        if (!range(u.index, 1, S.length)) return this.fault(`${where} does not fit ${S.length} sections`);
        S[u.index].headerPending = true;
        return true;
      case "remove-items": case "insert-items": case "reload-items": {
        if (!range(u.section, 1, S.length)) return this.fault(`${where}: no section ${u.section} of ${S.length}`);
        const s = S[u.section];
        if (s.pending) return this.fault(`${where} changes rows of a section the same batch inserts or reloads`);
        const length = s.items.length;
        if (u.kind === "insert-items") {
          if (!range(u.index, 0, length) || !(u.count >= 0)) return this.fault(`${where} does not fit ${length} rows`);
          s.items.splice(u.index, 0, ...Array.from({length: u.count}, () => ({record: null, el: null, pending: true, inserted: true})));
          return true;
        }
        if (!range(u.index, u.count, length)) return this.fault(`${where} does not fit ${length} rows`);
        if (u.kind === "remove-items") for (const item of s.items.splice(u.index, u.count)) this.leave(item.el, animated);
        else for (const item of s.items.slice(u.index, u.index + u.count)) item.pending = true;
        return true;
      }
      case "toggle-item-hidden": {
        if (!range(u.section, 1, S.length)) return this.fault(`${where}: no section ${u.section} of ${S.length}`);
        const items = S[u.section].items;
        if (!range(u.item, 1, items.length)) return this.fault(`${where} does not fit ${items.length} rows`);
        const item = items[u.item];
        item.expectHidden = !(item.expectHidden ?? item.record?.hidden ?? false);
        item.pending = true;
        return true;
      }
      default:
        warn(`${this.name}: update "${u.kind}" is not one this list view knows; skipped`);
        return true;
    }
  }

  // Inserted sections go into the DOM beside their neighbours in the copy.
  attachNewSections() {
    for (let i = 0; i < this.sections.length; i++) {
      const s = this.sections[i];
      if (s.el.parentNode === this.container) continue;
      const next = this.sections.slice(i + 1).find(x => x.el.parentNode === this.container);
      this.container.insertBefore(s.el, next ? next.el : null);
    }
  }

  // Compares the copy's counts with the model's; false after reporting.
  async checkCounts(when) {
    const count = await this.source.count();
    let ok = true;
    if (count !== this.sections.length) {
      ok = this.fault(`${when}: the copy has ${this.sections.length} sections, the model ${count}`);
    } else {
      for (let i = 0; i < count; i++) {
        const items = (await this.source.section(i, "items")) ?? 0;
        if (items !== this.sections[i].items.length)
          ok = this.fault(`${when}: section ${i} has ${this.sections[i].items.length} rows in the copy, ${items} in the model`);
      }
    }
    return ok;
  }

  // The copy position of an item entry: {section, item}, or null once it left.
  position(entry) {
    for (let i = 0; i < this.sections.length; i++) {
      const j = this.sections[i].items.indexOf(entry);
      if (j >= 0) return {section: i, item: j};
    }
    return null;
  }

  sectionIndex(entry) { return this.sections.indexOf(entry); }

  scrollTo(index) {
    const s = this.sections[index];
    if (!s) return this.fault(`scroll to section ${index} of ${this.sections.length}`);
    s.el.scrollIntoView({block: "start", behavior: "smooth"});
    return true;
  }

  remove() {
    for (const s of this.sections) s.el.remove();
    this.sections = [];
  }

  // Every puzzle row's id, for select-all.
  puzzleIds() {
    return this.sections.flatMap(s => s.items.map(i => i.record?.["puzzle-id"]).filter(id => id !== undefined));
  }

  redrawSelection() {
    for (const s of this.sections) for (const item of s.items) this.draw.selection?.(item, this);
  }
}
