#pragma once
// A flag raised while a piece of work runs: the pair of setting and putting
// back in one object, so that a throw on the way cannot leave it raised.
#include <utility>

namespace base {

// Raises the flag for the lifetime of the object, then puts back what it
// held before (so a nested scope leaves an outer one's flag raised).
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;
  ~TFlagScope() { flag_ = was_; }

 private:
  bool& flag_;
  bool was_;
};

}  // namespace base
