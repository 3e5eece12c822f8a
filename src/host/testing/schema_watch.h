// SchemaWatch: a host that checks every answer it gets against the protocol
// schema.
//
//   Json schema = protocol_schema();
//   SchemaWatch watch(schema);
//   Value db = watch.call("db.new", {path});
//   testing::HostSim host(watch.port("atrium", library));
//   ...
//   EXPECT_THAT(watch.faults(), IsEmpty());
//
// Every call goes through a host session as JSON text, as a host sends it,
// and its answer is read back from the JSON response. An "ok" answer must
// have the operation's result type: each record holds only fields that its
// record kind describes, with their types, and every field that is not
// optional; each effect's kind is an effect of the schema, and an effect
// inside a record's `effects` names that record among its "carried-by";
// a "callback" effect names a callback operation of its model's module. An
// error answer must carry a code of the schema and only the extra fields
// that code lists.
//
// The watch also sees what each call queues: after a call on an atrium or
// gameplay model it reads the model's queue (in process, without taking
// anything from it), and every effect the call added must be among the
// operation's "queues". What it saw is kept (queued(), carried()) for the
// test to look at. Every fault is recorded with the operation and where in
// the answer it lies, never thrown, so that one road reports all it finds.

#ifndef QZ_HOST_TESTING_SCHEMA_WATCH_H_
#define QZ_HOST_TESTING_SCHEMA_WATCH_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/json.h"
#include "host/schema_type.h"
#include "host/session.h"
#include "qz/protocol.h"
#include "qz/value.h"
#include "testing/host_sim.h"

namespace qz::host {

class SchemaWatch {
 public:
  // `schema` (protocol_schema()) must outlive the watch.
  explicit SchemaWatch(const Json& schema);

  // Calls the operation through the session's JSON boundary and checks the
  // answer. Returns the result, or absent after an error (see last_error()).
  Value call(std::string_view operation, const List& args);
  // Sends a request line as it stands (the boundary corpus, a recorded
  // session) and checks the response; returns the response text.
  std::string call_line(const std::string& request);
  // The error record of the last call that failed: {"error", "code", ...};
  // absent after a call that answered ok.
  const Value& last_error() const { return last_error_; }

  // A port for testing::HostSim over a model behind `handle` of `module`:
  // callbacks and the queue go through call(), so they are checked too.
  testing::ModelPort port(std::string module, Value handle);

  // Checks a value against a type of the schema, as an answer of
  // `operation`; faults are recorded like those of answers.
  void check(const Value& value, const Type& type, std::string_view operation);

  const std::vector<std::string>& faults() const { return faults_; }
  // Operation to the effect kinds that calls of it queued.
  const std::map<std::string, std::set<std::string>>& queued() const { return queued_; }
  // Record kind to the effect kinds found in its effects.
  const std::map<std::string, std::set<std::string>>& carried() const { return carried_; }
  // The operations called, and the effect and record kinds seen.
  const std::set<std::string>& called() const { return called_; }
  const std::set<std::string>& effects_seen() const { return effects_seen_; }
  const std::set<std::string>& records_seen() const { return records_seen_; }

  Session& session() { return session_; }

 private:
  struct Place {
    std::string operation;
    std::string path;    // where in the answer: "ok.items[2].effects[0]"
    std::string record;  // the record whose effects hold the value, if any
    std::string module;  // the module whose model made the answer
  };

  void fault(const Place& at, const std::string& what);
  void check_value(const Value& v, const Type& t, const Place& at);
  void check_record(const Value& v, const std::string& name, const Json& shape, const Place& at);
  void check_kinded(const Value& v, const std::string& table, const Place& at);
  void check_error(const Json& response, const std::string& operation);
  // The queue of the model that `args` starts with, kept alive by `owner`
  // while the call may free its handle; queue is nullptr for no model.
  struct QueueRef {
    std::shared_ptr<void> owner;
    const protocol::EffectQueue* queue = nullptr;
  };
  QueueRef queue_of(const List& args);
  Value answer(const std::string& operation, const List& args, const std::string& response);

  const Json& schema_;
  std::map<std::string, const Json*> operations_;
  std::map<std::string, const Json*> items_;  // by their fixed kind
  Session session_;
  Value last_error_;
  std::vector<std::string> faults_;
  std::map<std::string, std::set<std::string>> queued_;
  std::map<std::string, std::set<std::string>> carried_;
  std::set<std::string> called_;
  std::set<std::string> effects_seen_;
  std::set<std::string> records_seen_;
};

}  // namespace qz::host

#endif  // QZ_HOST_TESTING_SCHEMA_WATCH_H_
