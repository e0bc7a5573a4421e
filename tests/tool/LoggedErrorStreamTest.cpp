// The tool's error stream: shown as written, and each line in the log.

#include <gtest/gtest.h>

#include <sstream>

#include "tool/LoggedErrorStream.h"
#include "util/SystemLog.h"

using namespace pdvconf;

// The buffer wraps the terminal's streambuf, so text reaches it unchanged, while each finished
// line becomes one error entry and the empty line makes none.
TEST(LoggedErrorStream, EveryLineShownGoesToTheLogAsAnErrorTheLastOneToo) {
  std::ostringstream terminal;
  TLogCapture log;
  {
    // The scope ends the buffer before the checks; its destructor logs the unterminated last line.
    tool::TLoggedErrorBuffer buffer(*terminal.rdbuf());
    std::ostream err(&buffer);
    err << "pdvconf-tool ler-peso: Permissão negada: /dev/ttyS0\n" << 'x' << "y\n\nsem quebra";
  }
  EXPECT_EQ(terminal.str(), "pdvconf-tool ler-peso: Permissão negada: /dev/ttyS0\nxy\n\nsem quebra");
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].Level, llError);
  EXPECT_EQ(log.Lines()[0].Text, "pdvconf-tool ler-peso: Permissão negada: /dev/ttyS0");
  EXPECT_EQ(log.Lines()[1].Text, "xy");
  EXPECT_EQ(log.Lines()[2].Text, "sem quebra");
}
