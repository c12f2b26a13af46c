#pragma once

#include "document/settings/TransferSettings.h"

// 1200 x 2^i for i < 6, else 57600 x 2^(i - 6); index clamped to 0 ... 9.
int BaudRateOfIndex(int index);
// The format list's entries: "1_15型" ... "float".
const char* CoefFormatName(int format);
