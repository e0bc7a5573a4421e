/*
 * Checks the file helpers against a real temporary folder: case-insensitive name resolution,
 * reading CR-LF text, and the atomic rewrite, which writes a temporary file in the target's folder
 * and renames it over the target. The rewrite tests cause real failures (a file-size limit,
 * folders an ordinary user may not write, symbolic links leading out of the folder) and check that
 * the old content survives, that the error names the file and that no temporary file is left. The
 * last test checks the start-up cleanup, which removes only temporary files of the rewrite's name
 * shape that no one holds locked.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>

#include "support/OrdinaryUser.h"
#include "support/TempDir.h"
#include "util/AtomicFile.h"
#include "util/Cp1252.h"
#include "util/FileDescriptor.h"
#include "util/FileNames.h"
#include "util/InOutError.h"
#include "util/SystemLog.h"
#include "util/TextFile.h"

using namespace pdvconf;
using pdvconf::test::AsOrdinaryUser;
using pdvconf::test::TTempDir;
namespace fs = std::filesystem;

TEST(FileNames, AnySpellingReachesTheFileThatExists) {
  TTempDir dir;
  dir.Write("Shared/SYS_INFO.INI", "x");
  fs::create_directories(dir.Path() / "bin");
  EXPECT_EQ(ResolveFileName(dir.Path(), "shared/sys_info.ini"), dir.Path() / "Shared/SYS_INFO.INI");
  // Backslashes and ".." are resolved relative to "bin", and the result keeps "bin/.." as written
  // rather than normalising it.
  EXPECT_EQ(ResolveFileName(dir.Path() / "bin", "..\\SHARED\\Sys_Info.Ini"),
            dir.Path() / "bin/../Shared/SYS_INFO.INI");
  // Nothing matches: the name stays as written, ready to be created.
  EXPECT_EQ(ResolveFileName(dir.Path(), "Arquivo_auxiliar.txt"), dir.Path() / "Arquivo_auxiliar.txt");
  // An exact match wins over another spelling.
  dir.Write("Shared/sys_info.ini", "y");
  // With two files differing only in case, the spelling that matches exactly is chosen.
  EXPECT_EQ(ResolveFileName(dir.Path(), "Shared/sys_info.ini"), dir.Path() / "Shared/sys_info.ini");
  // An absolute name is returned as it stands, whatever the base folder.
  EXPECT_EQ(ResolveFileName(dir.Path(), "/tmp"), fs::path("/tmp"));
}

TEST(TextFiles, CrLfAndLfLinesAndEmptyLinesPastTheEnd) {
  TTempDir dir;
  const auto path = dir.Write("t.txt", "one\r\ntwo\nthree\r\n\r\nlast");
  const auto lines = ReadTextLines(path);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  EXPECT_EQ(ReadTextLines(path, 2), (std::vector<std::string>{"one", "two"}));
  // Lines are counted from 1, so index 3 is "three".
  EXPECT_EQ(LineAt(lines, 3), "three");
  EXPECT_EQ(LineAt(lines, 6), "");
  // Index 0 and an index past the end both give an empty line rather than failing.
  EXPECT_EQ(LineAt(lines, 0), "");
  // An empty file yields no lines, while a missing file throws.
  EXPECT_TRUE(ReadTextLines(dir.Write("e.txt", "")).empty());
  EXPECT_THROW(ReadTextLines(dir.Path() / "missing.txt"), EInOutError);
  // Every line, the last included, ends with CR-LF.
  EXPECT_EQ(JoinCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(AtomicRewrite, ReplacesTheContentAndKeepsThePermissions) {
  TTempDir dir;
  const auto path = dir.Path() / "f.cfg";
  WriteFileAtomically(path, "first\r\n");
  EXPECT_EQ(dir.Read("f.cfg"), "first\r\n");
  ::chmod(path.c_str(), 0640);
  WriteFileAtomically(path, "second\r\n");
  EXPECT_EQ(dir.Read("f.cfg"), "second\r\n");
  // The rewrite gives the new file the old file's 0640 mode instead of a default one.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";
}

TEST(AtomicRewrite, AFailedWriteLeavesTheOldFileIntact) {
  TTempDir dir;
  const auto path = dir.Write("Arquivo_auxiliar.txt", "old content\r\n");

  // A real write error: a file-size limit makes write() fail with EFBIG, as a
  // full disk would fail it half-way.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ makes a write over the limit fail with EFBIG instead of ending the process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // The soft limit of 4096 bytes is far below the 100000 bytes written, so the write fails
  // part-way.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    WriteFileAtomically(path, std::string(100000, 'x'));
  } catch (const EInOutError& error) {
    threw = true;
    EXPECT_NE(error.ErrorCode(), 0);
    // The error message names the file being saved.
    EXPECT_NE(std::string(error.what()).find("Arquivo_auxiliar.txt"), std::string::npos);
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit and the handler are restored right after the write, before any check runs.
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(dir.Read("Arquivo_auxiliar.txt"), "old content\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1) << "the temporary file is removed";
}

namespace {
// Turns either outcome of a rewrite into text: "saved" or the error's message.
std::string Rewrite(const fs::path& path, const std::string& bytes) {
  try {
    WriteFileAtomically(path, bytes);
    return "saved";
  } catch (const EInOutError& error) {
    return error.what();
  }
}
}  // namespace

// A shared folder only its owner may write in, holding a file everyone may
// write: no temporary file can be made beside it, yet the file is saved.
TEST(AtomicRewrite, AFileInAFolderThatCannotBeWrittenIsWrittenInPlace) {
  TTempDir dir;
  ::chmod(dir.Path().c_str(), 0755);
  // Write creates the "shared" folder; the modes set next make the file writable by all and the
  // folder read-only.
  const auto path = dir.Write("shared/Arquivo_auxiliar.txt", "old content\r\n");
  ::chmod(path.c_str(), 0666);
  ::chmod(path.parent_path().c_str(), 0555);

  // Saved, but without the rename's protection: the log says so.
  const std::string savedAndLogged = AsOrdinaryUser([&] {
    // The capture is made inside the ordinary-user call, so it records what that rewrite logs.
    TLogCapture log;
    const std::string said = Rewrite(path, "new\r\n");
    return said + "\n" + log.All();
  });
  EXPECT_TRUE(savedAndLogged.starts_with("saved\n")) << savedAndLogged;
  EXPECT_NE(savedAndLogged.find("Arquivo_auxiliar.txt: reescrito no próprio arquivo"), std::string::npos)
      << savedAndLogged;
  EXPECT_NE(savedAndLogged.find("não está protegida contra uma queda"), std::string::npos);
  EXPECT_EQ(dir.Read("shared/Arquivo_auxiliar.txt"), "new\r\n");

  // The file may not be written either: both refusals are told, nothing changes.
  ::chmod(path.c_str(), 0444);
  // A read-only file in the read-only folder leaves neither the rename nor the in-place write
  // possible.
  const std::string said = AsOrdinaryUser([&] { return Rewrite(path, "newer\r\n"); });
  EXPECT_NE(
      said.find("Arquivo_auxiliar.txt: cannot create a temporary file in its folder, nor write it in place: "
                "Permission denied"),
      std::string::npos)
      << said;
  EXPECT_EQ(dir.Read("shared/Arquivo_auxiliar.txt"), "new\r\n");

  // A new file in such a folder cannot be made at all, and says only that.
  const std::string created = AsOrdinaryUser([&] { return Rewrite(path.parent_path() / "new.txt", "x"); });
  // A file that does not exist yet has no in-place fallback, so only the temporary-file failure is
  // reported.
  EXPECT_NE(created.find("new.txt: cannot create a temporary file: Permission denied"), std::string::npos)
      << created;
  ::chmod(path.parent_path().c_str(), 0755);
  // The folder is made writable again so the temporary folder can be removed; one entry means no
  // temporary file was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1);
}

TEST(AtomicRewrite, AFailedRenameOrAMissingFolderIsReported) {
  TTempDir dir;
  // A folder with content cannot be replaced by a file rename, so the rewrite fails and the folder
  // survives.
  fs::create_directories(dir.Path() / "busy/inside");  // a folder in the way of the rename
  EXPECT_THROW(WriteFileAtomically(dir.Path() / "busy", "x"), EInOutError);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "busy/inside"));
  EXPECT_THROW(WriteFileAtomically(dir.Path() / "no/such/folder/f.txt", "x"), EInOutError);
  // The only entry left is "busy": neither failure left a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicRewrite, ALinkIsReplacedThroughOnlyWhenItPointsIntoItsOwnFolder) {
  TTempDir dir;
  const auto folder = dir.Path() / "instalacao";
  const auto victim = dir.Write("outra/senhas.cfg", "intact\r\n");
  dir.Write("instalacao/dados/real.txt", "old\r\n");
  struct TCase {
    const char* Name;
    fs::path LinkTo;
    bool Replaced;
  };
  const TCase cases[] = {
      {"a file below the folder", "dados/real.txt", true},
      {"an absolute path into the folder", folder / "dados/real.txt", true},
      {"out through ..", "../outra/senhas.cfg", false},
      {"an absolute path elsewhere", victim, false},
      {"into the folder through a link that leaves it", "fora/senhas.cfg", false},
  };
  // "fora" lies inside the folder but points out of it, so "fora/senhas.cfg" looks inside while
  // resolving outside.
  fs::create_directory_symlink(dir.Path() / "outra", folder / "fora");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto link = folder / "Arquivo_auxiliar.txt";
    fs::remove(link);
    // Each case replaces the link before rewriting through it.
    fs::create_symlink(c.LinkTo, link);
    const std::string said = Rewrite(link, "new\r\n");
    EXPECT_TRUE(fs::is_symlink(link)) << "the link itself stays";
    if (c.Replaced) {
      EXPECT_EQ(said, "saved");
      EXPECT_EQ(dir.Read("instalacao/dados/real.txt"), "new\r\n");
      // The target is restored so the next case starts from the old content.
      dir.Write("instalacao/dados/real.txt", "old\r\n");
    } else {
      EXPECT_NE(said.find("Arquivo_auxiliar.txt: é um link simbólico para "_cp), std::string::npos) << said;
      EXPECT_NE(said.find(", fora da pasta "_cp), std::string::npos) << said;
      EXPECT_EQ(dir.Read("outra/senhas.cfg"), "intact\r\n");
    }
  }
  // "outra" still holds only senhas.cfg, so a refused link left nothing there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "outra"), {}), 1) << "no temporary file left";
}

TEST(AtomicRewrite, AStartRemovesOnlyTheTemporaryFilesOfRewritesThatDied) {
  TTempDir dir;
  // The two dead saves have the shape dot, file name, dot, eight characters, ".tmp".
  dir.Write(".Arquivo_auxiliar.txt.k3j9x0aa.tmp", "dead save\r\n");
  dir.Write(".GT_BE01.cfg.0123abcd.tmp", "dead save\r\n");
  const auto live = dir.Write(".Arquivo_auxiliar.txt.zzzzzzzz.tmp", "a save still writing\r\n");
  // Of another shape: not ours.
  dir.Write(".Arquivo_auxiliar.txt.tmp", "x");
  dir.Write(".notes.ABCDEFGH.tmp", "x");
  dir.Write("Arquivo_auxiliar.txt", "kept\r\n");
  // An exclusive lock held on an open descriptor marks a save that is still running, so its file
  // must stay.
  TFileDescriptor holder(::open(live.c_str(), O_RDONLY));
  ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);

  TLogCapture log;
  const auto removed = RemoveAbandonedTemporaryFiles(dir.Path());
  EXPECT_EQ(removed.size(), 2u);
  EXPECT_FALSE(fs::exists(dir.Path() / ".Arquivo_auxiliar.txt.k3j9x0aa.tmp"));
  EXPECT_FALSE(fs::exists(dir.Path() / ".GT_BE01.cfg.0123abcd.tmp"));
  EXPECT_TRUE(fs::exists(live));
  // Four entries remain: the locked file, the two of another shape and the target itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 4);
  EXPECT_NE(log.All().find("o arquivo temporário de uma gravação interrompida"), std::string::npos);
}
