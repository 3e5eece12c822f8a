// The C ABI: a thin shell over Session that lets nothing escape as an
// exception.

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "host/session.h"
#include "qz/qz.h"

// Wraps one Session for C callers; replies leave as malloc'd strings, which the caller gives back
// through qz_string_free.
struct qz_session {
  qz::host::Session session;
};

namespace {

// The size()+1 bytes take in the terminating NUL; a failed malloc gives NULL, so a caller of
// qz_session_call can receive one.
char* copy_out(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace

extern "C" {

qz_session* qz_session_new(void) { return new (std::nothrow) qz_session(); }

char* qz_session_call(qz_session* s, const char* request_json) {
  try {
    if (s == nullptr) return copy_out(R"({"id":null,"error":"no session","code":"internal"})");
    if (request_json == nullptr) return copy_out(R"({"id":null,"error":"no request","code":"bad-request"})");
    return copy_out(s->session.call(request_json));
  } catch (...) {
    // Every exception gets this same answer, whatever its cause, because none may unwind into C.
    return copy_out(R"({"id":null,"error":"out of memory","code":"internal"})");
  }
}

void qz_string_free(char* response) { std::free(response); }

void qz_session_free(qz_session* s) { delete s; }

}  // extern "C"
