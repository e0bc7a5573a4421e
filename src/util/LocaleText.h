#pragma once
// Texts that the C library writes in the encoding of the process's locale
// (strerror under pt_BR.UTF-8 gives UTF-8 Portuguese), turned into the
// system's CP1252 before they join a system text.

#include <string>
#include <string_view>

namespace pdvconf {

/// text, read in the encoding of the current LC_CTYPE, in CP1252. Characters
/// that CP1252 lacks become "?"; a text the encoding cannot read is kept as
/// it is, byte for byte.
std::string LocaleTextToCp1252(std::string_view text);

/// The C library's text for an errno in the language of the current locale
/// (LC_MESSAGES), in CP1252.
std::string LocaleErrorText(int code);

}  // namespace pdvconf
