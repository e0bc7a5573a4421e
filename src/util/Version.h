#pragma once
// The version of this build, the same one its package carries. It is written
// at build time from the repository (see cmake/Version.cmake), into a source
// of its own, so that a new commit recompiles only that source.

namespace pdvconf {

/// "0.1.0+42.g1a2b3c4": the release, the commits since it and the commit.
const char* ProgramVersion();

}  // namespace pdvconf
