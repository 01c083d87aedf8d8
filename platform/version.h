#pragma once
// The program's version as the build names it ("1.0.0"): --version prints it
// and every recording begins with it.

#include <string_view>

namespace kelvomar::platform {

std::string_view ProgramVersion();

}  // namespace kelvomar::platform
