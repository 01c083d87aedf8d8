#pragma once
// Submarine placement: where a new submarine enters, and the step it gets
// for its depth.

namespace kelvomar::game {

// The x at which a submarine enters once one has left the sea or been sunk.
constexpr int kSubEntryX = 1;

// Pixels per frame for a submarine whose image top is at depth y (20..180):
// the deeper it runs, the more slowly it moves.
int StepForDepth(int depth);

}  // namespace kelvomar::game
