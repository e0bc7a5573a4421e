/*
 * Checks the MD5 code in three ways. Strings are compared against the RFC 1321 test suite, and
 * random files at sizes around the 64-byte block and padding limits are compared against the
 * system's md5sum. One buffer is also fed in chunks of several sizes to an incremental TMd5.
 * Digests are compared as 32 upper-case hex digits, and a missing file or a folder must raise
 * EInOutError.
 */
#include "auxfiles/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "support/TempDir.h"
#include "util/InOutError.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

namespace {
// Keeps the first 32 characters of md5sum's output, the hex digest, in upper case to match
// FileMD5. A failed popen or read gives an empty string, which makes the comparison fail.
std::string Md5sumOf(const std::filesystem::path& path) {
  const std::string command = "md5sum '" + path.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  std::string digest = read ? std::string(line, 32) : "";
  std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
  return digest;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  // Each byte is the low 8 bits of one generator output. Seeding with the size gives each file the
  // same contents on every run.
  for (auto& b : bytes) b = static_cast<char>(generator());
  return bytes;
}
}  // namespace

TEST(Md5, Rfc1321TestSuite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << '"' << text << '"';
}

TEST(Md5, FilesAroundTheBlockBoundariesMatchMd5sum) {
  TTempDir dir;
  for (std::size_t size :
       {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 131072u, 131073u, (1u << 20) + 1}) {
    const auto path =
        dir.Write(std::to_string(size) + ".bin", RandomBytes(size, static_cast<unsigned>(size)));
    EXPECT_EQ(FileMD5(path), Md5sumOf(path)) << size << " bytes";
  }
}

TEST(Md5, ChunkingDoesNotChangeTheDigest) {
  const std::string bytes = RandomBytes(1000, 7);
  const std::string whole = Md5Hex(bytes);
  // Chunks of 1, 3, 63 and 65 never line up with the 64-byte block, so Update must carry partial
  // blocks from call to call. 64 and 127 try an exact block and almost two.
  for (std::size_t chunk : {1u, 3u, 63u, 64u, 65u, 127u}) {
    TMd5 md5;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
      md5.Update(std::string_view(bytes).substr(at, chunk));
    EXPECT_EQ(md5.FinalHex(), whole) << "chunks of " << chunk;
  }
}

TEST(Md5, AMissingOrUnreadableFileIsAnError) {
  TTempDir dir;
  EXPECT_THROW(FileMD5(dir.Path() / "REQUISITO_IX_ANEXO_10.TXT"), EInOutError);
  // A folder in the path's place must raise the same error as a missing file.
  EXPECT_THROW(FileMD5(dir.Path()), EInOutError);  // a folder
}
