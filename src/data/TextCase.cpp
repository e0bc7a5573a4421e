/*
 * Upper-cases CP1252 text byte by byte through a fixed mapping, so the result always has the
 * input's length and bytes without an upper-case partner come back unchanged, e.g. "a1" becomes
 * "A1".
 */
#include "data/TextCase.h"

namespace pdvconf {

namespace {
unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);  // à..þ but ÷
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}
}  // namespace

std::string UpperCp1252(const std::string& text) {
  std::string result(text);
  for (auto& c : result) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace pdvconf
