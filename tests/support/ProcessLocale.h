#pragma once
// Runs a test under another locale of the process (as a Qt program runs under
// the user's), and puts the "C" locale back afterwards.

#include <clocale>
#include <string>

namespace pdvconf::test {

class TProcessLocale {
 public:
  /// Switches every category to Name; Active() tells whether the machine has it.
  explicit TProcessLocale(const char* Name) : FActive(std::setlocale(LC_ALL, Name) != nullptr) {}
  ~TProcessLocale() { std::setlocale(LC_ALL, "C"); }
  TProcessLocale(const TProcessLocale&) = delete;
  TProcessLocale& operator=(const TProcessLocale&) = delete;

  bool Active() const { return FActive; }

 private:
  bool FActive;
};

/// True when every byte of Text is 7-bit ASCII.
inline bool IsAscii(const std::string& Text) {
  for (const char c : Text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace pdvconf::test
