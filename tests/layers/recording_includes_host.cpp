// Must not build: a game as its presses is the same for every host.
#include "host/picture/png.h"
