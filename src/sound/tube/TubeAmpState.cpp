/*
 * Gives each document one amplifier state, created on first use, and copies a device's tube data
 * into the panel settings, either the per-tube values alone or, for a file's valid operating
 * settings, also the circuit, bias and errors.
 */
#include "sound/tube/TubeAmpState.h"

#include "document/CKymoDoc.h"

#include <memory>

TubeAmpState& TubeStateOf(CKymoDoc& doc) {
    // Created only when absent, so later calls return the same object and the panel's changes
    // persist between openings.
    if (!doc.m_pTubeAmp) doc.m_pTubeAmp = std::make_shared<TubeAmpState>();
    return *doc.m_pTubeAmp;
}

void TakeTubeDevice(const TubeData& data, bool operating, TubeAmpSettings& settings) {
    for (int t = 0; t < 2; ++t) {
        TubeSetup& s = settings.tube[t];
        s.supply = data.both[TubeData::Supply][t];
        s.load = data.both[TubeData::Load][t];
        s.current = data.both[TubeData::ConstCurrent][t];
        s.gridBias = data.both[TubeData::GridBias][t];
        s.cathodeBias = data.both[TubeData::CathodeBias][t];
    }
    if (!operating) return;
    const auto& o = data.ope;
    settings.circuit = o[TubeData::Circuit];
    // The differential circuit forces constant-current bias whatever bias the file holds.
    settings.bias =
        settings.circuit == tube::kDifferential ? tube::kBiasConstCurrent : o[TubeData::Bias];
    settings.tube[0].epError = o[TubeData::EpErrorUpper];
    settings.tube[1].epError = o[TubeData::EpErrorLower];
    settings.tube[0].ipError = o[TubeData::IpErrorUpper];
    settings.tube[1].ipError = o[TubeData::IpErrorLower];
}
