#pragma once
// The tool's error stream with each of its lines also in the system log: what
// a technician saw on the terminal is there afterwards, the engine's or the
// system's own text included.

#include <ostream>
#include <streambuf>
#include <string>

namespace pdvconf::tool {

class TLoggedErrorBuffer : public std::streambuf {
 public:
  explicit TLoggedErrorBuffer(std::streambuf& shown) : FShown(shown) {}
  ~TLoggedErrorBuffer() override;
  TLoggedErrorBuffer(const TLoggedErrorBuffer&) = delete;
  TLoggedErrorBuffer& operator=(const TLoggedErrorBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Take(char c);
  void LogLine();

  std::streambuf& FShown;
  std::string FLine;
};

}  // namespace pdvconf::tool
