#pragma once

#include "document/DataKinds.h"

#include <initializer_list>

// The sets of data kinds the main view dispatches on, by name.
namespace kind {

constexpr bool In(int k, std::initializer_list<int> kinds) {
    for (int v : kinds)
        if (v == k) return true;
    return false;
}

// Drawn into the back buffer while an instrument or tool runs (then copied in one go).
constexpr bool IsBuffered(int k) {
    return In(k, {LiveSpectrum, LiveTransfer, LiveScope, RtFilterRunning, LiveAutoCorr,
                  LiveCrossCorr, Spectrum3dRowDone, Spectrum3dAveraging, AudioGraph, TubeScope,
                  FilterDesign, FilterStages, RtFirDisplay, RadioRunning, RadioWaterfall});
}

// Drawn with y growing downwards (the 3D spectrum's rows and the tube panels).
constexpr bool IsYDown(int k) {
    return In(k, {Spectrum3dFinished, Spectrum3dStart, Spectrum3dRowDone, TubeCharacteristics,
                  TubeScope});
}

// Traces of every sample, whatever N (the others thin records longer than 4096 points).
constexpr bool DrawsEverySample(int k) {
    return In(k, {LiveSpectrum,      LiveTransfer,        LiveScope,       Scope,
                  Spectrum1,         Spectrum2,           RtFilterRunning, LiveAutoCorr,
                  LiveCrossCorr,     AutoCorr1,           AutoCorr2,       CrossCorr,
                  Spectrum3dRowDone, Spectrum3dAveraging, AudioGraph,      AudioMeasurement,
                  TubeScope,         RtFirDisplay,        RtFilterClosed,  RadioRunning,
                  RadioLinear});
}

// Keep their own scales when a rescale is asked for (the scope and the running tools).
constexpr bool KeepsOwnScale(int k) {
    return In(k, {Scope, RtFilterRunning, RadioRunning, RadioWaterfall});
}

} // namespace kind
