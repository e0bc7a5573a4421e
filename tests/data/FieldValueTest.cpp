#include <gtest/gtest.h>

#include <limits>

#include "data/DatabaseError.h"
#include "data/Field.h"
#include "support/ProcessLocale.h"

using namespace pdvconf;

namespace {
const TFieldDef KReal{"VALOR", TFieldType::ftFloat, 0, false};
}

// What a real-number field takes from the user: a point or a comma, in any
// process locale (a Qt program runs under the user's), and every finite value
// that a field shows, the smallest ones included.
TEST(FieldValue, ARealFieldReadsTheSameTextUnderEveryLocale) {
  const std::pair<const char*, double> accepted[] = {
      {"2.55", 2.55},   {"2,55", 2.55},
      {" -1,5 ", -1.5}, {"+3", 3.0},
      {"1e+20", 1e20},  {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()}};
  for (const char* locale : {"C", "pt_BR.UTF-8"}) {
    test::TProcessLocale under(locale);
    if (!under.Active()) continue;
    for (const auto& [text, value] : accepted)
      EXPECT_EQ(std::get<double>(FieldValueFor(KReal, std::string(text))), value) << text << " " << locale;
    for (const char* refused : {"", "2.5.5", "inf", "nan", "1e400", "0x10", "+-5", "2,5 kg"})
      EXPECT_THROW(FieldValueFor(KReal, std::string(refused)), EDatabaseError) << refused << " " << locale;
  }
}
