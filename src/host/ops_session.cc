// Host operations of the session itself.
//
// session.free releases one handle of any kind and answers null. The session
// drops its reference at once; the object goes when nothing else holds it,
// so a database stays open while a model made over it is alive. Every later
// use of the handle, freeing it again included, answers
// "OP: argument NAME: handle N is not open".

#include "host/binder.h"

namespace qz::host {

void register_session_ops(Registry& r) {
  r.add("session.free", [](Args& a) -> Value {
    a.session().close(a.required(0, "handle"), a.prefix("handle"));
    return Value();
  });
}

}  // namespace qz::host
