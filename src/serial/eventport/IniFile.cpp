/*
 * Holds an ini file's sections and entries in memory in file order, loads them once at
 * construction, and rewrites the whole file after each WriteString. Lookups walk sections and keys
 * in order with ASCII case-insensitive matching, so when a name appears twice the first one wins.
 * Save writes a sibling file named with ".tmp" appended and renames it over the original; on
 * failure it removes that file and throws a SystemError.
 */
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "serial/eventport/IniFile.h"
#include "util/AsciiCase.h"
#include "util/SystemErrorText.h"
#include "util/Util.h"

namespace pdvconf {

TIniFile::TIniFile(std::filesystem::path path) : FPath(std::move(path)) {
  Load();
}

void TIniFile::Load() {
  FSections.clear();
  std::ifstream in(FPath, std::ios::binary);
  if (!in) return;  // a missing file reads as empty
  std::string line;
  TSection* current = nullptr;
  while (std::getline(in, line)) {
    // Drops the CR of a CR LF line so that values written by Save read back unchanged.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      FSections.push_back({trimmed.substr(1, trimmed.size() - 2), {}});
      current = &FSections.back();
    } else if (const auto eq = line.find('='); eq != std::string::npos && current != nullptr) {
      current->Entries.push_back({Trim(line.substr(0, eq)), line.substr(eq + 1)});
    }
  }
}

void TIniFile::Save() const {
  const std::filesystem::path temp = FPath.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const TSection& section : FSections) {
      out << '[' << section.Name << "]\r\n";
      for (const TEntry& entry : section.Entries) out << entry.Key << '=' << entry.Value << "\r\n";
      out << "\r\n";
    }
    // Flushing before the check makes buffered write errors show in the stream state.
    out.flush();
    if (!out) {
      // EIO is reported when errno is 0.
      const int code = errno != 0 ? errno : EIO;
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw SystemError(code, temp.string());
    }
  }
  // The block above has already closed the stream, so the rename moves a complete file.
  if (std::rename(temp.c_str(), FPath.c_str()) != 0) {
    const int code = errno != 0 ? errno : EIO;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw SystemError(code, FPath.string());
  }
}

const TIniFile::TSection* TIniFile::Find(const std::string& section) const {
  for (const TSection& candidate : FSections)
    if (SameTextAscii(candidate.Name, section)) return &candidate;
  return nullptr;
}

TIniFile::TSection* TIniFile::Find(const std::string& section) {
  // The non-const overload reuses the const search and casts away const only because it was called
  // through a non-const this.
  return const_cast<TSection*>(static_cast<const TIniFile*>(this)->Find(section));
}

std::optional<std::string> TIniFile::ReadString(const std::string& section, const std::string& key) const {
  if (const TSection* found = Find(section)) {
    for (const TEntry& entry : found->Entries)
      if (SameTextAscii(entry.Key, key)) return entry.Value;
  }
  return std::nullopt;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  TSection* target = Find(section);
  if (target == nullptr) {
    FSections.push_back({section, {}});
    target = &FSections.back();
  }
  bool found = false;
  for (TEntry& entry : target->Entries) {
    if (SameTextAscii(entry.Key, key)) {
      entry.Value = value;
      found = true;
      break;
    }
  }
  if (!found) target->Entries.push_back({key, value});
  // Each write saves the whole file, so N writes cost N rewrites.
  Save();
}

}  // namespace pdvconf
