#pragma once
// The auxiliary file decoded for reading by people (the support tool): every
// line unscrambled and grouped into its station records.

#include <string>
#include <vector>

namespace pdvconf {

struct TAuxFileContents {
  std::string Digest;  // line 1 unscrambled: 32 hexadecimal digits in a sound file
  std::string Line2;   // "1-"
  /// This workstation's 17 values (lines 3 to 19; missing lines are empty).
  std::vector<std::string> ThisStation;
  /// The other printers' records from line 20 on; the last one holds fewer
  /// than 17 values when the file ends inside it.
  std::vector<std::vector<std::string>> OtherStations;
};

TAuxFileContents DecodeAuxFile(const std::vector<std::string>& lines);

/// Whether the decoded lines look like an auxiliary file at all: some line
/// has the form the system writes there (the plain "1-" of line 2, the
/// digest's 32 hexadecimal digits, a module code, a record's separator). A
/// text or binary file of another kind, or an empty one, has none of them.
bool HasAuxFileForm(const TAuxFileContents& contents);

}  // namespace pdvconf
