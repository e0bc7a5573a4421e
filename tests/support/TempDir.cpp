/*
 * Creates a uniquely named folder under the system temporary folder and removes it recursively on
 * destruction, ignoring errors. Write and Read resolve names below that folder. ReadFileBytes
 * reads any file whole in binary mode.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pdvconf::test {

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pdvconf-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer itself, so after success the string holds
  // the created path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

std::filesystem::path TTempDir::Write(const std::string& name, const std::string& bytes) const {
  const auto path = FPath / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  return path;
}

std::string TTempDir::Read(const std::string& name) const {
  return ReadFileBytes(FPath / name);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace pdvconf::test
