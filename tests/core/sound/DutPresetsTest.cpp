/*
 * Checks the list of device-under-test presets and the test for analysed inputs that get no
 * stimulus. The first test builds a virtual card from each preset text, compares what feeds its
 * two inputs with a table kept in preset order, and checks that FindDutPreset finds the same index
 * again from the exact text and from a spaced variant. The second test checks that
 * InputsWithoutStimulus reports, from the analysed inputs it is given, only those fed by a source
 * or zero rather than by an output.
 */
#include "sound/devices/DutPresets.h"
#include "sound/devices/VirtualSoundCard.h"
#include "sound/engine/StimulusWiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every preset is a text the virtual card takes, found again from its text (also with spaces),
// and its inputs hear the outputs as its label says.
TEST(DutPresets, AreTextsTheCardTakesWithTheWiringTheirLabelsSay) {
    using Feed = ISoundCard::InputFeed;
    // One row per preset, in the order DutPresets() returns them; adding or moving a preset needs
    // this table changed too.
    const struct {
        Feed in1, in2;
    } expected[] = {
        {Feed::Output1, Feed::Output2}, // loop-back
        {Feed::Output1, Feed::Output1}, // DUT on ch2: low-pass
        {Feed::Output1, Feed::Output1}, // resonance
        {Feed::Output1, Feed::Output1}, // delay
        {Feed::None, Feed::None},       // two tones of the card's own source
    };
    const auto& presets = DutPresets();
    ASSERT_EQ(presets.size(), std::size(expected));
    EXPECT_EQ(presets[0].text, "in1=out1;in2=out2");
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(presets[i].label);
        std::string error;
        const auto card = CVirtualSoundCard::Create(presets[i].text, VirtualClock::Fast, error);
        ASSERT_TRUE(card) << error;
        EXPECT_EQ(card->FeedOfInput(1), expected[i].in1);
        EXPECT_EQ(card->FeedOfInput(2), expected[i].in2);
        EXPECT_EQ(FindDutPreset(presets[i].text), static_cast<int>(i));
        // Builds a variant of the text, e.g. "in1=out1;in2=out2" becomes "in1=out1 ; in2=out2;",
        // so lookup must ignore spaces and a trailing empty item.
        std::string spaced;
        for (char ch : presets[i].text)
            spaced += ch == ';' ? std::string(" ; ") : std::string(1, ch);
        EXPECT_EQ(FindDutPreset(spaced + ";"), static_cast<int>(i));
    }
    // A text that is not exactly one of the presets gives -1, as does the empty text.
    EXPECT_EQ(FindDutPreset("in1=out1;in2=out1;dut2=gain:0.5"), -1);
    EXPECT_EQ(FindDutPreset(""), -1);
}

TEST(DutPresets, OnlyInputsThatHearNoOutputAreReported) {
    const struct {
        const char* dut;
        std::vector<int> analysed;
        std::vector<int> missing;
    } cases[] = {
        {"in1=out1;in2=out2", {1, 2}, {}},
        {"in1=src;in2=out1;src=tone:100:10", {1, 2}, {1}},
        {"in1=src;in2=out1;src=tone:100:10", {2}, {}},
        {"in1=0;in2=src;src=tone:100:10", {1, 2}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dut);
        std::string error;
        const auto card = CVirtualSoundCard::Create(c.dut, VirtualClock::Fast, error);
        ASSERT_TRUE(card) << error;
        EXPECT_EQ(InputsWithoutStimulus(*card, c.analysed), c.missing);
    }
}

} // namespace
