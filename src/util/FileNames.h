#pragma once
// Installation files were named on a file system that ignores case: the
// suite writes "SYS_INFO.INI" and reads "sys_info.ini", and technicians copy
// files under either spelling. Names are therefore looked up without regard
// to case, so every spelling reaches the one file that exists.

#include <filesystem>
#include <string_view>

namespace pdvconf {

/// Resolves a file name of the system against a folder. The name may hold
/// sub-folders and "..", with "\" or "/" as separator. Each part that does not
/// exist as written is matched without regard to (ASCII) case against the
/// entries of its folder; a part that matches nothing is kept as written, so
/// the result also names a file to be created.
std::filesystem::path ResolveFileName(const std::filesystem::path& folder, std::string_view name);

/// True when two names are equal ignoring ASCII case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace pdvconf
