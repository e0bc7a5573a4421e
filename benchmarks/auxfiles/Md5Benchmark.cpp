// MD5 throughput of FileMD5 beside md5sum on the same file in the page cache,
// in one run. Usage: md5_benchmark [FILE]; without FILE a 256 MiB file of
// pseudo-random bytes is made in the temporary folder and removed afterwards.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "auxfiles/Md5.h"

namespace {
using TClock = std::chrono::steady_clock;

std::filesystem::path MakeFile(std::size_t size) {
  const auto path = std::filesystem::temp_directory_path() / "pdvconf-md5-benchmark.bin";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::mt19937_64 generator(42);
  std::vector<std::uint64_t> chunk(1 << 16);
  for (std::size_t written = 0; written < size; written += chunk.size() * 8) {
    for (auto& word : chunk) word = generator();
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 8));
  }
  return path;
}

// md5sum's digest, upper-cased, and the wall time of the whole run.
std::pair<std::string, double> RunMd5sum(const std::filesystem::path& path) {
  const std::string command = "md5sum '" + path.string() + "'";
  const auto start = TClock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", 0};
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
  std::string digest = read ? std::string(line, 32) : "";
  std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
  return {digest, seconds};
}

std::pair<std::string, double> RunFileMd5(const std::filesystem::path& path) {
  const auto start = TClock::now();
  std::string digest = pdvconf::FileMD5(path);
  return {digest, std::chrono::duration<double>(TClock::now() - start).count()};
}
}  // namespace

int main(int argc, char** argv) {
  const bool made = argc < 2;
  const std::filesystem::path path = made ? MakeFile(256u << 20) : std::filesystem::path(argv[1]);
  const double mib = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);

  RunMd5sum(path);  // brings the file into the page cache
  std::vector<double> ours, reference;
  std::string ourDigest, referenceDigest;
  for (int round = 0; round < 7; ++round) {  // interleaved, so both meet the same machine load
    auto [d1, s1] = RunMd5sum(path);
    auto [d2, s2] = RunFileMd5(path);
    referenceDigest = d1, ourDigest = d2;
    reference.push_back(s1), ours.push_back(s2);
  }
  if (made) std::filesystem::remove(path);
  std::sort(ours.begin(), ours.end());
  std::sort(reference.begin(), reference.end());
  const double ourBest = mib / ours.front(), referenceBest = mib / reference.front();
  const double ourMedian = mib / ours[ours.size() / 2],
               referenceMedian = mib / reference[reference.size() / 2];

  std::printf("MD5 of %.0f MiB in the page cache, 7 interleaved rounds\n", mib);
  std::printf("  FileMD5: best %7.1f MiB/s  median %7.1f MiB/s\n", ourBest, ourMedian);
  std::printf("  md5sum : best %7.1f MiB/s  median %7.1f MiB/s\n", referenceBest, referenceMedian);
  std::printf("  ratio FileMD5/md5sum: best %.3f  median %.3f  (goal >= 0.95)\n", ourBest / referenceBest,
              ourMedian / referenceMedian);
  if (ourDigest != referenceDigest) {
    std::printf("  DIGESTS DIFFER: %s vs %s\n", ourDigest.c_str(), referenceDigest.c_str());
    return 1;
  }
  return 0;
}
