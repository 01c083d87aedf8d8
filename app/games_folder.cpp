/*
 * Keeps one file a game in a folder, named by its start second in UTC and a sequence number. The
 * name is formatted and parsed so that only names this code writes are read back. Create makes a
 * new file without ever replacing one and locks it, and Open locks an existing one and reads it.
 * Both hand back a KeptGameFile that closes its descriptor, and so drops the lock, when destroyed.
 * CutAt sets where Append writes, and ListKeptGames finds the files and sorts them newest first.
 */
#include "app/games_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/game_source.h"
#include "app/xdg_path.h"

namespace kelvomar::app {

namespace {

constexpr std::string_view kExtension = ".txt";
// Games started in one second: far more than a player can start.
constexpr int kMostInOneSecond = 1000;

std::string SystemError() { return std::strerror(errno); }

// Makes folder and its parents, new ones private to the player.
bool MakeFolder(const std::string& folder, std::string& error) {
  // Starting the search at 1 skips a leading slash: "/a/b" makes "/a" then "/a/b", the last pass
  // having slash at npos and taking the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // A part that already exists is passed over; only new ones get mode 0700, less the umask.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + part + ": " + SystemError();
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool TakeNumber(std::string_view& text, std::size_t digits, int& value) {
  if (text.size() < digits) return false;
  // All digits characters must be taken, so "12" for 4 digits fails; a sign that from_chars
  // accepts for int is caught by the round trip in ParseGameFileName.
  const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
  if (error != std::errc{} || end != text.data() + digits) return false;
  text.remove_prefix(digits);
  return true;
}

bool TakeMark(std::string_view& text, char mark) {
  if (text.empty() || text.front() != mark) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string GamesFolder() { return XdgPath("XDG_DATA_HOME", ".local/share", "kelvomar/games"); }

std::string FormatGameFileName(const GameFileName& name) {
  std::tm utc{};
  gmtime_r(&name.start, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &utc);
  std::string text = stamp;
  if (name.sequence > 1) {
    text += '-';
    text += std::to_string(name.sequence);
  }
  text += kExtension;
  return text;
}

std::optional<GameFileName> ParseGameFileName(std::string_view text) {
  const std::string_view whole = text;
  if (!text.ends_with(kExtension)) return std::nullopt;
  text.remove_suffix(kExtension.size());
  std::tm utc{};
  if (!TakeNumber(text, 4, utc.tm_year) || !TakeMark(text, '-') ||
      !TakeNumber(text, 2, utc.tm_mon) || !TakeMark(text, '-') ||
      !TakeNumber(text, 2, utc.tm_mday) || !TakeMark(text, 'T') ||
      !TakeNumber(text, 2, utc.tm_hour) || !TakeMark(text, '-') ||
      !TakeNumber(text, 2, utc.tm_min) || !TakeMark(text, '-') ||
      !TakeNumber(text, 2, utc.tm_sec) || !TakeMark(text, 'Z')) {
    return std::nullopt;
  }
  GameFileName name;
  if (!text.empty()) {
    // The suffix must be 2 or more with no leading zero, as FormatGameFileName writes it: "-02"
    // and "-1" are refused, and a first game has no suffix.
    if (!TakeMark(text, '-') || text.empty() || text.front() == '0' ||
        !TakeNumber(text, text.size(), name.sequence) || name.sequence < 2) {
      return std::nullopt;
    }
  }
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm normalises out-of-range fields, turning 31 February into a day of March, which then
  // formats differently and fails the comparison below.
  name.start = timegm(&utc);
  // Only a name this program writes: no 31st of February, no hour 25.
  if (FormatGameFileName(name) != whole) {
    return std::nullopt;
  }
  return name;
}

std::unique_ptr<KeptGameFile> KeptGameFile::Create(const std::string& folder, std::time_t start,
                                                   std::string& error) {
  if (folder.empty()) {
    error = "neither XDG_DATA_HOME nor HOME names a folder for it";
    return nullptr;
  }
  if (!MakeFolder(folder, error)) {
    return nullptr;
  }
  // Sequences 1 to 1000 are tried in turn; only EEXIST moves on to the next number, and any other
  // error stops at once.
  for (int sequence = 1; sequence <= kMostInOneSecond; ++sequence) {
    const std::string path = folder + "/" + FormatGameFileName({start, sequence});
    // O_EXCL: never over a file, a link or a device already there.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      flock(fd, LOCK_EX | LOCK_NB);  // new: nobody else holds it
      return std::unique_ptr<KeptGameFile>(new KeptGameFile(fd, path));
    }
    if (errno != EEXIST) {
      error = "cannot make " + path + ": " + SystemError();
      return nullptr;
    }
  }
  error = "too many games started in one second in " + folder;
  return nullptr;
}

std::unique_ptr<KeptGameFile> KeptGameFile::Open(const std::string& path, std::string& text,
                                                 std::string& error) {
  // O_NONBLOCK keeps the open from waiting on a FIFO named as a game; the file type is checked
  // only after opening.
  const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open " + path + ": " + SystemError();
    return nullptr;
  }
  // Owned from here, so every failure below closes the descriptor through the destructor.
  std::unique_ptr<KeptGameFile> file(new KeptGameFile(fd, path));
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = path + ": not a plain file";
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = path + ": " + (errno == EWOULDBLOCK ? "being played by another kelvomar" : SystemError());
    return nullptr;
  }
  if (static_cast<std::uint64_t>(status.st_size) > kMaxReplayBytes) {
    error = path + ": too large for a replay script (over 4 MiB)";
    return nullptr;
  }
  text.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < text.size()) {
    // pread does not move the file offset, so it stays at 0 and writes would land at the start
    // until CutAt moves it; EINTR retries, and zero bytes ends the loop early if the file shrank.
    const ssize_t n = pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return file;
}

KeptGameFile::~KeptGameFile() { close(fd_); }

bool KeptGameFile::CutAt(std::size_t offset, std::string& error) {
  // The file is shortened first, then the offset is moved to the cut so that later Append calls
  // continue there.
  if (ftruncate(fd_, static_cast<off_t>(offset)) != 0 ||
      lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    error = "cannot continue " + path_ + ": " + SystemError();
    return false;
  }
  return true;
}

void KeptGameFile::Append(std::string_view lines) {
  // Short writes go on from where they stopped; once error_ is set, every later call writes
  // nothing.
  while (error_.empty() && !lines.empty()) {
    const ssize_t n = write(fd_, lines.data(), lines.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? SystemError() : "nothing written";
      return;
    }
    lines.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::vector<KeptGameEntry> ListKeptGames(const std::string& folder) {
  std::vector<KeptGameEntry> games;
  std::error_code error;
  // A folder that cannot be read, or an error while stepping, ends the listing with what was found
  // so far, which is empty for a missing folder.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const auto name = ParseGameFileName(it->path().filename().string());
    std::error_code ignored;
    // symlink_status does not follow links, so a link named as a game is left out, as are folders
    // and devices.
    if (name && it->symlink_status(ignored).type() == std::filesystem::file_type::regular) {
      games.push_back({it->path().string(), *name});
    }
  }
  // Newest start first, and within one second the higher sequence first, since it was created
  // later.
  std::sort(games.begin(), games.end(), [](const KeptGameEntry& a, const KeptGameEntry& b) {
    return a.name.start != b.name.start ? a.name.start > b.name.start
                                        : a.name.sequence > b.name.sequence;
  });
  return games;
}

}  // namespace kelvomar::app
