// The protocol schema against the code: the checked-in copy is current,
// every operation is described, and what the operations answer and queue on
// the sample library is what the schema says.
//
// When the schema changes on purpose (an operation, a record field, a doc),
// write docs/protocol.json and the guide's tables afresh:
//
//   scripts/schema
//
// and review the diff.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/registry.h"
#include "host/schema.h"
#include "host/schema_type.h"
#include "host/testing/crawl.h"
#include "host/testing/schema_watch.h"
#include "testing/fixture.h"
#include "testing/scoped_env.h"

namespace qz::host {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string repo_path(const std::string& relative) { return std::string(QZ_TESTDATA) + "/../" + relative; }

constexpr const char* kRefresh = "run scripts/schema to write it afresh, and review the diff";

TEST(ProtocolSchema, CheckedInCopyIsCurrent) {
  std::string stored = read_file(repo_path("docs/protocol.json"));
  ASSERT_FALSE(stored.empty()) << "docs/protocol.json is missing: " << kRefresh;
  EXPECT_TRUE(stored == protocol_schema_text()) << "docs/protocol.json is stale: " << kRefresh;
}

// Every record name that a type refers to, nested ones included.
void referenced_records(const Type& t, std::set<std::string>& out) {
  if (t.kind == Type::Kind::record && !t.name.empty()) out.insert(t.name);
  for (const Type& m : t.of) referenced_records(m, out);
}

TEST(ProtocolSchema, DescribesEveryOperation) {
  const Registry& r = registry();
  Json schema = protocol_schema();
  std::set<std::string> described;
  for (const Json& op : schema["operations"]) described.insert(op["call"].get<std::string>());
  std::vector<std::string> names = r.names();
  std::set<std::string> registered(names.begin(), names.end());
  EXPECT_EQ(described, registered);
  std::set<std::string> records;
  for (const std::string& call : r.names()) {
    const Description& d = *r.describe(call);
    EXPECT_FALSE(d.doc_text().empty()) << call << " has no doc: give it one, r.bind(...).doc(\"a few words\")";
    ASSERT_TRUE(d.arguments().has_value()) << call << " is an adapter whose arguments are not said: .takes({...})";
    ASSERT_TRUE(d.result().has_value()) << call << " is an adapter whose result is not said: .returns(\"TYPE\")";
    for (size_t i = 0; i < d.arguments()->size(); ++i) {
      const ArgInfo& a = (*d.arguments())[i];
      EXPECT_FALSE(a.name.empty()) << call << " argument " << i;
      EXPECT_TRUE(!a.rest || i + 1 == d.arguments()->size()) << call << ": rest argument " << a.name << " is not last";
      referenced_records(a.type, records);
    }
    referenced_records(*d.result(), records);
    for (const std::string& kind : d.queued())
      EXPECT_TRUE(schema["effects"].contains(kind)) << call << " queues " << kind << ", which is no effect";
  }
  for (const char* table : {"records", "effects", "updates"})
    for (const auto& [name, shape] : schema[table].items())
      for (const Json& f : shape["fields"]) {
        EXPECT_FALSE(f["doc"].get<std::string>().empty()) << table << " " << name << "." << f["name"];
        referenced_records(type_from_json(f["type"]), records);
      }
  for (const std::string& name : records)
    EXPECT_TRUE(schema["records"].contains(name)) << "a type refers to the record " << name << ", which is not described";
  for (const auto& [name, effect] : schema["effects"].items())
    for (const Json& holder : effect["carried-by"])
      EXPECT_TRUE(schema["records"].contains(holder)) << name << " is carried by " << holder << ", no record";
  for (const Json& call : schema["callbacks"]) EXPECT_TRUE(r.describe(call.get<std::string>())->is_callback()) << call;
  std::set<std::string> codes;
  for (const Json& e : schema["errors"]) codes.insert(e["code"].get<std::string>());
  EXPECT_EQ(codes.size(), 8u);
}

// Rounds of the crawl: fewer under the sanitizers, whose debug build runs
// many times slower; both meet every effect and item.
int crawl_rounds() {
#if defined(__SANITIZE_ADDRESS__)
  return 18;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 18;
#endif
#endif
  return 36;
}

// The roads below run over the sample library as an Apple host, then as an
// Android one, in English.
class SchemaRoad : public ::testing::Test {
 protected:
  SchemaRoad() {
    env.unset_all();
    env.set("QZ_LOCALE", "en");
    env.set("QZ_APP_VERSION", "1.0");
  }

  void expect_sound(const SchemaWatch& watch, const std::string& road) {
    for (const std::string& fault : watch.faults()) ADD_FAILURE() << road << ": " << fault;
  }

  testing::ScopedEnvironment env;
};

struct AppCase {
  const char* app;
  std::optional<std::string> edition;
  const char* session;  // the recorded host session under testdata/sample
};

constexpr AppCase kApps[] = {
    {"quib", std::nullopt, "session-quib.jsonl"},
    {"dorv", "mirl", "session-dorv-mirl.jsonl"},
    {"dorv", "olst", "session-dorv.jsonl"},
    {"dorv", "test", "session-dorv.jsonl"},
};

std::string label(const AppCase& c, bool android) {
  return std::string(c.app) + (c.edition ? "-" + *c.edition : "") + (android ? " on Android" : " on Apple");
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

TEST_F(SchemaRoad, SampleSessionsAnswerAsDescribed) {
  const Json schema = protocol_schema();
  for (const AppCase& c : kApps) {
    testing::Library lib(c.app, c.edition);
    lib.load_sample();
    SchemaWatch watch(schema);
    std::ifstream in(testing::testdata_path(std::string("sample/") + c.session));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) watch.call_line(replace_all(line, "@HOME@", lib.dir()));
    EXPECT_GT(watch.called().size(), 20u) << c.session;
    expect_sound(watch, label(c, false) + ", " + c.session);
  }
}

// The corpus's groups of requests, each after the set-up in a session of
// its own, as the corpus test runs them.
TEST_F(SchemaRoad, BoundaryCorpusAnswersAsDescribed) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  std::ifstream in(testing::testdata_path("host/boundary-requests.jsonl"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# ", 0) == 0) groups.push_back({line.substr(2), {}});
    else if (!groups.empty()) groups.back().second.push_back(line);
  }
  ASSERT_FALSE(groups.empty());
  const Json schema = protocol_schema();
  for (const AppCase& c : {kApps[0], kApps[1]}) {
    testing::Library lib(c.app, c.edition);
    lib.load_sample();
    for (size_t g = 1; g < groups.size(); ++g) {
      SchemaWatch watch(schema);
      for (const std::string& line : groups[0].second) watch.call_line(replace_all(line, "@DIR@", lib.dir()));
      for (const std::string& line : groups[g].second) watch.call_line(replace_all(line, "@DIR@", lib.dir()));
      expect_sound(watch, label(c, false) + ", " + groups[g].first);
    }
  }
}

TEST_F(SchemaRoad, EveryScreenAnswersAndQueuesAsDescribed) {
  const Json schema = protocol_schema();
  std::set<std::string> effects, records, called;
  env.set("QZ_REVIEW_THRESHOLD", "2");  // so that solving a few asks for a review
  for (bool android : {false, true}) {
    if (android) env.set("ANDROID_ROOT", "/system");
    for (const AppCase& c : kApps) {
      testing::Library lib(c.app, c.edition);
      lib.load_sample();
      SchemaWatch watch(schema);
      crawl(watch, lib.path(testing::File::state), crawl_rounds());
      expect_sound(watch, label(c, android));
      effects.insert(watch.effects_seen().begin(), watch.effects_seen().end());
      records.insert(watch.records_seen().begin(), watch.records_seen().end());
      called.insert(watch.called().begin(), watch.called().end());
    }
  }
  // The roads meet every effect and every item the screens can show (a new
  // kind needs a road to it in host/testing/crawl.cc).
  for (const auto& [kind, e] : schema["effects"].items())
    EXPECT_TRUE(effects.count(kind)) << "no road met a \"" << kind << "\" effect";
  for (const auto& [name, r] : schema["records"].items()) {
    if (r["fields"].size() > 0 && r["fields"][0].contains("value")) {
      EXPECT_TRUE(records.count(name)) << "no road met a \"" << name << "\" item";
    }
  }
  // And every operation whose queue or callback the schema declares, so
  // that the watch checks the declaration.
  for (const Json& op : schema["operations"]) {
    if (op["callback"].get<bool>() || !op["queues"].empty()) {
      EXPECT_TRUE(called.count(op["call"].get<std::string>())) << "no road called " << op["call"];
    }
  }
}

}  // namespace
}  // namespace qz::host
