#pragma once
// The text patterns of the game's ships and charges, one character per pixel
// ("1" foreground, blank background). The sprite builder plots them; the
// program's icon is drawn from them too.

#include <string_view>

namespace kelvomar::game {

// The depth charge, leaning one way and then upside down; 6 x 6 outlines.
inline constexpr std::string_view kChargeAPattern[] = {
    "   1  ",
    "  1 1 ",
    " 1   1",
    "1   1",
    " 1 1",
    "  1",
};
inline constexpr std::string_view kChargeBPattern[] = {
    "  1",
    " 1 1",
    "1   1",
    " 1   1",
    "  1 1",
    "   1",
};

// The destroyer from the side: 28 pixels long, 7 rows high.
inline constexpr std::string_view kShipPattern[] = {
    "           11",
    "    1      1111",
    "     111   11111       1 1",
    "1    111   11111       1 1",
    " 111111111111111111111111111",
    "  1111111111111111111111",
    "   111111111111111111111",
};

// The submarine: conning tower with periscope (column 19) over a hull of two rows.
inline constexpr std::string_view kSubPattern[] = {
    "                  1",
    "                  1",
    "               11111",
    "               11111",
    "  1111111111111111111111111111",
    "11111111111111111111111111111",
};

}  // namespace kelvomar::game
