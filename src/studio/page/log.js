// The side panel: every request and response, newest first, and the
// page's own notes (what it did with an effect it only shows, problems).

import {h} from "./dom.js";

const kMaxEntries = 400;
let list = null;
let counter = null;
let count = 0;

export function attachLog(panel) {
  list = panel.querySelector("[data-log-list]");
  counter = panel.querySelector("[data-log-count]");
}

function add(entry) {
  if (!list) return;
  count += 1;
  if (counter) counter.textContent = String(count);
  list.prepend(entry);
  while (list.childElementCount > kMaxEntries) list.lastElementChild.remove();
}

function shortJson(value) {
  const text = JSON.stringify(value);
  return text.length > 2000 ? text.slice(0, 2000) + " …" : text;
}

export function logCall(request, responseText, ms) {
  let failed = false;
  try { failed = "error" in JSON.parse(responseText); } catch { failed = true; }
  add(h("li", {class: failed ? "log-call failed" : "log-call"},
        h("div", {class: "log-head"}, h("span", {class: "log-op", text: request.call}),
          h("span", {class: "log-ms", text: `${ms.toFixed(0)} ms`})),
        h("code", {class: "log-req", text: "→ " + shortJson(request)}),
        h("code", {class: "log-res", text: "← " + responseText})));
}

// level: "note", "warn" or "error".
export function logNote(text, level = "note") {
  add(h("li", {class: `log-note level-${level}`}, h("span", {text})));
}
