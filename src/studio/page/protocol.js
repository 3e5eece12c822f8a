// The protocol schema (GET /protocol.json, the document `qz schema` writes):
// which effect kinds, update records and item kinds exist and which fields
// they carry. The page checks the records it receives against it and says
// where one lacks a field the schema calls required or carries a value of
// another type; keys and kinds the schema does not know are left alone, as
// a host of a newer core must.

import {warn} from "./core.js";

let schema = {records: {}, effects: {}, updates: {}};

export async function loadSchema() {
  const response = await fetch("/protocol.json");
  schema = await response.json();
  for (const key of ["records", "effects", "updates"]) schema[key] ??= {};
  return schema;
}

export function effectKinds() { return Object.keys(schema.effects); }
export function updateKinds() { return Object.keys(schema.updates); }

// The item kinds: records whose `kind` field has a fixed value.
export function itemKinds() {
  const kinds = [];
  for (const record of Object.values(schema.records)) {
    const kind = (record.fields ?? []).find(f => f.name === "kind" && "value" in f);
    if (kind) kinds.push(kind.value);
  }
  return kinds;
}

function recordNamed(name) { return schema.records[name] ?? null; }
function itemRecord(kind) {
  for (const record of Object.values(schema.records))
    if ((record.fields ?? []).some(f => f.name === "kind" && f.value === kind)) return record;
  return null;
}

function typeProblem(type, value) {
  if (!type || value === null && type.nullable) return null;
  switch (type.kind) {
    case "boolean": return typeof value === "boolean" ? null : "a boolean";
    case "integer": return Number.isInteger(value) ? null : "an integer";
    case "real": case "number": return typeof value === "number" ? null : "a number";
    case "text": return typeof value === "string" ? null : "a text";
    case "list": case "tuple": return Array.isArray(value) ? null : "a list";
    case "record": case "map": case "effect": case "update": case "item":
      return value !== null && typeof value === "object" && !Array.isArray(value) ? null : "a record";
    default: return null;
  }
}

function checkFields(fields, value, where, depth = 0) {
  const problems = [];
  if (depth > 8) return problems;
  for (const field of fields ?? []) {
    if (!(field.name in value)) {
      if (!field.optional) problems.push(`${where} lacks ${field.name}`);
      continue;
    }
    if ("value" in field && value[field.name] !== field.value) continue;
    const wanted = typeProblem(field.type, value[field.name]);
    if (wanted) problems.push(`${where}: ${field.name} should be ${wanted}, is ${JSON.stringify(value[field.name])}`);
    else if (field.type?.kind === "list" && field.type.of?.kind === "effect")
      for (const e of value[field.name]) problems.push(...effectProblems(e, `${where}.${field.name}`));
    else if (field.type?.kind === "record" && field.type.record && recordNamed(field.type.record))
      problems.push(...checkFields(recordNamed(field.type.record).fields, value[field.name], `${where}.${field.name}`, depth + 1));
    else if (field.type?.kind === "list" && field.type.of?.kind === "record" && recordNamed(field.type.of.record ?? ""))
      for (const v of value[field.name])
        if (v && typeof v === "object")
          problems.push(...checkFields(recordNamed(field.type.of.record).fields, v, `${where}.${field.name}[]`, depth + 1));
  }
  return problems;
}

function effectProblems(effect, where) {
  const entry = schema.effects[effect?.kind];
  return entry ? checkFields(entry.fields, effect, `${where}: "${effect.kind}" effect`) : [];
}

// Reports what the schema says is missing or mistyped, as warnings.
function report(problems) { for (const p of problems) warn(`schema: ${p}`); }

export function checkEffect(effect, where) { report(effectProblems(effect, where)); }
export function checkUpdate(update, where) {
  const entry = schema.updates[update?.kind];
  if (entry) report(checkFields(entry.fields, update, `${where}: "${update.kind}" update`));
}
export function checkItem(item, where) {
  if (!item || typeof item !== "object") return;
  const record = "kind" in item ? itemRecord(item.kind) : recordNamed("theme-item");
  if (record) report(checkFields(record.fields, item, `${where}: ${item.kind ?? "row"}`));
}
export function checkRecord(value, name, where) {
  const record = recordNamed(name);
  if (record && value && typeof value === "object") report(checkFields(record.fields, value, `${where}: ${name}`));
}
