// Binder: registers a C++ function as a host operation from its signature.
//
// HOW TO REGISTER AN OPERATION
//
//   r.bind("theme.set", theme::set, "model", "variant");
//
// registers the operation "theme.set" that reads its arguments by the
// parameter types of theme::set, in order, calls it and answers its result.
// Give one name per parameter, in order: the names appear in the boundary's
// error texts ("theme.set: argument variant must be text, got integer",
// "theme.set: missing argument model"), so use the names the host guide
// shows. A plain operation is one line; write an adapter (an Operation over
// Args, registry.h) only where the host's arguments do not map onto the
// parameters one to one (db.step binding by name, board bands).
//
// An overloaded function or one that needs a small twist can be bound as a
// captureless lambda with explicit parameter types:
//
//   r.bind("db-sql.puzzle-states-more-puzzles",
//          [](const DbSql& q) { return db_sql::puzzle_states_more_puzzles(q); }, "db-sql");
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
//   std::span<const Value>     the arguments from here on (a key-path tail);
//                              must be the last parameter
//   std::span<const T>         one argument read as std::vector<T> (T not Value)
//   T& or std::shared_ptr<T>   the object behind a handle of T's kind, where
//                              T has a handle kind (below): "is not a handle",
//                              "handle N is not open", "handle N is a KIND,
//                              not the kind this operation takes"
// Missing required arguments raise "OP: missing argument NAME". Arguments
// are read left to right, so the first bad one is the one reported. Extra
// arguments are ignored.
//
// Results, by return type:
//   void                       null
//   Value, bool, integers, double, std::string, List, Record
//                              that value
//   std::optional<T>           null when empty, else as T
//   db::Row (a List)           a list; std::optional<db::Row> null or a list
//   db::Rows                   the list of all its rows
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
// Other argument types can be taught to the binder by specialising
// ArgReader<T> (see the primary template below for the two members), other
// result types by specialising ResultWriter<T> with
// `static Value write(const T&)`, in the ops file that needs them.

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

template <typename T>
concept HandleType = requires { HandleKind<T>::name; };

// How one parameter type is read from the arguments. read() returns what is
// kept for the call (Stored); pass() hands it to the function.
template <typename T>
struct ArgReader {
  static_assert(HandleType<T>, "the binder cannot read this parameter type; write an adapter");
  using Stored = std::shared_ptr<T>;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.handle<T>(i, name); }
  static T& pass(const Stored& s) { return *s; }
};

template <typename T>
struct ArgReader<std::shared_ptr<T>> {
  static_assert(HandleType<T>, "the binder cannot read this parameter type; write an adapter");
  using Stored = std::shared_ptr<T>;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.handle<T>(i, name); }
  static const Stored& pass(const Stored& s) { return s; }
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
struct ArgReader<int64_t> : bind_detail::Plain<int64_t, &Args::integer> {};
template <>
struct ArgReader<double> : bind_detail::Plain<double, &Args::number> {};
template <>
struct ArgReader<bool> : bind_detail::Plain<bool, &Args::boolean> {};
template <>
struct ArgReader<std::optional<int64_t>> : bind_detail::Plain<std::optional<int64_t>, &Args::optional_integer> {};
template <>
struct ArgReader<std::optional<std::string>>
    : bind_detail::Plain<std::optional<std::string>, &Args::optional_text> {};
template <>
struct ArgReader<std::string> : bind_detail::Ref<std::string, &Args::text> {};
template <>
struct ArgReader<List> : bind_detail::Ref<List, &Args::list> {};
template <>
struct ArgReader<Record> : bind_detail::Ref<Record, &Args::record> {};

template <>
struct ArgReader<std::string_view> {
  using Stored = std::string_view;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.text(i, name); }
  static Stored pass(Stored s) { return s; }
};

template <>
struct ArgReader<std::optional<std::string_view>> {
  using Stored = std::optional<std::string>;
  static Stored read(Args& a, size_t i, std::string_view name) { return a.optional_text(i, name); }
  static std::optional<std::string_view> pass(const Stored& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
  }
};

template <>
struct ArgReader<Value> {
  using Stored = std::reference_wrapper<const Value>;
  static Stored read(Args& a, size_t i, std::string_view) { return std::cref(a.at(i)); }
  static const Value& pass(const Stored& s) { return s.get(); }
};

// A list argument viewed as a span, read as std::vector<T> is.
template <typename T>
struct ArgReader<std::span<const T>> {
  using Stored = typename ArgReader<std::vector<T>>::Stored;
  static Stored read(Args& a, size_t i, std::string_view name) { return ArgReader<std::vector<T>>::read(a, i, name); }
  static std::span<const T> pass(const Stored& s) { return ArgReader<std::vector<T>>::pass(s); }
};

template <>
struct ArgReader<std::span<const Value>> {
  using Stored = std::span<const Value>;
  static Stored read(Args& a, size_t i, std::string_view) { return a.rest(i); }
  static Stored pass(Stored s) { return s; }
};

// How a result type is answered, for types the binder does not know;
// undefined for the others.
template <typename T>
struct ResultWriter;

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

template <typename F, typename R, typename... Ps, size_t... Is>
Value call(const F& f, Args& a, const std::array<std::string_view, sizeof...(Ps)>& names,
           std::type_identity<R (*)(Ps...)>, std::index_sequence<Is...>) {
  // Braced initialisation reads the arguments strictly left to right.
  std::tuple<typename Reader<Ps>::Stored...> stored{Reader<Ps>::read(a, Is, names[Is])...};
  (void)names;
  if constexpr (std::is_void_v<R>) {
    f(Reader<Ps>::pass(std::get<Is>(stored))...);
    return Value();
  } else {
    return to_result(a.session(), f(Reader<Ps>::pass(std::get<Is>(stored))...));
  }
}

template <typename R, typename Params>
struct Pointer;
template <typename R, typename... Ps>
struct Pointer<R, std::tuple<Ps...>> {
  using type = R (*)(Ps...);
  static constexpr size_t arity = sizeof...(Ps);
};

}  // namespace bind_detail

// The operation that reads `function`'s parameters by type under `names`.
template <typename F, typename... Names>
Operation bound(F function, Names... names) {
  using Sig = bind_detail::Signature<std::decay_t<F>>;
  using P = bind_detail::Pointer<typename Sig::Result, typename Sig::Params>;
  static_assert(P::arity == sizeof...(Names), "give one argument name per parameter");
  std::array<std::string_view, sizeof...(Names)> n{std::string_view(names)...};
  return [function, n](Args& a) -> Value {
    return bind_detail::call(function, a, n, std::type_identity<typename P::type>{},
                             std::make_index_sequence<P::arity>{});
  };
}

template <typename F, typename... Names>
void Registry::bind(std::string name, F function, Names... arg_names) {
  add(std::move(name), bound(function, arg_names...));
}

}  // namespace qz::host

#endif  // QZ_HOST_BINDER_H_
