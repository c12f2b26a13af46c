/*
 * Maps the baud index to a rate and the format number to its list name, clamping both indexes.
 */
#include "transfer/TransferNames.h"

#include <algorithm>

int BaudRateOfIndex(int index) {
    const int i = std::clamp(index, 0, transferlimits::kBaudRates - 1);
    // Index 5 gives 38400, index 6 gives 57600 and index 9 gives 460800.
    return i < 6 ? 1200 << i : 57600 << (i - 6);
}

const char* CoefFormatName(int format) {
    static const char* const kNames[coefformat::Count] = {"1_15型", "2_14型", "1_31型", "2_30型",
                                                          "float"};
    return kNames[std::clamp(format, 0, coefformat::Count - 1)];
}
