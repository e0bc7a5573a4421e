#pragma once
// The operating system's texts for its error numbers, as the system's texts
// need them: English and plain ASCII (hence CP1252) whatever the locale of the
// process. strerror() follows LC_MESSAGES, so a program running under
// pt_BR.UTF-8 would otherwise put UTF-8 Portuguese into CP1252 texts.

#include <string>
#include <system_error>

namespace pdvconf {

/// The C library's text for an errno in the "C" locale.
std::string SystemErrorText(int code);

/// The generic category of errno values, with SystemErrorText as its
/// messages: a std::system_error made with it compares equal to the std::errc
/// values and says what failed in English.
const std::error_category& SystemErrorCategory();

/// A std::system_error for an errno: "What: text".
std::system_error SystemError(int code, const std::string& what);

}  // namespace pdvconf
