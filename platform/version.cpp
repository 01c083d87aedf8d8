/*
 * Returns the version string the build supplies as KELVOMAR_VERSION.
 */
#include "platform/version.h"

namespace kelvomar::platform {

std::string_view ProgramVersion() { return KELVOMAR_VERSION; }

}  // namespace kelvomar::platform
