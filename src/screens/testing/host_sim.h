// host_sim: a stand-in for the host that carries out a model's effects.
//
// Tests and the qz tool use it to drive a screen model as a host would:
// effects are carried out in list order; a "callback" effect calls the
// model's operation of that exported name with the effect's `arguments`
// (none when absent), ignores its result and then drains the model's queue;
// draining dequeues until the model answers absent, carrying out each effect
// as it comes, so that effects queued meanwhile join the same drain. Every
// other effect is what the host itself would do: the simulator only records
// it. The log holds every effect carried out, callbacks included, in order.
//
// A model is reached through a ModelPort: its callbacks by exported name and
// its dequeue operation, either bound directly (model_port) or through a host
// session's operations (session_port). Not part of the core's models.

#ifndef QZ_SCREENS_TESTING_HOST_SIM_H_
#define QZ_SCREENS_TESTING_HOST_SIM_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "host/session.h"
#include "qz/protocol.h"
#include "qz/value.h"

namespace qz::testing {

struct ModelPort {
  // Calls the callback exported as `name`; raises qz::Error when the model
  // has none of that name.
  std::function<void(std::string_view name, std::span<const Value> arguments)> call;
  // Removes and returns the oldest queued effect, absent when there is
  // none. Empty for a model that keeps no queue.
  std::function<Value()> dequeue;
};

// A port over callbacks held by the caller. An unknown name raises
// "unknown callback: NAME".
ModelPort model_port(protocol::Callbacks callbacks, std::function<Value()> dequeue = {});

// A port over a model behind a session handle: callback NAME is the
// operation "MODULE.NAME" called with the handle first, and the queue is
// "MODULE.dequeue-pending-effect" when `has_queue`.
ModelPort session_port(host::Session& session, std::string module, Value handle, bool has_queue);

class HostSim {
 public:
  explicit HostSim(ModelPort model) : model_(std::move(model)) {}

  // Carries out one effect. Raises qz::Error for a value that is not an
  // effect record, or for a "callback" effect without a text `function` or
  // with `arguments` that is not a list.
  void carry_out(const Value& effect);
  // Carries out a list of effects, first to last (an item's `effects`).
  void carry_out_all(const List& effects);
  // Dequeues and carries out effects until the model answers absent.
  void drain();

  const List& log() const { return log_; }
  // The log so far, which starts afresh.
  List take_log();

 private:
  void call_back(const Record& effect);

  ModelPort model_;
  List log_;
  bool draining_ = false;
};

}  // namespace qz::testing

#endif  // QZ_SCREENS_TESTING_HOST_SIM_H_
