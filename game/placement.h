#pragma once
// Submarine placement: the step a submarine gets for its depth.

namespace kelvomar::game {

// Pixels per frame for a submarine whose image top is at depth y (20..180):
// the deeper it runs, the more slowly it moves.
int StepForDepth(int depth);

}  // namespace kelvomar::game
