#include "app/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/text_file.h"
#include "platform/replay.h"

namespace kelvomar::app {

namespace {

// A settings file is a few lines; anything this large is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

// The setting a line names, "" for a blank line, a comment or no "=".
std::string_view NameOf(std::string_view line) {
  line = Trim(line);
  const std::size_t eq = line.find('=');
  if (line.empty() || line.front() == '#' || eq == std::string_view::npos) {
    return {};
  }
  return Trim(line.substr(0, eq));
}

enum class Read { kOk, kMissing, kFailed };

Read ReadFile(const std::string& path, std::string& text, std::string& error) {
  switch (ReadTextFile(path, kMaxSettingsBytes, text, error)) {
    case TextRead::kOk: return Read::kOk;
    case TextRead::kMissing: return Read::kMissing;
    case TextRead::kFailed: return Read::kFailed;
    case TextRead::kTooLarge: error = "too large for a settings file"; return Read::kFailed;
  }
  return Read::kFailed;
}

// The mode the file has, or a new file's as the umask allows.
mode_t FileMode(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes text to path whole or not at all: a temporary file beside it,
// flushed to disk, then renamed over it.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  const std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    done += ok ? static_cast<std::size_t>(n) : 0;
  }
  ok = ok && fchmod(fd, FileMode(path)) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    error = std::strerror(errno);
    std::remove(temporary.c_str());
  }
  return ok;
}

}  // namespace

std::string DefaultSettingsPath() {
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    return std::string(config) + "/kelvomar/kelvomar.conf";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.config/kelvomar/kelvomar.conf";
  }
  return {};
}

void ReadSettings(const std::string& path, bool named, Options& options, std::FILE* err) {
  std::string text;
  std::string error;
  switch (ReadFile(path, text, error)) {
    case Read::kMissing:
      if (named) std::fprintf(err, "kelvomar: cannot read %s: %s; settings ignored\n",
                              path.c_str(), error.c_str());
      return;
    case Read::kFailed:
      std::fprintf(err, "kelvomar: cannot read %s: %s; settings ignored\n", path.c_str(),
                   error.c_str());
      return;
    case Read::kOk: break;
  }
  int number = 0;
  for (const std::string_view raw : Lines(text)) {
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::size_t eq = line.find('=');
    std::string problem;
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)).empty()) {
      problem = "expected \"name = value\", not " + platform::Quoted(line);
    } else {
      const std::string_view name = Trim(line.substr(0, eq));
      problem = SetSetting(name, Trim(line.substr(eq + 1)), options);
      if (!problem.empty() && problem.rfind("unknown", 0) != 0) {
        problem = std::string(name) + ": " + problem;
      }
    }
    if (!problem.empty()) {
      std::fprintf(err, "kelvomar: %s:%d: %s; line ignored\n", path.c_str(), number,
                   problem.c_str());
    }
  }
}

bool RememberWindow(const std::string& path, const RememberedWindow& window, std::FILE* err) {
  std::string before;
  std::string error;
  if (ReadFile(path, before, error) == Read::kFailed) {
    std::fprintf(err, "kelvomar: cannot remember the window in %s: %s\n", path.c_str(),
                 error.c_str());
    return false;
  }
  const std::string fullscreen =
      std::string("fullscreen = ") + (window.fullscreen ? "yes" : "no");
  const std::string size =
      "size = " + std::to_string(window.size.w) + "x" + std::to_string(window.size.h);
  // The remembered lines take the place of the first that set the same, and
  // the window's size that of scale too, since it says the same thing.
  std::string after;
  bool fullscreenWritten = false;
  bool sizeWritten = false;
  if (before.empty()) {
    after = "# Kelvomar's settings: name = value, named as the options (kelvomar --help).\n";
  }
  for (const std::string_view line : Lines(before)) {
    const std::string_view name = NameOf(line);
    if (name == "fullscreen") {
      if (!fullscreenWritten) after += fullscreen + "\n";
      fullscreenWritten = true;
    } else if (name == "size" || name == "scale") {
      if (!sizeWritten) after += size + "\n";
      sizeWritten = true;
    } else {
      after.append(line) += "\n";
    }
  }
  if (!fullscreenWritten) after += fullscreen + "\n";
  if (!sizeWritten) after += size + "\n";
  if (after == before) {
    return true;
  }
  if (!WriteWhole(path, after, error)) {
    std::fprintf(err, "kelvomar: cannot remember the window in %s: %s\n", path.c_str(),
                 error.c_str());
    return false;
  }
  return true;
}

}  // namespace kelvomar::app
