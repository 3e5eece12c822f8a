// The simulated host.

#include "testing/host_sim.h"

#include <utility>

#include "host/registry.h"
#include "qz/error.h"

namespace qz::testing {

// The lambdas keep the session by reference, so it must outlive the port; module and handle are
// copied into them.
ModelPort session_port(host::Session& session, std::string module, Value handle) {
  ModelPort port;
  port.call = [&session, module, handle](std::string_view name, std::span<const Value> args) {
    List call_args{handle};
    call_args.insert(call_args.end(), args.begin(), args.end());
    session.call_value(module + "." + std::string(name), call_args);
  };
  // Without this operation port.dequeue stays empty, which drain() takes as a model with no queue.
  if (host::registry().find(module + ".dequeue-pending-effect") != nullptr)
    port.dequeue = [&session, module, handle] {
      return session.call_value(module + ".dequeue-pending-effect", List{handle});
    };
  return port;
}

void HostSim::carry_out(const Value& effect) {
  if (!effect.is_record() || !effect.as_record().get("kind").is_text())
    throw Error("not an effect: " + effect.to_display());
  // Logged before the callback runs, so a callback precedes the effects it causes, and stays in
  // the log even when it throws.
  log_.push_back(effect);
  const Record& record = effect.as_record();
  if (record.get("kind").as_text() == "callback") call_back(record);
}

void HostSim::carry_out_all(const List& effects) {
  for (const Value& effect : effects) carry_out(effect);
}

void HostSim::call_back(const Record& effect) {
  Value function = effect.get("function");
  if (!function.is_text()) throw Error("callback effect without function: " + Value(effect).to_display());
  Value arguments = effect.get("arguments");
  if (!arguments.is_absent() && !arguments.is_list())
    throw Error("callback arguments must be a list: " + arguments.to_display());
  // Stays empty when the effect has no arguments, so the operation still gets called.
  std::span<const Value> args;
  if (arguments.is_list()) args = arguments.as_list();
  if (!model_.call) throw Error("callback to a model without operations: " + function.as_text());
  model_.call(function.as_text(), args);
  // Within a drain, the effects just queued join the drain under way.
  if (!draining_) drain();
}

void HostSim::drain() {
  if (!model_.dequeue) return;
  // Only the call that began the drain may clear the flag; a nested one would otherwise end the
  // outer drain's state early.
  bool outer = !draining_;
  draining_ = true;
  try {
    for (Value effect = model_.dequeue(); !effect.is_absent(); effect = model_.dequeue()) carry_out(effect);
  } catch (...) {
    // Left set after an error, the flag would stop later callbacks from draining their effects.
    if (outer) draining_ = false;
    throw;
  }
  if (outer) draining_ = false;
}

List HostSim::take_log() { return std::exchange(log_, List()); }

}  // namespace qz::testing
