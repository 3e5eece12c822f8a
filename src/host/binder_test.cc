// The binder's forms: what each reads and hands the function, and the order
// in which their errors come.

#include "host/binder.h"

#include <gtest/gtest.h>

#include <string>

#include "host/session.h"
#include "qz/db.h"
#include "qz/error.h"
#include "testing/error_of.h"

namespace qz::host {

// A form whose check comes late: it reads any value, and fails in parts()
// when that value is "late".
struct Late {};

template <>
struct ArgReader<Late> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view name) { return std::cref(a.required(i, name)); }
  static Late pass(const Stored&) { return {}; }
  static std::tuple<std::string> parts(const Stored& s) {
    if (s.get() == Value("late")) throw Error("late form");
    return {s.get().to_display()};
  }
};

// A form of two integer arguments that gives the function their sum and
// their difference.
struct Pair {};

template <>
struct ArgReader<Pair> {
  static constexpr size_t width = 2;
  using Stored = std::pair<int64_t, int64_t>;
  static Stored read(Args& a, size_t i, std::span<const std::string_view, 2> names) {
    return {a.integer(i, names[0]), a.integer(i + 1, names[1])};
  }
  static Pair pass(const Stored&) { return {}; }
  static std::tuple<int64_t, int64_t> parts(const Stored& s) { return {s.first + s.second, s.first - s.second}; }
};

namespace {

using testing::error_of;

std::string describe(const Value& v, int64_t n) { return v.to_display() + "/" + std::to_string(n); }
std::string three(const Value& a, const Value& b, const Value& c) {
  return a.to_display() + "," + b.to_display() + "," + c.to_display();
}
std::string numbers(int64_t sum, int64_t difference, std::string rest) {
  return std::to_string(sum) + " " + std::to_string(difference) + " " + rest;
}
std::string late_then_int(std::string late, int64_t n) { return late + std::to_string(n); }
bool pristine(const db::Database& db) { return db.pristine(); }
int64_t seven() { return 7; }

// The operation's answer to `args`, or "error: MESSAGE".
std::string answer(const Operation& op, Session& s, const List& args) {
  try {
    Args a(s, "t.op", args);
    return op(a).take_value().to_display();
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(Binder, Forms) {
  Session s;
  Value db = s.call_value("db.new", {":memory:"});
  const Operation given_op = bound(given<&describe>, "v", "n");
  const Operation read_as_op = bound(read_as<&three, Given, const Value&, const Value&>, "a", "b", "c");
  const Operation pair_op = bound(read_as<&numbers, Pair, Late>, "x", "y", "z");
  const Operation late_op = bound(read_as<&late_then_int, Late, int64_t>, "l", "n");
  const Operation ignored_op = bound(read_as<&seven, Ignored<db::Database>>, "db");
  const Operation handle_op = bound(pristine, "db");
  struct Case {
    const Operation* op;
    List args;
    std::string expected;
  } cases[] = {
      // given: a const Value& parameter is required, of any kind.
      {&given_op, {"x", 2}, "x/2"},
      {&given_op, {}, "error: t.op: missing argument v"},
      {&given_op, {Value(), 2}, "error: t.op: missing argument v"},
      {&given_op, {3.5, "n"}, "error: t.op: argument n must be integer, got text"},
      // read_as: Given is required, const Value& is not.
      {&read_as_op, {1}, "1,nil,nil"},
      {&read_as_op, {1, Value(), "c"}, "1,nil,c"},
      {&read_as_op, {}, "error: t.op: missing argument a"},
      // A form of two arguments reads both under their own names, then
      // gives two parameters.
      {&pair_op, {5, 3, "z"}, "8 2 z"},
      {&pair_op, {5, "y", "z"}, "error: t.op: argument y must be integer, got text"},
      {&pair_op, {5, 3}, "error: t.op: missing argument z"},
      // A form's late check comes after every argument is read...
      {&late_op, {"late", "n"}, "error: t.op: argument n must be integer, got text"},
      {&late_op, {"late", 1}, "error: late form"},
      {&late_op, {"ok", 1}, "ok1"},
      // ... and the forms' late checks go left to right.
      {&pair_op, {1, 1, "late"}, "error: late form"},
      // Ignored reads and checks its argument, and passes nothing.
      {&ignored_op, {db}, "7"},
      {&ignored_op, {5}, "error: t.op: argument db is not a handle: 5"},
      {&handle_op, {db}, "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Value(c.args).to_display());
    EXPECT_EQ(answer(*c.op, s, c.args), c.expected);
  }
}

TEST(Binder, ReadArgReadsAsTheBinderDoes) {
  Session s;
  List args{"text", 4, 5};
  Args a(s, "t.op", args);
  EXPECT_EQ(read_arg<std::string>(a, 0, "first").get(), "text");
  EXPECT_EQ(read_arg<Pair>(a, 1, "x", "y"), (std::pair<int64_t, int64_t>{4, 5}));
  EXPECT_EQ(error_of([&] { read_arg<Pair>(a, 0, "x", "y"); }), "t.op: argument x must be integer, got text");
}

}  // namespace
}  // namespace qz::host
