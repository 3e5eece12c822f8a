// Drawing one row record of any screen, by its `kind`, from the record's
// fields alone. A row is touched through ctx.touch(effects), which the
// screen that owns the row carries out; a kind the page does not know is
// drawn as a plain box naming it, and reported once.

import {h, rgb, applyOpacity} from "./dom.js";
import {artwork, icon} from "./artwork.js";
import {warn} from "./core.js";

// Every item element: data-item (a puzzle's id, else the kind) and
// data-item-kind; the record's spoken description as its label.
function itemBox(tag, record, attrs, ...children) {
  const el = h(tag, {...attrs, class: `item item-${record.kind ?? "row"} ${attrs.class ?? ""}`,
                     data: {item: record["puzzle-id"] ?? record.kind ?? "row", itemKind: record.kind ?? "row",
                            ...(attrs.data ?? {})}}, ...children);
  if (record.description) el.setAttribute("aria-label", record.description);
  applyOpacity(el, record.opacity);
  return el;
}

function touchable(record, ctx) {
  return record.effects?.length ? () => ctx.touch(record.effects) : null;
}

const kDrawers = {
  puzzle(r, ctx) {
    const art = h("div", {class: "puzzle-art"}, artwork(r.artwork?.asset ?? "?", {size: 60}));
    applyOpacity(art, r.artwork?.opacity);
    if (r.artwork?.["secondary-asset"])
      art.append(h("div", {class: "secondary-asset"}, artwork(r.artwork["secondary-asset"], {size: 26})));
    const marks = h("div", {class: "puzzle-marks"});
    if (r.difficulty) {
      const d = h("span", {class: "difficulty", text: r.difficulty.text, title: r.difficulty.description});
      if (r.difficulty.color !== undefined) d.style.color = rgb(r.difficulty.color);
      marks.append(d);
    }
    if (r.status) marks.append(h("span", {class: "status", text: r.status}));
    if (r.result) marks.append(h("span", {class: "result", text: r.result}));
    const el = itemBox("button", r, {type: "button", on: {click: () => ctx.touchPuzzle(r)}},
      art,
      h("div", {class: "puzzle-text"},
        h("div", {class: "puzzle-title", text: r.title}),
        r.story ? h("div", {class: "puzzle-story", text: r.story}) : null,
        r.volume || r.publisher ? h("div", {class: "puzzle-volume", text: [r.volume, r.publisher].filter(Boolean).join(" · ")}) : null,
        marks),
      h("span", {class: "select-mark", "aria-hidden": "true"}));
    if (!r.effects?.length && !ctx.selecting) el.classList.add("inert-row");
    return el;
  },

  badge(r) {
    return itemBox("div", r, {class: r.horizontal ? "horizontal" : ""},
      artwork(r.artwork, {size: 44}),
      h("div", {class: "badge-text"}, h("div", {class: "badge-value", text: r.value}),
        h("div", {class: "badge-title", text: r.title})));
  },

  // A segmented control: as a native one, it shows the touched option as
  // selected at once (the model's batch replaces the sections after it,
  // not the switch's own row).
  radio(r, ctx) {
    const select = ev => {
      for (const b of ev.currentTarget.parentNode.children) {
        const on = b === ev.currentTarget;
        b.classList.toggle("selected", on);
        b.setAttribute("aria-pressed", on ? "true" : "false");
      }
    };
    return itemBox("div", r, {role: "radiogroup"},
      ...(r.options ?? []).map(o => h("button", {type: "button", class: o.selected ? "option selected" : "option",
        "aria-pressed": o.selected ? "true" : "false", disabled: o.enabled === false,
        on: {click: ev => { select(ev); ctx.touch(o.effects); }}, text: o.title})));
  },

  toggle(r, ctx) {
    const enabled = r.enabled !== false;
    const el = itemBox("button", r, {type: "button", role: "switch", "aria-checked": r.on ? "true" : "false",
                                     disabled: !enabled, class: r.separator ? "separator" : "",
                                     on: {click: () => ctx.touch(r.effects ?? [])}},
      h("span", {class: "toggle-title", text: r.title}), h("span", {class: r.on ? "switch on" : "switch"}));
    if (r.hidden) el.hidden = true;
    return el;
  },

  promotion(r, ctx) {
    return itemBox("button", r, {type: "button", on: {click: () => ctx.touch(r.effects)}},
      artwork(r.artwork, {size: 48}),
      h("div", {class: "promotion-text"}, h("div", {class: "promotion-title", text: r.title}),
        h("div", {class: "promotion-subtitle", text: r.subtitle})));
  },

  banner(r, ctx) {
    const el = itemBox("div", r, {},
      h("div", {class: "banner-text"}, h("div", {class: "banner-title", text: r.title}),
        h("div", {class: "banner-subtitle", text: r.subtitle})),
      h("button", {type: "button", class: "banner-action", text: r.action?.title, on: {click: () => ctx.touch(r.effects)}}));
    if (r.background) el.style.background = rgb(r.background.color, r.background.opacity ?? 1);
    const action = el.querySelector(".banner-action");
    if (r.action?.color !== undefined) action.style.background = rgb(r.action.color);
    applyOpacity(action, r.action?.opacity);
    return el;
  },

  label(r) { return itemBox("div", r, {}, r.text); },

  button(r, ctx) {
    // The hint menu's buttons (text and icon) and the congratulations
    // screen's (title and colours) share the kind.
    if ("text" in r) {
      return itemBox("button", r, {type: "button", on: {click: touchable(r, ctx)}},
        r.icon ? icon(r.icon.name, rgb(r.icon.color)) : null, h("span", {text: r.text}));
    }
    const el = itemBox("button", r, {type: "button", class: "filled", on: {click: touchable(r, ctx)}}, r.title);
    if (r.color?.background !== undefined) el.style.background = rgb(r.color.background);
    if (r.color?.foreground !== undefined) el.style.color = rgb(r.color.foreground);
    return el;
  },

  "flexible-quote"(r) {
    const el = itemBox("figure", r, {}, h("blockquote", {text: r.text}), h("figcaption", {text: r.source}));
    const c = r.color ?? {};
    if (c.background) el.style.background = `linear-gradient(135deg, ${rgb(c.background.from)}, ${rgb(c.background.to)})`;
    if (c.foreground) {
      el.style.color = rgb(c.foreground.fill);
      el.style.textShadow = `0 1px 3px ${rgb(c.foreground.shadow, 0.6)}`;
    }
    return el;
  },

  "flexible-artwork"(r) {
    return itemBox("figure", r, {}, artwork(r.asset, {size: 168}), r.title ? h("figcaption", {text: r.title}) : null);
  },

  result(r) {
    const el = itemBox("div", r, {class: r.separator ? "separator" : ""},
      h("div", {class: "result-text"}, textRecord(r.text)),
      artwork(r.artwork?.name ?? "?", {size: 48, grayScale: r.artwork?.["gray-scale"], label: r.artwork?.description}));
    el.hidden = !!r.hidden;
    return el;
  },

  "compound-result"(r) {
    const a = r.artwork ?? {};
    const badges = h("div", {class: "badge-pair", title: a.description ?? ""},
      h("div", {class: "back"}, artwork(a.back?.name ?? "?", {size: 40, grayScale: a.back?.["gray-scale"]})),
      h("div", {class: "front"}, artwork(a.front?.name ?? "?", {size: 40, grayScale: a.front?.["gray-scale"]})));
    const el = itemBox("div", r, {class: r.separator ? "separator" : ""},
      h("div", {class: "result-text"}, textRecord(r.text?.top), textRecord(r.text?.bottom)), badges);
    el.hidden = !!r.hidden;
    return el;
  },

  "zero-space"(r) { return itemBox("div", r, {"aria-hidden": "true"}); },
  "flexible-space"(r) { return itemBox("div", r, {"aria-hidden": "true"}); },
};

function textRecord(t) {
  if (!t) return null;
  return h("div", {class: "text-record", "aria-label": t.description ?? ""},
    h("span", {class: "head", text: t.head}), " ", h("span", {class: "tail", text: t.tail}));
}

// The item kinds this page draws.
export function drawnKinds() { return Object.keys(kDrawers); }

const reported = new Set();

export function drawItem(record, ctx) {
  if (record === null || typeof record !== "object") {
    warn(`a row that is not a record: ${JSON.stringify(record)}`);
    return h("div", {class: "item item-unknown", data: {item: "none"}}, "(nothing)");
  }
  const draw = kDrawers[record.kind];
  if (draw) return draw(record, ctx);
  if (!reported.has(record.kind)) {
    reported.add(record.kind);
    warn(`no drawing for the item kind "${record.kind}"; drawn as a box`);
  }
  return itemBox("div", record, {class: "item-unknown"}, `${record.kind}`);
}
