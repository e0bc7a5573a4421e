/*
 * Passes every character on to the wrapped buffer and collects into FLine only the characters that
 * buffer accepted. Each newline sends the collected line to LogError, and the destructor sends any
 * unterminated remainder. Empty lines are never logged.
 */
#include "tool/LoggedErrorStream.h"

#include "util/SystemLog.h"

namespace pdvconf::tool {

TLoggedErrorBuffer::~TLoggedErrorBuffer() {
  LogLine();  // a last line without its line break
}

TLoggedErrorBuffer::int_type TLoggedErrorBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (traits_type::eq_int_type(FShown.sputc(traits_type::to_char_type(c)), traits_type::eof()))
    return traits_type::eof();
  Take(traits_type::to_char_type(c));
  return c;
}

std::streamsize TLoggedErrorBuffer::xsputn(const char* text, std::streamsize count) {
  const std::streamsize shown = FShown.sputn(text, count);
  for (std::streamsize i = 0; i < shown; ++i) Take(text[i]);
  return shown;
}

int TLoggedErrorBuffer::sync() {
  return FShown.pubsync();
}

void TLoggedErrorBuffer::Take(char c) {
  if (c == '\n')
    LogLine();
  else
    FLine += c;
}

void TLoggedErrorBuffer::LogLine() {
  if (!FLine.empty()) LogError(FLine);
  FLine.clear();
}

}  // namespace pdvconf::tool
