// Pictures for the core's artwork and icon names. The studio ships no
// artwork assets, so it draws each name as a host's asset catalogue would
// stand in for it: the badges and the tab and menu icons as simple glyphs,
// every other artwork as a tile whose colours and letters come from its
// name. Every name the core gives is kept in the element's title and
// data-asset, so nothing of the record is lost.

import {svg} from "./dom.js";

// Glyphs by words found in the platform's names (Apple's and Android's).
const kGlyphs = [
  {words: ["rubik"], draw: cube},
  {words: ["lightbulb", "light_bulb", "light-bulb"], draw: bulb},
  {words: ["pennant"], draw: pennant},
  {words: ["sofa", "weekend"], draw: sofa},
  {words: ["ellipsis", "more"], draw: ellipsis},
  {words: ["checkmark", "check_circle"], draw: check},
  {words: ["delete.left", "backspace"], draw: backspace},
  {words: ["star.bubble", "try"], draw: starBubble},
];

function glyphFor(name) {
  const lower = name.toLowerCase();
  return kGlyphs.find(g => g.words.some(w => lower.includes(w)))?.draw ?? null;
}

function hash(text) {
  let h = 2166136261;
  for (const c of text) h = Math.imul(h ^ c.codePointAt(0), 16777619);
  return h >>> 0;
}

// The readable words of an artwork name: "artwork_garden" -> "garden".
function words(name) {
  return name.replace(/^(artwork[_-]|volume[_-]|app[_-])/i, "").split(/[-_. ]+/).filter(Boolean);
}

// An <svg> for an artwork name.
export function artwork(name, {size = 64, grayScale = false, label = null} = {}) {
  const el = svg("svg", {viewBox: "0 0 64 64", width: size, height: size, class: "artwork",
                         role: "img", "aria-label": label ?? name, "data-asset": name});
  el.append(svg("title", {}, name));
  const draw = glyphFor(name);
  if (draw) draw(el);
  else tile(el, name);
  if (grayScale) el.classList.add("gray-scale");
  return el;
}

// An <svg> for a platform icon name (tab bar, hint menu).
export function icon(name, color = null) {
  const el = svg("svg", {viewBox: "0 0 64 64", width: 24, height: 24, class: "icon", "aria-hidden": "true",
                         "data-icon": name});
  (glyphFor(name) ?? dot)(el, true);
  if (color) el.style.color = color;
  return el;
}

// Gradient ids are unique per picture: a url(#id) that found another
// picture's gradient would paint nothing once that one is hidden.
let gradients = 0;

function tile(el, name) {
  const h = hash(name);
  const hue = h % 360, hue2 = (hue + 40 + (h >> 9) % 80) % 360;
  const id = `artwork-gradient-${++gradients}`;
  el.append(svg("defs", {}, svg("linearGradient", {id, x1: 0, y1: 0, x2: 1, y2: 1},
    svg("stop", {offset: "0", "stop-color": `hsl(${hue} 70% 58%)`}),
    svg("stop", {offset: "1", "stop-color": `hsl(${hue2} 70% 42%)`}))));
  el.append(svg("rect", {x: 0, y: 0, width: 64, height: 64, rx: 14, fill: `url(#${id})`}));
  // A few shapes that differ from name to name, then the name's letters.
  for (let i = 0; i < 3; i++) {
    const bits = h >>> (i * 8);
    el.append(svg("circle", {cx: 8 + bits % 48, cy: 8 + (bits >>> 3) % 48, r: 6 + (bits >>> 5) % 14,
                             fill: "white", "fill-opacity": 0.13}));
  }
  const w = words(name);
  const letters = (w.length > 1 ? w[0][0] + w[1][0] : (w[0] ?? "?").slice(0, 1)).toUpperCase();
  el.append(svg("text", {x: 32, y: 43, "text-anchor": "middle", "font-size": letters.length > 1 ? 24 : 30, "font-weight": 700,
                         fill: "white", "font-family": "system-ui, sans-serif"}, letters));
}

function badgeBack(el, color) {
  el.append(svg("circle", {cx: 32, cy: 32, r: 30, fill: color}));
}

function cube(el, plain) {
  if (!plain) badgeBack(el, "#5856D6");
  const c = plain ? "currentColor" : "white";
  el.append(svg("path", {d: "M32 12 L50 22 L50 42 L32 52 L14 42 L14 22 Z", fill: "none", stroke: c, "stroke-width": 3}));
  el.append(svg("path", {d: "M14 22 L32 32 L50 22 M32 32 L32 52", fill: "none", stroke: c, "stroke-width": 3}));
}

function bulb(el, plain) {
  if (!plain) badgeBack(el, "#FF9500");
  const c = plain ? "currentColor" : "white";
  el.append(svg("path", {d: "M32 12 a14 14 0 0 1 8 25 v5 h-16 v-5 a14 14 0 0 1 8 -25 z", fill: c}));
  el.append(svg("rect", {x: 25, y: 45, width: 14, height: 4, rx: 2, fill: c}));
  el.append(svg("rect", {x: 27, y: 51, width: 10, height: 3, rx: 1.5, fill: c}));
}

function pennant(el, plain) {
  if (!plain) badgeBack(el, "#34C759");
  const c = plain ? "currentColor" : "white";
  el.append(svg("rect", {x: 18, y: 12, width: 3, height: 42, fill: c}));
  el.append(svg("path", {d: "M21 13 L50 24 L21 35 Z", fill: c}));
  el.append(svg("path", {d: "M31 19 l1.6 3.4 3.6 .4 -2.7 2.4 .8 3.6 -3.3 -1.9 -3.3 1.9 .8 -3.6 -2.7 -2.4 3.6 -.4 z",
                         fill: plain ? "white" : "#34C759"}));
}

function sofa(el) {
  el.append(svg("path", {d: "M10 30 a6 6 0 0 1 12 0 v6 h20 v-6 a6 6 0 0 1 12 0 v16 h-44 z", fill: "currentColor"}));
  el.append(svg("path", {d: "M16 24 v-4 a6 6 0 0 1 6 -6 h20 a6 6 0 0 1 6 6 v4", fill: "none", stroke: "currentColor", "stroke-width": 4}));
  el.append(svg("rect", {x: 14, y: 46, width: 4, height: 6, fill: "currentColor"}));
  el.append(svg("rect", {x: 46, y: 46, width: 4, height: 6, fill: "currentColor"}));
}

function ellipsis(el) {
  el.append(svg("circle", {cx: 32, cy: 32, r: 26, fill: "currentColor"}));
  for (const x of [20, 32, 44]) el.append(svg("circle", {cx: x, cy: 32, r: 4, fill: "white"}));
}

function check(el) {
  el.append(svg("circle", {cx: 32, cy: 32, r: 26, fill: "currentColor"}));
  el.append(svg("path", {d: "M20 33 l8 8 l16 -18", fill: "none", stroke: "white", "stroke-width": 5,
                         "stroke-linecap": "round", "stroke-linejoin": "round"}));
}

function backspace(el) {
  el.append(svg("path", {d: "M22 14 h32 a4 4 0 0 1 4 4 v28 a4 4 0 0 1 -4 4 h-32 l-16 -18 z", fill: "currentColor"}));
  el.append(svg("path", {d: "M30 24 l16 16 m0 -16 l-16 16", stroke: "white", "stroke-width": 5, "stroke-linecap": "round"}));
}

function starBubble(el) {
  el.append(svg("path", {d: "M8 14 a6 6 0 0 1 6 -6 h36 a6 6 0 0 1 6 6 v26 a6 6 0 0 1 -6 6 h-22 l-12 10 v-10 h-2 a6 6 0 0 1 -6 -6 z",
                         fill: "currentColor"}));
  el.append(svg("path", {d: "M32 14 l4 8.5 9 1 -6.8 6 2 9 -8.2 -4.8 -8.2 4.8 2 -9 -6.8 -6 9 -1 z", fill: "white"}));
}

function dot(el) { el.append(svg("circle", {cx: 32, cy: 32, r: 20, fill: "currentColor"})); }
