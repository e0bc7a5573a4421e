/*
 * Builds the exception text from the file name, then ": " and the caller's text when given, then
 * ": " and the system's text for a non-zero errno; ("a.ini", 0, "") gives "a.ini".
 */
#include "util/InOutError.h"

#include "util/SystemErrorText.h"

namespace pdvconf {

namespace {
std::string ComposeMessage(const std::string& fileName, int errorCode, const std::string& what) {
  std::string message = fileName;
  if (!what.empty()) message += ": " + what;
  if (errorCode != 0) message += std::string(": ") + SystemErrorText(errorCode);
  return message;
}
}  // namespace

EInOutError::EInOutError(const std::string& fileName, int errorCode, const std::string& what)
    : std::runtime_error(ComposeMessage(fileName, errorCode, what)),
      FFileName(fileName),
      FErrorCode(errorCode) {}

}  // namespace pdvconf
