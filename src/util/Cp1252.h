#pragma once
// The system's texts are Windows-1252 byte strings. Sources stay readable in
// UTF-8: a literal written "Peso Não Lido "_cp is turned into its CP1252
// bytes at compile time (14 bytes, the "ã" being byte 227), and a character
// that CP1252 cannot hold stops the compilation.

#include <cstddef>
#include <string>
#include <string_view>

namespace pdvconf {

/// Code points of the bytes 0x80 to 0x9F, where CP1252 departs from Latin-1.
inline constexpr char32_t KCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                             0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

/// Unicode code point of one CP1252 byte. The five bytes that CP1252 leaves
/// undefined map to the C1 control of the same value, so every byte round-trips.
char32_t Cp1252ToCodePoint(unsigned char byte);

/// The CP1252 byte for a code point, or -1 when CP1252 has none.
constexpr int CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (KCp1252High[i] == cp) return 0x80 + i;
  return -1;
}

/// CP1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

/// UTF-8 to CP1252 bytes; characters CP1252 lacks (and malformed UTF-8)
/// become the replacement byte.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

namespace detail {

template <std::size_t N>
struct TUtf8Source {
  char Bytes[N]{};
  consteval TUtf8Source(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) Bytes[i] = s[i];
  }
};

template <std::size_t N>
struct TCp1252Buffer {
  char Bytes[N]{};
  std::size_t Size = 0;
};

void InvalidCp1252Literal();  // never defined: calling it in consteval code is a compile error

template <std::size_t N>
consteval TCp1252Buffer<N> ConvertUtf8Literal(const TUtf8Source<N>& source) {
  TCp1252Buffer<N> out;
  std::size_t i = 0;
  const std::size_t length = N - 1;  // without the terminating zero
  while (i < length) {
    const auto lead = static_cast<unsigned char>(source.Bytes[i]);
    char32_t cp = 0;
    std::size_t extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F, extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07, extra = 3;
    } else {
      InvalidCp1252Literal();
    }
    if (i + extra >= length + (extra == 0 ? 1 : 0) && extra != 0) InvalidCp1252Literal();
    for (std::size_t k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(source.Bytes[i + k]) & 0x3F);
    i += extra + 1;
    const int byte = CodePointToCp1252(cp);
    if (byte < 0) InvalidCp1252Literal();
    out.Bytes[out.Size++] = static_cast<char>(static_cast<unsigned char>(byte));
  }
  return out;
}

template <TUtf8Source S>
inline constexpr auto Cp1252Storage = ConvertUtf8Literal(S);

}  // namespace detail

/// "Texto em português"_cp: the literal's CP1252 bytes, converted at compile time.
template <detail::TUtf8Source S>
constexpr std::string_view operator""_cp() {
  return {detail::Cp1252Storage<S>.Bytes, detail::Cp1252Storage<S>.Size};
}

/// Joins a text and a literal, so that "..."_cp reads naturally in
/// expressions: std::string has no operator+ for string_view of its own.
inline std::string operator+(std::string text, std::string_view tail) {
  text.append(tail);
  return text;
}
inline std::string operator+(std::string_view head, const std::string& text) {
  std::string result(head);
  result += text;
  return result;
}

}  // namespace pdvconf
