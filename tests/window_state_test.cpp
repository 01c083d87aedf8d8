// The window's remembered state: only what the player changed in the window,
// in the program's own file, written whole, never over what is not a plain
// file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/window_state.h"
#include "tests/run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using app::RememberedWindow;
using app::WindowSize;
using host::WindowState;
using tests::TempDir;
using tests::TraceCapture;

TEST(WindowState, OnlyWhatThePlayerChangedIsRemembered) {
  const RememberedWindow nothing;
  const RememberedWindow earlier{true, WindowSize{1000, 700}};
  const WindowState oneOff{false, 640, 480};  // --size 640x480 --fullscreen=no
  const struct {
    const char* what;
    RememberedWindow before;
    WindowState started;
    WindowState ended;
    RememberedWindow after;
  } cases[] = {
      {"nothing changed, nothing remembered", nothing, oneOff, oneOff, nothing},
      {"one-off options, nothing changed", earlier, oneOff, oneOff, earlier},
      {"Alt+Enter", earlier, oneOff, {true, 640, 480}, {true, WindowSize{1000, 700}}},
      {"Alt+Enter, nothing remembered", nothing, oneOff, {true, 640, 480}, {true, std::nullopt}},
      {"out of full screen", earlier, {true, 1000, 700}, {false, 1000, 700},
       {false, WindowSize{1000, 700}}},
      {"dragged", earlier, oneOff, {false, 700, 500}, {true, WindowSize{700, 500}}},
      {"dragged, then full screen", nothing, oneOff, {true, 700, 500},
       {true, WindowSize{700, 500}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::AfterRun(c.before, c.started, c.ended), c.after) << c.what;
  }
}

struct stat Stat(const std::string& path) {
  struct stat s {};
  EXPECT_EQ(lstat(path.c_str(), &s), 0) << path;
  return s;
}

TEST(WindowState, WrittenWholeInPrivateFoldersAndReadBack) {
  TempDir dir;
  const std::string path = dir.File("state/kelvomar/window.state");
  TraceCapture err;
  const RememberedWindow remembered{false, WindowSize{1024, 640}};
  ASSERT_TRUE(app::WriteRememberedWindow(path, remembered, err.file())) << err.Text();
  EXPECT_EQ(app::ReadRememberedWindow(path, err.file()), remembered);
  EXPECT_EQ(Stat(dir.File("state")).st_mode & 0777, 0700u);
  EXPECT_EQ(Stat(dir.File("state/kelvomar")).st_mode & 0777, 0700u);

  // The same again: not written at all.
  const struct stat before = Stat(path);
  ASSERT_TRUE(app::WriteRememberedWindow(path, remembered, err.file()));
  const struct stat same = Stat(path);
  EXPECT_EQ(same.st_ino, before.st_ino);
  EXPECT_EQ(same.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(same.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  // Something else: a new file renamed into place, no temporary left.
  ASSERT_TRUE(app::WriteRememberedWindow(path, {true, std::nullopt}, err.file()));
  EXPECT_NE(Stat(path).st_ino, before.st_ino);
  EXPECT_EQ(app::ReadRememberedWindow(path, err.file()), (RememberedWindow{true, std::nullopt}));
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(dir.File("state/kelvomar"))) {
    ++files;
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(err.Text(), "");
}

// The file is the program's, but a hand-edited one costs a warning per bad
// line, and nothing else.
TEST(WindowState, ABadLineIsOneWarningAndIgnored) {
  TempDir dir;
  const std::string path = dir.Write("window.state",
                                     "size = 10x10\n"
                                     "scale = 2\n"
                                     "fullscreen = sometimes\n"
                                     "size = 900x600\n");
  TraceCapture err;
  EXPECT_EQ(app::ReadRememberedWindow(path, err.file()),
            (RememberedWindow{std::nullopt, WindowSize{900, 600}}));
  EXPECT_EQ(err.Lines().size(), 3u) << err.Text();
  TraceCapture quiet;
  EXPECT_EQ(app::ReadRememberedWindow(dir.File("missing"), quiet.file()), RememberedWindow{});
  EXPECT_EQ(quiet.Text(), "");
}

// A symlink, a pipe or a folder where the state file belongs is left as it
// is, with one warning; so is a folder that cannot be made.
TEST(WindowState, NeverReplacesWhatIsNotAPlainFile) {
  TempDir dir;
  const std::string kept = dir.Write("kept", "mine\n");
  ASSERT_EQ(symlink(kept.c_str(), dir.File("link").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  for (const char* name : {"link", "pipe", "folder", "kept/window.state"}) {
    const std::string path = dir.File(name);
    TraceCapture err;
    EXPECT_FALSE(app::WriteRememberedWindow(path, {true, std::nullopt}, err.file())) << name;
    ASSERT_EQ(err.Lines().size(), 1u) << err.Text();
    EXPECT_EQ(err.Lines()[0].rfind("kelvomar: cannot remember the window in " + path, 0), 0u)
        << err.Text();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
  EXPECT_EQ(TempDir::Read(kept), "mine\n");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.File(""))) {
    ++files;
  }
  EXPECT_EQ(files, 4);  // no temporary file left
}

}  // namespace
}  // namespace kelvomar
