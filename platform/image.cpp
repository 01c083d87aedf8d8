#include "platform/image.h"

#include <bit>
#include <stdexcept>

namespace kelvomar::platform {

ImageBuffer::ImageBuffer(const char* name, int capacity) : name_(name), capacity_(capacity) {
  if (capacity < 4 || capacity > kMaxCapacity) {
    throw std::logic_error("ImageBuffer capacity out of range");
  }
}

int ImageBuffer::CountForeground() const {
  int count = 0;
  const int bytes = height_ * BytesPerRow();
  for (int i = 0; i < bytes; ++i) {
    count += std::popcount(data_[static_cast<std::size_t>(i)]);
  }
  return count;
}

}  // namespace kelvomar::platform
