#pragma once
// An output file the player named (--trace, --record): opened before the run
// starts, so that a path that cannot be written is said at once, yet emptied
// only once the run has started. A run that cannot start leaves the file as
// it was, and takes away again a file that its own opening created.

#include <cstdio>
#include <span>
#include <string>

namespace kelvomar::app {

// A file the run reads, and what it is to the run ("--replay").
struct InputFile {
  std::string path;
  const char* what;
};

// Whether path, named for output, may be written: "" when it may, else one
// line saying why not. A symlink to nothing is refused (its target is not
// the program's to make), and so is any file that the run reads, under any
// name (a device or a pipe is no such file).
std::string RefusedOutput(const std::string& path, std::span<const InputFile> inputs);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // closes; a file created by Open and never kept is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens path for writing without touching what it holds: through a
  // symlink to a file, and a device or a pipe as it is; never through a
  // symlink to nothing. False with one line in error.
  bool Open(const std::string& path, std::string& error);
  // The run has started: an existing plain file is emptied for the new
  // contents. Nothing to do when not open. False with one line in error.
  bool Keep(std::string& error);

  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace kelvomar::app
