/*
 * Points SIGTERM, SIGINT and SIGHUP at one handler that ends the process at once.
 */
#include "app/TerminationSignals.h"

#include <csignal>
#include <initializer_list>

#include <unistd.h>

namespace pdvconf {

namespace {
extern "C" void EndNow(int signal) {
  ::_exit(128 + signal);
}
}  // namespace

void EndOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = EndNow;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace pdvconf
