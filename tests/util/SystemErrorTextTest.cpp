#include "util/SystemErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/ProcessLocale.h"
#include "util/InOutError.h"
#include "util/LocaleText.h"

using namespace pdvconf;
using test::IsAscii;
using test::TProcessLocale;

// Under the user's locale strerror() speaks the user's language in UTF-8; the
// system's texts are CP1252, and the serial and file layers' texts English.
TEST(SystemErrorText, EnglishAndAsciiWhateverTheProcessLocale) {
  for (const char* locale : {"pt_BR.UTF-8", "ja_JP.UTF-8", "bg_BG.UTF-8"}) {
    SCOPED_TRACE(locale);
    TProcessLocale under(locale);
    if (!under.Active()) GTEST_SKIP() << locale << " is not installed";
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
    for (const int code : {EIO, EBUSY, ENOTTY, ETIMEDOUT, 0, 9999})
      EXPECT_TRUE(IsAscii(SystemErrorText(code))) << code << ": " << SystemErrorText(code);

    const EInOutError inOut("x.txt", ENOENT);
    EXPECT_STREQ(inOut.what(), "x.txt: No such file or directory");

    const std::system_error error = SystemError(EACCES, "/dev/ttyS0");
    EXPECT_STREQ(error.what(), "/dev/ttyS0: Permission denied");
    EXPECT_EQ(error.code(), std::errc::permission_denied);
    EXPECT_EQ(error.code().value(), EACCES);
  }
}

// The engine's messages keep the user's language: what the C library wrote in
// the locale's encoding is read in it and becomes CP1252.
TEST(LocaleText, ReadInTheLocalesEncodingAndKeptAsItCameWhenItIsNot) {
  const struct {
    const char* Locale;
    std::string Text;
    std::string Expected;
  } cases[] = {
      {"pt_BR.UTF-8", "Arquivo ou diret\xC3\xB3rio inexistente", "Arquivo ou diret\xF3rio inexistente"},
      {"pt_BR.UTF-8", "\xE2\x82\xAC 5 \xE2\x86\x92 x", "\x80 5 ? x"},  // the euro is CP1252's, the arrow not
      {"pt_BR.UTF-8", "diret\xF3rio", "diret\xF3rio"},                 // not UTF-8: kept
      {"pt_BR", "diret\xF3rio", "diret\xF3rio"},                       // ISO-8859-1
      {"C", "No such file or directory", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Locale) + " " + c.Text);
    TProcessLocale under(c.Locale);
    if (!under.Active()) continue;
    EXPECT_EQ(LocaleTextToCp1252(c.Text), c.Expected);
  }
  TProcessLocale portuguese("pt_BR.UTF-8");
  if (!portuguese.Active()) GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
  EXPECT_EQ(LocaleErrorText(ENOENT), "Arquivo ou diret\xF3rio inexistente");
}
