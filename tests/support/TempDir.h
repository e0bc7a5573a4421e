#pragma once
#include <filesystem>
#include <string>

namespace pdvconf::test {

/// A fresh folder under the system's temporary folder, removed with everything
/// in it when the object goes away.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

  /// Writes bytes to a file below the folder (creating sub-folders) and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;
  /// The whole content of a file below the folder.
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path FPath;
};

/// The whole content of a file; an error when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace pdvconf::test
