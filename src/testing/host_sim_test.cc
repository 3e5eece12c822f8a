// Tests of the simulated host: callbacks by exported name and draining.

#include "testing/host_sim.h"

#include <gtest/gtest.h>

#include "qz/error.h"
#include "qz/protocol.h"

namespace qz::testing {
namespace {

namespace effect = protocol::effect;

// A model in miniature: a queue and two operations that record their
// arguments and queue further effects, as the gameplay model's story dialog
// does. Real models are reached through session_port().
class FakeModel {
 public:
  ModelPort port() {
    auto call = [this](std::string_view name, std::span<const Value> args) {
      calls.emplace_back(std::string(name), List(args.begin(), args.end()));
      if (name == "show-story") {
        queue.enqueue(effect::show_dialog("T", "art", "story", "OK", {"Show Automatically", true, {}}));
      } else if (name == "select-tab") {
        queue.enqueue(effect::show_tab(args[0].as_int()));
        queue.enqueue(effect::callback("show-story"));
      } else {
        calls.pop_back();
        throw Error("unknown callback: " + std::string(name));
      }
    };
    return ModelPort{call, [this] { return queue.dequeue(); }};
  }

  protocol::EffectQueue queue;
  std::vector<std::pair<std::string, List>> calls;  // name, arguments
};

using Calls = std::vector<std::pair<std::string, List>>;

std::vector<std::string> kinds(const List& effects) {
  std::vector<std::string> out;
  for (const Value& e : effects) out.push_back(e.as_record().get("kind").as_text());
  return out;
}

TEST(HostSimTest, CallbackWithoutArgumentsCallsWithTheModelAlone) {
  FakeModel model;
  HostSim host(model.port());
  host.carry_out(effect::callback("show-story"));
  EXPECT_EQ(model.calls, (Calls{{"show-story", List{}}}));
  // The callback's queued dialog was drained at once.
  EXPECT_EQ(kinds(host.log()), (std::vector<std::string>{"callback", "show-dialog"}));
  EXPECT_TRUE(model.queue.empty());
}

TEST(HostSimTest, DrainCarriesOutEffectsQueuedWhileDraining) {
  FakeModel model;
  model.queue.enqueue(effect::callback("select-tab", List{1}));
  model.queue.enqueue(effect::request_app_review());
  HostSim host(model.port());
  host.drain();
  // The effects that select-tab queued join the end of the same drain.
  EXPECT_EQ(kinds(host.take_log()), (std::vector<std::string>{"callback", "request-app-review", "show-tab",
                                                               "callback", "show-dialog"}));
  EXPECT_EQ(model.calls, (Calls{{"select-tab", List{1}}, {"show-story", List{}}}));
  host.drain();
  EXPECT_TRUE(host.log().empty());
}

TEST(HostSimTest, ItemEffectsRunInListOrder) {
  FakeModel model;
  HostSim host(model.port());
  host.carry_out_all(List{effect::dismiss(), effect::callback("select-tab", List{0}), effect::play_next_puzzle()});
  EXPECT_EQ(kinds(host.log()), (std::vector<std::string>{"dismiss", "callback", "show-tab", "callback",
                                                          "show-dialog", "play-next-puzzle"}));
  host.take_log();
  host.carry_out_all(List{});  // an item without effects does nothing
  EXPECT_TRUE(host.log().empty());
}

TEST(HostSimTest, MalformedEffectsAreRefused) {
  FakeModel model;
  HostSim host(model.port());
  struct Case {
    Value effect;
    const char* message;
  };
  const Case cases[] = {
      {effect::callback("toggle-zen"), "unknown callback: toggle-zen"},
      {Record{{"kind", "callback"}}, "callback effect without function: {kind: callback}"},
      {Record{{"kind", "callback"}, {"function", "show-story"}, {"arguments", 3}},
       "callback arguments must be a list: 3"},
      {Value(5), "not an effect: 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect.to_display());
    try {
      host.carry_out(c.effect);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace qz::testing
