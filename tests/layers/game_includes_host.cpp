// Must not build: the game knows nothing of the hosts.
#include "host/picture/png.h"
