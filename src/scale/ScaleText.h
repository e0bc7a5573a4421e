#pragma once
// The text operations that the scale drivers cut their replies with (Trim is
// the suite's own, in util/Util.h). Positions
// are 1-based, as the scale protocols are documented; the bytes are the raw
// bytes of the line.

#include <string>
#include <string_view>

namespace pdvconf {

/// Count bytes of Text from Index. An Index below 1 counts as 1; an Index
/// beyond the end or a negative Count gives the empty text; the copy stops at
/// the end of Text.
std::string Copy(std::string_view text, long long index, long long count);

/// 1-based position of the first occurrence of Sub in Text, 0 when absent
/// (also for an empty Sub).
int Pos(std::string_view sub, std::string_view text);

/// Text with every "." and "," replaced by '.', the separator that RealFromText reads.
/// Both are taken as the decimal separator, whichever the regional one is.
std::string NormalizeDecimalSeparators(std::string_view text);

}  // namespace pdvconf
