// Building the protocol schema from the registry, the shapes and the error
// table.

#include "host/schema.h"

#include <map>
#include <set>
#include <string_view>

#include "host/errors.h"
#include "host/registry.h"
#include "host/schema_type.h"
#include "qz/qz.h"
#include "screens/protocol_shapes.h"
#include "host/setup_check.h"

namespace qz::host {
namespace {

namespace shape = protocol::shape;

// Splits on spaces alone and drops empty pieces, so doubled, leading or trailing spaces yield no
// empty word: " a  b" gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) out.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

Json field_json(std::string_view name, const Type& type, bool optional, std::string_view doc) {
  Json f = Json::object();
  f["name"] = name;
  f["type"] = to_json(type);
  f["optional"] = optional;
  f["doc"] = doc;
  return f;
}

Json fields_json(const shape::ShapeRef& s) {
  Json fields = Json::array();
  // The "kind" field is made up here rather than listed in the shape's own fields, and it goes
  // first. Its "value" key marks the record as an item: is_item() and fields_cell() in
  // schema_guide.cc look for that key, and schema_test.cc looks for it in the first field.
  if (s.kinded == shape::Kinded::yes) {
    Json kind = field_json("kind", Type::of_kind(Type::Kind::text), false, "the record's kind");
    kind["value"] = s.name;
    fields.push_back(std::move(kind));
  }
  for (const shape::Field& f : s.fields) fields.push_back(field_json(f.name, parse_type(f.type), f.optional, f.doc));
  return fields;
}

Json record_json(const shape::ShapeRef& s) {
  Json r = Json::object();
  r["doc"] = s.doc;
  r["fields"] = fields_json(s);
  return r;
}

Json argument_json(const ArgInfo& a) {
  Json out = Json::object();
  out["name"] = a.name;
  out["type"] = to_json(a.type);
  // Both flags are written only when true, unlike a record field's "optional", which is always
  // present. A reader must take a missing flag as false.
  if (a.optional) out["optional"] = true;
  if (a.rest) out["rest"] = true;
  return out;
}

Json operation_json(const std::string& call, const Description& d) {
  Json op = Json::object();
  // The first dot parts module from name: "db-sql.settings-get" gives "db-sql" and "settings-get".
  // Without a dot, find() answers npos, npos + 1 wraps to 0, and both parts are the whole call.
  size_t dot = call.find('.');
  op["call"] = call;
  op["module"] = call.substr(0, dot);
  op["name"] = call.substr(dot + 1);
  op["doc"] = d.doc_text();
  Json arguments = Json::array();
  // An adapter that has not said its arguments gets an empty list here, and an unsaid result
  // becomes "any" below. The document therefore can't show the omission, which is why
  // schema_test.cc asks the Description itself.
  if (d.arguments())
    for (const ArgInfo& a : *d.arguments()) arguments.push_back(argument_json(a));
  op["arguments"] = std::move(arguments);
  op["result"] = to_json(d.result().value_or(Type::of_kind(Type::Kind::any)));
  op["callback"] = d.is_callback();
  op["queues"] = d.queued();
  return op;
}

Json errors_json() {
  Json out = Json::array();
  for (const ErrorDoc& e : error_docs()) {
    Json entry = Json::object();
    entry["code"] = error_code_name(e.code);
    entry["doc"] = e.doc;
    entry["host"] = e.host;
    Json fields = Json::array();
    // The order of the names in e.fields decides the order of the fields; type and doc come from
    // kErrorFields, and a name not found there adds nothing. Each field is marked optional,
    // whatever its shape says.
    for (const std::string& name : words(e.fields))
      for (const shape::Field& f : kErrorFields.fields)
        if (f.name == name) fields.push_back(field_json(f.name, parse_type(f.type), true, f.doc));
    entry["fields"] = std::move(fields);
    // Starting from an empty array keeps "texts" a list even for an error that has none.
    entry["texts"] = Json::array();
    for (std::string_view text : e.texts) entry["texts"].push_back(text);
    out.push_back(std::move(entry));
  }
  return out;
}

Json problems_json() {
  Json out = Json::array();
  for (const setup_check::ProblemDoc& p : setup_check::problem_docs()) {
    Json entry = Json::object();
    entry["code"] = p.code;
    entry["doc"] = p.doc;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

// The operations go first because their loop also gathers queued_by, the reverse of each
// operation's queues() list, which the effects further down read. Building the effects earlier
// would leave their "queued-by" lists empty.
Json protocol_schema() {
  const Registry& r = registry();
  Json doc = Json::object();
  doc["protocol"] = kProtocolSchemaVersion;
  doc["version"] = qz_version();

  Json operations = Json::array();
  std::map<std::string, std::set<std::string>> queued_by;
  std::set<std::string> callbacks;  // in name order
  for (const std::string& call : r.registration_order()) {
    const Description& d = *r.describe(call);
    operations.push_back(operation_json(call, d));
    for (const std::string& kind : d.queued()) queued_by[kind].insert(call);
    if (d.is_callback()) callbacks.insert(call);
  }
  doc["operations"] = std::move(operations);

  Json records = Json::object();
  for (const shape::ShapeRef& s : shape::kRecords) records[std::string(s.name)] = record_json(s);
  // Records described beside the registrations come second, so one that shares a name with a
  // record in kRecords replaces its entry.
  for (const shape::ShapeRef& s : r.records()) records[std::string(s.name)] = record_json(s);
  doc["records"] = std::move(records);

  Json effects = Json::object();
  for (const shape::ShapeRef& s : shape::kEffects) {
    Json e = record_json(s);
    e["queued-by"] = Json::array();
    // Indexing queued_by with an effect that no operation queues adds an empty set, so the loop
    // does nothing and "queued-by" stays an empty list. The set gives the calls in name order, not
    // in the order of registration.
    for (const std::string& call : queued_by[std::string(s.name)]) e["queued-by"].push_back(call);
    e["carried-by"] = words(s.carried_by);
    effects[std::string(s.name)] = std::move(e);
  }
  doc["effects"] = std::move(effects);

  Json updates = Json::object();
  for (const shape::ShapeRef& s : shape::kUpdates) updates[std::string(s.name)] = record_json(s);
  doc["updates"] = std::move(updates);

  doc["callbacks"] = callbacks;
  doc["errors"] = errors_json();
  doc["problems"] = problems_json();
  return doc;
}

// schema_test.cc compares this text byte for byte with docs/protocol.json, so even a change of
// indent or of the final newline makes the stored copy stale.
std::string protocol_schema_text() { return protocol_schema().dump(2) + "\n"; }

}  // namespace qz::host
