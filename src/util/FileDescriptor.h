#pragma once
// An open file of the operating system, closed when the object goes.

#include <unistd.h>

namespace pdvconf {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd = -1) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  /// Closes now and tells how (a late write error shows here on some file
  /// systems): 0, or -1 with errno set.
  int Close() {
    const int result = FFd >= 0 ? ::close(FFd) : 0;
    FFd = -1;
    return result;
  }

 private:
  int FFd;
};

}  // namespace pdvconf
