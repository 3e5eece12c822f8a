// probe_session session|json: one request of a trivial operation, for
// counting its instructions with callgrind:
//
//   valgrind --tool=callgrind --toggle-collect=qz_probe_measured ./probe_session session
//
// "session" answers it through qz_session_call(); "json" does only what any
// boundary must, with the same JSON library: parse the request, write the
// response and hand it out as a C string. Both answer the same text. A
// first call outside the measured function warms the process up.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "qz/qz.h"

namespace {

const char kRequest[] = R"({"id":7,"call":"dorv-board.groups-per-side","args":[4]})";
const char kResponse[] = R"({"id":7,"ok":3})";

char* json_alone(const char* request) {
  nlohmann::ordered_json in = nlohmann::ordered_json::parse(request);
  nlohmann::ordered_json out;
  out["id"] = in["id"];
  out["ok"] = in["args"][0].get<int64_t>() - 1;
  std::string text = out.dump();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

qz_session* session = nullptr;
bool use_session = false;

bool answer() {
  char* response = use_session ? qz_session_call(session, kRequest) : json_alone(kRequest);
  bool ok = std::strcmp(response, kResponse) == 0;
  if (!ok) std::fprintf(stderr, "probe_session: answered %s\n", response);
  use_session ? qz_string_free(response) : std::free(response);
  return ok;
}

}  // namespace

extern "C" __attribute__((noinline)) bool qz_probe_measured() { return answer(); }

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "session") != 0 && std::strcmp(argv[1], "json") != 0)) {
    std::fprintf(stderr, "usage: probe_session session|json\n");
    return 1;
  }
  use_session = std::strcmp(argv[1], "session") == 0;
  session = qz_session_new();
  bool ok = answer() && qz_probe_measured();
  qz_session_free(session);
  return ok ? 0 : 1;
}
