/*
 * Finds the list item equal to a text ignoring ASCII case, returning the item's own spelling or
 * empty.
 */
#include "workstation/ChoiceLists.h"

#include "util/AsciiCase.h"

namespace pdvconf {

std::string ItemIgnoringCase(std::span<const std::string_view> items, std::string_view text) {
  for (const std::string_view item : items)
    if (SameTextAscii(item, text)) return std::string(item);
  return {};
}

}  // namespace pdvconf
