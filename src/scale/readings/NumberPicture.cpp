/*
 * Formats a number under a picture in three steps. ParsePicture reduces the picture to digit
 * counts and a grouping flag. RoundedDigits rounds the magnitude in decimal, working from its
 * scientific form with 15 significant digits. FormatPicture then drops optional decimals, pads the
 * integer part, groups it and adds the sign and the regional separators. Rounding the decimal
 * digits rather than the binary value is what lets 1.005 round up.
 */
#include "scale/readings/NumberPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pdvconf {

namespace {

// Most decimal places a picture may ask for; a double holds no more anyway.
constexpr int KMaxDecimals = 18;
// Significant digits of a double that survive the decimal conversion.
constexpr int KSignificant = 15;

struct TPicture {
  int MinIntegerDigits = 0;
  bool Thousands = false;
  int MaxDecimals = 0;
  int MinDecimals = 0;
};

TPicture ParsePicture(std::string_view picture) {
  TPicture p;
  const std::size_t point = picture.find('.');
  const std::string_view whole = picture.substr(0, point);
  // Only a '0' before the point counts toward the minimum; a '#' there adds nothing, because
  // significant integer digits are always shown.
  p.MinIntegerDigits = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
  // Any comma before the point turns grouping on. Its position is ignored, and the groups are
  // always of three.
  p.Thousands = whole.find(',') != std::string_view::npos;
  if (point != std::string_view::npos) {
    const std::string_view fraction = picture.substr(point + 1);
    for (std::size_t i = 0; i < fraction.size(); ++i) {
      if (fraction[i] != '0' && fraction[i] != '#') continue;
      ++p.MaxDecimals;
      // A '0' raises the minimum up to its own place, so in "0.0#0" all three decimals are
      // required; characters other than '0' and '#' are skipped.
      if (fraction[i] == '0') p.MinDecimals = p.MaxDecimals;
    }
  }
  p.MaxDecimals = std::min(p.MaxDecimals, KMaxDecimals);
  p.MinDecimals = std::min(p.MinDecimals, p.MaxDecimals);
  return p;
}

// |Value| rounded to Decimals places: its integer digits and its Decimals
// fraction digits, without sign.
void RoundedDigits(double magnitude, int decimals, std::string& whole, std::string& fraction) {
  char buffer[64];
  // 1.005 prints as 1.00500000000000e+00 here, and the binary error below the fifteenth digit is
  // gone.
  std::snprintf(buffer, sizeof buffer, "%.*e", KSignificant - 1, magnitude);
  std::string digits;
  for (const char* c = buffer; *c && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  // digits = d1 d2 ... with the point after d(exponent + 1).
  int keep = exponent + 1 + decimals;
  // The value is too small to reach the last kept place even by rounding: 0.0006 at two places
  // keeps nothing and shows as zero.
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
        digits[static_cast<std::size_t>(i)] = '0';
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        // The carry went past every nine. For 9.996 at two places the digits become "1000" and the
        // point moves one place right, which gives 10.00.
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  if (magnitude == 0) exponent = 0;
  // Lay the digits out at their places.
  const int integerDigits = exponent + 1;
  std::string all;
  // A negative integer-digit count means zeros right after the point. 0.0123 at four places has
  // exponent -2, so one '0' goes before "123".
  if (integerDigits <= 0)
    all = std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
  else
    all = digits;
  const std::size_t wholeLength = static_cast<std::size_t>(std::max(integerDigits, 0));
  // This pads with zeros when fewer digits remain than places to fill; 1e20 has 15 digits for 21
  // integer places.
  if (all.size() < wholeLength + static_cast<std::size_t>(decimals))
    all.append(wholeLength + static_cast<std::size_t>(decimals) - all.size(), '0');
  whole = all.substr(0, wholeLength);
  fraction = all.substr(wholeLength, static_cast<std::size_t>(decimals));
  const std::size_t firstSignificant = whole.find_first_not_of('0');
  // Leading zeros are stripped so that MinIntegerDigits alone decides them; zero leaves an empty
  // integer part.
  whole = firstSignificant == std::string::npos ? std::string() : whole.substr(firstSignificant);
}

std::string GroupThousands(const std::string& whole, char separator) {
  std::string grouped;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator goes before each digit that has a multiple of three digits after it, so
    // "1234567" becomes "1.234.567" with '.'.
    if (i > 0 && (n - i) % 3 == 0) grouped += separator;
    grouped += whole[i];
  }
  return grouped;
}

}  // namespace

std::string FormatPicture(double value, std::string_view picture, const TRegionalSettings& regional) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const TPicture parsed = ParsePicture(picture);
  std::string whole, fraction;
  RoundedDigits(std::fabs(value), parsed.MaxDecimals, whole, fraction);
  while (static_cast<int>(fraction.size()) > parsed.MinDecimals && fraction.back() == '0')
    fraction.pop_back();
  // A value that rounds to zero is shown without its minus sign, so -0.001 at two places gives
  // zero unsigned.
  const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  if (static_cast<int>(whole.size()) < parsed.MinIntegerDigits)
    whole.insert(0, static_cast<std::size_t>(parsed.MinIntegerDigits) - whole.size(), '0');
  if (parsed.Thousands) whole = GroupThousands(whole, regional.ThousandSeparator);
  std::string text = (value < 0 && !zero) ? "-" : "";
  text += whole;
  // There is no decimal separator when no decimals remain, so "#.##" shows 2.0 as "2".
  if (!fraction.empty()) text += regional.DecimalSeparator + fraction;
  return text;
}

}  // namespace pdvconf
