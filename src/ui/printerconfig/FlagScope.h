#pragma once

namespace pdvconf {

/// Keeps one of the main window's flags at 1 for the life of a scope and at 0
/// again whatever leaves it (the handlers read the flags to tell the window's
/// own changes from the user's).
class TFlagScope {
 public:
  explicit TFlagScope(int& flag) : FFlag(flag) { FFlag = 1; }
  ~TFlagScope() { FFlag = 0; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  int& FFlag;
};

}  // namespace pdvconf
