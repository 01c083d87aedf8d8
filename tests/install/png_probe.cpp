// Tells what a PNG holds, for the install test: "WIDTH HEIGHT OPAQUE COLOURS",
// where OPAQUE counts the pixels that are not fully transparent and COLOURS
// the distinct colours among them.
// Usage: png_probe FILE

#include <cstdio>
#include <cstdint>
#include <set>

#include "host/picture/rgba_png.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_probe FILE\n");
    return 2;
  }
  kelvomar::host::RgbaPicture picture;
  std::string error;
  if (!kelvomar::host::ReadRgbaPng(argv[1], picture, error)) {
    std::fprintf(stderr, "png_probe: %s\n", error.c_str());
    return 1;
  }
  long opaque = 0;
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    if (picture.rgba[i + 3] != 0) {
      ++opaque;
      colours.insert(static_cast<std::uint32_t>(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 |
                                                picture.rgba[i + 2]));
    }
  }
  std::printf("%d %d %ld %zu\n", picture.width, picture.height, opaque, colours.size());
  return 0;
}
