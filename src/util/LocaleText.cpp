#include "util/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "util/Cp1252.h"

namespace pdvconf {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

/// text converted from codeset to UTF-8 by iconv; false when it cannot be.
bool ToUtf8(const char* codeset, std::string_view text, std::string& utf8) {
  const iconv_t converter = ::iconv_open("UTF-8", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in(text);
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  std::string out(in.size() * 4 + 16, '\0');  // no encoding takes more than 4 bytes a character in UTF-8
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  out.resize(out.size() - outLeft);
  utf8 = std::move(out);
  return true;
}

}  // namespace

std::string LocaleTextToCp1252(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  // iconv also checks a UTF-8 text: one that is not what the locale says is
  // better kept as it came than turned into "?"s.
  const char* codeset = ::nl_langinfo(CODESET);
  std::string utf8;
  if (!codeset || !ToUtf8(codeset, text, utf8)) return std::string(text);
  return Utf8ToCp1252(utf8, '?');
}

std::string LocaleErrorText(int code) {
  char buffer[256];
  const int saved = errno;
  // The GNU strerror_r, which returns the text (not always in buffer).
  const char* text = ::strerror_r(code, buffer, sizeof buffer);
  errno = saved;
  return LocaleTextToCp1252(text ? text : "");
}

}  // namespace pdvconf
