#include "sound/audio/AudioSteps.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Every slot of the result block is filled by exactly one step, and lies among its item's slots.
TEST(AudioSteps, EachSlotIsFilledByOneStepOfItsItem) {
    std::array<int, CAudioResults::kSlots> filled{};
    for (int step = 0; step < audio::kSteps; ++step) {
        const audio::AudioStep& s = audio::StepOf(step);
        for (int slot = s.firstSlot; slot < s.firstSlot + s.slots; ++slot) {
            ASSERT_LT(slot, CAudioResults::kSlots) << step;
            ++filled[slot];
            EXPECT_GE(slot, CAudioResults::FirstSlot(s.item)) << step;
            EXPECT_LT(slot, CAudioResults::FirstSlot(s.item) + CAudioResults::SlotCount(s.item))
                << step;
        }
    }
    for (int slot = 0; slot < CAudioResults::kSlots; ++slot) EXPECT_EQ(filled[slot], 1) << slot;
}

// The TSP steps analyse T points, the others N; past the last step is the calibration's row.
TEST(AudioSteps, TspStepsTakeTheTspLength) {
    for (int step = 0; step < audio::kSteps; ++step) {
        const bool tsp = step == 1 || step == 8 || step == 9;
        EXPECT_EQ(audio::StepOf(step).Tsp(), tsp) << step;
        EXPECT_EQ(audio::StepOf(step).points, tsp ? audio::kTspPoints : audio::kSinePoints);
    }
    EXPECT_EQ(audio::StepOf(audio::kSteps).item, -1);
}

} // namespace
