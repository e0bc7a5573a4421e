/*
 * Runs a callback and returns its string. Without root it runs in place. As root it forks: the
 * child drops to the group and user KNobody, runs the body, writes the result into a pipe and
 * exits. The parent reads the pipe to end of file and reaps the child.
 */
#include "support/OrdinaryUser.h"

#include <sys/wait.h>
#include <unistd.h>

namespace pdvconf::test {

namespace {
constexpr uid_t KNobody = 65534;
}  // namespace

std::string AsOrdinaryUser(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return body();
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(channel[0]);
    std::string said = "cannot give up root";
    // The group is changed before the user, because once setuid drops root a later setgid would be
    // refused. If either call fails, the child reports the fixed text instead.
    if (::setgid(KNobody) == 0 && ::setuid(KNobody) == 0) said = body();
    for (std::size_t done = 0; done < said.size();) {
      const ssize_t n = ::write(channel[1], said.data() + done, said.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string said;
  char buffer[512];
  // End of file comes only when every write end is closed, and the parent closed its own copy
  // above. Without that, this loop would never end.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

}  // namespace pdvconf::test
