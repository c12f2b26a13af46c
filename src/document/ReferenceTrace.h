#pragma once

#include "document/ResponseText.h"

#include <string>
#include <vector>

// A stored or loaded frequency response drawn beside the current result: its rows (frequency
// ascending, level in dB, phase in degrees) as the FRD and REW texts hold them.
struct ReferenceTrace {
    std::string name;              // the file's name, or the text of a stored result
    std::vector<ResponseRow> rows; // frequency > 0, ascending
    bool hasPhase = true;          // false: an amplitude spectrum (phase 0, not drawn)
    bool shown = true;
};

// Traces the document keeps at most.
inline constexpr int kMaxReferences = 8;
