/*
 * Runs portas against dev and sys roots inside a temporary folder, so the only serial lines it can
 * list are files the test writes there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/TempDir.h"
#include "tool/ToolCommand.h"

using namespace pdvconf;
using pdvconf::test::TTempDir;

TEST(PortasCommand, PrintsEachLineWithItsAccessOrSaysThereIsNone) {
  TTempDir root;
  std::filesystem::create_directories(root / "sys");
  std::ostringstream out, err;
  ASSERT_EQ(
      tool::RunTool({"portas", "--raiz-dev", (root / "dev").string(), "--raiz-sys", (root / "sys").string()},
                    out, err),
      tool::exOk);
  EXPECT_EQ(out.str(), "Nenhuma linha serial encontrada.\n");

  // An empty file named like a serial line is listed; with nothing for it under the sys root, its
  // driver shows as unknown.
  root.Write("dev/ttyUSB3", "");
  out.str("");
  ASSERT_EQ(
      tool::RunTool({"portas", "--raiz-dev", (root / "dev").string(), "--raiz-sys", (root / "sys").string()},
                    out, err),
      tool::exOk);
  EXPECT_EQ(out.str(), (root / "dev/ttyUSB3").string() + "\n  driver:  (desconhecido)\n  acesso:  sim\n");
  EXPECT_EQ(tool::RunTool({"portas", "--outra"}, out, err), tool::exUsage);
}
