#pragma once
// A file or folder made read-only for the test's lifetime, for the process
// that runs the test. Root ignores file modes, so as root the path is made
// immutable (the file system's own flag, which binds root too); otherwise its
// write bits are taken away. Both are undone at the end.

#include <filesystem>

namespace pdvconf::test {

class TReadOnlyPath {
 public:
  explicit TReadOnlyPath(std::filesystem::path path);
  ~TReadOnlyPath();
  TReadOnlyPath(const TReadOnlyPath&) = delete;
  TReadOnlyPath& operator=(const TReadOnlyPath&) = delete;

  /// Whether writing there is refused now (a file system without the flag
  /// cannot show the case; the test then says so and skips).
  bool Holds() const;

 private:
  std::filesystem::path FPath;
  bool FImmutable = false;
  std::filesystem::perms FOldPerms{};
};

}  // namespace pdvconf::test
