// Carrying out effects, as every host does: the records that the core
// attaches to what the user touches, or queues for the host to drain.
//
// A context says where an effect came from: `model` ({module, handle}, the
// model that produced the record, which a "callback" calls back into and
// whose queue is drained after it), `screen` (the presented screen a
// "dismiss" closes) and `list` (the list a "perform-updates" without tab
// and layer applies to). Screens register a handler per effect kind; a
// kind that nobody handles is reported and skipped, as a host of a newer
// core skips what it does not know.

import {call, warn} from "./core.js";
import {checkEffect, effectKinds} from "./protocol.js";

const handlers = new Map();
const kQueued = new Set(["atrium", "gameplay"]);  // the models that keep a queue

export function onEffect(kind, handler) { handlers.set(kind, handler); }

export function model(module, handle) { return {module, handle}; }

// Carries out the effects in list order; each one finishes before the next.
export async function perform(effects, ctx = {}) {
  for (const effect of effects ?? []) await carryOut(effect, ctx);
}

export async function carryOut(effect, ctx) {
  checkEffect(effect, ctx.where ?? "effect");
  if (effect.kind === "callback") return callback(effect, ctx);
  if (effect.kind === "dismiss") {
    if (!ctx.screen) { warn("a dismiss with no presented screen to close"); return; }
    return ctx.screen.dismiss();
  }
  const handler = handlers.get(effect.kind);
  if (!handler) { warn(`no host action for the effect "${effect.kind}": skipped`); return; }
  return handler(effect, ctx);
}

async function callback(effect, ctx) {
  if (!ctx.model) { warn(`a callback "${effect.function}" with no model to call`); return; }
  await call(`${ctx.model.module}.${effect.function}`, ctx.model.handle, ...(effect.arguments ?? []));
  if (kQueued.has(ctx.model.module)) await drain(ctx.model, ctx);
}

// Takes the model's queued effects one by one until it answers null, and
// carries out each as it comes; effects queued meanwhile join the same drain.
export async function drain(m, ctx = {}) {
  for (;;) {
    const effect = await call(`${m.module}.dequeue-pending-effect`, m.handle);
    if (effect === null) return;
    await carryOut(effect, {...ctx, model: m, where: `${m.module} queue`});
  }
}

// The effect kinds of the schema that the page has no action for.
export function unhandledKinds() {
  return effectKinds().filter(k => k !== "callback" && k !== "dismiss" && !handlers.has(k));
}
