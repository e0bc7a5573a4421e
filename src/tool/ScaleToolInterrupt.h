#pragma once
// Ctrl+C and SIGTERM end the scale subcommands that run until interrupted,
// cleanly: the port is closed and the exit code is 0.

#include <atomic>

namespace pdvconf::tool {

/// While alive, SIGINT and SIGTERM set Stop() instead of ending the process.
class TScaleToolInterrupt {
 public:
  TScaleToolInterrupt();
  ~TScaleToolInterrupt();
  TScaleToolInterrupt(const TScaleToolInterrupt&) = delete;
  TScaleToolInterrupt& operator=(const TScaleToolInterrupt&) = delete;
  static const std::atomic<bool>& Stop();
};

}  // namespace pdvconf::tool
