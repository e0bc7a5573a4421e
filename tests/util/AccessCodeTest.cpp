#include "util/AccessCode.h"

#include <gtest/gtest.h>

using namespace pdvconf;

namespace {

struct TCodeCase {
  TDateTime Moment;
  const char* Code;
};

class AccessCode : public testing::TestWithParam<TCodeCase> {};

}  // namespace

TEST_P(AccessCode, IsBuiltFromDayMonthAndTenMinuteSlot) {
  EXPECT_EQ(AccessCodeAt(GetParam().Moment), GetParam().Code);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Moments, AccessCode,
    testing::Values(
        // day units, parity (P even / I odd), day tens, month units, month initial, minute tens
        TCodeCase{{2026, 12, 12, 15, 28, 41}, "2P12D2"},
        TCodeCase{{2026, 3, 5, 9, 7, 0}, "5I03M0"},    // days 1 to 9: the tens digit is "0"
        TCodeCase{{2026, 1, 9, 0, 0, 0}, "9I01J0"},
        TCodeCase{{2027, 2, 28, 23, 59, 59}, "8P22F5"},
        TCodeCase{{2026, 10, 31, 12, 40, 0}, "1I30O4"},  // month 10: units digit "0"
        TCodeCase{{2026, 11, 20, 12, 30, 0}, "0P21N3"},
        TCodeCase{{2026, 4, 1, 8, 15, 0}, "1I04A1"},
        TCodeCase{{2026, 5, 2, 8, 15, 0}, "2P05M1"},
        TCodeCase{{2026, 6, 3, 8, 15, 0}, "3I06J1"},
        TCodeCase{{2026, 7, 4, 8, 15, 0}, "4P07J1"},
        TCodeCase{{2026, 8, 6, 8, 15, 0}, "6P08A1"},
        TCodeCase{{2026, 9, 7, 8, 15, 0}, "7I09S1"},
        // A minute that is a multiple of ten starts a new code.
        TCodeCase{{2026, 12, 12, 15, 29, 59}, "2P12D2"},
        TCodeCase{{2026, 12, 12, 15, 30, 0}, "2P12D3"},
        TCodeCase{{2026, 12, 12, 15, 59, 59}, "2P12D5"},
        TCodeCase{{2026, 12, 12, 16, 0, 0}, "2P12D0"}));
// clang-format on
