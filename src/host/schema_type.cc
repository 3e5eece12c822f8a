// Reading and writing the type notation.

#include "host/schema_type.h"

#include <array>
#include <utility>

#include "qz/error.h"

namespace qz::host {
namespace {

// Turns type notations and schema JSON into Type trees and back again. parse_type() runs a
// one-shot recursive-descent Parser, while notation(), to_json() and type_from_json() recurse
// through `of`, so a nested type is handled by the same code as an outer one. Both forms take
// their words from this table through the kind's enum value, so its order must match Type::Kind
// exactly: inserting a kind in one place alone would shift the names after it.
constexpr std::array<std::string_view, 15> kKindNames = {
    "null",  "boolean", "integer", "real",   "number", "text",   "any",    "list",
    "tuple", "map",     "record",  "effect", "update", "item",   "handle",
};

// The kinds that a bare word names.
constexpr std::array<Type::Kind, 11> kWords = {
    Type::Kind::null, Type::Kind::boolean, Type::Kind::integer, Type::Kind::real,   Type::Kind::number,
    Type::Kind::text, Type::Kind::any,     Type::Kind::record,  Type::Kind::effect, Type::Kind::update,
    Type::Kind::item,
};

// Reads left to right with one cursor, at_, that never moves back. It holds only a view, so the
// caller's text must outlive it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Type whole() {
    Type t = type();
    skip_blanks();
    // type() stops at the first character it cannot use, so "map<text> x" gets here with "x" left
    // over and is refused.
    if (at_ < text_.size()) fail();
    return t;
  }

 private:
  [[noreturn]] void fail() const {
    throw Error(ErrorCode::kInternal, "malformed type notation: " + std::string(text_));
  }

  void skip_blanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  bool eat(char c) {
    skip_blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // A name: letters, digits and hyphens, and for a handle kind blanks too.
  std::string name(bool blanks) {
    skip_blanks();
    size_t start = at_;
    while (at_ < text_.size()) {
      char c = text_[at_];
      bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || (blanks && c == ' ');
      if (!ok) break;
      ++at_;
    }
    // With blanks allowed the loop also takes those before a "?" or ">", so "handle:atrium model
    // ?" must lose its last blank here.
    std::string out(text_.substr(start, at_ - start));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.empty()) fail();
    return out;
  }

  Type type() {
    Type t = base();
    if (eat('?')) t.nullable = true;
    return t;
  }

  Type base() {
    std::string word = name(false);
    // Containers are matched before plain words, so a bare "list" fails for want of "<" instead of
    // naming a record.
    if (word == "list" || word == "map") {
      if (!eat('<')) fail();
      Type t{word == "list" ? Type::Kind::list : Type::Kind::map, {}, {type()}, false};
      if (!eat('>')) fail();
      return t;
    }
    if (word == "tuple") {
      if (!eat('<')) fail();
      Type t{Type::Kind::tuple, {}, {type()}, false};
      while (eat(',')) t.of.push_back(type());
      if (!eat('>')) fail();
      return t;
    }
    // The colon commits to a name: "handle:" fails inside name(), while "handle" gives an empty
    // kind.
    if (word == "handle") return Type::handle(eat(':') ? name(true) : std::string());
    for (Type::Kind k : kWords)
      if (word == kind_name(k)) return Type::of_kind(k);
    return Type::record(word);
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::string_view kind_name(Type::Kind kind) { return kKindNames[static_cast<size_t>(kind)]; }

Type parse_type(std::string_view notation) { return Parser(notation).whole(); }

std::string notation(const Type& t) {
  std::string out;
  switch (t.kind) {
    case Type::Kind::list:
    case Type::Kind::map:
      out = std::string(kind_name(t.kind)) + "<" + notation(t.of.at(0)) + ">";
      break;
    case Type::Kind::tuple:
      out = "tuple<";
      // Each member writes its own "?", so a nullable text and an integer give "tuple<text?,
      // integer>".
      for (size_t i = 0; i < t.of.size(); ++i) out += (i ? ", " : "") + notation(t.of[i]);
      out += ">";
      break;
    case Type::Kind::record:
      out = t.name.empty() ? "record" : t.name;
      break;
    case Type::Kind::handle:
      out = t.name.empty() ? "handle" : "handle:" + t.name;
      break;
    default:
      out = kind_name(t.kind);
  }
  return t.nullable ? out + "?" : out;
}

Json to_json(const Type& t) {
  Json out = Json::object();
  out["kind"] = kind_name(t.kind);
  switch (t.kind) {
    case Type::Kind::list:
    case Type::Kind::map:
      out["of"] = to_json(t.of.at(0));
      break;
    case Type::Kind::tuple: {
      Json members = Json::array();
      for (const Type& m : t.of) members.push_back(to_json(m));
      out["of"] = std::move(members);
      break;
    }
    case Type::Kind::record:
      if (!t.name.empty()) out["record"] = t.name;
      break;
    case Type::Kind::handle:
      if (!t.name.empty()) out["handle"] = t.name;
      break;
    default:
      break;
  }
  // Written only when true; type_from_json() reads an absent key as false.
  if (t.nullable) out["nullable"] = true;
  return out;
}

Type type_from_json(const Json& json) {
  if (!json.is_object() || !json.contains("kind") || !json["kind"].is_string())
    throw Error(ErrorCode::kInternal, "not a schema type: " + json.dump());
  Type t;
  const std::string kind = json["kind"].get<std::string>();
  bool known = false;
  // The index of the matching name is the enum value itself, the reverse of kind_name().
  for (size_t k = 0; k < kKindNames.size(); ++k)
    if (kKindNames[k] == kind) {
      t.kind = static_cast<Type::Kind>(k);
      known = true;
    }
  if (!known) throw Error(ErrorCode::kInternal, "not a schema type: " + json.dump());
  // The JSON shape decides, not the kind: an array adds each member in order, an object adds a
  // single element.
  if (json.contains("of")) {
    if (json["of"].is_array())
      for (const Json& m : json["of"]) t.of.push_back(type_from_json(m));
    else
      t.of.push_back(type_from_json(json["of"]));
  }
  if (json.contains("record")) t.name = json["record"].get<std::string>();
  if (json.contains("handle")) t.name = json["handle"].get<std::string>();
  t.nullable = json.value("nullable", false);
  return t;
}

}  // namespace qz::host
