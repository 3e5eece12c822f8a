// The manifest object and the record forms that cross to hosts.
//
// A host keeps the manifest object as a plain record and hands it back to
// diff and replace. Its `content` is the one truth: from_record parses it
// again, so diff walks exactly the entries of the text that replace stores,
// and a `parsed-content` that says otherwise is refused rather than trusted.

#include "qz/error.h"
#include "qz/manifest.h"

namespace qz::manifest {
namespace {

Value entries_to_value(const std::vector<Entry>& entries) {
  List list;
  list.reserve(entries.size());
  for (const Entry& e : entries) list.push_back(Record{{"hash", e.hash}, {"file", e.file}});
  return list;
}

bool has_text(const Record& record, std::string_view name, const std::string& text) {
  const Value* v = record.find(name);
  return v != nullptr && v->is_text() && v->as_text() == text;
}

// True when `value` lists exactly `entries`, each as a record of hash and
// file (field order free, as in any JSON object).
bool lists_entries(const Value& value, const std::vector<Entry>& entries) {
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

Manifest make(std::string content) {
  std::vector<Entry> entries = parse(content);
  return Manifest{std::move(content), std::move(entries)};
}

Record to_record(const Manifest& manifest) {
  return Record{{"content", manifest.content}, {"parsed-content", entries_to_value(manifest.parsed_content)}};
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
  if (parsed != nullptr && !lists_entries(*parsed, manifest.parsed_content))
    throw Error(std::string(what) + " does not match its content");
  return manifest;
}

}  // namespace qz::manifest
