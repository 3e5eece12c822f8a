// The host boundary: requests, responses, values and handles.

#include "host/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/json.h"
#include "host/request.h"
#include "qz/db.h"
#include "qz/error.h"
#include "qz/gameplay.h"
#include "testing/error_of.h"
#include "testing/fixture.h"
#include "testing/host_script.h"
#include "testing/scoped_env.h"

namespace qz::host {
namespace {

// Drives the host boundary at three levels: whole request lines through Session::call(), parsed
// values through call_value(), and parse_request() and the JSON conversions by themselves. Most
// tests walk a table of cases under SCOPED_TRACE, so a failure shows which input caused it. Each
// test that needs a session makes its own, so its handles count from 1 and the expected texts can
// hold fixed numbers; adding or moving a call that opens a handle shifts the later ones. Where
// call() is compared directly, the match is on exact text, key order included.
TEST(Session, MalformedRequestsAnswerErrors) {
  // One session serves the whole table. No case opens a handle, so the cases do not affect each
  // other, and each one shows that the session still answers after the errors before it.
  Session s;
  struct Case {
    const char* request;
    const char* response;
  } cases[] = {
      {"not json", R"({"id":null,"error":"request is not valid JSON","code":"bad-request"})"},
      {R"({"call":"db.new","args":[1e400]})", R"({"id":null,"error":"request is not valid JSON","code":"bad-request"})"},
      {"{\"call\":\"db.new\",\"args\":[\"\xff\"]}", R"({"id":null,"error":"request is not valid JSON","code":"bad-request"})"},
      {"[1]", R"({"id":null,"error":"request is not a JSON object","code":"bad-request"})"},
      {R"({"id":7})", R"({"id":7,"error":"request has no call","code":"bad-request"})"},
      {R"({"id":"a","call":"nomodule.x"})", R"({"id":"a","error":"unknown module: nomodule","code":"unknown-operation"})"},
      {R"({"call":"db.nothing"})", R"({"id":null,"error":"unknown operation: db.nothing","code":"unknown-operation"})"},
      {R"({"call":"db.new"})", R"({"id":null,"error":"db.new: missing argument path","code":"bad-argument","argument":"path"})"},
      {R"({"call":"db.new","args":[3]})", R"({"id":null,"error":"db.new: argument path must be text, got integer","code":"bad-argument","argument":"path","value":3})"},
      {R"({"call":"db.step","args":[{"handle":99},"SELECT 1"]})",
       R"({"id":null,"error":"db.step: argument db: handle 99 is not open","code":"not-open","argument":"db","value":{"handle":99}})"},
      {R"({"call":"db.step","args":[5,"SELECT 1"]})", R"({"id":null,"error":"db.step: argument db is not a handle: 5","code":"bad-argument","argument":"db","value":5})"},
      {R"({"call":"db.new","args":"x"})", R"({"id":null,"error":"db.new: args is not a list","code":"bad-request"})"},
      {R"({"call":"db-sql.award"})", R"({"id":null,"ok":{"solved":0,"no-hints":1,"expert":2}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // The id comes back even on failure when it could be read: {"id":7} has no call, yet its error
    // carries 7. Text that does not parse leaves the id null.
    EXPECT_EQ(s.call(c.request), c.response);
  }
}

// Every error says what kind of failure it is, and an argument's error
// names the argument and the value as sent. (Responses do not carry them
// yet.)
TEST(Session, ErrorsCarryTheirCodeAndArgument) {
  Session s;
  // Sets up the handles the cases use: 1 stays open as a database, 2 is opened and then freed, and
  // 9 is never issued. So 1 can be of the wrong kind, while 2 and 9 are both not open.
  s.call_value("db.new", {":memory:"});
  s.call_value("db.new", {":memory:"});
  s.call_value("session.free", {Record{{"handle", 2}}});
  const std::string long_text(250, 'x');
  // 250 characters in 500 bytes. as_sent() counts only bytes that start a character, so it cuts at
  // byte 400, where the 201st begins; the expected text is therefore substr(0, 400). A cut at 200
  // bytes would keep just 100 characters.
  std::string accented;
  for (int i = 0; i < 250; ++i) accented += "\xc3\xa9";  // é, two bytes each
  struct Case {
    const char* operation;
    List args;
    ErrorCode code;
    std::string fields;  // as JSON
  } cases[] = {
      {"nomodule.x", {}, ErrorCode::kUnknownOperation, "{}"},
      {"db.nothing", {}, ErrorCode::kUnknownOperation, "{}"},
      {"db.new", {}, ErrorCode::kBadArgument, R"({"argument":"path"})"},
      {"db.new", {3}, ErrorCode::kBadArgument, R"({"argument":"path","value":3})"},
      {"db.step", {5, "SELECT 1"}, ErrorCode::kBadArgument, R"({"argument":"db","value":5})"},
      {"db.step", {Record{{"handle", 9}}, "SELECT 1"}, ErrorCode::kNotOpen,
       R"({"argument":"db","value":{"handle":9}})"},
      {"db.pristine", {Record{{"handle", 2}}}, ErrorCode::kNotOpen, R"({"argument":"db","value":{"handle":2}})"},
      {"session.free", {Record{{"handle", 2}}}, ErrorCode::kNotOpen,
       R"({"argument":"handle","value":{"handle":2}})"},
      {"db-sql.settings-get", {Record{{"handle", 1}}, "k"}, ErrorCode::kBadArgument,
       R"({"argument":"db-sql","value":{"handle":1}})"},
      // Texts are cut to 200 characters, not bytes.
      {"db.pristine", {long_text}, ErrorCode::kBadArgument,
       R"({"argument":"db","value":")" + std::string(200, 'x') + R"("})"},
      {"db.pristine", {accented}, ErrorCode::kBadArgument,
       R"({"argument":"db","value":")" + accented.substr(0, 400) + R"("})"},
      // The board's readers name their argument too.
      {"dorv-board.index->row-column", {List{Record{{"first", 1}}}, 9}, ErrorCode::kBadArgument,
       R"({"argument":"row table","value":[{"first":1}]})"},
  };
  // An unknown operation has no fields, because it is refused before its arguments are looked at.
  // A missing argument has a name but no value, since nothing was sent.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + Value(c.args).to_display());
    std::optional<Error> e = testing::caught([&] { s.call_value(c.operation, c.args); });
    // Must be an ASSERT: the lines below dereference the optional.
    ASSERT_TRUE(e.has_value());
    // Compares the codes by name so that a failure prints readable words.
    EXPECT_EQ(error_code_name(e->code()), error_code_name(c.code)) << e->message();
    EXPECT_EQ(dump_text(to_json(Value(e->fields()))), c.fields);
  }
}

TEST(Request, LinesThatAreNoRequestRaiseBadRequest) {
  struct Case {
    // A std::string because one case holds a NUL byte. Its length of 19 is given outright: 17
    // bytes of a valid object, the NUL and an "x". Without the length the text would end at the
    // NUL and read as a good request.
    std::string line;
    const char* message;
    const char* id;  // as JSON, as far as the line was read
  } cases[] = {
      {"not json", "request is not valid JSON", "null"},
      {std::string("{\"call\":\"db.new\"}\0x", 19), "request is not valid JSON", "null"},
      {std::string(200, '[') + std::string(200, ']'), "request nests deeper than 128 levels", "null"},
      {"[1]", "request is not a JSON object", "null"},
      {R"({"id":7})", "request has no call", "7"},
      {R"({"id":"a","call":3})", "request has no call", R"("a")"},
      {R"({"id":1,"call":"db.new","args":"x"})", "db.new: args is not a list", "1"},
      {R"({"id":2,"call":"db.new","args":[18446744073709551615]})", "integer out of range: 18446744073709551615", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts as null for each case, so an id from the case before cannot pass for one that was
    // read from this line.
    Json id = nullptr;
    std::optional<Error> e = testing::caught([&] { parse_request(c.line, id); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message(), c.message);
    EXPECT_EQ(error_code_name(e->code()), "bad-request");
    // parse_request() sets the id before it throws, which lets Session::call() answer with it. In
    // the last case 18446744073709551615 is valid JSON but above the signed 64-bit maximum,
    // 9223372036854775807, so the line fails only after id 2 has been read.
    EXPECT_EQ(id.dump(), c.id);
  }
  Json id = nullptr;
  // An id may be any JSON value, here an array, and is given back as it stands. A null inside args
  // is an argument of its own and becomes an empty Value.
  Request r = parse_request(R"({"id":[1],"call":"db.new","args":[":memory:",null]})", id);
  EXPECT_EQ(r.operation, "db.new");
  EXPECT_EQ(Value(r.args), Value(List{":memory:", Value()}));
  EXPECT_EQ(id.dump(), "[1]");
  // Null in place of the whole list means no arguments, unlike a text there, which is refused.
  EXPECT_TRUE(parse_request(R"({"call":"db-path.new","args":null})", id).args.empty());
}

TEST(Session, ValuesSurviveTheRoundTrip) {
  Session s;
  // Opens handle 1, which the requests in the table name literally.
  EXPECT_EQ(s.call(R"({"id":1,"call":"db.new","args":[":memory:"]})"), R"({"id":1,"ok":{"handle":1}})");
  // A true bound to a statement comes back as 1, since SQLite has no boolean type, while 2.0 stays
  // a real. db.step answers one row, or null when there is none; db.steps answers a list of rows.
  // 1e308 * 10 overflows to infinity, which JSON cannot write, so it is sent as null.
  struct Case {
    const char* request;
    const char* response;
  } cases[] = {
      {R"({"call":"db.step","args":[{"handle":1},"SELECT ?1, ?2, ?3, ?4, ?5",1,2.0,"t",null,true]})",
       R"({"id":null,"ok":[1,2.0,"t",null,1]})"},
      {R"({"call":"db.step","args":[{"handle":1},"SELECT 1 WHERE 0"]})", R"({"id":null,"ok":null})"},
      {R"j({"call":"db.steps","args":[{"handle":1},"SELECT value FROM json_each('[1,2]')"]})j",
       R"({"id":null,"ok":[[1],[2]]})"},
      {R"({"call":"db.step","args":[{"handle":1},"SELECT :a",{"a":"named"}]})", R"({"id":null,"ok":["named"]})"},
      {R"j({"call":"db.steps","args":[{"handle":1},"SELECT value FROM json_each(:list)",{"list":"[3,4]"}]})j",
       R"({"id":null,"ok":[[3],[4]]})"},
      {R"({"call":"db.step","args":[{"handle":1},"SELECT 1e308 * 10"]})", R"({"id":null,"ok":[null]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(s.call(c.request), c.response);
  }
}

TEST(Session, HandlesAreNeverReused) {
  Session s;
  EXPECT_EQ(s.call(R"({"call":"db.new","args":[":memory:"]})"), R"({"id":null,"ok":{"handle":1}})");
  EXPECT_EQ(s.call(R"({"call":"db.free","args":[{"handle":1}]})"), R"({"id":null,"ok":true})");
  // The first free erased the entry, so the lookup fails before anything is erased again.
  EXPECT_EQ(s.call(R"({"call":"db.free","args":[{"handle":1}]})"),
            R"({"id":null,"error":"db.free: argument db: handle 1 is not open","code":"not-open","argument":"db","value":{"handle":1}})");
  // Gets 2 although no handle is open, because the counter only goes up. A host still holding 1
  // gets an error, not this new database.
  EXPECT_EQ(s.call(R"({"call":"db.new","args":[":memory:"]})"), R"({"id":null,"ok":{"handle":2}})");
  // A handle of another kind is refused.
  testing::ScopedEnv app("QZ_APP", "quib");
  // Handle 2 is open, so this passes the not-open check and fails on the stored type instead; the
  // message takes "database" from the kind given when it was opened.
  EXPECT_EQ(s.call(R"({"call":"db-sql.settings-get","args":[{"handle":2},"k"]})"),
            R"({"id":null,"error":"db-sql.settings-get: argument db-sql: handle 2 is a database, not the kind this operation takes","code":"bad-argument","argument":"db-sql","value":{"handle":2}})");
}

// session.free releases a handle of each kind; every later use of it, and a
// second free, answers that the handle is not open.
TEST(SessionFree, ReleasesEveryKindOfHandle) {
  testing::Library lib("dorv", "mirl");
  lib.load_sample();
  Session s;
  // Handle 1 is the database that the models are built over. It stays open through the loop.
  s.call_value("db.new", {lib.path(testing::File::state)});
  struct Case {
    const char* make;  // answers {"handle": N}
    const char* use;   // an operation that takes the handle first
    const char* name;  // its argument's name
  } cases[] = {
      {"db-sql.new", "db-sql.settings-get", "db-sql"},
      {"gameplay.new", "gameplay.title", "model"},
      {"hint.new", "hint.count-items", "model"},
      {"congrats.new", "congrats.puzzle-set?", "model"},
      {"theme.new", "theme.get", "model"},
      {"db.new", "db.pristine", "db"},
  };
  // Handle 1 is taken, so the six cases get 2 to 7 in table order. A case that opened more than
  // one handle would break this count.
  int64_t next = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    std::string n = std::to_string(next++);
    // db.new takes a path, and the other makers take the database handle.
    std::string arg = std::string(c.make) == "db.new" ? R"(":memory:")" : R"({"handle":1})";
    std::string handle = R"({"handle":)" + n + "}";
    // Four steps in order: make the object, free it, use it, free it again. The extra "key" is
    // there for operations that need a second argument; the handle error is expected to come first
    // whatever else is sent.
    testing::expect_host_script(s, {
        {std::string(R"({"call":")") + c.make + R"(","args":[)" + arg + "]}", R"({"ok":)" + handle + "}"},
        {R"({"call":"session.free","args":[)" + handle + "]}", R"({"ok":null})"},
        {std::string(R"({"call":")") + c.use + R"(","args":[)" + handle + R"(,"key"]})",
         std::string(R"({"error":")") + c.use + ": argument " + c.name + ": handle " + n +
             R"( is not open","code":"not-open","argument":")" + c.name + R"(","value":)" + handle + "}"},
        {R"({"call":"session.free","args":[)" + handle + "]}",
         R"({"error":"session.free: argument handle: handle )" + n +
             R"( is not open","code":"not-open","argument":"handle","value":)" + handle + "}"},
    });
  }
  // Neither the failed uses nor the second frees changed the table.
  EXPECT_EQ(s.open_handles(), 1u);  // the first database alone
  testing::expect_host_script(s, {
      {R"({"call":"session.free"})", R"({"error":"session.free: missing argument handle","code":"bad-argument","argument":"handle"})"},
      {R"({"call":"session.free","args":[3]})", R"({"error":"session.free: argument handle is not a handle: 3","code":"bad-argument","argument":"handle","value":3})"},
      {R"({"call":"session.free","args":[{"handle":1}]})", R"({"ok":null})"},
  });
  // The two refused calls closed nothing, so only the last one brings the count from 1 to 0.
  EXPECT_EQ(s.open_handles(), 0u);
}

// A released object goes once nothing else holds it: a database whose handle
// is freed stays open for the model made over it, and goes with the model.
TEST(SessionFree, ObjectLivesWhileAnotherUsesIt) {
  testing::Library lib("dorv", "mirl");
  lib.load_sample();
  Session s;
  Value db = s.call_value("db.new", {lib.path(testing::File::state)});
  Value model = s.call_value("gameplay.new", {db, 101});
  // Weak pointers watch the objects without keeping them alive. The shared_ptr from get() is a
  // temporary that ends with this statement; holding it in a variable would keep the object alive
  // and make the expired() checks below fail.
  std::weak_ptr<db::Database> database = s.get<db::Database>(db, "db");
  std::weak_ptr<gameplay::Model> screen = s.get<gameplay::Model>(model, "model");

  s.call_value("session.free", {db});
  EXPECT_FALSE(database.expired());
  // The model still works after its database's handle is gone, because it holds a reference of its
  // own.
  EXPECT_EQ(s.call_value("gameplay.title", {model}), Value("The Allotment Rota"));
  // Drops the last reference to the model, which in turn lets go of the database, so both are gone
  // at once.
  s.call_value("session.free", {model});
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(database.expired());
}

TEST(Json, NumbersKeepTheirKind) {
  struct Case {
    const char* json;
    Value value;
  } cases[] = {{"3", 3}, {"3.0", 3.0}, {"-1", -1}, {"1e2", 100.0}, {"[null,true]", List{Value(), true}},
               {R"({"a":1,"b":null})", Record{{"a", 1}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fraction or exponent makes a real even when the value is whole: 1e2 is 100.0, not 100. A
    // null is kept in a list, where it holds a position, but dropped from a record, so
    // {"a":1,"b":null} equals a record with "a" alone.
    EXPECT_EQ(from_json(Json::parse(c.json)), c.value);
  }
  // The ".0" must be written, or the value would read back as an integer.
  EXPECT_EQ(to_json(Value(3.0)).dump(), "3.0");
  // Fields keep the order they were added in: "b" stays before "a".
  EXPECT_EQ(to_json(Value(Record{{"b", 1}, {"a", 2}})).dump(), R"({"b":1,"a":2})");
  // This is 2^64 - 1, too large for a signed 64-bit integer. It is refused, not wrapped round to
  // -1 or rounded to a real.
  EXPECT_THROW(from_json(Json::parse("18446744073709551615")), Error);
}

}  // namespace
}  // namespace qz::host
