#pragma once

#include <string>
#include <vector>

// Named wirings of the virtual sound card offered by the device picker: the label shown and the
// DUT text (DutText.h) it stands for.
struct DutPreset {
    std::string label;
    std::string text;
};

// The presets in the order shown: the loop-back, a device under test on ch2 with ch1 as the
// reference (low-pass, resonance, delay), and the two-tone source of the first start.
const std::vector<DutPreset>& DutPresets();

// Index of the preset whose text is `text` (spaces around items ignored); -1 for none.
int FindDutPreset(const std::string& text);
