/*
 * Maps a file name of the system onto the disk part by part from the folder, keeping each part
 * that exists as spelled and otherwise taking an entry whose name differs only in ASCII case.
 */
#include "util/FileNames.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace pdvconf {

namespace {
char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Both slash kinds split, and empty parts from doubled or trailing separators are dropped, so
// "a//b/" yields "a" and "b".
std::vector<std::string> SplitParts(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The entry of folder whose name equals part ignoring case; the smallest one
// when several do, so the choice does not depend on the directory order.
std::string MatchInFolder(const std::filesystem::path& folder, const std::string& part) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
  std::string best;
  // A folder that cannot be listed, or fails part-way, just ends the search; the part is then kept
  // as written.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (SameNameIgnoringCase(entry, part) && (best.empty() || entry < best)) best = entry;
  }
  return best.empty() ? part : best;
}
}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::filesystem::path ResolveFileName(const std::filesystem::path& folder, std::string_view name) {
  // A leading separator of either kind starts from the root instead of folder.
  std::filesystem::path result = (!name.empty() && (name[0] == '/' || name[0] == '\\')) ? "/" : folder;
  for (const auto& part : SplitParts(name)) {
    if (part == "." || part == "..") {
      result /= part;
      continue;
    }
    std::error_code error;
    const auto direct = result / part;
    // symlink_status counts a link even when its target is missing, so such a link is kept as
    // written rather than matched.
    if (std::filesystem::exists(std::filesystem::symlink_status(direct, error)))
      result = direct;
    else
      result /= MatchInFolder(result, part);
  }
  return result;
}

}  // namespace pdvconf
