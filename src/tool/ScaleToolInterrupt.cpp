/*
 * Installs one handler for SIGINT and SIGTERM that only sets a shared atomic flag, keeps the
 * previous actions to put back in the destructor, and hands the flag out through Stop().
 */
#include "tool/ScaleToolInterrupt.h"

#include <signal.h>

namespace pdvconf::tool {

namespace {
std::atomic<bool> GStop{false};
struct sigaction GOldInt, GOldTerm;

extern "C" void OnStopSignal(int) {
  GStop = true;
}
}  // namespace

TScaleToolInterrupt::TScaleToolInterrupt() {
  // Cleared first, so a signal caught under an earlier instance does not stop the new command at
  // once.
  GStop = false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &GOldInt);
  ::sigaction(SIGTERM, &action, &GOldTerm);
}

TScaleToolInterrupt::~TScaleToolInterrupt() {
  ::sigaction(SIGINT, &GOldInt, nullptr);
  ::sigaction(SIGTERM, &GOldTerm, nullptr);
}

const std::atomic<bool>& TScaleToolInterrupt::Stop() {
  return GStop;
}

}  // namespace pdvconf::tool
