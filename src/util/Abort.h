#pragma once
// The silent abort: an event handler ends the operation in progress, the
// operation is undone, no message is shown, and the caller's remaining steps
// do not run.

#include <exception>

namespace pdvconf {

class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

inline void Abort() {
  throw EAbort();
}

}  // namespace pdvconf
