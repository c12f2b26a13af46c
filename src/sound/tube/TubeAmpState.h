#pragma once

#include "tube/TubeAmpCompute.h"
#include "tube/TubeData.h"

class CKymoDoc;

// The amplifier panel's settings as the document keeps them between openings of the panel: the
// device (its index and its data as last loaded, so that "My_Tube" needs no new reading), the
// circuit, bias, per-tube values and wanted power, the sweep index and "Through". The other
// settings the panel shows live in the document's shared fields: the trigger channel in
// m_nTrigCh, the rate and width codes in m_nMeasRate and m_nMeasBits, the ranges, positions and
// "±50%" in the trace fields.
struct TubeAmpState {
    int device = -1; // device combo index; -1 before the first selection
    TubeData data;
    TubeAmpSettings settings;
    int sweep = 4; // 3 .. 6: "0.5ms/div", "1ms/div", "2ms/div", "5ms/div"
    bool through = false;
};

// The document's amplifier settings, made with the defaults when the document has none yet.
TubeAmpState& TubeStateOf(CKymoDoc& doc);

// The device's values into `settings` as selecting it loads them: each tube's supply, load,
// constant current and biases from the data blocks; with `operating` (the valid operating
// settings of a file) also the circuit, the bias (constant current for the differential
// stage) and the Ep and Ip errors. The wanted power stays.
void TakeTubeDevice(const TubeData& data, bool operating, TubeAmpSettings& settings);
