#pragma once
// Reading a small text file whole, with a bound on its size: the replay
// script and the settings file.

#include <cstddef>
#include <string>

namespace kelvomar::app {

enum class TextRead { kOk, kMissing, kFailed, kTooLarge };

// Appends the file's bytes to text, reading no further than one byte past
// maxBytes (then kTooLarge). On kMissing and kFailed, reason is the system's
// word for it.
TextRead ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text,
                      std::string& reason);

}  // namespace kelvomar::app
