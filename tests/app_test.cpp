// The command line, replay scripts, and the headless program end to end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/options.h"
#include "app/run.h"
#include "host/picture/png.h"
#include "platform/replay.h"
#include "platform/text_lines.h"
#include "platform/version.h"
#include "run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using tests::RunKelvomar;
using tests::SplitLines;
using tests::TempDir;

app::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kelvomar");
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, GoodOptions) {
  const auto r = Parse({"--headless", "--until", "300000", "--trace=t.txt", "--replay", "r.txt",
                        "--screenshot", "s.png", "--speed", "2.5", "--palette", "amber",
                        "--scaling", "nearest", "--scale", "4", "--mute", "--fullscreen"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.until, 300000u);
  EXPECT_EQ(r.options.tracePath, "t.txt");
  EXPECT_EQ(r.options.replayPath, "r.txt");
  EXPECT_EQ(r.options.screenshotPath, "s.png");
  EXPECT_EQ(r.options.speed, 2.5);
  EXPECT_EQ(r.options.palette, app::Palette::kAmber);
  EXPECT_EQ(r.options.scaling, app::Scaling::kNearest);
  EXPECT_EQ(r.options.scale, 4);
  EXPECT_TRUE(r.options.mute);
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_TRUE(Parse({"--speed", "max"}).options.unpaced);
  EXPECT_EQ(Parse({"--speed", "0.25"}).options.speed, 0.25);
  EXPECT_EQ(Parse({"--speed", "1e1"}).options.speed, 10.0);
  EXPECT_EQ(Parse({"--speed", "0.05"}).options.speed, 0.05);  // the range's ends
  EXPECT_EQ(Parse({"--speed", "100"}).options.speed, 100.0);
  const auto more = Parse({"--volume", "0", "--size", "1000x750", "--config", "k.conf", "--wav=s.wav"});
  ASSERT_TRUE(more.ok) << more.error;
  EXPECT_EQ(more.options.volume, 0);
  EXPECT_EQ(more.options.size, (app::WindowSize{1000, 750}));
  EXPECT_EQ(more.options.configPath, "k.conf");
  EXPECT_EQ(more.options.wavPath, "s.wav");
}

// The window's on-off options take an optional yes or no, so that one run
// can turn off what the settings file turns on.
TEST(CommandLine, OnOffOptionsTakeYesOrNo) {
  const struct {
    std::vector<const char*> args;
    bool fullscreen;
    bool mute;
  } cases[] = {
      {{"--fullscreen", "--mute"}, true, true},
      {{"--fullscreen=yes", "--mute=on"}, true, true},
      {{"--fullscreen", "--fullscreen=no", "--mute=false"}, false, false},
      {{"--fullscreen=off", "--mute", "--mute=0"}, false, false},
  };
  for (const auto& c : cases) {
    app::Options start;
    start.fullscreen = !c.fullscreen;  // the other way, as a settings file might set them
    start.mute = !c.mute;
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "kelvomar");
    const auto r = app::ParseCommandLine(static_cast<int>(args.size()), args.data(), start);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.fullscreen, c.fullscreen) << c.args[0];
    EXPECT_EQ(r.options.mute, c.mute) << c.args[0];
  }
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
  const struct {
    std::vector<const char*> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      // Found by fuzzing: raw control characters made the one-line message two.
      {{"Ut\n-x"}, "unexpected argument \"Ut\\x0a-x\""},
      {{"--palette", "\x1b[2J"}, "\"\\x1b[2J\""},
      {{"play"}, "takes no arguments"},
      {{"--until"}, "--until needs"},
      {{"--until", "abc"}, "not a check point number"},
      {{"--until", "0"}, "not a check point number"},
      {{"--until", "-5"}, "not a check point number"},
      {{"--until", "99999999999999999999999"}, "not a check point number"},
      {{"--speed", "0"}, "--speed"},
      {{"--speed", "nan"}, "--speed"},
      {{"--speed", "inf"}, "--speed"},
      {{"--speed", "+2"}, "--speed"},
      {{"--speed", " 2"}, "--speed"},
      {{"--speed", "0x10"}, "--speed"},
      {{"--speed", "2x"}, "--speed"},
      {{"--speed", "1001"}, "--speed"},
      {{"--speed", "1e-300"}, "--speed: \"1e-300\" is not a factor from 0.05 to 100, nor max"},
      {{"--speed", "0.0499"}, "from 0.05 to 100"},
      {{"--speed", "100.001"}, "from 0.05 to 100"},
      {{"--speed"}, "--speed needs a factor from 0.05 to 100 or max"},
      {{"--scale", "0"}, "--scale"},
      {{"--palette", "pink"}, "pink"},
      {{"--scaling", "blurry"}, "blurry"},
      {{"--replay"}, "needs a file name"},
      {{"--headless=yes"}, "takes no value"},
      {{"--fullscreen=maybe"}, "--fullscreen: \"maybe\" is neither yes nor no"},
      {{"--mute="}, "--mute: \"\" is neither yes nor no"},
      {{"--volume", "101"}, "not a volume from 0 to 100"},
      {{"--volume", "-1"}, "--volume"},
      {{"--volume"}, "--volume needs"},
      {{"--size", "800"}, "not a window size"},
      {{"--size", "100x50"}, "not a window size"},
      {{"--size", "800x600x2"}, "not a window size"},
      {{"--wav"}, "needs a file name"},
      {{"--config="}, "needs a file name"},
      {{"--watch"}, "--watch needs a game"},
      {{"--watch", "g.txt", "--headless"}, "--watch and --headless cannot be combined"},
      {{"--watch", "g.txt", "--until", "5"}, "--watch and --until cannot be combined"},
      {{"--replay", "r.txt", "--watch", "g.txt"}, "--watch and --replay cannot be combined"},
      {{"--watch", "g.txt", "--resume"}, "--resume and --watch cannot be combined"},
  };
  for (const auto& c : cases) {
    const auto r = Parse(c.args);
    EXPECT_FALSE(r.ok) << c.mentions;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(ReplayScript, ParsesKeysCommentsAndBlankLines) {
  std::vector<platform::ReplayPress> presses;
  platform::ReplayError error;
  ASSERT_TRUE(platform::ParseReplay(
      "# answer the title\n\n31 N\r\n40 F10\n40 Up\n  41 Space \n50 #\n60 Break\n70 Quit\n", presses,
      error))
      << error.message;
  const std::vector<platform::ReplayPress> expected = {
      {31, platform::PcKey::Character('N')}, {40, platform::PcKey::Function(10)},
      {40, platform::PcKey::Up()},           {41, platform::PcKey::Character(' ')},
      {50, platform::PcKey::Character('#')}, {60, platform::PcKey::Break()},
      {70, {}, true},
  };
  EXPECT_EQ(presses, expected);
}

// The replay script and the settings file split and trim their lines alike:
// each line once, the last one with or without its end, blank ones kept
// (they count in line numbers).
TEST(TextLines, EachLineOnceTrimmedOfBlanksAndCarriageReturn) {
  const struct {
    const char* text;
    std::vector<std::string> lines;  // trimmed
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"\n", {""}},
      {"a\n\n b\t", {"a", "", "b"}},
      {" a b \r\n\tc\r\n", {"a b", "c"}},
      {"\r", {""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    for (const std::string_view line : platform::Lines(c.text)) {
      lines.emplace_back(platform::Trim(line));
    }
    EXPECT_EQ(lines, c.lines) << platform::Quoted(c.text);
  }
}

TEST(ReplayScript, BadLinesNameTheLineAndTheFault) {
  const struct {
    const char* text;
    int line;
    const char* mentions;
  } cases[] = {
      {"10 F5\nF5\n", 2, "check point number first"},
      {"10 F11\n", 1, "unknown key \"F11\""},
      {"10 yes\n", 1, "unknown key"},
      {"10 quit\n", 1, "unknown key"},
      {"10\n", 1, "a key"},
      {"0 F5\n", 1, "start at 1"},
      {"10 F5\n9 F5\n", 2, "before the previous"},
      {"10F5\n", 1, "a blank"},
      {"99999999999999999999999 F5\n", 1, "too large"},
      {"10 \xC3\xA9\n", 1, "unknown key"},
      {"10 \x1b[2J\n", 1, "unknown key \"\\x1b[2J\""},
  };
  for (const auto& c : cases) {
    std::vector<platform::ReplayPress> presses;
    platform::ReplayError error;
    EXPECT_FALSE(platform::ParseReplay(c.text, presses, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.mentions), std::string::npos) << error.message;
    EXPECT_TRUE(presses.empty());
  }
}

// A message quotes a short stretch of what was wrong, never the whole of a
// huge value or line: the first 40 characters (a UTF-8 character whole),
// then "...".
TEST(Messages, QuoteAtMostTheFirstFortyCharacters) {
  const std::string forty(40, 'a');
  const std::string accents = [] {
    std::string s;
    for (int i = 0; i < 41; ++i) s += "\xC3\xA9";  // e acute
    return s;
  }();
  const auto inQuotes = [](std::string text) {
    text.insert(text.begin(), '"');
    text += '"';
    return text;
  };
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"pink", "\"pink\""},
      {forty, inQuotes(forty)},
      {forty + "b", inQuotes(forty) + "..."},
      {std::string(2'000'000, 'x'), inQuotes(std::string(40, 'x')) + "..."},
      {accents, inQuotes(accents.substr(0, 80)) + "..."},
      {std::string(50, '\n'), inQuotes([] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\\x0a";
         return s;
       }()) + "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Quoted(c.text), c.quoted) << c.text.substr(0, 50);
  }

  // The command line's values and a replay script's lines alike.
  const std::string huge(1'000'000, 'z');
  const std::string shown = "\"" + std::string(40, 'z') + "\"...";
  const auto option = Parse({"--palette", huge.c_str()});
  EXPECT_EQ(option.error, "--palette: " + shown + " is not white, green or amber");
  const auto unknown = Parse({("--" + huge).c_str()});
  EXPECT_EQ(unknown.error, "unknown option \"--" + std::string(38, 'z') + "\"...");
  std::vector<platform::ReplayPress> presses;
  platform::ReplayError error;
  EXPECT_FALSE(platform::ParseReplay("10 " + huge + "\n", presses, error));
  EXPECT_EQ(error.message.substr(0, 12 + shown.size()), "unknown key " + shown);
}

TEST(ReplayScript, TheFirstLineMayNameTheVersionThatRecordedIt) {
  const struct {
    const char* text;
    const char* version;
  } cases[] = {
      {"# kelvomar 1.0.0\n10 F5\n", "1.0.0"},
      {"# kelvomar 0.9.2-rc1\r\n", "0.9.2-rc1"},
      {"# kelvomar 1.0.0", "1.0.0"},
      {"#kelvomar 1.0.0\n", ""},
      {"# kelvomar\n", ""},
      {"# kelvomar one two\n", ""},
      {"# kelvomar \x1b[2J\n", ""},
      {"# kelvomar 123456789012345678901234567890123\n", ""},
      {"10 F5\n# kelvomar 1.0.0\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::RecordedVersion(c.text), c.version) << c.text;
  }
}

// A recording names this version first; replayed by the same version it
// says nothing, by another it warns once and still plays.
TEST(Headless, RecordingsNameTheirVersionAndOtherVersionsReplayWithAWarning) {
  TempDir dir;
  const std::string presses = "300 N\n5000 F5\n";
  const std::string script = dir.Write("old.txt", "# kelvomar 0.0.1\n" + presses);
  const auto old = RunKelvomar({"--headless", "--replay", script, "--record", dir.File("new.txt")});
  EXPECT_EQ(old.exitCode, 0) << old.err;
  const std::string version(platform::ProgramVersion());
  EXPECT_EQ(old.err, "kelvomar: warning: " + script + ": recorded by kelvomar 0.0.1, replayed by "
                     "kelvomar " + version + "; its presses may fall at other moments\n");
  const std::string recorded = TempDir::Read(dir.File("new.txt"));
  EXPECT_EQ(recorded, "# kelvomar " + version + "\n" + presses);
  EXPECT_EQ(RunKelvomar({"--version"}).out, "kelvomar " + version + "\n");

  const auto same = RunKelvomar({"--headless", "--replay", dir.File("new.txt")});
  EXPECT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(same.err, "");
}

TEST(Headless, TraceBeginsWithTheStartUp) {
  TempDir dir;
  const auto r = RunKelvomar({"--headless", "--until", "100", "--trace", dir.File("t.txt")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = SplitLines(TempDir::Read(dir.File("t.txt")));
  ASSERT_GE(lines.size(), 5u);
  const std::vector<std::string> first(lines.begin(), lines.begin() + 5);
  EXPECT_EQ(first, (std::vector<std::string>{
                       "1 AssignSoftKey 7 \"210-999\\r\"", "2 SetKeyTrap 5 PanicKey",
                       "3 KeyTrapOn 5", "4 SetGraphicsMode", "5 ClearPage"}));
}

// F5 from the first check point at which its trap is on: the program ends
// right there, with the page cleared.
TEST(Headless, F5EndsTheProgramAtItsCheckPoint) {
  for (const int at : {4, 5, 6, 50, 5000}) {
    TempDir dir;
    const std::string script = dir.Write("r.txt", std::to_string(at) + " F5\n");
    const auto r = RunKelvomar({"--headless", "--replay", script, "--trace", dir.File("t.txt"),
                                "--screenshot", dir.File("s.png")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = SplitLines(TempDir::Read(dir.File("t.txt")));
    ASSERT_FALSE(lines.empty());
    // The handler runs at that check point: it clears the page, and after
    // its own one step the program ends.
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{std::to_string(at) + " Dispatch 5",
                                              std::to_string(at) + " ClearPage",
                                              std::to_string(at + 1) + " EndProgram"}));
    platform::Page page;
    std::string error;
    ASSERT_TRUE(host::ReadPagePng(dir.File("s.png"), page, error)) << error;
    EXPECT_EQ(page.CountForeground(), 0) << at;
  }
}

TEST(Headless, BadReplayLineExits2AndRunsNothing) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", "10 N\n20 Jump\n");
  const auto r = RunKelvomar({"--headless", "--replay", script, "--trace", dir.File("t.txt")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("r.txt:2: unknown key \"Jump\""), std::string::npos) << r.err;
  EXPECT_EQ(SplitLines(r.err).size(), 1u) << r.err;
  EXPECT_TRUE(TempDir::Read(dir.File("t.txt")).empty());

  // A line of two megabytes is a message of one short line.
  const std::string huge = dir.Write("huge.txt", "10 N\n20 " + std::string(2'000'000, 'x') + "\n");
  const auto quoted = RunKelvomar({"--headless", "--replay", huge});
  EXPECT_EQ(quoted.exitCode, 2);
  EXPECT_EQ(quoted.err.rfind("kelvomar: " + huge + ":2: unknown key \"" + std::string(40, 'x') +
                                 "\"... (",
                             0),
            0u)
      << quoted.err.substr(0, 200);
  EXPECT_LT(quoted.err.size(), 300u);
}

TEST(Headless, BadCommandLinesAndMissingFilesExit2) {
  TempDir dir;
  EXPECT_EQ(RunKelvomar({"--frobnicate"}).exitCode, 2);
  // A speed no player can use is refused before anything runs.
  const auto tiny = RunKelvomar({"--headless", "--speed", "1e-300", "--trace", dir.File("t.txt")});
  EXPECT_EQ(tiny.exitCode, 2);
  EXPECT_EQ(SplitLines(tiny.err).front(),
            "kelvomar: --speed: \"1e-300\" is not a factor from 0.05 to 100, nor max");
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.txt")));
  EXPECT_EQ(RunKelvomar({"--headless", "--replay", dir.File("missing.txt")}).exitCode, 2);
  EXPECT_EQ(RunKelvomar({"--headless", "--trace", dir.File("no/such/dir/t.txt")}).exitCode, 2);
}

// A replay script is read up to 4 MiB (a ten-hour game is under one): one
// byte more is refused before anything runs, and the reading stops at the
// limit, whatever the file's size, a pipe that goes on included.
TEST(Headless, AReplayScriptIsReadNoFurtherThanFourMebibytes) {
  constexpr std::size_t kLimit = 4 * 1024 * 1024;
  TempDir dir;
  const std::string presses = "300 N\n5000 F5\n";
  std::string padding(kLimit - presses.size() - 2, '-');
  padding.insert(padding.begin(), '#');
  padding += '\n';
  const struct {
    std::string text;
    int exitCode;
  } cases[] = {{padding + presses, 0}, {padding + presses + " ", 2}};
  for (const auto& c : cases) {
    const std::string script = dir.Write("r.txt", c.text);
    const auto r = RunKelvomar({"--headless", "--replay", script});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.text.size() << " bytes: " << r.err;
    EXPECT_EQ(r.err, c.exitCode == 0 ? "" : "kelvomar: " + script +
                                                ": too large for a replay script (over 4 MiB)\n");
  }

  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::size_t written = 0;
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);  // a closed pipe is an error from write instead
  const auto r = RunKelvomar({"--headless", "--until", "10", "--replay", pipe}, {}, [&](pid_t) {
    int fd = -1;
    for (int i = 0; i < 6000 && fd < 0; ++i) {  // until the program opens its end
      fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) usleep(10'000);
    }
    ASSERT_GE(fd, 0);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string line = "# " + std::string(61, '-') + "\n";
    for (ssize_t n = 0; written < 8 * kLimit && n >= 0; written += static_cast<std::size_t>(n)) {
      n = write(fd, line.data(), line.size());
    }
    close(fd);
  });
  sigaction(SIGPIPE, &before, nullptr);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("too large for a replay script"), std::string::npos) << r.err;
  EXPECT_LT(written, kLimit + 1024 * 1024) << "read past the limit";
}

// The player's files from an earlier run, for the runs that must leave
// them alone. The trace is longer than the runs' own.
struct EarlierFiles {
  static std::string Trace() { return std::string(5'000, '.') + "the end of yesterday's trace\n"; }

  explicit EarlierFiles(const TempDir& dir)
      : record(dir.Write("game.txt", "# kelvomar 0.9.0\n300 N\n5000 F10\n")),
        trace(dir.Write("trace.txt", Trace())),
        screenshot(dir.Write("page.png", "yesterday's picture")),
        wav(dir.Write("sound.wav", "yesterday's sound")) {}

  void ExpectUnchanged(const std::string& run) const {
    EXPECT_EQ(TempDir::Read(record), "# kelvomar 0.9.0\n300 N\n5000 F10\n") << run;
    EXPECT_TRUE(TempDir::Read(trace) == Trace()) << run << ": the trace changed";
    EXPECT_EQ(TempDir::Read(screenshot), "yesterday's picture") << run;
    EXPECT_EQ(TempDir::Read(wav), "yesterday's sound") << run;
  }

  std::string record, trace, screenshot, wav;
};

std::vector<std::string> FilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File(""))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A run that cannot start leaves every file as it was, whichever output or
// input fails, and leaves no new file behind; a run that starts replaces
// them whole.
TEST(Headless, ARunThatCannotStartLeavesThePlayersFilesAsTheyWere) {
  TempDir dir;
  const EarlierFiles earlier(dir);
  const std::string nowhere = dir.File("no/such/folder/x");
  const std::string badScript = dir.Write("bad.replay", "10 Jump\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a bad --wav", {"--wav", nowhere, "--record", earlier.record, "--trace", earlier.trace,
                       "--screenshot", earlier.screenshot}},
      {"a bad --record", {"--trace", earlier.trace, "--record", nowhere, "--wav", earlier.wav,
                          "--screenshot", earlier.screenshot}},
      {"a bad --trace", {"--record", earlier.record, "--trace", nowhere, "--wav", earlier.wav}},
      {"a bad replay", {"--replay", badScript, "--record", earlier.record, "--trace",
                        earlier.trace, "--wav", earlier.wav, "--screenshot", earlier.screenshot}},
      {"a new file", {"--trace", dir.File("new-trace.txt"), "--record", dir.File("new.txt"),
                      "--wav", nowhere}},
  };
  const auto before = FilesIn(dir);
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--until", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunKelvomar(args);
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
    EXPECT_EQ(SplitLines(r.err).size(), 1u) << c.what << ": " << r.err;
    earlier.ExpectUnchanged(c.what);
    EXPECT_EQ(FilesIn(dir), before) << c.what;
  }

  // A run that starts: every file holds this run's output alone.
  const auto fresh = RunKelvomar({"--headless", "--until", "100", "--trace", dir.File("t.txt")});
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  const auto r = RunKelvomar({"--headless", "--until", "100", "--record", earlier.record,
                              "--trace", earlier.trace, "--wav", earlier.wav, "--screenshot",
                              earlier.screenshot});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TempDir::Read(earlier.trace), TempDir::Read(dir.File("t.txt")));
  EXPECT_EQ(TempDir::Read(earlier.record), "# kelvomar " + std::string(platform::ProgramVersion()) + "\n");
  EXPECT_EQ(TempDir::Read(earlier.wav).substr(0, 4), "RIFF");
  platform::Page page;
  std::string error;
  EXPECT_TRUE(host::ReadPagePng(earlier.screenshot, page, error)) << error;
}

// What is not a plain file of the player's is written as it is: a symlink
// stays a symlink (its file written, or left alone by a run that cannot
// start), and standard output and a pipe take the trace as it comes.
TEST(Headless, OutputsThroughSymlinksPipesAndStandardOutput) {
  TempDir dir;
  const EarlierFiles earlier(dir);
  const std::string link = dir.File("link.txt");
  std::filesystem::create_symlink(earlier.record, link);
  const auto failed = RunKelvomar({"--headless", "--record", link, "--wav", dir.File("no/x.wav")});
  EXPECT_EQ(failed.exitCode, 2) << failed.err;
  earlier.ExpectUnchanged("a bad --wav");
  const auto started = RunKelvomar({"--headless", "--until", "100", "--record", link});
  EXPECT_EQ(started.exitCode, 0) << started.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempDir::Read(earlier.record),
            "# kelvomar " + std::string(platform::ProgramVersion()) + "\n");

  const auto plain = RunKelvomar({"--headless", "--until", "100", "--trace", dir.File("t.txt")});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  const std::string trace = TempDir::Read(dir.File("t.txt"));
  ASSERT_FALSE(trace.empty());
  const auto out = RunKelvomar({"--headless", "--until", "100", "--trace", "/dev/stdout"});
  EXPECT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, trace);

  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] {
    const int fd = open(pipe.c_str(), O_RDONLY);  // waits for the program's end
    char buffer[4096];
    for (ssize_t n = 0; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) {
      piped.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd >= 0) close(fd);
  });
  const auto r = RunKelvomar({"--headless", "--until", "100", "--trace", pipe});
  // Should the program never have opened the pipe, the reader is let go.
  if (const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) close(fd);
  reader.join();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(piped, trace);
}

// An output never writes over a file that the run reads, by whatever name
// it is given, nor makes the target of a symlink to nothing: the run is
// refused before it starts, and everything stays as it was.
TEST(Headless, OutputsNeitherWriteOverWhatTheRunReadsNorThroughASymlinkToNothing) {
  TempDir dir;
  const EarlierFiles earlier(dir);
  const std::string config = dir.Write("k.conf", "palette = green\n");
  const std::string alias = dir.File("alias.txt");
  std::filesystem::create_symlink(earlier.record, alias);
  const std::string dangling = dir.File("dangling");
  std::filesystem::create_symlink(dir.File("made.txt"), dangling);
  const std::string readsReplay = ": it is the file of --replay, which this run reads";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--replay", earlier.record, "--record", earlier.record}, earlier.record + readsReplay},
      {{"--replay", alias, "--trace", earlier.record}, earlier.record + readsReplay},
      {{"--replay", earlier.record, "--screenshot", alias}, alias + readsReplay},
      {{"--replay", earlier.record, "--wav", earlier.record}, earlier.record + readsReplay},
      {{"--config", config, "--record", config},
       config + ": it is the file of the settings, which this run reads"},
      {{"--record", dangling}, dangling + ": a symlink to a file that does not exist"},
      {{"--trace", dangling}, dangling + ": a symlink to a file that does not exist"},
      {{"--screenshot", dangling}, dangling + ": a symlink to a file that does not exist"},
      {{"--wav", dangling}, dangling + ": a symlink to a file that does not exist"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--until", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunKelvomar(args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_TRUE(r.err.ends_with("kelvomar: cannot write " + c.says + "\n")) << r.err;
    earlier.ExpectUnchanged(c.says);
    EXPECT_EQ(TempDir::Read(config), "palette = green\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_FALSE(std::filesystem::exists(dir.File("made.txt"))) << c.says;
  }
  // A link replays from no file; a device the run reads and writes is no
  // file to write over.
  const auto linked = RunKelvomar({"--headless", "--until", "100", "--replay", "g=1", "--record",
                                   earlier.record});
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  const auto devices = RunKelvomar({"--headless", "--until", "100", "--config", "/dev/null",
                                    "--trace", "/dev/null"});
  EXPECT_EQ(devices.exitCode, 0) << devices.err;
}

// A headless run has no window to remember and writes no settings: the
// state folder is not even made.
TEST(Headless, WritesNeitherSettingsNorState) {
  TempDir dir;
  const std::string config = dir.Write("k.conf", "fullscreen = yes\nsize = 1000x700\n");
  const auto r = RunKelvomar({"--headless", "--config", config, "--until", "3000"},
                             {"XDG_STATE_HOME=" + dir.File("state"),
                              "XDG_CONFIG_HOME=" + dir.File("config")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(TempDir::Read(config), "fullscreen = yes\nsize = 1000x700\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("state")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("config")));
}

// A script that ends in "N Quit" ends right there, as the closed window or
// the signal that it records did.
TEST(Headless, ReplayEndingInQuitEndsAtThatCheckPoint) {
  for (const int at : {1, 4, 200, 5000}) {
    TempDir dir;
    const std::string script = dir.Write("r.txt", "1 N\n" + std::to_string(at) + " Quit\n");
    const auto r = RunKelvomar({"--headless", "--replay", script, "--trace", dir.File("t.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = SplitLines(TempDir::Read(dir.File("t.txt")));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), std::to_string(at) + " EndProgram");
    EXPECT_LE(std::stoull(lines[lines.size() - 2]), static_cast<unsigned long long>(at));
  }
}

// An interrupted headless run ends as the panic key does and still finishes
// its trace and its screenshot; its recording ends in "Quit" and replays to
// the same trace.
TEST(Headless, SignalsEndTheProgramCleanly) {
  for (const int signal : {SIGINT, SIGTERM}) {
    TempDir dir;
    const std::string trace = dir.File("t.txt");
    const std::string record = dir.File("record.txt");
    const auto r = RunKelvomar(
        {"--headless", "--until", "1000000000000", "--trace", trace, "--screenshot",
         dir.File("s.png"), "--record", record},
        {}, [&](pid_t pid) {
          // Once the title is being drawn, the handlers are in place.
          const auto started = [&] {
            std::error_code missing;
            const auto size = std::filesystem::file_size(trace, missing);
            return !missing && size >= 100'000;
          };
          for (int i = 0; i < 1000 && !started(); ++i) {
            usleep(10'000);
          }
          kill(pid, signal);
        });
    EXPECT_EQ(r.exitCode, 0) << signal << r.err;
    const auto lines = SplitLines(TempDir::Read(trace));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" EndProgram"), std::string::npos) << lines.back();
    platform::Page page;
    std::string error;
    EXPECT_TRUE(host::ReadPagePng(dir.File("s.png"), page, error)) << error;

    const std::string script = TempDir::Read(record);
    ASSERT_NE(script.find(" Quit\n"), std::string::npos) << script;
    const std::string again = dir.File("again.txt");
    const auto replayed = RunKelvomar(
        {"--headless", "--replay", record, "--trace", again, "--until",
         std::to_string(std::stoull(lines.back()) + 100'000)});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_TRUE(TempDir::Read(again) == TempDir::Read(trace)) << "the replay ended elsewhere";
  }
}

TEST(Headless, HelpAndVersionExit0) {
  const auto help = RunKelvomar({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("3 an internal error"), std::string::npos);
  const auto version = RunKelvomar({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kelvomar ", 0), 0u);
}

// Whatever escapes the program's body ends it with one line and exit code 3,
// after the stack has unwound: nothing ends in std::terminate.
TEST(Entry, AnyEscapingExceptionIsAnInternalErrorWithOneLine) {
  struct Unknown {};
  struct Guard {
    bool* unwound;
    ~Guard() { *unwound = true; }
  };
  const struct {
    std::function<void()> raise;
    const char* line;
  } cases[] = {
      {[] { throw std::logic_error("Locate outside the grid"); },
       "kelvomar: internal error: Locate outside the grid\n"},
      {[] { throw std::runtime_error("disk on fire"); }, "kelvomar: internal error: disk on fire\n"},
      {[] { throw std::bad_alloc(); }, "kelvomar: internal error: std::bad_alloc\n"},
      {[] { throw Unknown{}; }, "kelvomar: internal error: an unknown exception\n"},
  };
  for (const auto& c : cases) {
    tests::TraceCapture err;
    bool unwound = false;
    const int code = app::Guarded(
        [&] {
          Guard guard{&unwound};
          c.raise();
          return 0;
        },
        err.file());
    EXPECT_EQ(code, 3) << c.line;
    EXPECT_TRUE(unwound) << c.line;
    EXPECT_EQ(err.Text(), c.line);
  }
  tests::TraceCapture quiet;
  EXPECT_EQ(app::Guarded([] { return 2; }, quiet.file()), 2);
  EXPECT_EQ(quiet.Text(), "");
}

}  // namespace
}  // namespace kelvomar
