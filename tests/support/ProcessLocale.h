#pragma once
// Runs a test under another locale: of the process (as a Qt program runs
// under the user's), or of the environment that the regional settings read.
// Both are put back afterwards.

#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pdvconf::test {

class TProcessLocale {
 public:
  /// Switches every category to Name; Active() tells whether the machine has it.
  explicit TProcessLocale(const char* name) : FActive(std::setlocale(LC_ALL, name) != nullptr) {}
  ~TProcessLocale() { std::setlocale(LC_ALL, "C"); }
  TProcessLocale(const TProcessLocale&) = delete;
  TProcessLocale& operator=(const TProcessLocale&) = delete;

  bool Active() const { return FActive; }

 private:
  bool FActive;
};

/// Sets the locale variables of the environment for one test (LANG, the others
/// unset) and restores them afterwards.
class TLocaleEnvironment {
 public:
  explicit TLocaleEnvironment(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
      const char* value = ::getenv(name);
      FSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("LANG", lang, 1);
  }
  ~TLocaleEnvironment() {
    for (const auto& [name, value] : FSaved)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  TLocaleEnvironment(const TLocaleEnvironment&) = delete;
  TLocaleEnvironment& operator=(const TLocaleEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

/// Whether the machine has the locale.
inline bool LocaleInstalled(const char* name) {
  const locale_t locale = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (locale != static_cast<locale_t>(nullptr)) ::freelocale(locale);
  return locale != static_cast<locale_t>(nullptr);
}

/// True when every byte of Text is 7-bit ASCII.
inline bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace pdvconf::test
