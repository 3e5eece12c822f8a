// The guide's tables, from the schema document.

#include "host/schema_guide.h"

#include "host/schema_type.h"
#include "qz/error.h"

namespace qz::host {
namespace {

// Text for a table cell: a bar would end the cell, a line break the row.
std::string cell(std::string_view text) {
  // Characters other than the bar and the line break pass unchanged. A bar gets a backslash before
  // it and a line break becomes one space, so the row stays on one line.
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  return out;
}

// Escapes nothing itself. fields_cell() and list_cell() pass their joined text through cell()
// afterwards, which takes care of a bar inside a type's notation.
std::string code(std::string_view text) { return "`" + std::string(text) + "`"; }

// `name` type; ... with "optional" where a field may be absent; the fixed
// kind is left out, the record's name says it.
std::string fields_cell(const Json& fields) {
  // An optional field a of type T and a required field b of type U give "`a` `T`, optional; `b`
  // `U`".
  std::string out;
  for (const Json& f : fields) {
    if (f.contains("value")) continue;
    // The test is on the text so far, not on the field's position: a skipped kind usually comes
    // first, and counting positions would then leave a separator at the front.
    if (!out.empty()) out += "; ";
    out += code(f["name"].get<std::string>()) + " " + code(notation(type_from_json(f["type"])));
    if (f.value("optional", false)) out += ", optional";
  }
  // "none" also covers a record whose single field is its fixed kind.
  return out.empty() ? "none" : cell(out);
}

std::string list_cell(const Json& names) {
  std::string out;
  for (const Json& n : names) out += (out.empty() ? "" : ", ") + code(n.get<std::string>());
  // An empty list leaves the cell blank, where fields_cell() would say "none".
  return out.empty() ? "" : cell(out);
}

// The fixed "value" decides, not the name alone: a record with an ordinary field called "kind"
// belongs to the other records.
bool is_item(const Json& record) {
  for (const Json& f : record["fields"])
    if (f["name"] == "kind" && f.contains("value")) return true;
  return false;
}

// guide_tables() calls this twice over the same records, once for each value of `items`, so each
// record lands in exactly one of the two tables.
void records_table(const Json& records, bool items, std::string& out) {
  out += items ? "| Item `kind` | What it is | Fields |\n|---|---|---|\n"
               : "| Record | What it is | Fields |\n|---|---|---|\n";
  for (const auto& [name, r] : records.items()) {
    if (is_item(r) != items) continue;
    out += "| " + code(name) + " | " + cell(r["doc"].get<std::string>()) + " | " + fields_cell(r["fields"]) + " |\n";
  }
}

}  // namespace

// Works from the schema document alone, in the form protocol_schema() gives it, and never asks the
// registry. Rows keep the order in which the document yields its entries.
std::string guide_tables(const Json& schema) {
  std::string out;
  out += "#### Items\n\nThe records that `item` answers; their `kind` field names them.\n\n";
  records_table(schema["records"], true, out);
  out += "\n#### Other records\n\nSections, headers, tabs, title-bar items, dialogs, the records inside items, and "
         "the records that other operations answer.\n\n";
  records_table(schema["records"], false, out);
  out += "\n#### Effects\n\nEach carries its `kind`. Queued ones come from `dequeue-pending-effect` after the "
         "operations named; carried ones sit in the `effects` of the records named.\n\n"
         "| Effect `kind` | What the host does | Fields | Queued by | Carried by |\n|---|---|---|---|---|\n";
  for (const auto& [name, e] : schema["effects"].items())
    out += "| " + code(name) + " | " + cell(e["doc"].get<std::string>()) + " | " + fields_cell(e["fields"]) + " | " +
           list_cell(e["queued-by"]) + " | " + list_cell(e["carried-by"]) + " |\n";
  out += "\n#### Update records\n\nThe `updates` of a `perform-updates` effect, applied in order.\n\n"
         "| Update `kind` | What the host does | Fields |\n|---|---|---|\n";
  for (const auto& [name, u] : schema["updates"].items())
    out += "| " + code(name) + " | " + cell(u["doc"].get<std::string>()) + " | " + fields_cell(u["fields"]) + " |\n";
  out += "\n#### Error codes\n\n| `code` | What it means | What the host does | Fields |\n|---|---|---|---|\n";
  // An error without fields gets a blank cell, so the emptiness test comes before fields_cell(),
  // which would write "none".
  for (const Json& e : schema["errors"])
    out += "| " + code(e["code"].get<std::string>()) + " | " + cell(e["doc"].get<std::string>()) + " | " +
           cell(e["host"].get<std::string>()) + " | " + (e["fields"].empty() ? "" : fields_cell(e["fields"])) + " |\n";
  out += "\n#### Set-up problems\n\nThe `code` of each problem that `session.check` reports.\n\n"
         "| `code` | What is wrong |\n|---|---|\n";
  for (const Json& p : schema["problems"])
    out += "| " + code(p["code"].get<std::string>()) + " | " + cell(p["doc"].get<std::string>()) + " |\n";
  return out;
}

// Replaces what stands between the two marker lines and keeps the markers, so the result can be
// passed in again, and the same tables then give the same text. Both markers are searched from the
// start of the guide and the first match counts. A missing marker, or an end before the beginning,
// raises an error.
std::string with_guide_tables(const std::string& guide, const std::string& tables) {
  size_t begin = guide.find(kGuideBegin);
  size_t end = guide.find(kGuideEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin)
    throw Error("the guide has no generated tables: no \"" + std::string(kGuideBegin) + "\" and \"" +
                std::string(kGuideEnd) + "\" lines");
  // The cut falls after the line break, so the whole line of the begin marker survives, along with
  // anything that follows the marker on it.
  size_t after_begin = guide.find('\n', begin) + 1;
  // The added line breaks put a blank line before the tables and, as the tables end in a line
  // break themselves, another before the end marker.
  return guide.substr(0, after_begin) + "\n" + tables + "\n" + guide.substr(end);
}

}  // namespace qz::host
