#pragma once
// What support needs to know afterwards goes to the system log (syslog, which
// the journal collects): `journalctl -t pdvconf` shows the program, the tool
// and the demo together, each line saying which of them wrote it.
//
// Nothing is written until a program opens the log, so that the tests and the
// libraries used elsewhere leave the user's log alone. Texts are UTF-8; line
// breaks become " | " and other control characters are dropped, so that no
// value typed by a user can forge a line of its own in the log.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pdvconf {

enum TLogLevel { llInfo, llWarning, llError };

/// Starts writing to the system log under the identifier "pdvconf"; every
/// line names program ("pdvconf", "pdvconf-tool"...).
void OpenSystemLog(std::string_view program);

void LogInfo(std::string_view utf8);
void LogWarning(std::string_view utf8);
void LogError(std::string_view utf8);

/// The line as it is written: control characters out, line breaks as " | ".
std::string LogLineText(std::string_view utf8);

/// Where the lines go instead of syslog, for the tests; returns the sink it
/// replaces. An empty sink puts back the default (syslog once opened).
using TLogSink = std::function<void(TLogLevel level, const std::string& line)>;
TLogSink ReplaceLogSink(TLogSink sink);

/// Collects the lines written while it lives (tests).
class TLogCapture {
 public:
  TLogCapture();
  ~TLogCapture();
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

  struct TLine {
    TLogLevel Level;
    std::string Text;
  };
  const std::vector<TLine>& Lines() const { return FLines; }
  /// Every line joined by newlines, for matching in tests.
  std::string All() const;

 private:
  std::vector<TLine> FLines;
  TLogSink FPrevious;
};

}  // namespace pdvconf
