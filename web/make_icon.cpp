// Writes the page's icon at build time: the same scalable picture the
// desktop gets, from the same drawing. Run by Node.js, as the web build
// cannot run programs of its own otherwise.
// Usage: kelvomar_web_icon FILE

#include <cstdio>
#include <fstream>

#include "app/icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvomar_web_icon FILE\n");
    return 1;
  }
  std::ofstream svg(argv[1], std::ios::binary);
  svg << kelvomar::app::IconSvg();
  svg.close();
  if (!svg) {
    std::fprintf(stderr, "kelvomar_web_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
