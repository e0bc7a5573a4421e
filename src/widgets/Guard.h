#pragma once
// Qt does not carry exceptions through its event loop, so every event handler
// of a window runs inside this guard: an exception ends the handler and its
// text is shown in the error box; the silent abort (EAbort) ends it without a
// word.

#include <concepts>
#include <exception>
#include <utility>

#include "widgets/MessageBox.h"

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

/// Wraps a handler for QObject::connect: the returned callable passes its
/// arguments on and runs the handler inside the guard. It accepts only the
/// arguments the handler takes, so that Qt hands it the leading arguments of
/// a signal as it would to the handler itself.
template <class F>
auto Guarded(IMessageBox& messages, F handler) {
  return [&messages, handler = std::move(handler)](auto&&... args) mutable
    requires std::invocable<F&, decltype(args)...>
  {
    RunGuarded(messages, [&] { handler(std::forward<decltype(args)>(args)...); });
  };
}

}  // namespace pdvconf
