// The correlation meter's set-up: the block-sized set-up in correlation mode.
#include "sound/correlation/CorrelationSetUp.h"

#include "sound/settings/MeasurementSetUp.h"

int BeginCorrelationMeter(CKymoDoc& doc, ISoundCard* card, bool cross, bool storedConditions) {
    return BeginBlockInstrument(doc, card, storedConditions, cross, true);
}
