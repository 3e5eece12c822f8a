// Host operations of the session itself.
//
// session.free releases one handle of any kind and answers null. The session
// drops its reference at once; the object goes when nothing else holds it,
// so a database stays open while a model made over it is alive. Every later
// use of the handle, freeing it again included, answers
// "OP: argument NAME: handle N is not open".
//
// session.version answers the core's version text, the one qz_version()
// gives.

#include <string>

#include "host/binder.h"
#include "qz/qz.h"

namespace qz::host {

namespace {
std::string version() { return qz_version(); }
}  // namespace

void register_session_ops(Registry& r) {
  // Adapter, an operation that needs the session: it closes a handle.
  r.add("session.free", [](Args& a) -> Value {
    a.session().close(a.required(0, "handle"), a.prefix("handle"), "handle");
    return Value();
  });
  r.bind("session.version", version);
}

}  // namespace qz::host
