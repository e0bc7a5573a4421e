/*
 * Gives errno texts from a "C" locale made once, falling back to a numbered text when that locale
 * cannot be made, and wraps them in an error category whose conditions are the generic ones.
 */
#include "util/SystemErrorText.h"

#include <locale.h>
#include <string.h>

namespace pdvconf {

namespace {

// Made once and never freed: errors may be reported until the process ends.
locale_t CLocale() {
  // Built on the first call; a null result from newlocale is kept, and every later text is then
  // the numbered fallback.
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

class TSystemErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "generic"; }
  std::string message(int code) const override { return SystemErrorText(code); }
  // Mapping each code to generic_category makes errors of this category compare equal to std::errc
  // values.
  std::error_condition default_error_condition(int code) const noexcept override {
    return {code, std::generic_category()};
  }
};

}  // namespace

std::string SystemErrorText(int code) {
  const locale_t locale = CLocale();
  if (locale == static_cast<locale_t>(nullptr)) return "System error " + std::to_string(code);
  return ::strerror_l(code, locale);
}

const std::error_category& SystemErrorCategory() {
  static const TSystemErrorCategory category;
  return category;
}

std::system_error SystemError(int code, const std::string& what) {
  return std::system_error(code, SystemErrorCategory(), what);
}

}  // namespace pdvconf
