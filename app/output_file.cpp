#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvomar::app {

namespace {

constexpr char kDanglingSymlink[] = "a symlink to a file that does not exist";

// Opens for writing, never truncating; created tells whether the file is new.
// -1 with the reason in error when it cannot be.
int OpenUntouched(const std::string& path, bool& created, std::string& error) {
  constexpr int kWrite = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  created = false;
  int fd = open(path.c_str(), kWrite);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL makes no file through a symlink: one to nothing fails here.
    fd = open(path.c_str(), kWrite | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
      error = kDanglingSymlink;
      return -1;
    }
  }
  if (fd < 0) {
    error = std::strerror(errno);
  }
  return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string RefusedOutput(const std::string& path, std::span<const InputFile> inputs) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    struct stat link {};
    const bool dangling =
        errno == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    return dangling ? "cannot write " + path + ": " + kDanglingSymlink : std::string();
  }
  if (!S_ISREG(named.st_mode)) {
    return {};
  }
  for (const InputFile& input : inputs) {
    struct stat read {};
    if (!input.path.empty() && stat(input.path.c_str(), &read) == 0 && SameFile(read, named)) {
      return "cannot write " + path + ": it is the file of " + input.what +
             ", which this run reads";
    }
  }
  return {};
}

OutputFile::~OutputFile() {
  if (file_ == nullptr) {
    return;
  }
  if (created_ && !kept_) {
    // Only the file this opening made, should the name lead elsewhere by now.
    struct stat opened {};
    struct stat named {};
    if (fstat(fileno(file_), &opened) == 0 && lstat(path_.c_str(), &named) == 0 &&
        SameFile(opened, named)) {
      unlink(path_.c_str());
    }
  }
  std::fclose(file_);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  std::string reason;
  const int fd = OpenUntouched(path, created_, reason);
  if (fd >= 0) {
    file_ = fdopen(fd, "w");  // "w" here truncates nothing: the file is open already
    if (file_ == nullptr) reason = std::strerror(errno);
  }
  if (file_ == nullptr) {
    error = "cannot write " + path + ": " + reason;
    if (fd >= 0) {
      close(fd);
      if (created_) unlink(path.c_str());
    }
    return false;
  }
  return true;
}

bool OutputFile::Keep(std::string& error) {
  if (file_ == nullptr) {
    return true;
  }
  kept_ = true;
  struct stat opened {};
  const int fd = fileno(file_);
  if (fstat(fd, &opened) != 0 || (S_ISREG(opened.st_mode) && ftruncate(fd, 0) != 0)) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace kelvomar::app
