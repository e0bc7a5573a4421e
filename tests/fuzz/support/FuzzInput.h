#pragma once
// What the harnesses share: the fuzz input as a text of CP1252 bytes, and a
// folder of the process's own where the file readers find the input as the
// installation file they read.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pdvconf::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A temporary folder made on first use and removed when the process exits.
class TFuzzFolder {
 public:
  static const std::filesystem::path& Path() {
    static const std::filesystem::path path = Make();
    return path;
  }

  /// Writes bytes as the file name of the folder and returns its path.
  static std::filesystem::path Write(const std::string& name, std::string_view bytes) {
    const auto path = Path() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::abort();  // the harness itself failed, not the code under test
    return path;
  }

  /// The bytes of a file the code under test wrote.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) std::abort();
    return bytes;
  }

 private:
  static std::filesystem::path Make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pdvconf-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern;
  }
};

}  // namespace pdvconf::fuzz
