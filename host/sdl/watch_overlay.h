#pragma once
// The controls of a watched game as the window shows them: a small box over
// the picture's lower left corner, just above the page's last text row, in
// the page's own font and phosphor colour, with where the game is, its
// length, the speed, whether it is paused, and the keys. Drawn by the window over the scaled picture, never
// into the page: F12's picture and --screenshot stay the page itself.

#include <array>
#include <string_view>
#include <cstdint>

#include "host/backend.h"
#include "host/picture/picture.h"

namespace kelvomar::host {

class WatchOverlay {
 public:
  // Composes the box's text; a status that is not watching hides it.
  void Show(const WatchStatus& status);
  bool visible() const { return visible_; }

  // Where the box goes in an output of w x h whose picture is at picture:
  // inside the picture, at its lower left above the last text row; empty
  // when it does not fit.
  static Rect Place(const Rect& picture);
  // Draws the box, as big as Place made it, into 32-bit pixels that point at
  // its top left corner (pitch in pixels).
  void Draw(const Rect& box, std::uint32_t* pixels, int pitch, std::uint32_t background,
            std::uint32_t frame, std::uint32_t ink) const;

  // The box's text: lines of at most so many characters.
  static constexpr int kLines = 3;
  static constexpr int kColumns = 44;

 private:
  std::array<char, 96> status_{};  // the first line; the keys follow
  bool visible_ = false;
};

}  // namespace kelvomar::host
