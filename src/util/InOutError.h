#pragma once
// The file layer's error: a file that cannot be found, opened, read or
// written. It carries the operating system's error number and the file's name
// so that the user sees which file failed and why.

#include <stdexcept>
#include <string>

namespace pdvconf {

class EInOutError : public std::runtime_error {
 public:
  /// errorCode is the errno of the failed call (0 when there is none).
  EInOutError(const std::string& fileName, int errorCode, const std::string& what = {});

  int ErrorCode() const { return FErrorCode; }
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  int FErrorCode;
};

}  // namespace pdvconf
