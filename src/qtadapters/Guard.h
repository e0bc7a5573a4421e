#pragma once
// Qt does not carry exceptions through its event loop, so every event handler
// of a window runs inside this guard: an exception ends the handler and its
// text is shown in the error box; the silent abort (EAbort) ends it without a
// word.

#include <concepts>
#include <exception>
#include <utility>

#include "util/MessageBox.h"

namespace pdvconf {

/// Shows what the exception `error` says, or nothing for EAbort. Never throws.
void ReportHandlerError(IMessageBox& messages, std::exception_ptr error) noexcept;

/// Runs `handler()`; whatever it throws is reported and goes no further.
template <class F>
void RunGuarded(IMessageBox& messages, F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (...) {
    ReportHandlerError(messages, std::current_exception());
  }
}

/// A handler for QObject::connect that runs inside the guard. It takes only
/// the arguments its handler takes, so that Qt hands it the leading arguments
/// of a signal as it would to the handler itself.
template <class F>
class TGuardedHandler {
 public:
  TGuardedHandler(IMessageBox& messages, F handler) : FMessages(&messages), FHandler(std::move(handler)) {}

  template <class... Args>
  requires std::invocable<F&, Args...>
  void operator()(Args&&... args) {
    RunGuarded(*FMessages, [&] { FHandler(std::forward<Args>(args)...); });
  }

 private:
  IMessageBox* FMessages;  // outlives the connection: it belongs to the window
  F FHandler;
};

/// Wraps `handler` for QObject::connect: it runs inside the guard.
template <class F>
TGuardedHandler<F> Guarded(IMessageBox& messages, F handler) {
  return {messages, std::move(handler)};
}

}  // namespace pdvconf
