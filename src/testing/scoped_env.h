// Test support: environment variables set for a scope and put back after.
//
// The core reads its configuration from the process environment at each
// use, so tests change variables between calls. ScopedEnv sets one variable
// (nullopt unsets it) and restores its earlier value, or its absence, when it
// goes. ScopedEnvironment holds any number of them and restores them in the
// reverse order of setting, so setting one variable twice still ends with
// the value it had before the first. unset_all() starts a test from an
// environment without any variable the core reads (env::kVariables).

#ifndef QZ_TESTING_SCOPED_ENV_H_
#define QZ_TESTING_SCOPED_ENV_H_

#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qz/env.h"

namespace qz::testing {

class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = ::getenv(name_.c_str())) previous_ = old;
    put(value);
  }
  ~ScopedEnv() { put(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void put(const std::optional<std::string>& value) {
    if (value) ::setenv(name_.c_str(), value->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

  std::string name_;
  std::optional<std::string> previous_;
};

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() { clear(); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Sets a variable (nullopt unsets it) until clear() or destruction.
  void set(std::string name, std::optional<std::string> value) {
    scopes_.push_back(std::make_unique<ScopedEnv>(std::move(name), std::move(value)));
  }
  // Unsets every variable the core reads, until clear() or destruction.
  void unset_all() {
    for (const char* name : env::kVariables) set(name, std::nullopt);
  }
  // Restores every variable set so far.
  void clear() {
    while (!scopes_.empty()) scopes_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<ScopedEnv>> scopes_;
};

}  // namespace qz::testing

#endif  // QZ_TESTING_SCOPED_ENV_H_
