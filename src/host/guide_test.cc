// The host guide (docs/host-protocol.md) against the registry: every
// registered operation is documented, and every operation the guide writes
// as a call is registered; and its tables of records, effects and errors
// are the ones the protocol schema gives (scripts/schema writes them).
//
// The guide names an operation in one of two ways: in full anywhere
// (`db-sql.scaffold-quib-puzzle(db-sql, puzzle-id)`, `scaffold.has-smart-hints?`),
// or by its own name within a "### " section of "## Operations" whose
// heading names its module in backquotes (### `theme` ... `get`, `set(model,
// variant)`). A name written with its argument list, `name(`, is a claim
// that the operation exists in one of the section's modules; a bare `name`
// only documents one that does.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/registry.h"
#include "host/schema.h"
#include "host/schema_guide.h"

namespace qz::host {
namespace {

struct Section {
  std::vector<std::string> modules;
  std::string text;
};

struct Guide {
  std::set<std::string> qualified;  // MODULE.OP written in full
  std::vector<Section> sections;    // the sections of ## Operations
};

std::string read_guide() {
  std::ifstream in(std::string(QZ_TESTDATA) + "/../docs/host-protocol.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Guide parse(const std::string& text) {
  Guide g;
  const std::regex qualified(R"(`([a-z][a-z0-9-]*\.[a-z][a-z0-9?>-]*)[`(])");
  for (std::sregex_iterator it(text.begin(), text.end(), qualified), end; it != end; ++it)
    g.qualified.insert((*it)[1]);
  std::istringstream lines(text);
  bool in_operations = false;
  const std::regex ticked("`([^`]+)`");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("## ", 0) == 0) in_operations = line == "## Operations";
    if (!in_operations) continue;
    if (line.rfind("### ", 0) == 0) {
      Section s;
      for (std::sregex_iterator it(line.begin(), line.end(), ticked), end; it != end; ++it)
        s.modules.push_back((*it)[1]);
      g.sections.push_back(s);
    } else if (!g.sections.empty()) {
      g.sections.back().text += line + "\n";
    }
  }
  return g;
}

// The names a section writes as `name` (called == false) or `name(` (true).
std::set<std::string> names_in(const Section& s, bool called) {
  const std::regex bare(called ? R"(`([a-z][a-z0-9?>-]*)\()" : R"(`([a-z][a-z0-9?>-]*)[`(])");
  std::set<std::string> out;
  for (std::sregex_iterator it(s.text.begin(), s.text.end(), bare), end; it != end; ++it) out.insert((*it)[1]);
  return out;
}

bool registered(const std::string& name) { return registry().find(name) != nullptr; }

TEST(HostGuide, DocumentsEveryRegisteredOperation) {
  Guide g = parse(read_guide());
  ASSERT_FALSE(g.sections.empty()) << "no ## Operations sections in docs/host-protocol.md";
  for (const std::string& op : registry().names()) {
    bool documented = g.qualified.count(op) > 0;
    std::string module = op.substr(0, op.find('.')), name = op.substr(op.find('.') + 1);
    for (const Section& s : g.sections)
      for (const std::string& m : s.modules)
        if (m == module && names_in(s, false).count(name)) documented = true;
    EXPECT_TRUE(documented) << op << " is registered but not in docs/host-protocol.md";
  }
}

TEST(HostGuide, DocumentsNoOperationThatIsNotRegistered) {
  Guide g = parse(read_guide());
  std::set<std::string> modules;
  for (const std::string& op : registry().names()) modules.insert(op.substr(0, op.find('.')));
  // A dotted name outside every module is a file name (`db-quib-catalog.sqlite`).
  for (const std::string& op : g.qualified)
    if (modules.count(op.substr(0, op.find('.')))) {
      EXPECT_TRUE(registered(op)) << op << " is in docs/host-protocol.md but not registered";
    }
  for (const Section& s : g.sections) {
    for (const std::string& name : names_in(s, true)) {
      bool found = false;
      for (const std::string& m : s.modules) found = found || registered(m + "." + name);
      EXPECT_TRUE(found) << name << "(...) is in docs/host-protocol.md under "
                         << (s.modules.empty() ? std::string("a heading without modules") : s.modules[0])
                         << " but no module of its section registers it";
    }
  }
}

TEST(HostGuide, TablesAreTheSchemas) {
  std::string guide = read_guide();
  std::string expected = with_guide_tables(guide, guide_tables(protocol_schema()));
  EXPECT_TRUE(guide == expected)
      << "the tables of records, effects and errors in docs/host-protocol.md are not the schema's: run scripts/schema";
}

}  // namespace
}  // namespace qz::host
