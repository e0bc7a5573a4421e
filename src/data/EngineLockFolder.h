#pragma once
// Where the embedded Firebird engine keeps its lock files when the default
// folder (/tmp/firebird) cannot be used by this user.

#include <filesystem>

namespace pdvconf {

/// The user's own lock folder under base, "pdvconf-firebird-UID", the same for
/// every program of the project: created 0700 when missing, used only when it
/// is a real folder (no symbolic link) owned by the user that no one else may
/// enter. When someone else made it or it is open to others, a private folder
/// made afresh under base takes its place. Throws EDatabaseError when neither
/// can be had.
std::filesystem::path UserEngineLockFolder(const std::filesystem::path& base);

/// Points the engine at the user's lock folder (FIREBIRD_LOCK) when the
/// default cannot be used; must run before the engine starts. A FIREBIRD_LOCK
/// already set is respected.
void PrepareEngineLockFolder();

}  // namespace pdvconf
