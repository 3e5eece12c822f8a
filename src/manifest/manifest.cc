// The manifest object and the record forms that cross to hosts.
//
// A host keeps the manifest object as a plain record and hands it back to
// diff and replace. Its `content` is the one truth: from_record parses it
// again, so diff walks exactly the entries of the text that replace stores,
// and a `parsed-content` that says otherwise is refused rather than trusted.
//
// The object owns its text and its entries view into it: a copy or a move
// that gives the text a new buffer points the entries at that buffer.

#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

Value entries_to_value(std::span<const Entry> entries) {
  List list;
  list.reserve(entries.size());
  for (const Entry& e : entries) list.push_back(Record{{"hash", std::string(e.hash)}, {"file", std::string(e.file)}});
  return list;
}

bool has_text(const Record& record, std::string_view name, std::string_view text) {
  const Value* v = record.find(name);
  return v != nullptr && v->is_text() && v->as_text() == text;
}

// True when `value` lists exactly `entries`, each as a record of hash and
// file (field order free, as in any JSON object).
bool lists_entries(const Value& value, std::span<const Entry> entries) {
  if (!value.is_list() || value.as_list().size() != entries.size()) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Value& v = value.as_list()[i];
    if (!v.is_record() || v.as_record().size() != 2) return false;
    if (!has_text(v.as_record(), "hash", entries[i].hash)) return false;
    if (!has_text(v.as_record(), "file", entries[i].file)) return false;
  }
  return true;
}

Value files_to_value(const std::vector<std::string>& files) {
  List list(files.begin(), files.end());
  return list;
}

}  // namespace

Manifest::Manifest(std::string content) : content_(std::move(content)), entries_(parse(content_)) {}

Manifest::Manifest(const Manifest& other) : content_(other.content_), entries_(other.entries_) {
  rebase(other.content_.data());
}

Manifest::Manifest(Manifest&& other) noexcept { *this = std::move(other); }

Manifest& Manifest::operator=(const Manifest& other) {
  if (this != &other) *this = Manifest(other);
  return *this;
}

Manifest& Manifest::operator=(Manifest&& other) noexcept {
  if (this != &other) {
    const char* old = other.content_.data();
    content_ = std::move(other.content_);
    entries_ = std::move(other.entries_);
    rebase(old);
    other.content_.clear();
    other.entries_.clear();
  }
  return *this;
}

// A moved string usually keeps its buffer, and then nothing changes.
void Manifest::rebase(const char* old) {
  const char* now = content_.data();
  if (now == old) return;
  auto moved = [&](std::string_view v) { return std::string_view(now + (v.data() - old), v.size()); };
  for (Entry& e : entries_) e = Entry{moved(e.hash), moved(e.file)};
}

Manifest make(std::string content) { return Manifest(std::move(content)); }

Record to_record(const Manifest& manifest) {
  return Record{{"content", manifest.content()}, {"parsed-content", entries_to_value(manifest.parsed_content())}};
}

Record to_record(const Diff& diff) {
  return Record{{"copy", files_to_value(diff.copy)}, {"remove", files_to_value(diff.remove)}};
}

Manifest from_record(const Record& record, std::string_view what) {
  const Value* content = record.find("content");
  if (content == nullptr) throw Error(std::string(what) + " has no content");
  if (!content->is_text())
    throw Error(std::string(what) + ": content must be text, got " + std::string(content->number_kind_name()));
  Manifest manifest = make(content->as_text());
  const Value* parsed = record.find("parsed-content");
  if (parsed != nullptr && !lists_entries(*parsed, manifest.parsed_content()))
    throw Error(std::string(what) + " does not match its content");
  return manifest;
}

}  // namespace qz::manifest
