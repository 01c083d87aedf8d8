/*
 * Counts foreground pixels across the whole page by summing each byte's bits.
 */
#include "platform/page.h"

#include <bit>

namespace kelvomar::platform {

int Page::CountForeground() const {
  int count = 0;
  for (const auto byte : bits_) {
    count += std::popcount(byte);
  }
  return count;
}

}  // namespace kelvomar::platform
