#pragma once
// The web page's options, from its address: the command line's options by
// the same names without the dashes (palette=green&speed=max). Errors name
// the option as the address does.

#include <string_view>

#include "app/options.h"

namespace kelvomar::app {

// query: the address's part after '?', still percent-encoded.
ParseResult ParseUrlOptions(std::string_view query);

}  // namespace kelvomar::app
