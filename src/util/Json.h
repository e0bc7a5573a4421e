#pragma once
// The JSON that the support tool prints.

#include <string>
#include <string_view>

namespace pdvconf {

/// A JSON string of UTF-8 text: quotes, backslashes and control characters
/// escaped.
std::string JsonString(std::string_view utf8);

}  // namespace pdvconf
