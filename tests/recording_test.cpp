// A game as its presses: the page's hash, the summary line, the link, the
// kept game's lines, and playing a game unseen to its end.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "recording/kept_game.h"
#include "recording/link.h"
#include "recording/play_to_end.h"
#include "recording/sha256.h"
#include "recording/summary.h"
#include "platform/version.h"
#include "tests/play_observer.h"
#include "tests/run_binary.h"
#include "tests/test_machine.h"

namespace kelvomar {
namespace {

using platform::PcKey;
using platform::ReplayPress;
using recording::GameEnd;
using recording::GamePresses;
using recording::Summary;

std::string HashOf(std::string_view text) {
  recording::Sha256 hash;
  hash.Add(text);
  return recording::Hex(hash.Finish());
}

// The examples published with the standard, and lengths around the block's
// edges, where the padding spills into a block of its own.
TEST(Sha256, PublishedVectors) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
       "mnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HashOf(c.message), c.digest) << c.message.size() << " bytes";
  }
  // A million "a", added in uneven pieces that straddle the blocks.
  recording::Sha256 hash;
  const std::string piece(997, 'a');
  std::size_t left = 1'000'000;
  while (left != 0) {
    const std::size_t n = std::min(left, piece.size());
    hash.Add(std::string_view(piece).substr(0, n));
    left -= n;
  }
  EXPECT_EQ(recording::Hex(hash.Finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The page's hash is over 200 rows of 80 bytes, the leftmost pixel of each
// byte in its highest bit, whatever the page keeps inside.
TEST(Summary, PageHashPacksTheLeftmostPixelHighest) {
  platform::Page page;
  page.SetPixel(0, 0, 1);
  page.SetPixel(9, 0, 1);
  page.SetPixel(639, 199, 1);
  std::string bytes(platform::Page::kBytesPerRow * platform::Page::kHeight, '\0');
  bytes[0] = static_cast<char>(0x80);
  bytes[1] = 0x40;
  bytes.back() = 0x01;
  EXPECT_EQ(recording::Hex(recording::PageHash(page)), HashOf(bytes));
}

TEST(Summary, OneLineInItsExactForm) {
  Summary s;
  s.score = 41;
  s.submarines = 5;
  s.checkPoints = 123456;
  s.clockUs = 98'765'432;  // 98.77 s: one decimal, rounded
  s.end = GameEnd::kBreak;
  s.page.fill(0xab);
  const std::string line = recording::FormatSummary(s);
  std::string hex;
  for (int i = 0; i < 32; ++i) hex += "ab";
  EXPECT_EQ(line, "score 41 submarines 5 checkpoints 123456 seconds 98.8 end Break page " + hex);
  const auto back = recording::ParseSummary(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->score, 41);
  EXPECT_EQ(back->submarines, 5);
  EXPECT_EQ(back->checkPoints, 123456u);
  EXPECT_EQ(back->clockUs, 98'800'000u);
  EXPECT_EQ(back->end, GameEnd::kBreak);
  EXPECT_EQ(back->page, s.page);
  s.clockUs = 49'999;
  s.end = GameEnd::kCut;
  EXPECT_NE(recording::FormatSummary(s).find(" seconds 0.0 end cut page "), std::string::npos);

  for (const std::string& bad : std::vector<std::string>{
           "", "score 1", line + " ", " " + line,
           "score 41 submarines 5 checkpoints 123456 seconds 98 end Break page " + std::string(64, 'a'),
           "score 41 submarines 5 checkpoints 123456 seconds 98.8 end Stop page " + std::string(64, 'a'),
           "score 41 submarines 5 checkpoints 123456 seconds 98.8 end F5 page " + std::string(64, 'A'),
           "score 41 submarines 5 checkpoints 123456 seconds 98.8 end F5 page " + std::string(63, 'a'),
           "score x submarines 5 checkpoints 123456 seconds 98.8 end F5 page " + std::string(64, 'a')}) {
    EXPECT_FALSE(recording::ParseSummary(bad)) << bad;
  }
}

// ---- Links ----------------------------------------------------------------------

// Every key a script can name, Quit among them, at random distances: small,
// large, several at one check point.
GamePresses RandomGame(std::mt19937_64& random) {
  std::vector<PcKey> keys;
  for (const char* name : {"F1", "F2", "F5", "F9", "F10", "Up", "Down", "Left", "Right", "Enter",
                           "Escape", "Backspace", "Tab", "Space", "Break", "Y", "n", "~", "!", "0"}) {
    keys.push_back(*platform::KeyFromName(name));
  }
  std::uniform_int_distribution<int> count(0, 400);
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::uniform_int_distribution<int> scale(0, 5);
  GamePresses game;
  std::uint64_t at = 1;
  for (int n = count(random); n > 0; --n) {
    const std::uint64_t reach = std::uint64_t{1} << (6 * scale(random));
    at += std::uniform_int_distribution<std::uint64_t>(0, reach)(random);
    game.presses.push_back({at, keys[pick(random)]});
  }
  if (!game.presses.empty() && random() % 4 == 0) {
    game.presses.push_back({at + random() % 100, {}, true});
  }
  game.playedTo = game.presses.empty() ? 0 : game.presses.back().checkPoint;
  if (random() % 2 == 0) game.playedTo += random() % 5000;
  return game;
}

TEST(Link, ReadsBackExactlyThePressesThatWentIn) {
  const std::uint64_t seed = tests::SeedForThisRun();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (set KELVOMAR_SEED to repeat)");
  std::mt19937_64 random(seed);
  for (int i = 0; i < 300; ++i) {
    const GamePresses game = RandomGame(random);
    const std::string payload = recording::LinkPayload(game);
    for (const std::string& link :
         {"http://127.0.0.1:8080/#g=" + payload, "https://example.org/play?x=1#g=" + payload,
          "#g=" + payload, "g=" + payload}) {
      EXPECT_TRUE(recording::IsLink(link)) << link;
      GamePresses back;
      std::string error;
      ASSERT_TRUE(recording::ReadLink(link, back, error)) << error << "\n" << link;
      EXPECT_EQ(back, game) << link;
    }
    // ... and so does the script a shared game is saved as.
    recording::KeptGame script;
    platform::ReplayError bad;
    ASSERT_TRUE(recording::ReadKeptGame(recording::ScriptOf(game), script, bad)) << bad.message;
    EXPECT_EQ(script.game, game);
  }
  // The far end of the check points' range still packs and reads.
  const GamePresses far{{{1, PcKey::Up()}, {UINT64_MAX, PcKey::Function(10)}}, UINT64_MAX};
  GamePresses back;
  std::string error;
  ASSERT_TRUE(recording::ReadLink("g=" + recording::LinkPayload(far), back, error)) << error;
  EXPECT_EQ(back, far);
}

TEST(Link, TheFormatIsFixed) {
  // Written once by hand from the format's description: a later version
  // that reads this differently has broken every link already shared.
  const GamePresses game{{{1, PcKey::Character('n')}, {41, PcKey::Function(10)},
                          {41, PcKey::Up()}, {300, PcKey::Function(5)}},
                         400};
  // Bytes 07 6e | a0 01 | 01 | 8f 08 bf 01 | 93 03 02.
  EXPECT_EQ(recording::LinkPayload(game), "1B26gAQGPCL8BkwMC");
  EXPECT_EQ(recording::LinkPayload({}), "1");
}

TEST(Link, EveryBadLinkIsAnErrorThatSaysWhy) {
  const struct {
    const char* link;
    const char* says;
  } cases[] = {
      {"g=", "no format tag"},
      {"g=2Ba", "unknown format tag \"2\""},
      {"g=1B!", "bad character \"!\" at position 2"},
      {"g=1B a", "bad character \" \" at position 2"},
      {"g=1B\x01", "bad character \"\\x01\""},
      {"g=1BAAAA=", "bad character \"=\""},
      {"g=1B", "ends inside a byte"},
      {"g=1Bf", "bad character \"f\" at its end"},
      {"g=1gA", "press 1: truncated: it ends inside a press"},    // 80
      {"g=1Aw", "press 1: truncated"},                            // 03: no key follows
      {"g=1AA", "press 1: check points start at 1"},              // 00
      {"g=1BwU", "press 1: unknown key code 5"},                  // 07 05
      {"g=1B38", "press 1: unknown key code 127"},                // 07 7f
      {"g=1B4AD", "press 1: unknown key code 384"},               // 07 80 03
      {"g=1B4EB", "press 1: unknown key code 129"},               // 07 81 01
      {"g=1BwIE", "press 1: the end of play is not the last entry"},  // 07 02 04
      {"g=1____________fw", "press 1: a number too large"},       // ff x 9, 7f
      {"http://127.0.0.1:8080/", "no game in it"},
      {"http://127.0.0.1:8080/#x=1", "no game in it"},
  };
  for (const auto& c : cases) {
    GamePresses game;
    std::string error;
    EXPECT_FALSE(recording::ReadLink(c.link, game, error)) << c.link;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.link << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(game, GamePresses{}) << c.link;
  }
}

TEST(Link, OnlyPlainWebAddressesLeadToThePage) {
  for (const char* good : {"http://127.0.0.1:8080/", "https://example.org", "HTTPS://Example.org/a/b?c=d",
                           "http://[::1]:8080/kelvomar/"}) {
    EXPECT_TRUE(recording::IsSiteAddress(good)) << good;
  }
  for (const char* bad : {"", "example.org", "file:///etc/passwd", "javascript:alert(1)",
                          "ftp://example.org/", "http://", "http:///path", "http://a b/",
                          "http://example.org/#g=", "http://example.org/\x1b[2J",
                          "http://example.org/\"><script>", "http://example.org/\xc3\xa9"}) {
    EXPECT_FALSE(recording::IsSiteAddress(bad)) << bad;
  }
  EXPECT_FALSE(recording::IsLink("game.txt"));
  EXPECT_FALSE(recording::IsLink("./g=1"));
}

// ---- Kept games ------------------------------------------------------------------

struct TextOutput final : recording::KeptOutput {
  void Append(std::string_view lines) override {
    EXPECT_EQ(lines.back(), '\n');
    text += lines;
  }
  std::string text;
};

TEST(KeptGame, PressesAtOnceAndProgressEveryHalfSecondWithoutALine) {
  TextOutput out;
  recording::GameKeeper keeper(out);
  keeper.Begin();
  // The host's steps every 8 ms of play, 2 check points each.
  std::uint64_t checkPoint = 0;
  for (std::uint64_t us = 0; us <= 2'000'000; us += 8'000, checkPoint += 2) {
    keeper.Reached(checkPoint, us);
    if (checkPoint == 100 || checkPoint == 150) keeper.Delivered({checkPoint, PcKey::Function(10)});
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.text.size();) {
    const std::size_t end = out.text.find('\n', at);
    lines.push_back(out.text.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"# kelvomar " + std::string(platform::ProgramVersion()),
                                             "100 F10", "150 F10", "# at 276", "# at 402"}))
      << out.text;
}

TEST(KeptGame, ReadBackWithItsEndAndWhereItGoesOn) {
  const std::string summary =
      "# score 3 submarines 1 checkpoints 900 seconds 12.0 end Quit page " + std::string(64, '0') + "\n";
  const std::string head = "# kelvomar 1.0.0\n1 N\n# at 500\n700 F10\n";
  const struct {
    std::string text;
    std::uint64_t playedTo;
    std::size_t continueAt;
    bool closed;
  } cases[] = {
      {head + "900 Quit\n" + summary, 900, head.size(), true},
      {head + "# at 800\n" + summary.substr(0, summary.find("Quit")) + "cut" +
           summary.substr(summary.find(" page")),
       800, head.size() + 9, true},
      {head + "# at 800\n", 800, head.size() + 9, false},
      {"# kelvomar 1.0.0\n", 0, 17, false},
      {"", 0, 0, false},
  };
  for (const auto& c : cases) {
    recording::KeptGame kept;
    platform::ReplayError error;
    ASSERT_TRUE(recording::ReadKeptGame(c.text, kept, error)) << error.message;
    EXPECT_EQ(kept.game.playedTo, c.playedTo) << c.text;
    EXPECT_EQ(kept.continueAt, c.continueAt) << c.text;
    EXPECT_EQ(kept.closing.has_value(), c.closed) << c.text;
  }
  recording::KeptGame kept;
  platform::ReplayError error;
  EXPECT_FALSE(recording::ReadKeptGame("1 N\n5 Nope\n", kept, error));
  EXPECT_EQ(error.line, 2);
}

// ---- Playing to the end ----------------------------------------------------------

// The game run straight, with a run limit and no hand-over: what the
// summary of the same presses must say.
Summary StraightRun(const std::vector<ReplayPress>& presses, std::uint64_t until) {
  tests::TestMachine machine(presses, until);
  auto game = std::make_unique<game::Game>(*machine.pc);
  try {
    game->Run();
  } catch (const platform::ProgramEnd&) {
  } catch (const platform::RunLimitReached&) {
  }
  return recording::Summarize(*machine.pc, *game);
}

TEST(PlayToEnd, EndsWhereTheProgramEndsOrElseWhereThePlayStopped) {
  const std::vector<ReplayPress> play = {{1, PcKey::Character('N')}, {1560, PcKey::Function(10)},
                                         {1600, PcKey::Function(10)}, {1620, PcKey::Up()}};
  // Cut where the game had got to: the same as a run limit there (on F10,
  // after its handler's own check points).
  for (const std::uint64_t to : {1600u, 1620u, 1621u, 5000u, 30000u}) {
    const Summary summary = recording::PlayToEnd({play, to});
    EXPECT_EQ(summary, StraightRun(play, to)) << to;
    EXPECT_EQ(summary.end, GameEnd::kCut);
    EXPECT_GE(summary.checkPoints, to);
  }
  // The panic key ends it (its handler a check point later, after the
  // handlers before it), and so does a closed window.
  std::vector<ReplayPress> f5 = play;
  f5.push_back({4000, PcKey::Down()});
  f5.push_back({4000, PcKey::Function(10)});
  f5.push_back({4000, PcKey::Function(5)});
  const Summary panic = recording::PlayToEnd({f5, 4000});
  EXPECT_EQ(panic.end, GameEnd::kF5);
  EXPECT_GT(panic.checkPoints, 4001u);
  EXPECT_EQ(panic, StraightRun(f5, 100'000));
  std::vector<ReplayPress> quit = play;
  quit.push_back({4000, {}, true});
  const Summary closed = recording::PlayToEnd({quit, 4000});
  EXPECT_EQ(closed.end, GameEnd::kQuit);
  EXPECT_EQ(closed.checkPoints, 4000u);
  // Nothing played: the machine as it starts.
  const Summary none = recording::PlayToEnd({});
  EXPECT_EQ(none.checkPoints, 0u);
  EXPECT_EQ(none.end, GameEnd::kCut);
  EXPECT_EQ(none.page, recording::PageHash(platform::Page{}));
}

TEST(PlayToEnd, TheLongestGameIsPlayedAndAnyLongerRefused) {
  const std::vector<ReplayPress> started = {{1, PcKey::Character('N')}};
  EXPECT_EQ(recording::TooLongToPlay({started, recording::kLongestGame}), "");
  EXPECT_EQ(recording::TooLongToPlay({}), "");
  const std::string tooLong = recording::TooLongToPlay({started, recording::kLongestGame + 1});
  EXPECT_NE(tooLong.find("check point " + std::to_string(recording::kLongestGame + 1)),
            std::string::npos)
      << tooLong;
  const std::vector<ReplayPress> farPress = {{1, PcKey::Character('N')}, {UINT64_MAX, PcKey::Up()}};
  EXPECT_NE(recording::TooLongToPlay({farPress, UINT64_MAX}), "");
}

// The break key ends the program at the next tone after its press, in play
// when a submarine is hit: the summary is that end's, once the game is known
// to have run that far.
TEST(PlayToEnd, TheBreakKeyEndsAtTheToneAfterIt) {
  const std::string text = tests::TempDir::Read(KELVOMAR_FIXTURES "/loaded_play.replay");
  std::vector<ReplayPress> presses;
  platform::ReplayError bad;
  ASSERT_TRUE(platform::ParseReplay(text, presses, bad)) << bad.message;
  // Loaded play hits its first submarine at 17,790.
  std::erase_if(presses, [](const ReplayPress& p) { return p.checkPoint >= 17'000; });
  presses.push_back({17'000, PcKey::Break()});
  const Summary straight = StraightRun(presses, 100'000);
  ASSERT_EQ(straight.end, GameEnd::kBreak);
  ASSERT_GT(straight.checkPoints, 17'500u);
  EXPECT_EQ(recording::PlayToEnd({presses, straight.checkPoints}), straight);
  const Summary cut = recording::PlayToEnd({presses, 17'000});
  EXPECT_EQ(cut.end, GameEnd::kCut);
  EXPECT_EQ(cut, StraightRun(presses, 17'000));
}

}  // namespace
}  // namespace kelvomar
