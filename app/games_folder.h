#pragma once
// The kept games' folder: every game played in a window is written there as
// it is played, one file a game, named by the moment it started.

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/kept_game.h"

namespace kelvomar::app {

// $XDG_DATA_HOME/kelvomar/games, else ~/.local/share/kelvomar/games; "" when
// neither variable leads anywhere.
std::string GamesFolder();

// A game's file name: its start in UTC, and which game started in that
// second: "2026-05-01T10-00-03Z.txt", then "2026-05-01T10-00-03Z-2.txt".
struct GameFileName {
  std::time_t start = 0;
  int sequence = 1;
  bool operator==(const GameFileName&) const = default;
};
std::string FormatGameFileName(const GameFileName& name);
std::optional<GameFileName> ParseGameFileName(std::string_view name);

// A kept game's file, open for writing and locked while it is, so that no
// other run resumes a game being played.
class KeptGameFile final : public recording::KeptOutput {
 public:
  // A new file in folder (made if missing), named by start; never over an
  // existing file, a link or a device. nullptr with error when none can be made.
  static std::unique_ptr<KeptGameFile> Create(const std::string& folder, std::time_t start,
                                              std::string& error);
  // An existing game's file, its text read into text. nullptr with error when
  // it is not a plain file, cannot be read, or another run holds it.
  static std::unique_ptr<KeptGameFile> Open(const std::string& path, std::string& text,
                                            std::string& error);
  ~KeptGameFile();
  KeptGameFile(const KeptGameFile&) = delete;
  KeptGameFile& operator=(const KeptGameFile&) = delete;

  // Drops everything from offset on; lines appended go there.
  bool CutAt(std::size_t offset, std::string& error);
  // Each call is written at once: a line on disk as soon as it is whole. The
  // first failure stops the writing and is kept in error().
  void Append(std::string_view lines) override;

  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  KeptGameFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
  std::string error_;
};

// The kept games' files in folder, newest first. Only plain files named as
// games are: anything else there is left alone.
struct KeptGameEntry {
  std::string path;
  GameFileName name;
};
std::vector<KeptGameEntry> ListKeptGames(const std::string& folder);

}  // namespace kelvomar::app
