// The page's side of the host boundary: one request object per POST /call,
// answered with the session's response object, exactly as a native host
// sends them over the C ABI.
//
// call() answers the `ok` value or throws a CallError that carries the
// core's message and, once the core gives it, its `code`. optional() is for
// operations that a core may not have yet: it answers null for an
// "unknown operation" error. problem() is how the page reports anything
// that a strict host would stop on: a console error and the red banner.

import {logCall, logNote} from "./log.js";

let nextId = 1;

export class CallError extends Error {
  constructor(call, response) {
    const code = response.code ? ` [${response.code}]` : "";
    super(`${call}: ${response.error}${code}`);
    this.call = call;
    this.response = response;
    this.code = response.code ?? null;
    this.text = response.error;
  }
  get unknownOperation() {
    return this.code === "unknown-operation" ||
           (this.code === null && /^unknown (operation|module): /.test(this.text ?? ""));
  }
}

// One request object to the studio's POST /call.
function post(request, options = {}) {
  return fetch("/call", {method: "POST", headers: {"Content-Type": "application/json"},
                         body: JSON.stringify(request), ...options});
}

export async function call(operation, ...args) {
  const request = {id: nextId++, call: operation};
  if (args.length) request.args = args;
  const started = performance.now();
  let text;
  try {
    const response = await post(request);
    text = await response.text();
  } catch (e) {
    text = JSON.stringify({id: request.id, error: `the studio did not answer: ${e.message}`, code: "internal"});
  }
  logCall(request, text, performance.now() - started);
  let answer;
  try { answer = JSON.parse(text); } catch { answer = {error: `not JSON: ${text}`, code: "internal"}; }
  if ("error" in answer) throw new CallError(operation, answer);
  if (answer.id !== request.id) problem(`${operation}: the answer carries id ${answer.id}, not ${request.id}`);
  if (answer.ok !== null && typeof answer.ok === "object" && Number.isInteger(answer.ok.handle)) handles.push(answer.ok);
  return answer.ok;
}

// Every handle the page was given, so that leaving the page releases them
// (models first, the database last) and the shared session does not keep
// one set per page load.
const handles = [];
export function releaseHandles() {
  for (const handle of handles.reverse()) {
    post({call: "session.free", args: [handle]}, {keepalive: true});
  }
  handles.length = 0;
}

// As call(), but null when the core does not have the operation.
export async function optional(operation, ...args) {
  try {
    return await call(operation, ...args);
  } catch (e) {
    if (e instanceof CallError && e.unknownOperation) {
      logNote(`${operation} is not in this core; taken as null`);
      return null;
    }
    throw e;
  }
}

let banner = null;
export function attachBanner(el) { banner = el; }

// A fault a strict host stops on: the console's error and the red banner.
export function problem(text) {
  console.error(`studio: ${text}`);
  logNote(text, "error");
  if (banner) {
    banner.hidden = false;
    const line = document.createElement("div");
    line.textContent = text;
    banner.querySelector("[data-banner-lines]").append(line);
  }
}

// Something worth a look that is not the core's fault or not a fault.
export function warn(text) {
  console.warn(`studio: ${text}`);
  logNote(text, "warn");
}

// Runs the page's reactions one at a time, in the order the user acted, so
// that two quick touches never interleave their calls and effects.
// While reactions are pending the body carries data-busy, so that a test
// can wait for the page to settle.
let queue = Promise.resolve();
let pending = 0;
export function act(reaction) {
  pending += 1;
  document.body.dataset.busy = "";
  queue = queue.then(reaction)
      .catch(e => problem(e instanceof CallError ? e.message : `${e.stack ?? e}`))
      .finally(() => { if (--pending === 0) delete document.body.dataset.busy; });
  return queue;
}
