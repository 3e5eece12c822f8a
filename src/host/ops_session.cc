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
//
// session.check answers the problems of the host's set-up
// (storage/setup_check.h), each as a problem record; [] when it is sound.
// It changes nothing.

#include <string>

#include "host/binder.h"
#include "qz/qz.h"
#include "host/setup_check.h"

namespace qz::host {

namespace {

constexpr protocol::shape::Shape<3> kProblem{
    "problem", "a problem of the set-up that session.check found",
    {{{"code", "text", "what kind of problem: one of the schema's problems"},
      {"text", "text", "a sentence for the developer that names what is wrong"},
      {"path", "text", "the file or folder concerned", protocol::shape::kOptional}}}};

std::string version() { return qz_version(); }

List check() {
  List out;
  for (setup_check::Problem& p : setup_check::check())
    out.push_back(protocol::shape::fill(kProblem, std::move(p.code), std::move(p.text), std::move(p.path)));
  return out;
}

}  // namespace

void register_session_ops(Registry& r) {
  r.record(kProblem);
  // Adapter, an operation that needs the session: it closes a handle.
  r.add("session.free", [](Args& a) -> Value {
    a.session().close(a.required(0, "handle"), a.prefix("handle"), "handle");
    return Value();
  })
      .doc("releases a handle of any kind")
      .takes({{"handle", "handle"}})
      .returns("null");
  r.bind("session.version", version).doc("the core's version text");
  r.bind("session.check", check)
      .doc("the problems of the set-up (environment, library, state folder), or [] when it is sound; changes nothing")
      .returns("list<problem>");
}

}  // namespace qz::host
