// Alt+Enter on a real X server (Xvfb), with no window manager and with one
// (openbox): in full screen and back, the window shows the whole page, its
// status line included, and never a part of a picture planned for another
// size; left full screen, the window remembers it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_state.h"
#include "tests/run_binary.h"

namespace kelvomar {
namespace {

using tests::TempDir;

// Starts a command in the background with the environment given; returns
// its process id.
pid_t Start(const std::string& command, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
  }
  return out;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

// The bounding box of every lit pixel inside the window (x y w h), from a
// picture of the whole screen through xwd and netpbm. The window manager's
// frame around it is not counted.
Box LitPixels(const std::string& display, const TempDir& dir, const std::vector<int>& window) {
  const std::string ppm = dir.File("screen.ppm");
  const std::string command = "DISPLAY=" + display + " xwd -root -silent | xwdtopnm 2>/dev/null | pnmtoplainpnm > " + ppm;
  Box box;
  if (std::system(command.c_str()) != 0) return box;
  std::ifstream in(ppm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      in >> r >> g >> b;
      const bool inside = x >= window[0] && x < window[0] + window[2] && y >= window[1] &&
                          y < window[1] + window[3];
      if (inside && r + g + b > 3 * max / 2) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

// "x y w h" of a window, as xwininfo says.
std::vector<int> Geometry(const std::string& display, const std::string& window) {
  std::istringstream in(Output("DISPLAY=" + display + " xwininfo -id " + window +
                               " | awk '/Absolute upper-left X|Absolute upper-left Y|Width|Height/ {print $NF}'"));
  std::vector<int> g(4, 0);
  in >> g[0] >> g[1] >> g[2] >> g[3];
  return g;
}

// The page at 4:3 inside the window, as large as fits: the whole page shows
// when the lit pixels reach from the waves near its top to the status line
// near its bottom, and no further than the picture.
void ExpectWholePage(const Box& lit, const std::vector<int>& window, const char* when) {
  int pw = window[2], ph = window[3];
  if (pw * 3 > ph * 4) pw = ph * 4 / 3; else ph = pw * 3 / 4;
  const int px = window[0] + (window[2] - pw) / 2;
  const int py = window[1] + (window[3] - ph) / 2;
  EXPECT_GE(lit.left, px - 1) << when;
  EXPECT_LE(lit.right, px + pw) << when;
  EXPECT_GE(lit.top, py - 1) << when;
  EXPECT_LE(lit.bottom, py + ph) << when;
  EXPECT_LT(lit.top, py + ph / 4) << when << ": the waves are not where they belong";
  EXPECT_GT(lit.bottom, py + ph * 9 / 10) << when << ": the status line is missing";
}

void AltEnterShowsTheWholePage(bool windowManager) {
  std::string display = std::to_string(90 + getpid() % 500);
  display.insert(display.begin(), ':');
  TempDir dir;
  const pid_t xvfb = Start("Xvfb " + display + " -screen 0 1280x1024x24 -nolisten tcp", {});
  const std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                        "XDG_CONFIG_HOME=" + dir.File(""),
                                        "XDG_STATE_HOME=" + dir.File(""),
                                        "XDG_DATA_HOME=" + dir.File("")};
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    usleep(50'000);
    up = std::system(("DISPLAY=" + display + " xdpyinfo >/dev/null 2>&1").c_str()) == 0 ||
         std::system(("DISPLAY=" + display + " xwininfo -root >/dev/null 2>&1").c_str()) == 0;
  }
  ASSERT_TRUE(up) << "Xvfb did not start";
  const pid_t wm = windowManager ? Start("openbox", env) : 0;
  if (windowManager) usleep(800'000);
  const std::string script = dir.Write("r.txt", "200 N\n");
  const pid_t game = Start(std::string(KELVOMAR_BINARY) + " --speed 4 --replay " + script, env);
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    usleep(100'000);
    window = Output("DISPLAY=" + display + " xdotool search --name Kelvomar 2>/dev/null | head -1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
  }
  ASSERT_FALSE(window.empty()) << "no window";
  usleep(3'000'000);  // the playfield is drawn
  const auto toggle = [&] {
    std::system(("DISPLAY=" + display + " xdotool key --window " + window + " alt+Return").c_str());
    usleep(1'000'000);
  };
  const auto expectWholePage = [&](const std::vector<int>& at, const char* when) {
    ExpectWholePage(LitPixels(display, dir, at), at, when);
  };
  const std::vector<int> start = Geometry(display, window);
  expectWholePage(start, "at start");
  toggle();
  const std::vector<int> full = Geometry(display, window);
  EXPECT_EQ(full, (std::vector<int>{0, 0, 1280, 1024}));
  expectWholePage(full, "in full screen");
  toggle();
  EXPECT_EQ(Geometry(display, window), start);
  expectWholePage(start, "back from full screen");
  toggle();
  expectWholePage(Geometry(display, window), "full screen again");
  Stop(game);
  // The player left it full screen, so it opens so next time; its size was
  // never dragged, so none is remembered.
  EXPECT_EQ(app::ReadRememberedWindow(dir.File("kelvomar/window.state"), stderr),
            (app::RememberedWindow{true, std::nullopt}));
  Stop(wm);
  Stop(xvfb);
}

TEST(WindowOnX11, AltEnterShowsTheWholePageWithoutAWindowManager) {
  AltEnterShowsTheWholePage(false);
}

TEST(WindowOnX11, AltEnterShowsTheWholePageWithAWindowManager) {
  AltEnterShowsTheWholePage(true);
}

}  // namespace
}  // namespace kelvomar
