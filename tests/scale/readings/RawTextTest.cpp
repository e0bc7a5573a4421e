// The raw characters as the scale test window receives and shows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scale/readings/RawText.h"

namespace pdvconf {
namespace {

TEST(RawText, LineEndsBreakTheLineAndControlBytesShowAsCodes) {
  struct TCase {
    std::vector<std::string> Arrivals;
    std::string Shown;
  };
  const std::string longLine(TRawText::KLongestShownLine + 1, 'a');
  const TCase cases[] = {
      {{std::string("\x02"
                    "015\r\n00\x00\x7f|\rx\n",
                    14)},
       "#2015\n00#0#127|\nx\n"},
      {{"12\r", "\n34"}, "12\n34"},  // CR LF split between two arrivals breaks once
      {{"\n\n", "\r\r"}, "\n\n\n\n"},
      {{"\t\xe7\xff"}, "\t\xe7\xff"},  // a tab and the code page's letters stand as they are
      {{longLine}, std::string(TRawText::KLongestShownLine, 'a') + "\na"},
      {{std::string(TRawText::KLongestShownLine - 1, 'a'), "\x01"},
       std::string(TRawText::KLongestShownLine - 1, 'a') + "#1"},
      {{"", "x"}, "x"},
  };
  for (const TCase& c : cases) {
    TRawText text;
    std::string shown, received;
    for (const std::string& arrival : c.Arrivals) {
      shown += text.Append(arrival);
      received += arrival;
    }
    EXPECT_EQ(shown, c.Shown) << testing::PrintToString(c.Arrivals);
    EXPECT_EQ(text.Bytes(), received) << "every byte is kept as it came";
  }
}

}  // namespace
}  // namespace pdvconf
