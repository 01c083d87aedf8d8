#include "app/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/settings.h"
#include "app/text_file.h"
#include "app/xdg_path.h"
#include "platform/replay.h"

namespace kelvomar::app {

namespace {

// The state file is a few lines; one this large was not written here.
constexpr std::size_t kMaxStateBytes = 64 * 1024;

std::string RememberedText(const RememberedWindow& remembered) {
  std::string text =
      "# The window as the player left it, remembered by kelvomar at exit.\n"
      "# Settings belong in kelvomar.conf, which wins over this (kelvomar --help).\n";
  if (remembered.fullscreen) {
    text += std::string("fullscreen = ") + (*remembered.fullscreen ? "yes" : "no") + "\n";
  }
  if (remembered.size) {
    text += "size = " + std::to_string(remembered.size->w) + "x" +
            std::to_string(remembered.size->h) + "\n";
  }
  return text;
}

// Makes the folder and those above it that are missing, private to the
// player as the state folders are meant to be.
bool MakeFolders(const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = made.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is on disk once the folder is; a file system that cannot sync
// a folder has nothing more to do for it, so a failure here is not one.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Writes text to path whole or not at all; writes nothing when the file
// already says the same.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      error = "not a plain file; left as it is";
      return false;
    }
    std::string before;
    std::string reason;
    if (ReadTextFile(path, kMaxStateBytes, before, reason) == TextRead::kOk && before == text) {
      return true;
    }
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!MakeFolders(folder, error)) {
    return false;
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    error = std::strerror(failure);
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

std::string DefaultStatePath() {
  return XdgPath("XDG_STATE_HOME", ".local/state", "kelvomar/window.state");
}

RememberedWindow ReadRememberedWindow(const std::string& path, std::FILE* err) {
  RememberedWindow remembered;
  // The values are read as the settings file reads them, one at a time.
  const auto set = [&remembered](std::string_view name, std::string_view value) {
    Options read;
    if (name != "fullscreen" && name != "size") {
      return "unknown setting " + platform::Quoted(name);
    }
    std::string problem = SetSetting(name, value, read);
    if (problem.empty() && name == "fullscreen") {
      remembered.fullscreen = read.fullscreen;
    } else if (problem.empty()) {
      remembered.size = read.size;
    }
    return problem;
  };
  ReadNameValueFile(path, false, set, err);
  return remembered;
}

void ApplyRemembered(const RememberedWindow& remembered, Options& options) {
  if (remembered.fullscreen) {
    options.fullscreen = *remembered.fullscreen;
  }
  if (remembered.size) {
    options.size = *remembered.size;
  }
}

RememberedWindow AfterRun(const RememberedWindow& before, const host::WindowState& started,
                          const host::WindowState& ended) {
  RememberedWindow after = before;
  if (ended.fullscreen != started.fullscreen) {
    after.fullscreen = ended.fullscreen;
  }
  if (ended.width != started.width || ended.height != started.height) {
    after.size = WindowSize{ended.width, ended.height};
  }
  return after;
}

bool WriteRememberedWindow(const std::string& path, const RememberedWindow& remembered,
                           std::FILE* err) {
  std::string error;
  if (!WriteWhole(path, RememberedText(remembered), error)) {
    std::fprintf(err, "kelvomar: cannot remember the window in %s: %s\n", path.c_str(),
                 error.c_str());
    return false;
  }
  return true;
}

bool RememberWindow(const std::string& path, const host::WindowState& started,
                    const host::WindowState& ended, std::FILE* err) {
  // Read again, quietly (the start said what was wrong): another window may
  // have remembered something meanwhile, and what this one did not change
  // is kept.
  const RememberedWindow before = ReadRememberedWindow(path, nullptr);
  return WriteRememberedWindow(path, AfterRun(before, started, ended), err);
}

}  // namespace kelvomar::app
