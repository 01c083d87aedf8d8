// Writes the program's icons for the desktop, at build time, from the same
// drawing the window uses: DIR/NxN/apps/ID.png for each size N given, and
// DIR/scalable/apps/ID.svg.
// Usage: kelvomar_make_icons DIR ID SIZE...

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/icon.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "kelvomar_make_icons: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    return Fail("usage: kelvomar_make_icons DIR ID SIZE...");
  }
  const std::filesystem::path dir = argv[1];
  const std::string id = argv[2];
  std::error_code made;
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      return Fail(std::string("not an icon size: ") + argv[i]);
    }
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = dir / name / "apps";
    std::filesystem::create_directories(folder, made);
    std::string error;
    if (made || !kelvomar::host::WriteRgbaPng(kelvomar::app::IconPicture(size),
                                              (folder / (id + ".png")).string(), error)) {
      return Fail(made ? folder.string() + ": " + made.message() : error);
    }
  }
  const std::filesystem::path folder = dir / "scalable" / "apps";
  std::filesystem::create_directories(folder, made);
  std::ofstream svg(folder / (id + ".svg"));
  svg << kelvomar::app::IconSvg();
  svg.close();
  if (made || !svg) {
    return Fail("cannot write " + (folder / (id + ".svg")).string());
  }
  return 0;
}
