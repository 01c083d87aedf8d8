// Numbers as the old BASIC printed them.

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/screen.h"

namespace kelvomar::platform {

namespace {

// Digits of |value| with a comma between every group of three when grouped.
int Digits(long long magnitude, bool grouped, char* out) {
  char reversed[32];
  int length = 0;
  int inGroup = 0;
  do {
    if (grouped && inGroup == 3) {
      reversed[length++] = ',';
      inGroup = 0;
    }
    reversed[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++inGroup;
  } while (magnitude != 0);
  for (int i = 0; i < length; ++i) {
    out[i] = reversed[length - 1 - i];
  }
  return length;
}

}  // namespace

int FormatNumber(int value, char* out) {
  int length = 0;
  out[length++] = value < 0 ? '-' : ' ';
  length += Digits(std::llabs(value), false, out + length);
  out[length++] = ' ';
  return length;
}

int FormatUsing(std::string_view format, int value, char* out) {
  // The field: a run of "#", optionally followed by "," (which groups the
  // digits and adds one place to the field).
  int hashes = 0;
  while (hashes < static_cast<int>(format.size()) && format[static_cast<std::size_t>(hashes)] == '#') {
    ++hashes;
  }
  const bool grouped = hashes < static_cast<int>(format.size()) && format[static_cast<std::size_t>(hashes)] == ',';
  if (hashes == 0 || hashes + (grouped ? 1 : 0) != static_cast<int>(format.size())) {
    throw std::logic_error("PrintUsing: unsupported format \"" + std::string(format) + "\"");
  }
  const int field = hashes + (grouped ? 1 : 0);
  if (field > kUsingLimit) {
    throw std::logic_error("PrintUsing: format \"" + std::string(format) + "\" is wider than " +
                           std::to_string(kUsingLimit) + " characters");
  }
  char number[32];
  int length = 0;
  if (value < 0) {
    number[length++] = '-';
  }
  length += Digits(std::llabs(value), grouped, number + length);
  int at = 0;
  if (length > field) {
    out[at++] = '%';  // the old overflow mark: the whole number, wider than its field
  } else {
    for (; at < field - length; ++at) {
      out[at] = ' ';
    }
  }
  for (int i = 0; i < length; ++i) {
    out[at++] = number[i];
  }
  return at;
}

}  // namespace kelvomar::platform
