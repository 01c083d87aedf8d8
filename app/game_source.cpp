/*
 * Turns a source into a loaded game. A link is decoded from its own text; anything else is read as
 * a script file of at most kMaxReplayBytes and parsed, with a one-line warning when it names
 * another version. LoadGameToPlayThrough adds the length check on top of LoadGame.
 */
#include "app/game_source.h"

#include "app/text_file.h"
#include "platform/version.h"
#include "recording/link.h"
#include "recording/play_to_end.h"

namespace kelvomar::app {

bool ReadScriptFile(const std::string& path, const std::string& name, std::string& text,
                    std::string& error) {
  std::string reason;
  switch (ReadTextFile(path, kMaxReplayBytes, text, reason)) {
    case TextRead::kOk: return true;
    case TextRead::kTooLarge: error = name + ": too large for a replay script (over 4 MiB)"; return false;
    // A missing file and a failed read share one message, carrying ReadTextFile's reason.
    case TextRead::kMissing:
    case TextRead::kFailed: break;
  }
  error = "cannot read " + name + ": " + reason;
  return false;
}

void WarnOfOtherVersion(const std::string& path, std::string_view script, std::FILE* err) {
  const std::string recorded = platform::RecordedVersion(script);
  const std::string_view running = platform::ProgramVersion();
  // A script with no recorded version gives an empty string and no warning.
  if (recorded.empty() || recorded == running) {
    return;
  }
  std::fprintf(err,
               "kelvomar: warning: %s: recorded by kelvomar %s, replayed by kelvomar %.*s; "
               "its presses may fall at other moments\n",
               path.c_str(), recorded.c_str(), static_cast<int>(running.size()), running.data());
}

bool LoadGame(const std::string& source, const std::string& name, recording::KeptGame& game,
              std::string& error, std::FILE* err) {
  if (recording::IsLink(source)) {
    // Cleared first, so a game read from a link carries no closing summary from an earlier load.
    game = {};
    if (!recording::ReadLink(source, game.game, error)) {
      error = "bad link: " + error;
      return false;
    }
    return true;
  }
  std::string text;
  if (!ReadScriptFile(source, name, text, error)) {
    return false;
  }
  platform::ReplayError bad;
  // The whole text is parsed here, with no trimming of an unfinished last line.
  if (!recording::ReadKeptGame(text, game, bad)) {
    error = name + ":" + std::to_string(bad.line) + ": " + bad.message;
    return false;
  }
  WarnOfOtherVersion(name, text, err);
  return true;
}

bool LoadGameToPlayThrough(const std::string& source, const std::string& name,
                           recording::KeptGame& game, std::string& error, std::FILE* err) {
  if (!LoadGame(source, name, game, error, err)) {
    return false;
  }
  if (const std::string tooLong = recording::TooLongToPlay(game.game); !tooLong.empty()) {
    // A link is named just "link" instead of echoing its long text.
    error = (recording::IsLink(source) ? "link" : name) + ": " + tooLong;
    return false;
  }
  return true;
}

}  // namespace kelvomar::app
