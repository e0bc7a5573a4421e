/*
 * Creates a pseudo-terminal, exposes its slave path for the code under test, and drives the far
 * end through non-blocking reads and writes on the master. Send writes until every byte is out.
 * Receive reads until enough bytes arrive, time runs out, or a read ends or fails. CloseMaster is
 * also run by the destructor.
 */
#include "serial/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "serial/system/Deadline.h"

namespace pdvconf::test {

TPtyPair::TPtyPair() {
  FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // grantpt and unlockpt must both succeed before the slave path can be opened.
  if (FMaster < 0 || ::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0)
    throw std::runtime_error("cannot create a pseudo-terminal");
  FSlavePath = ::ptsname(FMaster);
  ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
}

TPtyPair::~TPtyPair() {
  CloseMaster();
}

void TPtyPair::Send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(FMaster, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // A full buffer or a signal waits up to 100 ms for room, then retries the write.
      pollfd p{FMaster, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      throw std::runtime_error("far end cannot write");
    }
  }
}

std::string TPtyPair::Receive(std::size_t count, int timeoutMs) {
  std::string result;
  const TDeadline deadline = TDeadline::After(timeoutMs);
  char buffer[65536];
  while (result.size() < count) {
    pollfd p{FMaster, POLLIN, 0};
    // A timeout (0) or a poll error (negative) stops the loop and returns the partial result.
    if (::poll(&p, 1, deadline.Remaining()) <= 0) break;
    // Reads at most what is still missing, so the result never exceeds count. For example, with
    // count 10 and 4 bytes held, at most 6 are read.
    const ssize_t n = ::read(FMaster, buffer, std::min(sizeof buffer, count - result.size()));
    if (n > 0)
      result.append(buffer, static_cast<std::size_t>(n));
    else if (!(n < 0 && (errno == EAGAIN || errno == EINTR)))
      break;
  }
  return result;
}

void TPtyPair::CloseMaster() {
  // Setting FMaster to -1 makes a second call do nothing.
  if (FMaster >= 0) ::close(FMaster);
  FMaster = -1;
}

double ProcessCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

}  // namespace pdvconf::test
