#pragma once
// Files that the system rewrites as a whole (the auxiliary file, the
// grand-total files) hold a workstation's configuration: a crash, a full disk
// or a write error half-way must never leave them truncated. They are written
// to a temporary file in the same folder, flushed to the disk and renamed over
// the old one, which the rename replaces in one step.

#include <filesystem>
#include <string_view>
#include <vector>

namespace pdvconf {

/// Replaces the content of path with bytes. On any failure the old file (or
/// its absence) stays as it was, the temporary file is removed and an
/// EInOutError reaches the caller. A new file gets the usual permissions
/// (0666 less the umask); an existing one keeps its own.
///
/// A symbolic link is kept and the file it points at replaced, when that file
/// lies in the link's folder or below it; a link elsewhere is refused with an
/// EInOutError that says so, and nothing is written.
///
/// An existing file in a folder where no temporary file may be made (a shared
/// folder writable only by its owner) is written in place and flushed: saved,
/// though a crash during that write could leave it short, which the system
/// log is told.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Removes from folder the temporary files of rewrites whose process died
/// before the rename (a crash, a kill, a power cut), and logs each; a rewrite
/// still running holds its file locked and keeps it. Returns what it removed.
std::vector<std::filesystem::path> RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder);

}  // namespace pdvconf
