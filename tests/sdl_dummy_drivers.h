#pragma once
// SDL's video started on its dummy driver for a test: events can be pushed
// and polled, virtual joysticks plugged in, and no display is needed.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace kelvomar::tests {

struct SdlOnDummyDrivers : ::testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

}  // namespace kelvomar::tests
