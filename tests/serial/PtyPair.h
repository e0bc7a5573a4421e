#pragma once
// A real pseudo-terminal pair: the code under test opens SlavePath() as its
// serial line, and the test plays the far end on the master side.

#include <chrono>
#include <string>
#include <string_view>

namespace pdvconf::test {

class TPtyPair {
 public:
  TPtyPair();
  ~TPtyPair();
  TPtyPair(const TPtyPair&) = delete;
  TPtyPair& operator=(const TPtyPair&) = delete;

  const std::string& SlavePath() const { return FSlavePath; }
  int MasterFd() const { return FMaster; }

  /// The far end sends bytes.
  void Send(std::string_view bytes);
  /// The far end receives what arrives until Count bytes came or TimeoutMs passed.
  std::string Receive(std::size_t count, int timeoutMs);
  /// The far end goes away (the line hangs up).
  void CloseMaster();

 private:
  int FMaster = -1;
  std::string FSlavePath;
};

/// Milliseconds since Start.
inline long ElapsedMs(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
          .count());
}

/// Processor time (user + system) of this process, in milliseconds.
double ProcessCpuMs();

}  // namespace pdvconf::test
