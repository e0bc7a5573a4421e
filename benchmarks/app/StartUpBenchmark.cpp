// From process start to the login dialog painted: the real pdvconf, started
// from the launch folder of a demo installation on the offscreen platform,
// beside a minimal Qt program that paints an empty dialog of the same size.
// Both write "login painted" at their first paint and end; the time is taken
// from just before fork() to the moment that line arrives. A second reference
// shows one label in that dialog: the first text drawn costs the font
// system's start (font list, matching, loading a face), which any window with
// text pays and the empty dialog does not. Rounds alternate among the three,
// after a warm-up of each; the medians and their ratios are printed.
// Usage: bench_startup [ROUNDS]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/DemoInstallation.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr int KWarmUpRounds = 2;
constexpr auto KLimit = std::chrono::seconds(30);
constexpr std::string_view KMarker = "login painted";

/// Starts program in folder and returns the milliseconds until it wrote the
/// marker. runtime is the private folder Qt asks for where none is set.
double MillisecondsToFirstPaint(const char* program, const char* argument,
                                const std::filesystem::path& folder, const std::filesystem::path& runtime) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const auto start = TClock::now();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PDVCONF_EXIT_AT_LOGIN_PAINT", "1", 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    ::execl(program, program, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string seen;
  double elapsed = -1;
  while (elapsed < 0 && TClock::now() - start < KLimit) {
    pollfd wait{out[0], POLLIN, 0};
    if (::poll(&wait, 1, 1000) <= 0) continue;
    char buffer[256];
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
    if (seen.find(KMarker) != std::string::npos)
      elapsed = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
  }
  if (elapsed < 0) ::kill(child, SIGKILL);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (elapsed < 0) throw std::runtime_error(std::string(program) + " never reported its first paint");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string(program) + " did not end with exit code 0");
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  char pattern[] = "/tmp/pdvconf-startup-benchmark-XXXXXX";
  if (!::mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path folder = pattern;
  int result = 0;
  try {
    const auto demo = pdvconf::LayOutDemoInstallation(folder, true);
    std::vector<double> ours, empty, text;
    for (int round = 0; round < KWarmUpRounds + rounds; ++round) {
      const double programMs = MillisecondsToFirstPaint(PDVCONF_PROGRAM, nullptr, demo.LaunchFolder, folder);
      const double emptyMs = MillisecondsToFirstPaint(PDVCONF_REFERENCE, nullptr, demo.LaunchFolder, folder);
      const double textMs = MillisecondsToFirstPaint(PDVCONF_REFERENCE, "--text", demo.LaunchFolder, folder);
      if (round < KWarmUpRounds) continue;
      ours.push_back(programMs);
      empty.push_back(emptyMs);
      text.push_back(textMs);
    }
    const double oursMs = Median(ours), emptyMs = Median(empty), textMs = Median(text);
    const auto fastest = [](const std::vector<double>& values) {
      return *std::min_element(values.begin(), values.end());
    };
    std::printf("Process start to the login dialog painted (offscreen platform), median of %d rounds\n",
                rounds);
    std::printf("  pdvconf (demo installation):          %8.2f ms  (fastest %.2f)\n", oursMs, fastest(ours));
    std::printf("  reference, empty 229 x 186 QDialog:   %8.2f ms  (fastest %.2f)\n", emptyMs,
                fastest(empty));
    std::printf("  the same dialog with one label:       %8.2f ms  (fastest %.2f)\n", textMs, fastest(text));
    std::printf("  ratio to the empty dialog %.2f (goal <= 1.20); to the dialog with a label %.2f\n",
                oursMs / emptyMs, oursMs / textMs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_startup: %s\n", error.what());
    result = 1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
