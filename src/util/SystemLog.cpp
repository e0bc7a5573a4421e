/*
 * Routes every log call through one locked, shared state. LogLineText first flattens the text. The
 * line then goes to a test sink when one is installed, else to syslog once OpenSystemLog has named
 * the program, else nowhere. TLogCapture installs a recording sink and puts the previous sink back
 * when it is destroyed, so captures nest.
 */
#include "util/SystemLog.h"

#include <mutex>
#include <utility>

#include <syslog.h>

namespace pdvconf {

namespace {

struct TLogState {
  std::mutex Lock;
  std::string Program;  // empty while the log is not open
  TLogSink Sink;
};

TLogState& State() {
  static TLogState state;
  return state;
}

// llInfo, and any value outside the enum, falls through to LOG_INFO.
int SyslogPriority(TLogLevel level) {
  switch (level) {
    case llWarning:
      return LOG_WARNING;
    case llError:
      return LOG_ERR;
    case llInfo:
      break;
  }
  return LOG_INFO;
}

void Write(TLogLevel level, std::string_view utf8) {
  TLogState& state = State();
  // The text is cleaned before the lock is taken, so only the hand-off is serialised; a sink runs
  // while the lock is held and must not log itself.
  const std::string line = LogLineText(utf8);
  std::lock_guard lock(state.Lock);
  if (state.Sink) {
    state.Sink(level, line);
    return;
  }
  if (state.Program.empty()) return;
  // "%s": the line is data, never a format.
  ::syslog(SyslogPriority(level), "%s: %s", state.Program.c_str(), line.c_str());
}

}  // namespace

void OpenSystemLog(std::string_view program) {
  TLogState& state = State();
  std::lock_guard lock(state.Lock);
  state.Program = program;
  // The identifier must outlive every call: a literal.
  ::openlog("pdvconf", LOG_PID, LOG_USER);
}

void LogInfo(std::string_view utf8) {
  Write(llInfo, utf8);
}

void LogWarning(std::string_view utf8) {
  Write(llWarning, utf8);
}

void LogError(std::string_view utf8) {
  Write(llError, utf8);
}

std::string LogLineText(std::string_view utf8) {
  std::string line;
  line.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Example: "\r\nab\r\n\r\ncd\n" gives "ab | cd": the leading and trailing breaks add nothing
    // and the middle run adds one separator. Bytes from 0x80 up pass untouched, which keeps UTF-8
    // whole.
    if (c == '\r' || c == '\n') {
      // "\r\n" and runs of breaks are one break; none at either end.
      while (i + 1 < utf8.size() && (utf8[i + 1] == '\r' || utf8[i + 1] == '\n')) ++i;
      if (!line.empty() && i + 1 < utf8.size()) line += " | ";
    } else if (c == '\t') {
      line += ' ';
    } else if (c >= 0x20 && c != 0x7F) {
      line += static_cast<char>(c);
    }
  }
  return line;
}

TLogSink ReplaceLogSink(TLogSink sink) {
  TLogState& state = State();
  std::lock_guard lock(state.Lock);
  return std::exchange(state.Sink, std::move(sink));
}

TLogCapture::TLogCapture()
    : FPrevious(ReplaceLogSink([this](TLogLevel level, const std::string& line) {
        FLines.push_back({level, line});
      })) {}

TLogCapture::~TLogCapture() {
  ReplaceLogSink(std::move(FPrevious));
}

std::string TLogCapture::All() const {
  std::string all;
  for (const TLine& line : FLines) all += line.Text + "\n";
  return all;
}

}  // namespace pdvconf
