#pragma once
// Runs the real kelvomar binary for end-to-end tests, in a temporary folder
// that is removed afterwards.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvomar::tests {

// Root may write over any file, so a test of what the program leaves alone
// runs it as this user (nobody) when the tests run as root.
constexpr uid_t kUnprivilegedUser = 65534;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvomar-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Hands the folder to the unprivileged user when the tests run as root,
  // so that a program run as that user may make files in it.
  bool GiveToUnprivilegedUser() const {
    return geteuid() != 0 || chown(path_.c_str(), kUnprivilegedUser, kUnprivilegedUser) == 0;
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
    return File(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string err;  // standard error
  std::string out;  // standard output
};

// Runs KELVOMAR_BINARY with args; extraEnv entries are "NAME=value";
// meanwhile, if given, runs in the test while the program does (with its pid);
// unprivileged runs it as kUnprivilegedUser when the tests run as root.
// A game played in a window is kept in a scratch folder unless extraEnv
// names one in XDG_DATA_HOME: never in the home of whoever runs the tests.
inline RunResult RunKelvomar(const std::vector<std::string>& args,
                             const std::vector<std::string>& extraEnv = {},
                             const std::function<void(pid_t)>& meanwhile = nullptr,
                             bool unprivileged = false) {
  TempDir io;
  TempDir data;  // the kept games' folder, unless extraEnv names one
  const std::string outPath = io.File("stdout");
  const std::string errPath = io.File("stderr");
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_DATA_HOME", data.File("").c_str(), 1);
    for (const auto& e : extraEnv) {
      putenv(const_cast<char*>(e.c_str()));
    }
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) {
      _exit(127);
    }
    if (unprivileged && geteuid() == 0 &&
        (!data.GiveToUnprivilegedUser() || setgroups(0, nullptr) != 0 ||
         setgid(kUnprivilegedUser) != 0 || setuid(kUnprivilegedUser) != 0)) {
      _exit(126);
    }
    alarm(120);  // a program that hangs fails its test instead of the whole run
    std::vector<char*> argv;
    std::string binary = KELVOMAR_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  if (meanwhile) {
    meanwhile(pid);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = TempDir::Read(outPath);
  result.err = TempDir::Read(errPath);
  return result;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kelvomar::tests
