// Checking answers against the schema.

#include "host/testing/schema_watch.h"

#include <utility>

#include "qz/atrium.h"
#include "qz/error.h"
#include "qz/gameplay.h"
#include "qz/protocol.h"

namespace qz::host {
namespace {

// Accepts one or more ASCII digits with at most one leading minus, so "-12" and "007" pass while
// "", "-" and "+5" do not. The number's size is not judged. check_value() uses it for the keys of
// a map, which arrive as record field names and so are always text.
bool is_decimal(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Gives the empty string for a value that is no record, has no "kind", or has one that is not
// text. Callers rely on that: check_value() takes an empty kind for a theme menu row, and
// check_kinded() looks it up like any other kind.
std::string kind_of(const Value& v) {
  if (!v.is_record()) return "";
  const Value* k = v.as_record().find("kind");
  return k != nullptr && k->is_text() ? k->as_text() : "";
}

}  // namespace

// Builds two indexes that point into the caller's schema instead of copying it, which is why the
// schema has to outlive the watch. Operations are found by their call name.
SchemaWatch::SchemaWatch(const Json& schema) : schema_(schema) {
  for (const Json& op : schema_["operations"]) operations_[op["call"].get<std::string>()] = &op;
  // Only a record whose "kind" field has a fixed "value" can be found as an item. The index key is
  // that value, not the record's name in the schema; if two records fixed the same kind, the later
  // one would replace the earlier.
  for (const auto& [name, record] : schema_["records"].items())
    for (const Json& f : record["fields"])
      if (f["name"] == "kind" && f.contains("value")) items_[f["value"].get<std::string>()] = &record;
}

// A null at ok.items[2] in an answer of operation op reads "op: ok.items[2]: null, but ...".
void SchemaWatch::fault(const Place& at, const std::string& what) {
  faults_.push_back(at.operation + ": " + at.path + ": " + what);
}

// Picks the queue by the kind of handle in the first argument. The result is empty when there are
// no arguments, when the session knows no kind for the first one, or when the kind is neither of
// the two models that have a queue here.
SchemaWatch::QueueRef SchemaWatch::queue_of(const List& args) {
  if (args.empty()) return {};
  const std::string* kind = session_.handle_kind(args[0]);
  if (kind == nullptr) return {};
  if (*kind == "atrium model") {
    auto m = session_.get<atrium::Model>(args[0], "watch");
    return {m, &m->pending_effects};
  }
  if (*kind == "gameplay model") {
    auto m = session_.get<gameplay::Model>(args[0], "watch");
    return {m, &m->state.pending_effects};
  }
  return {};
}

// Works in a fixed order: find the queue and note its length, send the request, check the answer,
// then look at what was added. The queue must be found first because the call itself may free the
// handle it is found through. The added effects are examined even when the call answered with an
// error.
Value SchemaWatch::call(std::string_view operation, const List& args) {
  Json request = Json::object();
  request["id"] = 1;
  request["call"] = operation;
  request["args"] = to_json(Value(args));
  std::string op(operation);
  QueueRef ref = queue_of(args);
  const protocol::EffectQueue* queue = ref.queue;
  size_t before = queue ? queue->size() : 0;
  std::string response = session_.call(dump_text(request));
  Value result = answer(op, args, response);
  const Json* described = operations_.count(op) ? operations_[op] : nullptr;
  // New effects are taken to be at the end: with 2 queued before and 4 after, entries 2 and 3
  // belong to this call. A dequeue is left out because it takes from the queue, so the old length
  // would not mark where additions start.
  if (queue != nullptr && queue->size() > before && !op.ends_with(".dequeue-pending-effect")) {
    List added = queue->snapshot();
    for (size_t i = before; i < added.size(); ++i) {
      std::string kind = kind_of(added[i]);
      // Recorded before the declaration is checked, so queued() also holds kinds that the schema
      // does not list for the operation.
      queued_[op].insert(kind);
      bool declared = false;
      // For an operation the schema lacks there is no list to search, and each added effect is a
      // fault.
      if (described != nullptr)
        for (const Json& q : (*described)["queues"]) declared = declared || q == kind;
      if (!declared) fault({op, "queue", "", ""}, "queued a \"" + kind + "\" effect that its \"queues\" lacks");
    }
  }
  return result;
}

// The request is parsed here only to learn the operation and its arguments for the check; the
// session gets the original text untouched. Unlike call(), this does not compare the model's queue
// before and after.
std::string SchemaWatch::call_line(const std::string& request) {
  std::string op;
  List args;
  try {
    Json parsed = Json::parse(request);
    if (parsed.is_object() && parsed.contains("call") && parsed["call"].is_string()) op = parsed["call"];
    if (parsed.is_object() && parsed.contains("args") && parsed["args"].is_array()) {
      Value a = from_json(parsed["args"]);
      args = a.as_list();
    }
  } catch (const std::exception&) {
    op.clear();  // a request that is not JSON is checked only as an error answer
  }
  std::string response = session_.call(request);
  // Without a usable name the placeholder matches no operation, so an "ok" response is recorded as
  // a fault, while an error response gets the usual error checks.
  answer(op.empty() ? "(no call)" : op, args, response);
  return response;
}

// Shared by call() and call_line(). The name is noted as called whatever the outcome, and
// last_error_ is cleared first so that it only ever describes the latest call.
Value SchemaWatch::answer(const std::string& operation, const List& args, const std::string& response) {
  (void)args;
  called_.insert(operation);
  Json parsed = Json::parse(response);
  last_error_ = Value();
  if (parsed.contains("error")) {
    check_error(parsed, operation);
    last_error_ = from_json(parsed);
    return Value();
  }
  Value result = from_json(parsed["ok"]);
  auto it = operations_.find(operation);
  if (it == operations_.end()) {
    fault({operation, "ok", "", ""}, "answered ok but the schema has no such operation");
    return result;
  }
  const Json& op = *it->second;
  std::string module = op["module"];
  // With a key path the answer is what the keys select, of no fixed type.
  const Json& arguments = op["arguments"];
  // The result type is skipped only if keys were really passed. With two declared arguments of
  // which the last is a rest argument named "keys", fixed is 1: two passed arguments make the
  // answer keyed, one leaves the whole result to be checked.
  bool keyed = false;
  if (!arguments.empty() && arguments.back().value("rest", false)) {
    size_t fixed = arguments.size() - 1;
    std::string rest = arguments.back()["name"];
    keyed = (rest == "key" || rest == "keys") && args.size() > fixed;
  }
  if (!keyed) check_value(result, type_from_json(op["result"]), {operation, "ok", "", module});
  return result;
}

// The module is the text before the first dot of the operation, and is needed to resolve callback
// effects inside the value. Paths start with "value" here, where those of answers start with "ok".
void SchemaWatch::check(const Value& value, const Type& type, std::string_view operation) {
  std::string op(operation);
  std::string module = op.substr(0, op.find('.'));
  check_value(value, type, {op, "value", "", module});
}

// An error text of the wrong type does not end the check, but a missing or unknown code does,
// since the permitted extra fields are found through the code.
void SchemaWatch::check_error(const Json& response, const std::string& operation) {
  Place at{operation, "error", "", ""};
  if (!response["error"].is_string()) fault(at, "the error is not a text");
  if (!response.contains("code") || !response["code"].is_string()) {
    fault(at, "no code: " + response.dump());
    return;
  }
  const Json* entry = nullptr;
  for (const Json& e : schema_["errors"])
    if (e["code"] == response["code"]) entry = &e;
  if (entry == nullptr) {
    fault(at, "the code " + response["code"].dump() + " is not in the schema");
    return;
  }
  for (const auto& [name, value] : response.items()) {
    if (name == "id" || name == "error" || name == "code") continue;
    bool listed = false;
    for (const Json& f : (*entry)["fields"]) listed = listed || f["name"] == name;
    if (!listed) fault(at, "the field " + name + " is not among the fields of " + response["code"].dump());
  }
}

// Recursive walk of value and type together. Each step down copies the place and extends its path,
// so siblings do not see each other's additions, and the enclosing record's name passes through
// lists unchanged to the effects in them.
void SchemaWatch::check_value(const Value& v, const Type& t, const Place& at) {
  using K = Type::Kind;
  // Null is settled here for every type, so the switch below only meets values that are present;
  // that is why its null case always records a fault.
  if (v.is_absent()) {
    if (!t.nullable && t.kind != K::null && t.kind != K::any)
      fault(at, "null, but " + notation(t) + " is not nullable");
    return;
  }
  // Returns whether the value fits, so that container cases stop before reading a wrong kind of
  // value as a list or record.
  auto expect = [&](bool ok, std::string_view wanted) {
    if (!ok) fault(at, "a " + std::string(v.kind_name()) + " (" + v.to_display() + ") where " + std::string(wanted) +
                           " belongs");
    return ok;
  };
  switch (t.kind) {
    case K::null: expect(false, "null"); return;
    case K::boolean: expect(v.is_bool(), "a boolean"); return;
    case K::integer: expect(v.is_int(), "an integer"); return;
    case K::real:
    case K::number: expect(v.is_number(), "a number"); return;
    case K::text: expect(v.is_text(), "a text"); return;
    case K::any: return;
    case K::list:
      if (expect(v.is_list(), "a list"))
        for (size_t i = 0; i < v.as_list().size(); ++i) {
          Place inner = at;
          inner.path += "[" + std::to_string(i) + "]";
          check_value(v.as_list()[i], t.of.at(0), inner);
        }
      return;
    case K::tuple:
      if (!expect(v.is_list(), "a tuple")) return;
      // After a length mismatch the elements are not compared; the loop below indexes both lists
      // with the same i.
      if (v.as_list().size() != t.of.size()) {
        fault(at, "a list of " + std::to_string(v.as_list().size()) + " where " + notation(t) + " belongs");
        return;
      }
      for (size_t i = 0; i < t.of.size(); ++i) {
        Place inner = at;
        inner.path += "[" + std::to_string(i) + "]";
        check_value(v.as_list()[i], t.of[i], inner);
      }
      return;
    case K::map:
      if (!expect(v.is_record(), "a map")) return;
      for (size_t i = 0; i < v.as_record().size(); ++i) {
        Place inner = at;
        inner.path += "." + v.as_record().name_at(i);
        if (!is_decimal(v.as_record().name_at(i))) fault(inner, "a map key that is not an integer in decimal");
        check_value(v.as_record().value_at(i), t.of.at(0), inner);
      }
      return;
    case K::record:
      if (!expect(v.is_record(), "a record")) return;
      // A record type without a name accepts any record, with its fields unchecked.
      if (t.name.empty()) return;
      if (!schema_["records"].contains(t.name)) {
        fault(at, "the record " + t.name + " is not in the schema");
        return;
      }
      check_record(v, t.name, schema_["records"][t.name], at);
      return;
    case K::item: {
      if (!expect(v.is_record(), "an item")) return;
      std::string kind = kind_of(v);
      if (kind.empty()) {
        // The theme menu's rows have no kind.
        check_record(v, "theme-item", schema_["records"]["theme-item"], at);
        return;
      }
      if (!items_.count(kind)) {
        fault(at, "an item of kind \"" + kind + "\", which the schema lacks");
        return;
      }
      check_record(v, kind, *items_[kind], at);
      return;
    }
    case K::effect:
      if (expect(v.is_record(), "an effect")) check_kinded(v, "effects", at);
      return;
    case K::update:
      if (expect(v.is_record(), "an update record")) check_kinded(v, "updates", at);
      return;
    case K::handle: {
      // A handle is a record with exactly one field, "handle", holding an integer.
      const Value* n = v.is_record() && v.as_record().size() == 1 ? v.as_record().find("handle") : nullptr;
      if (!expect(n != nullptr && n->is_int(), "a handle")) return;
      const std::string* kind = session_.handle_kind(v);
      // The kind is asked for after the call has run, so a named handle type also requires that
      // the session still has a kind for the handle. A type without a name accepts either case.
      if (!t.name.empty() && (kind == nullptr || *kind != t.name))
        fault(at, "a handle of " + (kind ? *kind : std::string("no open kind")) + " where " + notation(t) + " belongs");
      return;
    }
  }
}

// Handles the effects and updates tables, where the value's own kind selects the shape. An unknown
// kind ends the check, as there is no shape to compare with.
void SchemaWatch::check_kinded(const Value& v, const std::string& table, const Place& at) {
  std::string kind = kind_of(v);
  if (!schema_[table].contains(kind)) {
    fault(at, "a record of kind \"" + kind + "\", which the schema's " + table + " lack");
    return;
  }
  const Json& shape = schema_[table][kind];
  if (table == "effects") {
    effects_seen_.insert(kind);
    // An effect that is itself the answer, such as a dequeued one, lies in no record and has no
    // carrier to check.
    if (!at.record.empty()) {
      carried_[at.record].insert(kind);
      bool listed = false;
      for (const Json& r : shape["carried-by"]) listed = listed || r == at.record;
      if (!listed) fault(at, "a \"" + kind + "\" effect in a " + at.record + ", which its \"carried-by\" lacks");
    }
    // The function name is joined to the module that gave the answer, so a callback can only
    // resolve to an operation of that same module.
    if (kind == "callback" && v.as_record().get("function").is_text()) {
      std::string call = at.module + "." + v.as_record().get("function").as_text();
      auto it = operations_.find(call);
      if (it == operations_.end() || !(*it->second)["callback"].get<bool>())
        fault(at, "a callback to " + call + ", which is not a callback operation");
    }
  }
  check_record(v, kind, shape, at);
}

// Checks in two passes: first that each field present is described and fits, then that no required
// field is missing. For items and effects the name is their kind, and this is the name that
// records_seen(), carried() and "carried-by" work with.
void SchemaWatch::check_record(const Value& v, const std::string& name, const Json& shape, const Place& at) {
  records_seen_.insert(name);
  const Record& r = v.as_record();
  for (size_t i = 0; i < r.size(); ++i) {
    const std::string& field = r.name_at(i);
    const Json* described = nullptr;
    for (const Json& f : shape["fields"])
      if (f["name"] == field) described = &f;
    Place inner = at;
    inner.path += "." + field;
    if (described == nullptr) {
      fault(inner, "a field that the record " + name + " does not describe: " + r.value_at(i).to_display());
      continue;
    }
    // A field with a fixed value must equal it exactly; its type is still checked afterwards.
    if (described->contains("value") && r.value_at(i) != Value((*described)["value"].get<std::string>()))
      fault(inner, "the kind " + r.value_at(i).to_display() + " where \"" + (*described)["value"].get<std::string>() +
                       "\" belongs");
    // Effects inside this record are carried by it.
    inner.record = name;
    check_value(r.value_at(i), type_from_json((*described)["type"]), inner);
  }
  for (const Json& f : shape["fields"])
    if (!f["optional"].get<bool>() && !r.has(f["name"].get<std::string>()))
      fault(at, "the record " + name + " lacks its field " + f["name"].get<std::string>());
}

// The functions hold the watch by pointer, so the port must not be used after the watch is gone;
// module and handle are copied into them. A callback that answers with an error throws, since
// call() itself would only return absent.
testing::ModelPort SchemaWatch::port(std::string module, Value handle) {
  testing::ModelPort p;
  p.call = [this, module, handle](std::string_view name, std::span<const Value> arguments) {
    List args{handle};
    args.insert(args.end(), arguments.begin(), arguments.end());
    call(module + "." + std::string(name), args);
    if (!last_error_.is_absent()) throw Error("callback " + std::string(name) + " failed: " + last_error_.to_display());
  };
  // A module whose schema has no dequeue operation leaves the port's dequeue unset.
  if (operations_.count(module + ".dequeue-pending-effect"))
    p.dequeue = [this, module, handle] { return call(module + ".dequeue-pending-effect", {handle}); };
  return p;
}

}  // namespace qz::host
