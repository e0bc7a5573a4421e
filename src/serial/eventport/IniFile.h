#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "serial/eventport/SettingsStore.h"

namespace pdvconf {

/// An ini file: "[Section]" lines and "Key=Value" lines, CR LF on writing.
/// Sections and keys match without regard to case. Every write rewrites the
/// file through a temporary file renamed over it.
class TIniFile : public ISettingsStore {
 public:
  explicit TIniFile(std::filesystem::path path);
  std::optional<std::string> ReadString(const std::string& section, const std::string& key) const override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  const std::filesystem::path& Path() const { return FPath; }

 private:
  struct TEntry {
    std::string Key;
    std::string Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Entries;
  };
  void Load();
  void Save() const;
  TSection* Find(const std::string& section);
  const TSection* Find(const std::string& section) const;

  std::filesystem::path FPath;
  std::vector<TSection> FSections;
};

}  // namespace pdvconf
