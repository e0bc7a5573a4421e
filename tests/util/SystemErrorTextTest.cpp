#include "util/SystemErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/ProcessLocale.h"
#include "util/InOutError.h"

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
