/*
 * Tests TFilterExpression, which parses a filter text once and then evaluates it on a row supplied
 * as a lookup from column name to value. Matches adapts a std::map to that lookup and returns
 * nullptr for a column the map lacks. The tests cover the parameter pages' OR chains of codes,
 * comparisons with quoting, NULL and numbers, errors when parsing and when evaluating, a nesting
 * limit, and the text that Text() writes back.
 */
#include "data/Filter.h"

#include <gtest/gtest.h>

#include <map>

#include "data/DatabaseError.h"

using namespace pdvconf;

namespace {
bool Matches(const std::string& filter, const std::map<std::string, TValue>& row) {
  return TFilterExpression(filter).Matches([&](const std::string& column) -> const TValue* {
    auto it = row.find(column);
    return it == row.end() ? nullptr : &it->second;
  });
}
}  // namespace

TEST(Filter, ParameterPageFilterKeepsOnlyItsCodes) {
  const std::string filter =
      "(ORDEM='2.55')OR(ORDEM='2.40')OR(ORDEM='2.42')OR(ORDEM='2.44')OR(ORDEM='2.46')OR(ORDEM='2.48')OR("
      "ORDEM='3.25')";
  for (const char* kept : {"2.55", "2.40", "2.42", "3.25"})
    EXPECT_TRUE(Matches(filter, {{"ORDEM", std::string(kept)}})) << kept;
  // Codes are compared as exact strings, so "2.4" does not match "2.40", and "2.41" is simply not
  // in the list.
  for (const char* dropped : {"2.41", "2.4", "1.05", ""})
    EXPECT_FALSE(Matches(filter, {{"ORDEM", std::string(dropped)}})) << dropped;
}

struct TFilterCase {
  const char* Filter;
  bool Expected;
};

class FilterCases : public testing::TestWithParam<TFilterCase> {};

TEST_P(FilterCases, EvaluatesOnARow) {
  const std::map<std::string, TValue> row = {
      {"NOME", std::string("O'Brien")}, {"VIAS", std::int64_t{2}}, {"VALOR", std::monostate{}}};
  EXPECT_EQ(Matches(GetParam().Filter, row), GetParam().Expected) << GetParam().Filter;
}

// A doubled quote inside a literal stands for one quote. "VIAS > 1.5" compares an integer column
// with a decimal literal.
INSTANTIATE_TEST_SUITE_P(Expressions, FilterCases,
                         testing::Values(TFilterCase{"NOME='O''Brien'", true},
                                         TFilterCase{"NOME <> 'x' and VIAS >= 2", true},
                                         TFilterCase{"not (VIAS = 2)", false},
                                         TFilterCase{"VIAS < 2 OR NOME = 'O''Brien'", true},
                                         TFilterCase{"VALOR = NULL", true}, TFilterCase{"VALOR = 'a'", false},
                                         TFilterCase{"VIAS > 1.5", true}));

TEST(Filter, MalformedTextOrUnknownColumnIsAClearError) {
  // Each of these fails while parsing, before any row is seen: an unclosed parenthesis, a missing
  // operator, an unclosed quote, a bare keyword, trailing text, arithmetic and a malformed number.
  for (const char* bad :
       {"(ORDEM='2.55'", "ORDEM 'x'", "ORDEM='open", "OR", "ORDEM='a' junk", "VIAS=5-3", "VIAS=1.2.3"})
    EXPECT_THROW(TFilterExpression{bad}, EDatabaseError) << bad;
  // An unknown column parses fine but fails on evaluation, because the lookup returns nullptr.
  EXPECT_THROW(Matches("NADA='x'", {}), EDatabaseError);
}

TEST(Filter, DeepNestingIsAClearErrorNotAStackOverflow) {
  const auto nested = [](const std::string& open, int levels, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "VIAS=2";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  // 90 parentheses, or 45 NOT NOT pairs (90 NOTs), are within the limit. 100000 of either must be
  // refused with the "aninhada demais" message instead of exhausting the stack.
  EXPECT_TRUE(Matches(nested("(", 90, ")"), {{"VIAS", std::int64_t{2}}}));
  EXPECT_TRUE(Matches(nested("NOT NOT ", 45, ""), {{"VIAS", std::int64_t{2}}}));
  for (const auto& deep : {nested("(", 100000, ")"), nested("NOT ", 100000, "")}) {
    try {
      TFilterExpression{deep};
      ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find("aninhada demais"), std::string::npos);
    }
  }
}

// Text() writes keywords in upper case with spaces around operators, and keeps only the
// parentheses that change grouping. Numbers get a digit on each side of the point, so "1." becomes
// "1.0" and "-.25" becomes "-0.25".
TEST(Filter, WritesItselfOutWithOnlyTheParenthesesItNeeds) {
  const std::pair<const char*, const char*> cases[] = {
      {"(ORDEM='2.55')OR(ORDEM='2.40')", "ORDEM = '2.55' OR ORDEM = '2.40'"},
      {"(A=1 or B=2) and not (C<>'O''Brien' AND D=NULL)",
       "(A = 1 OR B = 2) AND NOT (C <> 'O''Brien' AND D = NULL)"},
      {"not not ((V >= 1.5))", "NOT NOT V >= 1.5"},
      {"V < 1.", "V < 1.0"},
      {"V>-.25", "V > -0.25"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(TFilterExpression(text).Text(), written) << text;
}
