/*
 * Trims blanks from text and walks it line by line: the iterator's Take cuts the next line off
 * rest_, and sets done_ once nothing is left.
 */
#include "platform/text_lines.h"

namespace kelvomar::platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

void Lines::Iterator::Take() {
  // Only an empty rest ends the walk, so "a\n" gives one line and no empty last one, and an empty
  // text gives none.
  if (rest_.empty()) {
    done_ = true;
    return;
  }
  const std::size_t end = rest_.find('\n');
  line_ = rest_.substr(0, end);
  rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
}

}  // namespace kelvomar::platform
