#pragma once
// The program's icon: the game in miniature (the destroyer on the waves, a
// depth charge on its way down, a submarine below), drawn from the game's own
// sprite patterns on a dark tile. Every size is whole-pixel blocks, so it
// stays crisp: the window, the desktop's bitmaps and its scalable picture
// all come from here.

#include <string>

#include "host/picture/rgba_png.h"

namespace kelvomar::app {

// The icon at size x size pixels, 8 to 1024.
host::RgbaPicture IconPicture(int size);

// The scalable icon: an SVG picture of the same cells, one rectangle a run.
std::string IconSvg();

}  // namespace kelvomar::app
