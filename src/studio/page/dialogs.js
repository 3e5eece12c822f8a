// Dialogs and notes over the phone's screen.
//
// A dialog is an element with data-dialog (its name) inside a backdrop that
// takes every touch until one of its buttons closes it; showDialog()
// resolves with the index of that button. While one is open the body
// carries data-dialog-open: the page then waits for the player. A note is a passing line at the
// foot of the screen for what a phone would hand to the system (a review
// prompt, a store link, a web view the studio has no document for).

import {h} from "./dom.js";
import {artwork as drawArtwork} from "./artwork.js";

let layer = null;
let open = 0;

export function attachDialogs(el) { layer = el; }
export function dialogOpen() { return open > 0; }

// content: {title, artwork, text, buttons: [{title, primary}], toggle: {title,
// on, change(on)}}; answers a promise of the index of the button touched.
export function showDialog(name, content) {
  return new Promise(resolve => {
    open += 1;
    document.body.dataset.dialogOpen = "";
    const close = index => {
      open -= 1;
      if (open === 0) delete document.body.dataset.dialogOpen;
      backdrop.remove();
      resolve(index);
    };
    const toggle = content.toggle ? h("button", {type: "button", role: "switch", class: "dialog-switch",
        "aria-checked": content.toggle.on ? "true" : "false",
        on: {click: async ev => {
          const b = ev.currentTarget;
          const on = b.getAttribute("aria-checked") !== "true";
          b.setAttribute("aria-checked", on ? "true" : "false");
          b.querySelector(".switch").classList.toggle("on", on);
          await content.toggle.change(on);
        }}},
      h("span", {text: content.toggle.title}), h("span", {class: content.toggle.on ? "switch on" : "switch"})) : null;
    const dialog = h("div", {class: "dialog", role: "dialog", "aria-modal": "true", data: {dialog: name}},
      content.artwork ? h("div", {class: "dialog-art"}, drawArtwork(content.artwork, {size: 96})) : null,
      content.title ? h("h2", {text: content.title}) : null,
      content.text ? h("p", {class: "dialog-text", text: content.text}) : null,
      toggle,
      h("div", {class: "dialog-buttons"}, ...(content.buttons ?? [{title: "OK"}]).map((b, i) =>
        h("button", {type: "button", class: b.primary ? "primary" : "", text: b.title, on: {click: () => close(i)}}))));
    const backdrop = h("div", {class: "backdrop"}, dialog);
    layer.append(backdrop);
    dialog.querySelector(".dialog-buttons button:last-child")?.focus();
  });
}

export function note(text) {
  const el = h("div", {class: "note", data: {note: ""}, role: "status", text});
  layer.append(el);
  setTimeout(() => { el.classList.add("fading"); setTimeout(() => el.remove(), 400); }, 3500);
}
