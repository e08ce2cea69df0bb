#pragma once
/// A bad value from the user, carried back as data and shown as one line on standard error.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace kv::loan {

struct InputError {
  std::string where;  ///< the option ("--term"), the loan file, or the batch line
  std::string what;
  std::string line() const { return where + ": " + what; }
};

/// A value, or the input error that stopped it.
template <class T>
class Checked {
 public:
  Checked(T value) : v_(std::move(value)) {}
  Checked(InputError error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const {
    assert(ok());
    return std::get<0>(v_);
  }
  const InputError& error() const {
    assert(!ok());
    return std::get<1>(v_);
  }

 private:
  std::variant<T, InputError> v_;
};

}  // namespace kv::loan
