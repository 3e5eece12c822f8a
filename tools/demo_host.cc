// The demo's session of the C ABI: requests out, answers back, as JSON text.

#include "demo_host.h"

#include <memory>

namespace qz::demo {

// If this throws, the destructor does not run, but the null session leaves nothing to free.
Host::Host(std::ostream* raw) : session_(qz_session_new()), raw_(raw) {
  if (session_ == nullptr) throw RoadError("cannot open a session: out of memory");
}

Host::~Host() { qz_session_free(session_); }

Json Host::send(const std::string& operation, Json args) {
  Json request = {{"id", next_id_++}, {"call", operation}, {"args", std::move(args)}};
  std::string line = request.dump();
  // The answer string is owned here and goes back through qz_string_free on every way out,
  // including the throws below.
  std::unique_ptr<char, void (*)(char*)> answer(qz_session_call(session_, line.c_str()), qz_string_free);
  if (!answer) throw RoadError(operation + ": no answer (out of memory)");
  // Written before parsing, so a malformed answer still shows in the raw output.
  if (raw_ != nullptr) *raw_ << "> " << line << "\n< " << answer.get() << "\n";
  // The false turns parse exceptions off; bad JSON comes back as a discarded value, which the next
  // test turns into a RoadError.
  Json response = Json::parse(answer.get(), nullptr, false);
  if (response.is_discarded() || !response.is_object())
    throw RoadError(operation + ": the answer is not a JSON object: " + answer.get());
  return response;
}

Json Host::call(const std::string& operation, Json args) {
  Json response = send(operation, std::move(args));
  // The mere presence of "error" counts as failure, and a message that is not a string is shown as
  // JSON.
  if (auto error = response.find("error"); error != response.end())
    throw RoadError(operation + ": " + (error->is_string() ? error->get<std::string>() : error->dump()));
  // An answer without "ok" reads as null.
  return response.value("ok", Json());
}

std::string Host::call_expecting_error(const std::string& operation, Json args) {
  Json response = send(operation, std::move(args));
  auto error = response.find("error");
  if (error == response.end() || !error->is_string())
    throw RoadError(operation + ": expected an error, got " + response.dump());
  return error->get<std::string>();
}

void Host::callback(const std::string& module, const Json& model, const Json& effect) {
  // Arguments [a, b] go out as [model, a, b]; when they are absent or not an array, the model goes
  // alone. The result is dropped, but an error answer still throws through call().
  Json args = Json::array({model});
  if (auto more = effect.find("arguments"); more != effect.end() && more->is_array())
    for (const Json& a : *more) args.push_back(a);
  call(module + "." + field(effect, "function").get<std::string>(), std::move(args));
}

const Json& field(const Json& record, const char* name) {
  // A null value counts as missing. The reference points into the record, so it must not be kept
  // after a temporary record is gone.
  if (record.is_object())
    if (auto it = record.find(name); it != record.end() && !it->is_null()) return *it;
  throw RoadError(std::string("a record lacks its \"") + name + "\" field: " + record.dump());
}

std::string text_of(const Json& record, const char* name) {
  if (record.is_object())
    if (auto it = record.find(name); it != record.end() && it->is_string()) return it->get<std::string>();
  return "";
}

}  // namespace qz::demo
