// Any filter text of a table: parsed, and evaluated on rows that hold a value
// of every kind. A malformed text raises the dataset layer's error and nothing
// else; a text that parses is written out again (Text), and the written form
// parses to an expression that matches the same rows, or fails on the same
// unknown column, and writes itself out the same.

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "data/DatabaseError.h"
#include "data/Filter.h"
#include "data/Value.h"
#include "fuzz/support/FuzzInput.h"

namespace {

using pdvconf::TValue;

const std::array<TValue, 6> KValues = {std::monostate{}, std::string("2.55"), std::int64_t{42}, 1.25,
                                       std::string(""),  std::int64_t{-7}};

/// Row r gives each column a value chosen by its name and r; names of one
/// length in five are unknown columns.
pdvconf::TFilterExpression::TLookup Row(std::size_t r) {
  return [r](const std::string& column) -> const TValue* {
    if (column.empty() || column.size() % 5 == 4) return nullptr;
    return &KValues[(column.size() + static_cast<unsigned char>(column[0]) + r) % KValues.size()];
  };
}

/// Whether the expression matches row r; no value when it names an unknown column.
std::optional<bool> Outcome(const pdvconf::TFilterExpression& filter, std::size_t r) {
  try {
    return filter.Matches(Row(r));
  } catch (const pdvconf::EDatabaseError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  std::optional<TFilterExpression> filter;
  try {
    filter.emplace(std::string(fuzz::AsText(data, size)));
  } catch (const EDatabaseError&) {
    return 0;
  }
  const std::string written = filter->Text();
  std::optional<TFilterExpression> again;
  try {
    again.emplace(written);
  } catch (const EDatabaseError&) {
    std::abort();  // the written form of a filter must parse
  }
  if (again->Text() != written) std::abort();
  for (std::size_t r = 0; r < KValues.size(); ++r)
    if (Outcome(*filter, r) != Outcome(*again, r)) std::abort();
  return 0;
}
