// setup_check: what in the host's set-up would make the screens answer less
// than they should.
//
// check() looks at the environment and the files it names, and reports each
// problem it finds: an app kind or edition the core does not know (or the
// grid app without one); library databases that are missing, cannot be read
// or lack a table or column that the queries read; a state folder that does
// not exist or cannot be written, a state file that cannot be written or
// read; a details database that the build's secret does not open. A sound
// set-up gives no problem. A store (QZ_STORE) that the core makes no links
// for is a problem too: the library's other-games section would fail.
//
// It changes nothing: it creates no file and no folder, opens the databases
// read-only and writes nothing to them. It keeps nothing between calls and
// is cheap enough to run at every launch (bench/setup_check_bench.cc).
// The screens' own answers for odd input stay as they are; the check is how
// a host asks.

#ifndef QZ_HOST_SETUP_CHECK_H_
#define QZ_HOST_SETUP_CHECK_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qz::setup_check {

struct Problem {
  std::string code;                 // one of problem_docs()'s codes
  std::string text;                 // a sentence for the developer, naming what is wrong
  std::optional<std::string> path;  // the file or folder concerned
};

struct ProblemDoc {
  std::string_view code;
  std::string_view doc;
};

// Every code that check() reports, with what it means.
std::span<const ProblemDoc> problem_docs();

// The problems of the set-up as the environment gives it now, in the order
// app, library, state.
std::vector<Problem> check();

namespace detail {
// check() with the details database's secret given: for tests of a secret
// that the build does not have.
std::vector<Problem> check(std::string_view secret_param, std::string_view secret);
}  // namespace detail

}  // namespace qz::setup_check

#endif  // QZ_HOST_SETUP_CHECK_H_
