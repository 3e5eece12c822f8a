// host_sim: a stand-in for the host that carries out a model's effects.
//
// Tests use it to drive a screen model as a host would: effects are carried
// out in list order; a "callback" effect calls the model's operation of that
// name with the effect's `arguments` (none when absent), ignores its result
// and then drains the model's queue;
// draining dequeues until the model answers absent, carrying out each effect
// as it comes, so that effects queued meanwhile join the same drain. Every
// other effect is what the host itself would do: the simulator only records
// it. The log holds every effect carried out, callbacks included, in order.
//
// A model is reached through a ModelPort: a call by operation name and a
// dequeue. session_port() is the port of a real model: callback F is the
// registered operation MODULE.F called with the model's handle first, the
// one path by which hosts carry out callbacks too. A test of the simulator
// itself may build a ModelPort of its own.

#ifndef QZ_TESTING_HOST_SIM_H_
#define QZ_TESTING_HOST_SIM_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "host/session.h"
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

// A port over a model behind a session handle: callback NAME is the
// operation "MODULE.NAME" called with the handle first (an unregistered one
// raises "unknown operation: MODULE.NAME"), and the queue is
// "MODULE.dequeue-pending-effect" when the module registers it.
ModelPort session_port(host::Session& session, std::string module, Value handle);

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

#endif  // QZ_TESTING_HOST_SIM_H_
