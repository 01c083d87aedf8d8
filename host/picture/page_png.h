#pragma once
// The raw page as PNG bytes, for front ends that have no file to write and no
// PNG library (the web page hands the bytes to the browser as a download):
// 640 x 200, one bit a pixel, grey, exactly as the page stores its pixels.
// The data is stored without compression: a page is 16 kB either way.

#include <cstdint>
#include <vector>

#include "platform/page.h"

namespace kelvomar::host {

// Replaces out with the PNG file of the page; allocates only when out is
// smaller than a page's file.
void EncodePagePng(const platform::Page& page, std::vector<std::uint8_t>& out);

}  // namespace kelvomar::host
