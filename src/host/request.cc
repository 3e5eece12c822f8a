// Taking a request line apart, before anything is dispatched.

#include "host/request.h"

#include "qz/error.h"

namespace qz::host {
namespace {

[[noreturn]] void bad_request(const std::string& message) { throw Error(ErrorCode::kBadRequest, message); }

}  // namespace

Request parse_request(std::string_view request_json, Json& id) {
  // A NUL byte is no JSON; the parser would take it for the end of the text
  // and accept whatever garbage follows it.
  if (request_json.find('\0') != std::string_view::npos) bad_request("request is not valid JSON");
  if (nested_deeper_than(request_json, kMaxNesting))
    bad_request("request nests deeper than " + std::to_string(kMaxNesting) + " levels");
  Json request;
  try {
    request = Json::parse(request_json);
  } catch (const Json::exception&) {
    // Malformed text, or a number too large for any JSON number type.
    bad_request("request is not valid JSON");
  }
  if (!request.is_object()) bad_request("request is not a JSON object");
  if (request.contains("id")) id = request["id"];
  if (!request.contains("call") || !request["call"].is_string()) bad_request("request has no call");
  Request out;
  out.operation = request["call"].get<std::string>();
  if (request.contains("args") && !request["args"].is_null()) {
    if (!request["args"].is_array()) bad_request(out.operation + ": args is not a list");
    try {
      Value parsed = from_json(request["args"]);
      out.args = std::move(parsed.as_list());
    } catch (Error& e) {
      // A number that fits no 64-bit integer and is not real.
      throw std::move(e).recoded(ErrorCode::kBadRequest);
    }
  }
  return out;
}

}  // namespace qz::host
