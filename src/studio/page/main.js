// qz studio's page: a host of the core's JSON protocol, as a phone app is.
//
// It starts as an app starts (the set-up check, the state database where
// db-path says, the theme's launch effects, the library model and its
// on-show), draws each screen from the models' records, and carries out
// every effect they give (effects.js). Screens are presented over one
// another in a stack: the library at the bottom, then gameplay, and the
// congratulations screen, the hint menu or the theme menu on top.

import {call, optional, problem, warn, act, attachBanner, releaseHandles} from "./core.js";
import {loadSchema, itemKinds, updateKinds} from "./protocol.js";
import {attachLog, logNote} from "./log.js";
import {onEffect, perform, unhandledKinds} from "./effects.js";
import {attachDialogs, showDialog, note} from "./dialogs.js";
import {Library} from "./library.js";
import {Gameplay} from "./gameplay.js";
import {HintMenu} from "./hint_menu.js";
import {Congrats, kPresentedFromAtrium} from "./congrats.js";
import {ThemeMenu} from "./theme_menu.js";
import {h} from "./dom.js";
import {drawnKinds} from "./items.js";
import {kUpdateKinds} from "./listview.js";

const kWidths = {phone: 390, tablet: 820};

const app = {
  setup: null,
  db: null,
  dbSql: null,
  smartHints: false,
  stack: [],
  act,

  top() { return this.stack[this.stack.length - 1] ?? null; },

  // Shows `screen` on top (moving it there when it is already presented).
  present(screen) {
    this.stack = this.stack.filter(s => s !== screen);
    this.stack.push(screen);
    this.arrange();
  },

  // Closes `screen`; the screen beneath that comes back into view is told,
  // as a phone's view controller is.
  async close(screen) {
    const wasTop = this.top() === screen;
    this.stack = this.stack.filter(s => s !== screen);
    this.arrange();
    if (!wasTop || screen.root.classList.contains("sheet")) return;
    const back = this.top();
    if (back === this.library) await this.library.onShow();
    else if (back === this.gameplay) await this.gameplay.onShow();
  },

  arrange() {
    const top = this.top();
    const sheetOnTop = top?.root.classList.contains("sheet");
    this.stack.forEach((s, i) => {
      const shown = s === top || (sheetOnTop && i === this.stack.length - 2);
      s.root.hidden = !shown;
      s.root.inert = s !== top;
    });
    for (const el of document.querySelectorAll("[data-screen]"))
      if (!this.stack.some(s => s.root === el)) { el.hidden = true; el.inert = true; }
  },

  async openTheme() { await this.theme.present(this.db); },
};

function applyTheme(variant) {
  const phone = document.querySelector("[data-phone]");
  phone.dataset.theme = variant;
}

function registerEffects() {
  const L = (e, ctx) => app.library.layer(e.tab, e.layer);
  onEffect("show-gameplay", e => app.gameplay.open(e["puzzle-id"]));
  onEffect("show-congrats", e => app.congrats.present(app.db, e["puzzle-id"], kPresentedFromAtrium));
  onEffect("play-next-puzzle", async () => {
    const next = await call("atrium.next-puzzle-id", app.library.model.handle, app.gameplay.puzzleId);
    if (next === null) { note("No next puzzle: back to the library."); return app.close(app.gameplay); }
    return app.gameplay.open(next);
  });
  // Dialogs are modal to the player, not to the drain: the effects after
  // one go on at once, and the screen's clock stops while it is open.
  onEffect("show-dialog", (e, ctx) => { showDialog("show-dialog", {
    title: e.title, artwork: e.artwork, text: e.text, buttons: [{title: e.button?.title ?? "OK", primary: true}],
    toggle: e.switch ? {title: e.switch.title, on: !!e.switch.on,
                        change: () => act(() => perform(e.switch.effects, ctx))} : null}); });
  onEffect("show-web-view", e => { showDialog("web-view", {title: e.file,
    text: `The app shows its guide document “${e.file}” here, in a web view. The studio ships no guide documents.`,
    buttons: [{title: "Close", primary: true}]}); });
  onEffect("show-tab", e => app.library.showTab(e));
  onEffect("scroll-to-section", e => L(e)?.view.scrollTo(e.index));
  onEffect("recreate-sections", async e => {
    const layer = L(e);
    if (!layer) return;
    await layer.view.recreate();
    await layer.view.checkCounts("after recreate-sections");
  });
  onEffect("perform-updates", async (e, ctx) => {
    const view = e.tab === undefined ? ctx.list : L(e)?.view;
    if (!view) { if (e.tab === undefined) problem("perform-updates without tab and layer, and no list it belongs to"); return; }
    await view.applyBatch(e.updates, e.animated !== false);
  });
  onEffect("reload-title-bar", e => L(e)?.reloadTitleBar(e));
  onEffect("push-layer", e => app.library.pushLayer(e));
  onEffect("pop-layer", e => app.library.popLayer(e));
  onEffect("begin-selecting", e => { L(e)?.beginSelecting(); return L(e)?.reloadTitleBar({}); });
  onEffect("end-selecting", e => { L(e)?.endSelectingView(); return L(e)?.reloadTitleBar({}); });
  onEffect("select-all", e => L(e)?.selectAll(true));
  onEffect("deselect-all", e => L(e)?.selectAll(false));
  onEffect("set-tab-bar-hidden", e => app.library.setTabBarHidden(e));
  onEffect("request-app-review", () => note("The app asks the platform for its review prompt."));
  onEffect("browse", e => note(`The system opens ${e.url}` + (e["fallback-url"] ? ` (else ${e["fallback-url"]})` : "")));
  onEffect("sync-updated-puzzle", e => logNote(`sync: the host's copy of puzzle ${e.id} is brought up to date`));
  onEffect("sync-cleared-puzzle", e => logNote(`sync: the host's copy of puzzle ${e.id} is cleared`));
  onEffect("use-theme", e => applyTheme(e.variant));
  onEffect("set-theme", e => app.theme.set(e.variant));
  onEffect("reload-item-views", () => app.theme.reload());
  onEffect("check-progress", () => app.gameplay.checkProgress());
  onEffect("erase-mistakes", () => app.gameplay.eraseMistakes());
  onEffect("suggest-move", () => app.gameplay.suggestMove());
}

// The set-up check, when the core has it: each problem {code, text}.
async function checkSetup() {
  const el = document.querySelector("[data-check]");
  const problems = await optional("session.check");
  if (problems === null) { el.textContent = "set-up check: not in this core"; return; }
  if (!problems.length) { el.textContent = "set-up: sound"; el.dataset.check = "sound"; return; }
  el.textContent = `set-up: ${problems.length} ${problems.length === 1 ? "problem" : "problems"}`;
  el.dataset.check = "problems";
  for (const p of problems) warn(`set-up: ${p.code}: ${p.text}`);
  await showDialog("set-up", {title: "Set-up check", text: problems.map(p => `${p.code}: ${p.text}`).join("\n"),
                              buttons: [{title: "OK", primary: true}]});
}

function settingsPanel(setup) {
  const panel = document.querySelector("[data-settings]");
  const form = panel.querySelector("form");
  const labels = {app: {quib: "Quotation (quib)", dorv: "Grid deduction (dorv)"}, platform: {apple: "Apple", android: "Android"},
                  language: {en: "English", es: "Spanish"}, edition: {mirl: "mirl", olst: "olst", test: "test"}};
  for (const field of ["app", "edition", "platform", "language"]) {
    const select = form.elements[field];
    for (const value of setup.choices?.[field] ?? [])
      select.append(h("option", {value, text: labels[field]?.[value] ?? value}));
    select.value = setup[field] ?? "mirl";
  }
  const width = new URLSearchParams(location.search).get("width") ?? "phone";
  form.elements.width.value = kWidths[width] ? width : "phone";
  const sync = () => { form.elements.edition.disabled = form.elements.app.value !== "dorv"; };
  form.elements.app.addEventListener("change", sync);
  sync();
  document.querySelector("[data-action=settings]").addEventListener("click", () => { panel.hidden = !panel.hidden; });
  form.addEventListener("submit", async ev => {
    ev.preventDefault();
    const body = {app: form.elements.app.value, platform: form.elements.platform.value, language: form.elements.language.value};
    if (body.app === "dorv") body.edition = form.elements.edition.value;
    const response = await fetch("/session", {method: "POST", headers: {"Content-Type": "application/json"},
                                              body: JSON.stringify(body)});
    const answer = await response.json();
    if (!response.ok) { problem(`the set-up was refused: ${answer.error}`); return; }
    const query = form.elements.width.value === "phone" ? "" : `?width=${form.elements.width.value}`;
    location.replace(`/${query}`);
  });
}

async function boot() {
  attachLog(document.querySelector("[data-log]"));
  attachBanner(document.querySelector("[data-banner]"));
  attachDialogs(document.querySelector("[data-dialogs]"));
  document.querySelector("[data-action=log]").addEventListener("click", () => {
    document.body.classList.toggle("log-hidden");
  });
  document.querySelector("[data-action=dismiss-banner]").addEventListener("click", ev => {
    ev.currentTarget.closest("[data-banner]").hidden = true;
  });
  window.addEventListener("error", e => problem(`page error: ${e.message}`));
  window.addEventListener("unhandledrejection", e => problem(`page error: ${e.reason?.stack ?? e.reason}`));
  window.addEventListener("pagehide", () => releaseHandles());

  await loadSchema();
  app.setup = await (await fetch("/session")).json();
  settingsPanel(app.setup);
  const widthName = new URLSearchParams(location.search).get("width");
  const width = kWidths[widthName] ?? kWidths.phone;
  document.querySelector("[data-phone]").style.setProperty("--phone-width", `${width}px`);
  await checkSetup();
  const version = await call("session.version");
  document.querySelector("[data-setup-label]").textContent =
      [app.setup.app, app.setup.edition, app.setup.platform, app.setup.language].filter(Boolean).join(" · ") +
      `  —  core ${version}`;
  document.body.dataset.app = app.setup.app;
  document.querySelector("[data-phone]").dataset.platform = app.setup.platform;

  app.library = new Library(document.querySelector("[data-screen=library]"), app);
  app.gameplay = new Gameplay(document.querySelector("[data-screen=gameplay]"), app);
  app.hintMenu = new HintMenu(document.querySelector("[data-screen=hint-menu]"), app);
  app.congrats = new Congrats(document.querySelector("[data-screen=congrats]"), app);
  app.theme = new ThemeMenu(document.querySelector("[data-screen=theme]"), app);
  registerEffects();
  // What the schema has that this page does not: a newer core's kinds.
  for (const kind of unhandledKinds()) warn(`the schema's effect "${kind}" has no action on this page`);
  for (const kind of itemKinds()) if (!drawnKinds().includes(kind)) warn(`the schema's item "${kind}" has no drawing on this page`);
  for (const kind of updateKinds()) if (!kUpdateKinds.includes(kind)) warn(`the schema's update "${kind}" is not one this page applies`);

  const locations = await call("db-path.new");
  app.db = await call("db.new", locations.state);
  app.dbSql = await call("db-sql.new", app.db);
  const theme = await app.theme.open(app.db);
  await perform(await call("theme.launch-effects", theme.handle) ?? [], {model: theme, where: "launch"});
  const bridge = app.setup.app === "dorv" ? "scaffold-dorv" : "scaffold";
  app.smartHints = await call(`${bridge}.has-smart-hints?`);
  app.stack = [app.library];
  app.arrange();
  await app.library.open(app.db, width);
}

act(boot).then(() => { document.body.dataset.ready = "true"; });
