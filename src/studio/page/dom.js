// Small DOM helpers shared by every screen of the page.

// h("button", {class: "x", data: {action: "back"}, text: "Back", on: {click: f}}, child, ...)
export function h(tag, attrs = {}, ...children) {
  const el = tag === "svg" || attrs.svg ? document.createElementNS("http://www.w3.org/2000/svg", tag)
                                        : document.createElement(tag);
  for (const [key, value] of Object.entries(attrs)) {
    if (value === undefined || value === null || value === false || key === "svg") continue;
    if (key === "class") el.setAttribute("class", value);
    else if (key === "text") el.textContent = value;
    else if (key === "data") for (const [d, v] of Object.entries(value)) { if (v !== undefined && v !== null) el.dataset[d] = v; }
    else if (key === "on") for (const [event, f] of Object.entries(value)) el.addEventListener(event, f);
    else if (key === "style") for (const [p, v] of Object.entries(value)) el.style.setProperty(p, v);
    else el.setAttribute(key, value === true ? "" : value);
  }
  for (const child of children.flat()) {
    if (child === undefined || child === null || child === false) continue;
    el.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return el;
}

export function svg(tag, attrs = {}, ...children) { return h(tag, {...attrs, svg: true}, ...children); }

// A 24-bit RGB integer of the core's palette as a CSS colour.
export function rgb(value, opacity = 1) {
  if (typeof value !== "number") return undefined;
  const r = (value >> 16) & 255, g = (value >> 8) & 255, b = value & 255;
  return opacity >= 1 ? `rgb(${r}, ${g}, ${b})` : `rgba(${r}, ${g}, ${b}, ${opacity})`;
}

// Sets an element's opacity from a record field (absent: fully opaque).
export function applyOpacity(el, opacity) {
  if (typeof opacity === "number" && opacity < 1) el.style.opacity = String(opacity);
}

export function clear(el) { while (el.firstChild) el.firstChild.remove(); }

// Resolves once the element's animation ends, or at once when it has none
// (reduced motion, a hidden element).
export function afterAnimation(el, className) {
  return new Promise(resolve => {
    el.classList.add(className);
    const names = getComputedStyle(el).animationName;
    if (!names || names === "none" || el.offsetParent === null) { resolve(); return; }
    let done = false;
    const finish = () => { if (!done) { done = true; resolve(); } };
    el.addEventListener("animationend", finish, {once: true});
    setTimeout(finish, 600);
  });
}
