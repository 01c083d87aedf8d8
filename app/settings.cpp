/*
 * Reads the player's settings file of "name = value" lines and hands each line to a setter, with
 * one warning per bad line. ReadWhole loads the file whole under a 64 KiB bound, and
 * ReadNameValueFile trims each line, skips blanks and '#' comments, and reports what the setter
 * rejects with file and line number. ReadSettings binds that setter to SetSetting on one Options.
 */
#include "app/settings.h"

#include <string_view>

#include "app/text_file.h"
#include "app/xdg_path.h"
#include "platform/replay.h"
#include "platform/text_lines.h"

namespace kelvomar::app {

namespace {

// A settings file is a few lines; anything this large is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

using platform::Lines;
using platform::Trim;

// Reads the file whole into text; false with one warning on err (if any)
// when it cannot, or when it is missing and was named.
bool ReadWhole(const std::string& path, bool named, std::string& text, std::FILE* err) {
  std::string error;
  switch (ReadTextFile(path, kMaxSettingsBytes, text, error)) {
    case TextRead::kOk: return true;
    case TextRead::kMissing:
      // An unnamed (default) file that is absent is silent; a named one falls through to the
      // warning with the system's reason.
      if (!named) return false;
      break;
    case TextRead::kFailed: break;
    // ReadTextFile gives no reason for this case, so one is written here.
    case TextRead::kTooLarge: error = "too large for a settings file"; break;
  }
  if (err != nullptr) {
    std::fprintf(err, "kelvomar: cannot read %s: %s; settings ignored\n", path.c_str(),
                 error.c_str());
  }
  return false;
}

}  // namespace

std::string DefaultSettingsPath() {
  return XdgPath("XDG_CONFIG_HOME", ".config", "kelvomar/kelvomar.conf");
}

void ReadNameValueFile(const std::string& path, bool named, const SetLine& set, std::FILE* err) {
  std::string text;
  if (!ReadWhole(path, named, text, err)) {
    return;
  }
  // Counts every line, blanks and comments too, so a warning's number matches the file's own line.
  int number = 0;
  for (const std::string_view raw : Lines(text)) {
    ++number;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::size_t eq = line.find('=');
    std::string problem;
    // A line without '=' or with an empty name, such as "= 3", is refused without calling set.
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)).empty()) {
      problem = "expected \"name = value\", not " + platform::Quoted(line);
    } else {
      const std::string_view name = Trim(line.substr(0, eq));
      problem = set(name, Trim(line.substr(eq + 1)));
      // Messages starting "unknown" stand as set wrote them; others get the name first, as "speed:
      // ..." for a bad "speed = fast".
      if (!problem.empty() && problem.rfind("unknown", 0) != 0) {
        problem = std::string(name) + ": " + problem;
      }
    }
    if (!problem.empty() && err != nullptr) {
      std::fprintf(err, "kelvomar: %s:%d: %s; line ignored\n", path.c_str(), number,
                   problem.c_str());
    }
  }
}

void ReadSettings(const std::string& path, bool named, Options& options, std::FILE* err) {
  ReadNameValueFile(
      path, named,
      [&options](std::string_view name, std::string_view value) {
        return SetSetting(name, value, options);
      },
      err);
}

}  // namespace kelvomar::app
