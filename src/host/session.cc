// Session: request parsing, dispatch and handles.

#include "host/session.h"

#include <charconv>
#include <exception>

#include "host/json.h"
#include "host/registry.h"
#include "host/request.h"
#include "qz/db.h"
#include "qz/error.h"

namespace qz::host {
namespace {

// {"id":ID,"error":MESSAGE,"code":CODE, ...}: the error's text, its code
// and its extra fields in the order they were added. Invalid UTF-8 in the
// message must not abort the process, so dump_text replaces it.
std::string error_response(const Json& id, std::string_view message, ErrorCode code, const Record& fields = {}) {
  Json out = Json::object();
  out["id"] = id;
  out["error"] = message;
  out["code"] = error_code_name(code);
  for (size_t i = 0; i < fields.size(); ++i) out[fields.name_at(i)] = to_json(fields.value_at(i));
  return dump_text(out);
}

// The request's id as it was given. The usual ones, integers and absent,
// skip the library's serializer, whose text for them is the same.
void write_id(const Json& id, std::string& out) {
  char digits[24];
  char* end = nullptr;
  if (id.is_number_unsigned())
    end = std::to_chars(digits, digits + sizeof digits, id.get<uint64_t>()).ptr;
  else if (id.is_number_integer())
    end = std::to_chars(digits, digits + sizeof digits, id.get<int64_t>()).ptr;
  if (end != nullptr)
    out.append(digits, end);
  else if (id.is_null())
    out += "null";
  else
    out += dump_text(id);
}

// {"id":ID,"ok":RESULT}, the result written straight into the text: a list
// of rows one row at a time as they are read.
std::string ok_response(const Json& id, Answer& answer) {
  std::string out = "{\"id\":";
  write_id(id, out);
  out += ",\"ok\":";
  if (db::Rows* rows = answer.rows()) {
    out += '[';
    bool first = true;
    while (std::optional<db::Row> row = rows->next()) {
      if (!first) out += ',';
      first = false;
      write_json(Value(std::move(*row)), out);
    }
    out += ']';
  } else {
    write_json(answer.take_value(), out);
  }
  out += '}';
  return out;
}

}  // namespace

Session::Session() = default;
Session::~Session() = default;

Value Session::call_value(std::string_view operation, const List& args) {
  db::RequestScope scope;
  return answer(operation, args).take_value();
}

Answer Session::answer(std::string_view operation, const List& args) {
  const Operation* op = registry().find(operation);
  if (op == nullptr) {
    size_t dot = operation.find('.');
    if (dot == std::string_view::npos)
      throw Error(ErrorCode::kUnknownOperation, "unknown operation: " + std::string(operation));
    std::string module(operation.substr(0, dot));
    bool module_known = false;
    for (const std::string& name : registry().names())
      if (name.compare(0, module.size() + 1, module + ".") == 0) module_known = true;
    throw Error(ErrorCode::kUnknownOperation,
                module_known ? "unknown operation: " + std::string(operation) : "unknown module: " + module);
  }
  Args a(*this, operation, args);
  try {
    return (*op)(a);
  } catch (Error& e) {
    registry().describe(operation)->blame(e, args);
    throw;
  }
}

std::string Session::call(std::string_view request_json) {
  Json id = nullptr;
  try {
    Request request = parse_request(request_json, id);
    // One request: each database checks its file at its first use in it.
    db::RequestScope scope;
    Answer result = answer(request.operation, request.args);
    return ok_response(id, result);
  } catch (const Error& e) {
    return error_response(id, e.message(), e.code(), e.fields());
  } catch (const std::bad_alloc&) {
    return error_response(id, "out of memory", ErrorCode::kInternal);
  } catch (const std::exception& e) {
    return error_response(id, std::string("internal error: ") + e.what(), ErrorCode::kInternal);
  } catch (...) {
    return error_response(id, "internal error", ErrorCode::kInternal);
  }
}

Value Session::open_erased(std::shared_ptr<void> object, std::type_index type, std::string kind) {
  int64_t n = next_handle_++;
  handles_.emplace(n, Entry{std::move(object), type, std::move(kind)});
  return Value(Record{{"handle", n}});
}

namespace {

// An error over the handle argument: its code, and the fields that name the
// argument when the caller gave its name.
Error handle_error(ErrorCode code, const std::string& message, const Value& handle, std::string_view argument) {
  Error e(code, message);
  if (!argument.empty()) Args::blame(e, argument, handle);
  return e;
}

// The number N of a value {"handle": N}, or nullptr when it is no handle.
const Value* handle_number(const Value& value) {
  const Value* n = value.is_record() && value.as_record().size() == 1 ? value.as_record().find("handle") : nullptr;
  return n != nullptr && n->is_int() ? n : nullptr;
}

}  // namespace

Session::Entry& Session::entry(const Value& handle, std::string_view what, std::string_view argument) {
  const Value* n = handle_number(handle);
  if (n == nullptr) {
    throw handle_error(ErrorCode::kBadArgument, std::string(what) + " is not a handle: " + handle.to_display(),
                       handle, argument);
  }
  auto it = handles_.find(n->as_int());
  if (it == handles_.end()) {
    throw handle_error(ErrorCode::kNotOpen,
                       std::string(what) + ": handle " + std::to_string(n->as_int()) + " is not open", handle,
                       argument);
  }
  return it->second;
}

std::shared_ptr<void> Session::get_erased(const Value& handle, std::type_index type, std::string_view what,
                                          std::string_view argument) {
  Entry& e = entry(handle, what, argument);
  if (e.type != type) {
    throw handle_error(ErrorCode::kBadArgument,
                       std::string(what) + ": handle " +
                           std::to_string(handle.as_record().get("handle").as_int()) + " is a " + e.kind +
                           ", not the kind this operation takes",
                       handle, argument);
  }
  return e.object;
}

const std::string* Session::handle_kind(const Value& value) const {
  const Value* n = handle_number(value);
  if (n == nullptr) return nullptr;
  auto it = handles_.find(n->as_int());
  return it == handles_.end() ? nullptr : &it->second.kind;
}

void Session::close(const Value& handle, std::string_view what, std::string_view argument) {
  entry(handle, what, argument);
  handles_.erase(handle.as_record().get("handle").as_int());
}

Value as_sent(const Value& value) {
  constexpr size_t kLimit = 200;
  if (!value.is_text()) return value;
  const std::string& text = value.as_text();
  // The byte where code point kLimit + 1 starts: one that is not a UTF-8
  // continuation byte.
  size_t points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (points++ == kLimit) return Value(text.substr(0, i));
  }
  return value;
}

}  // namespace qz::host
