// scripts/play.sh builds in the repository but plays in the caller's folder,
// so that a recording, a relative replay path and F12's pictures are where
// the player ran it from.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using tests::TempDir;

TEST(PlayScript, RunsTheGameInTheCallersFolder) {
  TempDir here;
  here.Write("r.txt", "1 N\n");
  const std::string command = "cd '" + here.File("") + "' && KELVOMAR_PLAY_BINARY='" +
                              KELVOMAR_BINARY + "' bash '" KELVOMAR_SOURCE_DIR
                              "/scripts/play.sh' --headless --until 3000 --replay r.txt "
                              "--record rec.txt --trace t.txt 2>'" + here.File("err") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::Read(here.File("err"));
  EXPECT_TRUE(TempDir::Read(here.File("rec.txt")).ends_with("\n1 N\n")) << TempDir::Read(here.File("rec.txt"));
  EXPECT_TRUE(std::filesystem::exists(here.File("t.txt")));
  EXPECT_FALSE(std::filesystem::exists(KELVOMAR_SOURCE_DIR "/rec.txt"));
}

}  // namespace
}  // namespace kelvomar
