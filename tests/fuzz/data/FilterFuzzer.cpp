// Any filter text of a table: parsed, and evaluated on a row that holds a
// value of every kind. A malformed text raises the dataset layer's error and
// nothing else.

#include <string>

#include "data/DatabaseError.h"
#include "data/Filter.h"
#include "data/Value.h"
#include "fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdvconf;
  const std::string text(fuzz::AsText(data, size));
  static const TValue KNull = std::monostate{};
  static const TValue KText = std::string("2.55");
  static const TValue KWhole = std::int64_t{42};
  static const TValue KReal = 1.25;
  const auto lookup = [](const std::string& column) -> const TValue* {
    if (column.empty()) return nullptr;
    switch (column.size() % 5) {
      case 0:
        return &KNull;
      case 1:
        return &KText;
      case 2:
        return &KWhole;
      case 3:
        return &KReal;
      default:
        return nullptr;  // an unknown column
    }
  };
  try {
    TFilterExpression(text).Matches(lookup);
  } catch (const EDatabaseError&) {
  }
  return 0;
}
