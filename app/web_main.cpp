// The web build's entry: what the page's script calls. A run is the whole
// program, as on the command line, for the options in the page's address;
// the page starts another for "Play again".

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/game_commands.h"
#include "app/games_folder.h"
#include "app/run.h"
#include "app/url_options.h"
#include "host/picture/page_png.h"
#include "host/web/dom_keys.h"
#include "platform/page.h"

namespace {

// Every run records its presses here, so that "Save recording" can hand
// them over at any moment, exactly as --record writes them.
constexpr char kRecordingPath[] = "/kelvomar-recording.txt";
// The replay script the address names, as the page downloaded it. Whatever
// the address said ("./a", "..", "/"), the program reads this file, and
// its messages name the script as the address did.
constexpr char kReplayPath[] = "/kelvomar-replay.txt";

// The address's options for a run; false, with the message on standard
// error, when they are bad.
bool ReadAddress(const char* query, kelvomar::app::Options& options) {
  kelvomar::app::ParseResult parsed = kelvomar::app::ParseUrlOptions(query);
  if (!parsed.ok) {
    std::fprintf(stderr, "kelvomar: %s\n", parsed.error.c_str());
    return false;
  }
  options = std::move(parsed.options);
  if (!options.replayPath.empty()) {
    options.replayName = std::exchange(options.replayPath, kReplayPath);
  }
  options.recordPath = kRecordingPath;
  return true;
}

// The page's modifier bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Caps Lock.
kelvomar::host::KeyMods ModsOf(int mods) {
  return {(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0};
}

// A run for the address's options, as adjust sets them for what the page
// asks; its exit code. As on the command line: a fault that escapes the run
// is one line and exit code 3, never an exception thrown into the page's
// script.
template <typename Adjust>
int RunForThePage(const char* query, Adjust adjust) {
  kelvomar::app::Options options;
  if (!ReadAddress(query, options) || !adjust(options)) {
    return kelvomar::app::kExitBadInput;
  }
  const int status = kelvomar::app::Guarded(
      [&options] { return kelvomar::app::Run(options, stdout, stderr); }, stderr);
  std::fflush(stdout);  // the summary, for the page
  return status;
}

// A command's one line on standard output, for the page to read at once.
int Answered(int status) {
  std::fflush(stdout);
  return status;
}

// A string for the page, which frees it.
char* ForThePage(const std::string& text) {
  auto* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) {
    std::memcpy(out, text.c_str(), text.size() + 1);
  }
  return out;
}

}  // namespace

extern "C" {

// Whether the address's options are good, as a run would read them: the
// page asks before it downloads the replay the address names.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_check(const char* query) {
  kelvomar::app::Options options;
  return ReadAddress(query, options) ? kelvomar::app::kExitEnded : kelvomar::app::kExitBadInput;
}

// Where the page puts the replay script it downloaded.
EMSCRIPTEN_KEEPALIVE const char* kelvomar_web_replay_path() { return kReplayPath; }

// The largest replay script the program reads: the page downloads no more
// than one byte past it, and the program then says the script is too large.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_max_replay_bytes() {
  return static_cast<int>(kelvomar::app::kMaxReplayBytes);
}

// Runs the program once, a new game; returns its exit code. Error lines go
// to standard error, which the page shows, and the game's summary at its
// end to standard output. The game is kept as it is played in the games
// folder (kelvomar_web_games_folder), on the page's file system, from where
// the page keeps it in the browser.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_run(const char* query) {
  return RunForThePage(query, [](kelvomar::app::Options&) { return true; });
}

// Watches the game of source (a replay script on the page's file system, or
// a link) as --watch does: at its own pace, to its end or, for a game cut
// off, to where it was kept, moved by the page's watching controls and keys
// (kelvomar_web_watch_key). The game's own keys do not reach it until the
// player takes it over; from there it is a new game, kept in the games
// folder as it is played, and its summary is printed at its end.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_watch(const char* query, const char* source) {
  return RunForThePage(query, [source](kelvomar::app::Options& options) {
    options.watchSource = source;
    return true;
  });
}

// Goes on with the game the page put in the games folder, as --resume does:
// unseen to where it was kept, then the player's keys, kept in the same file.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_resume(const char* query) {
  return RunForThePage(query, [](kelvomar::app::Options& options) {
    options.resume = true;
    return true;
  });
}

// The link of the game of source (a file or a link) at site, on standard
// output, exactly as --link prints it.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_link(const char* source, const char* site) {
  return Answered(kelvomar::app::LinkCommand(source, site, stdout, stderr));
}

// The summary of the game of source (a file or a link) played through
// unseen, on standard output, exactly as --verify prints it.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_verify(const char* source) {
  return Answered(kelvomar::app::VerifyCommand(source, stdout, stderr));
}

// A game of a file or a link as a replay script, one line at a time on
// standard output: how the page saves a shared game's recording.
EMSCRIPTEN_KEEPALIVE int kelvomar_web_script(const char* source) {
  return Answered(kelvomar::app::ScriptCommand(source, stdout, stderr));
}

// Where the program keeps the game being played, on the page's file system.
EMSCRIPTEN_KEEPALIVE char* kelvomar_web_games_folder() {
  return ForThePage(kelvomar::app::GamesFolder());
}

// The name a kept game started at seconds (since 1970) has in that folder.
EMSCRIPTEN_KEEPALIVE char* kelvomar_web_game_file_name(double seconds) {
  return ForThePage(kelvomar::app::FormatGameFileName({static_cast<std::time_t>(seconds), 1}));
}

// The recording so far, complete on the page's file system.
EMSCRIPTEN_KEEPALIVE const char* kelvomar_web_recording() {
  std::fflush(nullptr);
  return kRecordingPath;
}

// A key press by the browser's names, mapped by the key table; packed as
// dom_keys.h packs it, or -1 when the key is the browser's. mods: 1 Shift,
// 2 Ctrl, 4 Alt, 8 Caps Lock, 16 Meta. The page keeps the browser from
// acting on the key when the game takes it.
EMSCRIPTEN_KEEPALIVE std::int32_t kelvomar_web_map_key(const char* key, const char* code,
                                                       int mods) {
  const kelvomar::host::KeyMods keyMods = ModsOf(mods);
  const kelvomar::host::MappedKey mapped = kelvomar::host::MapDomKey(key, code, keyMods);
  return kelvomar::host::KeyIsTheGames(mapped, keyMods, (mods & 16) != 0)
             ? kelvomar::host::PackKey(mapped)
             : -1;
}

// What a key press means while a game is watched: the command's kind (0
// for none), its value in *value, as the page's queue of events takes them
// (dom_keys.h). The page keeps the browser from acting on such a key.
EMSCRIPTEN_KEEPALIVE std::int32_t kelvomar_web_watch_key(const char* key, const char* code,
                                                         int mods, std::int32_t* value) {
  const kelvomar::host::KeyMods keyMods = ModsOf(mods);
  const kelvomar::host::WatchCommand command = kelvomar::host::MapDomWatchKey(key, code, keyMods);
  *value = kelvomar::host::WatchValueForPage(command);
  return static_cast<std::int32_t>(command.kind);
}

// The PNG of a raw page (the page's own bytes, row by row): its size goes to
// *bytes, and the caller frees the result.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kelvomar_web_page_png(const std::uint8_t* bits, int* bytes) {
  kelvomar::platform::Page page;
  for (int y = 0; y < kelvomar::platform::Page::kHeight; ++y) {
    std::memcpy(page.Row(y), bits + y * kelvomar::platform::Page::kBytesPerRow,
                kelvomar::platform::Page::kBytesPerRow);
  }
  std::vector<std::uint8_t> png;
  kelvomar::host::EncodePagePng(page, png);
  auto* out = static_cast<std::uint8_t*>(std::malloc(png.size()));
  if (out != nullptr) {
    std::memcpy(out, png.data(), png.size());
    *bytes = static_cast<int>(png.size());
  }
  return out;
}

}  // extern "C"
