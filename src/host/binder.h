// Binder: registers a C++ function as a host operation from its signature.
//
// HOW TO REGISTER AN OPERATION
//
//   r.bind("theme.set", theme::set, "model", "variant");
//
// registers the operation "theme.set" that reads its arguments by the
// parameter types of theme::set, in order, calls it and answers its result.
// Give one name per argument, in order: the names appear in the boundary's
// error texts ("theme.set: argument variant must be text, got integer",
// "theme.set: missing argument model"), so use the names the host guide
// shows.
//
// Where the host sends a parameter in another form than its C++ type, bind
// the function through its forms:
//
//   r.bind("atrium.select-tab", given<&atrium::select_tab>, "model", "tab");
//   r.bind("assets.text", read_as<&assets::text, Given, const Value&, const Value&>,
//          "term", "count", "style");
//
// given<&f> is f with every `const Value&` parameter read as Given (the
// argument as the host sent it, required), for functions that check their
// values themselves. read_as<&f, Forms...> reads one form after another and
// hands f what each form gives: most forms one parameter of the same type,
// Given its value, Ignored<T> nothing (an argument checked and dropped), and
// a form of several arguments several parameters (the board's size, gps and
// n, in ops_board.cc).
//
// An overloaded function or one that needs a small twist can be bound as a
// lambda with explicit parameter types (not auto):
//
//   r.bind("db-sql.puzzle-states-more-puzzles",
//          [](const DbSql& q) { return db_sql::puzzle_states_more_puzzles(q); }, "db-sql");
//
// bound(function, names...) makes the same Operation without adding it, for
// tables of operations registered in a loop (r.add(name, bound(...))).
//
// WHEN TO WRITE AN ADAPTER
//
// An adapter is an Operation written by hand over Args (registry.h). Write
// one only where binding cannot keep the boundary's answers, and write the
// reason beside it. There are three:
//   - a check across arguments: one argument read against another, or the
//     number and kinds of the arguments deciding how they are read (db.step
//     binding by name or by position, a band checked against its board,
//     block options read against n);
//   - a check out of argument order: an argument checked before one that
//     comes earlier (encode-offset's letters before its numbers, db.dump's
//     schema before its table);
//   - an operation that needs the session itself (session.free and db.free
//     close a handle) or answers its own handle (gameplay.set-puzzle).
// read_arg<T>(args, i, name) reads one argument as the binder would, for
// adapters.
//
// Document every operation you register in docs/host-protocol.md, under its
// module's "### `MODULE`" heading as `name(arguments)`; guide_test.cc fails
// for an operation registered but not documented, and the other way round.
//
// WHAT THE SCHEMA SAYS
//
// `qz schema` (host/schema.h) describes every operation from its
// registration. A bound operation's arguments and result come from its
// signature: each reader says its argument's type (ArgType, below), each
// result type its own (result_type in bind_detail). The line goes on with
// what the signature cannot say:
//
//   r.bind("atrium.section", given<&section>, "model", "tab", "layer", "index", "key")
//       .doc("a section of a tab's layer; with keys, the value they select")
//       .returns("section");               // the Value it answers is a section record
//   r.bind("congrats.new", make, "db", "puzzle-id", "marker").doc("...").arg("marker", "text");
//   r.add("db.dump", [](Args& a) -> Value { ... })
//       .doc("...").takes({{"db", "handle:database"}, {"table-name", "text"}, {"db-name", "text", ArgFlag::optional}})
//       .returns("text?");                 // an adapter says both
//
// and, where they apply, callback() (a "callback" effect may name it),
// queues({...}) (the effect kinds it queues) and blames(prefix, argument)
// (the argument at fault in the function's own errors). Types are written in
// host/schema_type.h's notation. Give every operation a doc; the schema test
// fails for one without, and for docs/protocol.json not written afresh
// (scripts/schema).
//
// Arguments, by parameter type (const and & are ignored):
//   int64_t                    integer            "must be integer, got KIND"
//   double                     number (an integer too)
//   bool                       boolean
//   std::string, string_view   text
//   std::optional<int64_t>, std::optional<std::string>, std::optional<string_view>
//                              absent (null or left out) gives nullopt;
//                              another kind raises as the required form
//   const List&, const Record& list, record
//   Value                      the argument as given, absent when left out
//   Given                      the argument as given, of any kind; a missing
//                              one raises "missing argument" (a tab, a layer,
//                              a puzzle id that the model checks itself)
//   Ignored<T>                 read as T, then not passed on (read_as only)
//   std::span<const Value>     the arguments from here on (a key-path tail);
//                              must be the last parameter
//   std::span<const T>         one argument read as std::vector<T> (T not Value)
//   T& or std::shared_ptr<T>   the object behind a handle of T's kind, where
//                              T has a handle kind (below): "is not a handle",
//                              "handle N is not open", "handle N is a KIND,
//                              not the kind this operation takes"
// Missing required arguments raise "OP: missing argument NAME". Arguments
// are read left to right, so the first bad one is the one reported; then,
// in read_as, the forms give their parameters left to right, and a form may
// check there what today's answers check after the later arguments are read
// (a tab, a cell index). Extra arguments are ignored. Argument errors carry
// the code bad-argument with the fields "argument" and "value"; handles
// that are not open the code not-open.
//
// Results, by return type:
//   void                       null
//   Value, bool, integers, double, std::string, List, Record
//                              that value
//   std::optional<T>           null when empty, else as T
//   db::Row (a List)           a list; std::optional<db::Row> null or a list
//   db::Rows                   the list of all its rows, written into the
//                              response as they are read (an Answer)
//   std::vector<T>             a list, each element as T
//   std::shared_ptr<T>, or T by value, where T has a handle kind
//                              a new handle {"handle": N} on the object
//   a type with to_record(const T&) found by argument-dependent lookup
//                              that record, as an object
//   a type with a ResultWriter<T> specialisation
//                              what its write() answers
//
// HANDLE KINDS
//
// A type crosses as a handle once it has a kind, the name that its handle
// errors show:
//
//   QZ_HANDLE_KIND(qz::theme::Model, "theme model");
//
// at namespace scope in qz::host, before the r.bind() calls that use it (the
// kinds of the core's own objects are below). Sessions keep the object alive
// while its handle is open and while anything else holds it.
//
// Other argument types and forms are taught to the binder by specialising
// ArgReader<T> (see the primary template below for its members, arg_type() for
// the schema among them), other result types by specialising
// ResultWriter<T> with `static Value write(const T&)` (and
// `static Type type()`), or RecordName<T> for a type with to_record(), in
// the ops file that needs them.

#ifndef QZ_HOST_BINDER_H_
#define QZ_HOST_BINDER_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/registry.h"
#include "qz/db.h"
#include "qz/db_sql.h"
#include "qz/value.h"

namespace qz::atrium {
struct Model;
}  // namespace qz::atrium

namespace qz::host {

// The kind name of objects of type T behind a handle; undefined for types
// that do not cross as handles.
template <typename T>
struct HandleKind;

#define QZ_HANDLE_KIND(Type, kind_name)                      \
  template <>                                                \
  struct HandleKind<Type> {                                  \
    static constexpr std::string_view name = kind_name;      \
  }

QZ_HANDLE_KIND(qz::db::Database, "database");
QZ_HANDLE_KIND(qz::db_sql::DbSql, "query layer");
QZ_HANDLE_KIND(qz::atrium::Model, "atrium model");

// A required argument of any kind, passed on as the host sent it, so that
// the operation's own checks name what was wrong ("tab not number: text").
struct Given {
  const Value& value;
};

// An argument read as T, with every check of T, and then not passed on: a
// handle that the operation takes first but the function does not need.
template <typename T>
struct Ignored {};

template <typename T>
concept HandleType = requires { HandleKind<T>::name; };

// What the schema says of the argument a reader reads: its type, and
// whether it may be left out or stands for every argument from its place
// on.
struct ArgType {
  ArgType(std::string_view notation, ArgFlag f = ArgFlag::required) : type(parse_type(notation)), flag(f) {}
  ArgType(Type t, ArgFlag f = ArgFlag::required) : type(std::move(t)), flag(f) {}
  Type type;
  ArgFlag flag;
};

// How one parameter type is read from the arguments. read() returns what is
// kept for the call (Stored); pass() hands it to the function.
//
// A reader may also have
//   static constexpr size_t width = N;   // it reads N arguments, not one;
//                                        // read() then takes a
//                                        // std::span<const std::string_view, N>
//                                        // of their names
//   static auto parts(const Stored&);    // read_as: the std::tuple of the
//                                        // function's parameters that the form
//                                        // gives (default: pass() alone)
//   static ArgType arg_type();           // the schema's type of the argument
//                                        // (default: any); a reader of N
//                                        // arguments has
//                                        // static std::array<ArgType, N> arg_types()
template <typename T>
struct ArgReader {
  static_assert(HandleType<T>, "the binder cannot read this parameter type; write an adapter");
  using Stored = std::shared_ptr<T>;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.handle<T>(i, name); }
  static T& pass(const Stored& s) { return *s; }
  static ArgType arg_type() { return Type::handle(std::string(HandleKind<T>::name)); }
};

template <typename T>
struct ArgReader<std::shared_ptr<T>> {
  static_assert(HandleType<T>, "the binder cannot read this parameter type; write an adapter");
  using Stored = std::shared_ptr<T>;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.handle<T>(i, name); }
  static const Stored& pass(const Stored& s) { return s; }
  static ArgType arg_type() { return Type::handle(std::string(HandleKind<T>::name)); }
};

namespace bind_detail {

// A reader whose stored form is what it passes.
template <typename T, auto Read>
struct Plain {
  using Stored = T;
  static Stored read(Args& a, size_t i, std::string_view name) { return (a.*Read)(i, name); }
  static const Stored& pass(const Stored& s) { return s; }
};

// A reader that keeps a reference into the request's arguments.
template <typename T, auto Read>
struct Ref {
  using Stored = std::reference_wrapper<const T>;
  static Stored read(Args& a, size_t i, std::string_view name) { return std::cref((a.*Read)(i, name)); }
  static const T& pass(const Stored& s) { return s.get(); }
};

}  // namespace bind_detail

template <>
struct ArgReader<int64_t> : bind_detail::Plain<int64_t, &Args::integer> {
  static ArgType arg_type() { return {"integer"}; }
};
template <>
struct ArgReader<double> : bind_detail::Plain<double, &Args::number> {
  static ArgType arg_type() { return {"real"}; }
};
template <>
struct ArgReader<bool> : bind_detail::Plain<bool, &Args::boolean> {
  static ArgType arg_type() { return {"boolean"}; }
};
template <>
struct ArgReader<std::optional<int64_t>> : bind_detail::Plain<std::optional<int64_t>, &Args::optional_integer> {
  static ArgType arg_type() { return {"integer", ArgFlag::optional}; }
};
template <>
struct ArgReader<std::optional<std::string>>
    : bind_detail::Plain<std::optional<std::string>, &Args::optional_text> {
  static ArgType arg_type() { return {"text", ArgFlag::optional}; }
};
template <>
struct ArgReader<std::string> : bind_detail::Ref<std::string, &Args::text> {
  static ArgType arg_type() { return {"text"}; }
};
template <>
struct ArgReader<List> : bind_detail::Ref<List, &Args::list> {
  static ArgType arg_type() { return {"list<any>"}; }
};
template <>
struct ArgReader<Record> : bind_detail::Ref<Record, &Args::record> {
  static ArgType arg_type() { return {"record"}; }
};

template <>
struct ArgReader<std::string_view> {
  using Stored = std::string_view;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.text(i, name); }
  static Stored pass(Stored s) { return s; }
  static ArgType arg_type() { return {"text"}; }
};

template <>
struct ArgReader<std::optional<std::string_view>> {
  using Stored = std::optional<std::string>;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.optional_text(i, name); }
  static std::optional<std::string_view> pass(const Stored& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
  }
  static ArgType arg_type() { return {"text", ArgFlag::optional}; }
};

template <>
struct ArgReader<Given> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view name) { return std::cref(a.required(i, name)); }
  static Given pass(const Stored& s) { return Given{s.get()}; }
  static std::tuple<const Value&> parts(const Stored& s) { return {s.get()}; }
  static ArgType arg_type() { return {"any"}; }
};

namespace bind_detail {
template <typename R>
std::vector<ArgType> arg_types_of();
}  // namespace bind_detail

template <typename T>
struct ArgReader<Ignored<T>> {
  using Stored = typename ArgReader<T>::Stored;
  static Stored read(Args& a, size_t i, std::string_view name) { return ArgReader<T>::read(a, i, name); }
  static Ignored<T> pass(const Stored&) { return {}; }
  static std::tuple<> parts(const Stored&) { return {}; }
  static ArgType arg_type() { return bind_detail::arg_types_of<ArgReader<T>>().at(0); }
};

template <>
struct ArgReader<Value> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view) { return std::cref(a.at(i)); }
  static const Value& pass(const Stored& s) { return s.get(); }
  static ArgType arg_type() { return {"any", ArgFlag::optional}; }
};

// A list argument viewed as a span, read as std::vector<T> is.
template <typename T>
struct ArgReader<std::span<const T>> {
  using Stored = typename ArgReader<std::vector<T>>::Stored;
  static Stored read(Args& a, size_t i, std::string_view name) { return ArgReader<std::vector<T>>::read(a, i, name); }
  static std::span<const T> pass(const Stored& s) { return ArgReader<std::vector<T>>::pass(s); }
  static ArgType arg_type() { return bind_detail::arg_types_of<ArgReader<std::vector<T>>>().at(0); }
};

template <>
struct ArgReader<std::span<const Value>> {
  using Stored = std::span<const Value>;
  static Stored read(Args& a, size_t i, std::string_view) { return a.rest(i); }
  static Stored pass(Stored s) { return s; }
  static ArgType arg_type() { return {"any", ArgFlag::rest}; }
};

// How a result type is answered, for types the binder does not know;
// undefined for the others. A writer may also have `static Type type()`,
// the schema's type of what write() answers (default: any).
template <typename T>
struct ResultWriter;

// The name of the record that to_record() makes of a T, for the schema:
//   template <> struct RecordName<db_path::Locations> { static constexpr std::string_view name = "locations"; };
// Without one, such a result is a record of no fixed shape.
template <typename T>
struct RecordName;

namespace bind_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
concept HasToRecord = requires(const T& t) {
  { to_record(t) } -> std::convertible_to<Record>;
};

// The value that a result of type T answers.
template <typename T>
Value to_result(Session& session, T&& result) {
  using R = std::remove_cvref_t<T>;
  if constexpr (requires { ResultWriter<R>::write(result); }) {
    return ResultWriter<R>::write(result);
  } else if constexpr (std::is_same_v<R, db::Rows>) {
    List out;
    while (auto row = result.next()) out.emplace_back(std::move(*row));
    return out;
  } else if constexpr (IsOptional<R>::value) {
    if (!result) return Value();
    return to_result(session, std::move(*result));
  } else if constexpr (IsSharedPtr<R>::value) {
    using Object = typename R::element_type;
    static_assert(HandleType<Object>, "a shared_ptr result needs a handle kind");
    return session.open(std::move(result), std::string(HandleKind<Object>::name));
  } else if constexpr (HandleType<R>) {
    return session.open(std::make_shared<R>(std::move(result)), std::string(HandleKind<R>::name));
  } else if constexpr (HasToRecord<R>) {
    return Value(to_record(result));
  } else if constexpr (IsVector<R>::value && !std::is_same_v<R, List>) {
    List out;
    out.reserve(result.size());
    for (auto& element : result) out.push_back(to_result(session, std::move(element)));
    return out;
  } else {
    return Value(std::forward<T>(result));
  }
}

// The answer of a result of type T: rows stay rows, to be written as they
// are read; everything else is its value.
template <typename T>
Answer to_answer(Session& session, T&& result) {
  if constexpr (std::is_same_v<std::remove_cvref_t<T>, db::Rows>) {
    return Answer(std::move(result));
  } else {
    return to_result(session, std::forward<T>(result));
  }
}

// The schema's type of a result of type T.
template <typename T>
Type result_type() {
  using R = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<R>) {
    return Type::of_kind(Type::Kind::null);
  } else if constexpr (requires { ResultWriter<R>::type(); }) {
    return ResultWriter<R>::type();
  } else if constexpr (requires { &ResultWriter<R>::write; }) {
    return Type::of_kind(Type::Kind::any);
  } else if constexpr (std::is_same_v<R, db::Rows>) {
    return Type::list_of(Type::list_of(Type::of_kind(Type::Kind::any)));
  } else if constexpr (IsOptional<R>::value) {
    return result_type<typename R::value_type>().or_null();
  } else if constexpr (IsSharedPtr<R>::value) {
    return Type::handle(std::string(HandleKind<typename R::element_type>::name));
  } else if constexpr (HandleType<R>) {
    return Type::handle(std::string(HandleKind<R>::name));
  } else if constexpr (HasToRecord<R>) {
    if constexpr (requires { RecordName<R>::name; }) {
      return Type::record(std::string(RecordName<R>::name));
    } else {
      return Type::record();
    }
  } else if constexpr (std::is_same_v<R, List>) {
    return Type::list_of(Type::of_kind(Type::Kind::any));
  } else if constexpr (IsVector<R>::value) {
    return Type::list_of(result_type<typename R::value_type>());
  } else if constexpr (std::is_same_v<R, bool>) {
    return Type::of_kind(Type::Kind::boolean);
  } else if constexpr (std::is_integral_v<R>) {
    return Type::of_kind(Type::Kind::integer);
  } else if constexpr (std::is_floating_point_v<R>) {
    return Type::of_kind(Type::Kind::real);
  } else if constexpr (std::is_convertible_v<R, std::string_view>) {
    return Type::of_kind(Type::Kind::text);
  } else if constexpr (std::is_same_v<R, Record>) {
    return Type::record();
  } else {
    return Type::of_kind(Type::Kind::any);
  }
}

template <typename F>
struct Signature : Signature<decltype(&F::operator())> {};
template <typename R, typename... Ps>
struct Signature<R (*)(Ps...)> {
  using Result = R;
  using Params = std::tuple<Ps...>;
};
template <typename R, typename... Ps>
struct Signature<R (*)(Ps...) noexcept> : Signature<R (*)(Ps...)> {};
template <typename R, typename C, typename... Ps>
struct Signature<R (C::*)(Ps...) const> : Signature<R (*)(Ps...)> {};

template <typename P>
using Reader = ArgReader<std::remove_cvref_t<P>>;

// The number of arguments that a reader reads.
template <typename R>
constexpr size_t width() {
  if constexpr (requires { R::width; }) {
    return R::width;
  } else {
    return 1;
  }
}

template <typename... Rs>
constexpr size_t arguments() {
  return (width<Rs>() + ... + 0);
}

// The position of each reader's first argument.
template <typename... Rs>
constexpr std::array<size_t, sizeof...(Rs)> positions() {
  std::array<size_t, sizeof...(Rs)> at{};
  size_t next = 0, k = 0;
  ((at[k++] = next, next += width<Rs>()), ...);
  (void)next;
  (void)k;
  return at;
}

// The schema's types of the arguments that reader R reads.
template <typename R>
std::vector<ArgType> arg_types_of() {
  if constexpr (requires { R::arg_types(); }) {
    auto types = R::arg_types();
    return std::vector<ArgType>(types.begin(), types.end());
  } else if constexpr (requires { R::arg_type(); }) {
    return {R::arg_type()};
  } else {
    return std::vector<ArgType>(width<R>(), ArgType("any"));
  }
}

// The schema's arguments of readers Rs under `names`.
template <typename... Rs, size_t N>
std::vector<ArgInfo> argument_infos(const std::array<std::string_view, N>& names) {
  std::vector<ArgInfo> out;
  (
      [&] {
        for (ArgType& arg : arg_types_of<Rs>()) {
          std::string name(out.size() < N ? names[out.size()] : std::string_view("?"));
          out.push_back({std::move(name), std::move(arg.type), arg.flag == ArgFlag::optional,
                         arg.flag == ArgFlag::rest});
        }
      }(),
      ...);
  return out;
}

// What reader R keeps of the arguments from position i on.
template <typename R, size_t N>
typename R::Stored read_at(Args& a, size_t i, const std::array<std::string_view, N>& names) {
  if constexpr (width<R>() == 1) {
    return R::read(a, i, names[i]);
  } else {
    return R::read(a, i, std::span<const std::string_view, width<R>()>(names.data() + i, width<R>()));
  }
}

// The function's parameters that a form gives, as a tuple.
template <typename R>
auto parts_of(const typename R::Stored& s) {
  if constexpr (requires { R::parts(s); }) {
    return R::parts(s);
  } else {
    return std::tuple<decltype(R::pass(s))>(R::pass(s));
  }
}

template <typename F, typename R, typename... Ps, size_t N, size_t... Is>
Answer call(const F& f, Args& a, const std::array<std::string_view, N>& names, std::type_identity<R (*)(Ps...)>,
            std::index_sequence<Is...>) {
  constexpr std::array<size_t, sizeof...(Ps)> at = positions<Reader<Ps>...>();
  (void)at;
  (void)names;
  // Braced initialisation reads the arguments strictly left to right.
  std::tuple<typename Reader<Ps>::Stored...> stored{read_at<Reader<Ps>>(a, at[Is], names)...};
  if constexpr (std::is_void_v<R>) {
    f(Reader<Ps>::pass(std::get<Is>(stored))...);
    return Value();
  } else {
    return to_answer(a.session(), f(Reader<Ps>::pass(std::get<Is>(stored))...));
  }
}

template <typename R, typename Params>
struct Pointer;
template <typename R, typename... Ps>
struct Pointer<R, std::tuple<Ps...>> {
  using type = R (*)(Ps...);
  static constexpr size_t arity = sizeof...(Ps);
  static constexpr size_t arguments = bind_detail::arguments<Reader<Ps>...>();
};

// read_as<f, Forms...>, as a type.
template <auto f, typename... Forms>
struct ReadAs {};

template <auto f, typename... Forms, size_t N, size_t... Is>
Answer call_as(Args& a, const std::array<std::string_view, N>& names, std::index_sequence<Is...>) {
  constexpr std::array<size_t, sizeof...(Forms)> at = positions<Reader<Forms>...>();
  (void)at;
  (void)names;
  std::tuple<typename Reader<Forms>::Stored...> stored{read_at<Reader<Forms>>(a, at[Is], names)...};
  // Braced again, so that the forms give their parameters (and make their
  // late checks) left to right too.
  std::tuple<decltype(parts_of<Reader<Forms>>(std::get<Is>(stored)))...> parts{
      parts_of<Reader<Forms>>(std::get<Is>(stored))...};
  auto params = std::apply([](auto&... p) { return std::tuple_cat(std::move(p)...); }, parts);
  if constexpr (std::is_void_v<decltype(std::apply(f, params))>) {
    std::apply(f, params);
    return Value();
  } else {
    return to_answer(a.session(), std::apply(f, params));
  }
}

// The form in which given<&f> reads a parameter of type P.
template <typename P>
struct GivenForm {
  using type = P;
};
template <>
struct GivenForm<const Value&> {
  using type = Given;
};

template <auto f, typename = decltype(f)>
struct GivenOf;
template <auto f, typename R, typename... Ps>
struct GivenOf<f, R (*)(Ps...)> {
  using type = ReadAs<f, typename GivenForm<Ps>::type...>;
};

}  // namespace bind_detail

// f with its parameters read as Forms..., one form after another (see the
// comment at the top).
template <auto f, typename... Forms>
inline constexpr bind_detail::ReadAs<f, Forms...> read_as{};

// f with every `const Value&` parameter read as Given.
template <auto f>
inline constexpr typename bind_detail::GivenOf<f>::type given{};

namespace bind_detail {

template <typename Params>
struct ParamInfos;
template <typename... Ps>
struct ParamInfos<std::tuple<Ps...>> {
  template <size_t N>
  static std::vector<ArgInfo> of(const std::array<std::string_view, N>& names) {
    return argument_infos<Reader<Ps>...>(names);
  }
};

}  // namespace bind_detail

// The operation that reads `function`'s parameters by type under `names`,
// with the arguments and result that its signature gives.
template <typename F, typename... Names>
Bound bound(F function, Names... names) {
  using Sig = bind_detail::Signature<std::decay_t<F>>;
  using P = bind_detail::Pointer<typename Sig::Result, typename Sig::Params>;
  static_assert(P::arguments == sizeof...(Names), "give one name per argument");
  std::array<std::string_view, sizeof...(Names)> n{std::string_view(names)...};
  Operation op = [function, n](Args& a) -> Answer {
    return bind_detail::call(function, a, n, std::type_identity<typename P::type>{},
                             std::make_index_sequence<P::arity>{});
  };
  return {std::move(op), bind_detail::ParamInfos<typename Sig::Params>::of(n),
          bind_detail::result_type<typename Sig::Result>()};
}

// The operation that reads f's parameters as Forms... under `names`.
template <auto f, typename... Forms, typename... Names>
Bound bound(bind_detail::ReadAs<f, Forms...>, Names... names) {
  static_assert(bind_detail::arguments<bind_detail::Reader<Forms>...>() == sizeof...(Names),
                "give one name per argument");
  std::array<std::string_view, sizeof...(Names)> n{std::string_view(names)...};
  Operation op = [n](Args& a) -> Answer {
    return bind_detail::call_as<f, Forms...>(a, n, std::index_sequence_for<Forms...>{});
  };
  return {std::move(op), bind_detail::argument_infos<bind_detail::Reader<Forms>...>(n),
          bind_detail::result_type<typename bind_detail::Signature<decltype(f)>::Result>()};
}

// What the binder keeps of one argument (or of the arguments from i on, for
// a reader of several), read as for a parameter of type T: for adapters.
template <typename T, typename... Names>
typename ArgReader<T>::Stored read_arg(Args& a, size_t i, Names... names) {
  static_assert(bind_detail::width<ArgReader<T>>() == sizeof...(Names), "give one name per argument");
  if constexpr (sizeof...(Names) == 1) {
    return ArgReader<T>::read(a, i, names...);
  } else {
    const std::array<std::string_view, sizeof...(Names)> n{std::string_view(names)...};
    return ArgReader<T>::read(a, i, std::span<const std::string_view, sizeof...(Names)>(n));
  }
}

template <typename F, typename... Names>
Description& Registry::bind(std::string name, F function, Names... arg_names) {
  return add(std::move(name), bound(function, arg_names...));
}

}  // namespace qz::host

#endif  // QZ_HOST_BINDER_H_
