// The engine's lock folder of a user is trusted only when no one else can
// have made it, entered it or swapped it.

#include "data/EngineLockFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "data/DatabaseError.h"
#include "support/TempDir.h"

using namespace pdvconf;
using namespace pdvconf::test;
namespace fs = std::filesystem;

namespace {
// The name UserEngineLockFolder is expected to pick first: a fixed prefix and the real user id, so
// each user has one name per base folder.
fs::path OwnName(const fs::path& base) {
  return base / ("pdvconf-firebird-" + std::to_string(getuid()));
}

// mkdir's mode is reduced by the umask, so chmod afterwards sets exactly the mode asked for.
void MakeFolder(const fs::path& folder, mode_t mode) {
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
  ASSERT_EQ(chmod(folder.c_str(), mode), 0) << folder;
}

// lstat, not stat, so a symbolic link is reported as a link and not as the folder it points to.
mode_t ModeOf(const fs::path& folder) {
  struct stat info {};
  EXPECT_EQ(lstat(folder.c_str(), &info), 0) << folder;
  return info.st_mode;
}
}  // namespace

TEST(EngineLockFolder, IsMadePrivateAndThenReused) {
  TTempDir base;
  const fs::path folder = UserEngineLockFolder(base.Path());
  EXPECT_EQ(folder, OwnName(base.Path()));
  EXPECT_TRUE(S_ISDIR(ModeOf(folder)));
  EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
  base.Write(folder.filename().string() + "/fb_lock", "x");
  EXPECT_EQ(UserEngineLockFolder(base.Path()), folder);  // the same for every program
  EXPECT_TRUE(fs::exists(folder / "fb_lock"));
}

TEST(EngineLockFolder, AFolderOthersCouldHaveTouchedIsReplacedByAFreshPrivateOne) {
  struct TCase {
    const char* Name;
    std::function<void(const fs::path&)> Make;
    bool NeedsRoot;
  };
  const std::vector<TCase> cases = {
      {"open to everyone", [](const fs::path& f) { MakeFolder(f, 0777); }, false},
      {"readable by the group", [](const fs::path& f) { MakeFolder(f, 0750); }, false},
      {"a symbolic link to a private folder",
       [](const fs::path& f) {
         // The link points to a real 0700 folder of the same user, so only being a link makes it
         // unusable.
         MakeFolder(f.string() + ".real", 0700);
         fs::create_directory_symlink(f.string() + ".real", f);
       },
       false},
      {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, false},
      {"another user's",
       [](const fs::path& f) {
         MakeFolder(f, 0700);
         ASSERT_EQ(chown(f.c_str(), 12345, 12345), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsRoot && geteuid() != 0) continue;  // only root can give a folder away
    TTempDir base;
    const fs::path planted = OwnName(base.Path());
    c.Make(planted);
    const mode_t before = ModeOf(planted);

    // With the expected name taken, the function must make a different folder in the same base and
    // give it mode 0700.
    const fs::path folder = UserEngineLockFolder(base.Path());
    EXPECT_NE(folder, planted);
    EXPECT_EQ(folder.parent_path(), base.Path());
    EXPECT_TRUE(S_ISDIR(ModeOf(folder)));
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
    EXPECT_EQ(ModeOf(planted), before);  // what someone else made is left alone
  }
}

TEST(EngineLockFolder, NoUsableFolderFailsWithAClearMessage) {
  TTempDir base;
  const fs::path missing = base / "nao-existe";
  try {
    // The base folder does not exist, so no folder can be made, and the error must name the path
    // that was tried.
    UserEngineLockFolder(missing);
    FAIL() << "made a lock folder in a folder that does not exist";
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find(OwnName(missing).string()), std::string::npos) << error.what();
  }
}
