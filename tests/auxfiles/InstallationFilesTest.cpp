/*
 * Tests reading the installation's Sys_Info.Ini and the requirement file. The database alias comes
 * from the first line. The shared folder named on the fourth line holds the requirement file,
 * whose digest line is checked. Both file and folder are found whatever the case of their names.
 */
#include "auxfiles/InstallationFiles.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "util/InOutError.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

struct TAliasCase {
  const char* Name;
  std::string FirstLine;
  std::string Alias;
};

class DatabaseAlias : public ::testing::TestWithParam<TAliasCase> {};

// "BANCO DE DADOS" is 14 characters, so the alias starts just after it. At most 30 characters are
// taken, and tabs, control characters and blanks are trimmed at both ends but kept inside.
TEST_P(DatabaseAlias, IsCharacters15To44Trimmed) {
  TTempDir dir;
  dir.Write("Sys_Info.Ini", GetParam().FirstLine + "\r\nline 2\r\n");
  EXPECT_EQ(ReadDatabaseAlias(dir.Path()), GetParam().Alias);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DatabaseAlias,
    ::testing::Values(TAliasCase{"Plain", "BANCO DE DADOS/srv/pdv/SISTEMA.FDB", "/srv/pdv/SISTEMA.FDB"},
                      TAliasCase{"Padded", "BANCO DE DADOS   localhost:SISTEMA  ", "localhost:SISTEMA"},
                      TAliasCase{"BlanksInsideKept", "BANCO DE DADOS\tmy alias\x01", "my alias"},
                      TAliasCase{"OnlyThirtyCharacters", "BANCO DE DADOS" + std::string(30, 'a') + "bbb",
                                 std::string(30, 'a')},
                      TAliasCase{"ShorterThan15", "BANCO DE DADOS", ""}, TAliasCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<TAliasCase>& param) { return std::string(param.param.Name); });

TEST(DatabaseAliasFile, MissingIsAnError) {
  TTempDir dir;
  // Without Sys_Info.Ini there is no alias to read, which is an error rather than an empty alias.
  EXPECT_THROW(ReadDatabaseAlias(dir.Path()), EInOutError);
}

TEST(RequirementFile, IsFoundInTheSharedFolderWithoutRegardToCase) {
  TTempDir dir;
  dir.Write("sys_info.ini", "x\r\nx\r\nx\r\nShared/\r\n");
  dir.Write("shared/requisito_ix_anexo_10.txt", "abc");
  EXPECT_EQ(RequirementFilePath(dir.Path()), dir.Path() / "shared/requisito_ix_anexo_10.txt");
  // MD5 900150983CD24FB0D6963F7D28E17F72; "9" gives key 3, each digit moved on by 9.
  const std::string line = RequirementDigestLine(dir.Path());
  EXPECT_EQ(line, "3B99:>9BA<LM;=OK9M?B?<O@M;AN:@O@;");
  // One key digit and the 32 scrambled hex digits of the MD5 give 33 characters.
  EXPECT_EQ(line.size(), 33u);
}
