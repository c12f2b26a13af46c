/*
 * Decides, from the document's state alone, whether each menu or toolbar command is enabled and
 * checked. GetCommandState first tries the smoothing id range, then switches on the id. Most cases
 * test disp_mode1, the data kind, plus a few flags and counts. Ids it does not list are enabled
 * and unchecked. The filter commands use small id-to-code tables shared with FirTypeForCommand and
 * IirTypeForCommand, so the code a command selects and the code its check mark compares against
 * come from the same entry.
 */
#include "document/CommandRules.h"

#include "document/CKymoDoc.h"
#include "document/CommandIds.h"
#include "document/DataKinds.h"
#include "document/ResultExport.h"
#include "dsp/OctaveSmoothing.h"

#include <initializer_list>

using namespace cmd;

namespace {

// Linear scan over a short literal set; an empty set gives false.
bool In(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

// A single-record spectrum or a transfer function: the state most servo-calculator and result
// commands require.
bool IsResult(const CKymoDoc& d) {
    return In(d.disp_mode1, {kind::Spectrum, kind::Transfer});
}

// A stereo wave shown with both channels; apart from a two-channel cut, this is the only state the
// cross-correlation and servo file analyses accept.
bool StereoWaveBoth(const CKymoDoc& d) {
    return d.HasWave() && d.m_nChannel == 2 && d.disp_mode1 == kind::Wave &&
           d.disp_mode3 == chan::Both;
}

bool FileFilterEnabled(const CKymoDoc& d) {
    return d.HasWave() && d.m_nChannel > 0 && d.disp_mode1 == kind::Wave;
}

// Pairs a command id with the type code it selects.
struct TypeCommand {
    int id;
    int code;
};

// File and real-time variants of the same window share one code, so one m_nFirType value checks
// both. Real-time easy Remez shares 5 with file Remez, while real-time Remez has its own 9.
constexpr TypeCommand kFirCommands[] = {
    {ID_FILE_FIR_RECT, 0},    {ID_FILE_FIR_BARTLETT, 1},   {ID_FILE_FIR_BLACKMAN_OPT, 2},
    {ID_FILE_FIR_HAMMING, 3}, {ID_FILE_FIR_HANNING, 4},    {ID_FILE_FIR_REMEZ, 5},
    {ID_FILE_FIR_KAISER, 6},  {ID_FILE_FIR_COEF, 8},       {ID_RT_FIR_RECT, 0},
    {ID_RT_FIR_BARTLETT, 1},  {ID_RT_FIR_BLACKMAN_OPT, 2}, {ID_RT_FIR_HAMMING, 3},
    {ID_RT_FIR_HANNING, 4},   {ID_RT_FIR_EASY_REMEZ, 5},   {ID_RT_FIR_KAISER, 6},
    {ID_RT_FIR_COEF, 8},      {ID_RT_FIR_REMEZ, 9},        {ID_RT_FIR_FREE_FORM, 10},
    {ID_RT_FIR_LMS, 11},
};

// ID_RADIO shares code 1 with the IIR cascade, so both items are checked together when m_nIirType
// is 1.
constexpr TypeCommand kIirCommands[] = {
    {ID_FILE_IIR_BIQUAD, 0}, {ID_FILE_IIR_COEF, 3}, {ID_RT_IIR_BIQUAD, 0},
    {ID_RT_IIR_CASCADE, 1},  {ID_RT_IIR_COEF, 3},   {ID_RADIO, 1},
};

// The first matching entry wins; an id not in the table gives -1.
template <std::size_t N> int Lookup(const TypeCommand (&table)[N], int id) {
    for (const auto& t : table)
        if (t.id == id) return t.code;
    return -1;
}

} // namespace

int FirTypeForCommand(int commandId) {
    return Lookup(kFirCommands, commandId);
}
int IirTypeForCommand(int commandId) {
    return Lookup(kIirCommands, commandId);
}

// Off maps to 0, so its check compares against m_nSmoothOctave == 0. For example, id 33113 reads
// kSmoothingChoices[2], the third choice after 1/1.
int SmoothingForCommand(int id) {
    if (id == ID_SMOOTH_OFF) return 0;
    if (id < ID_SMOOTH_FIRST || id > ID_SMOOTH_LAST) return -1;
    return kSmoothingChoices[id - ID_SMOOTH_FIRST];
}

CommandState GetCommandState(const CKymoDoc& d, int id) {
    const int k = d.disp_mode1;
    // Tried before the switch so the smoothing range need not be listed as cases. These items are
    // always enabled and checked when their band count is the current one.
    if (const int b = SmoothingForCommand(id); b >= 0) return {true, d.m_nSmoothOctave == b};
    switch (id) {
    case ID_FFT:
        return {k == kind::TimeRecord};
    case ID_IFT:
        return {IsResult(d)};
    case ID_WIN_TRIANGLE:
    case ID_WIN_HANNING:
    case ID_WIN_HAMMING:
    case ID_WIN_BLACKMAN:
    case ID_WIN_KAISER:
    case ID_WIN_WITHOUT:
        return {In(k, {kind::CutOneChannel, kind::CutTwoChannels})};

    case ID_VIEW_REAL_IMAGE:
        // The check follows disp_mode2: 0 for real/imaginary, 1 for magnitude/phase.
        return {IsResult(d), d.disp_mode2 == 0};
    case ID_VIEW_MAG_PHASE:
        return {IsResult(d), d.disp_mode2 == 1};
    case ID_VIEW_LOG_MAG:
        // Checked for both log-magnitude modes, automatic (2) and manual (3).
        return {In(k, {kind::Spectrum, kind::Transfer, kind::LiveSpectrum, kind::Spectrum1,
                       kind::Spectrum2, kind::AudioMeasurement}),
                d.disp_mode2 == 2 || d.disp_mode2 == 3};
    case ID_VIEW_LOG_REAL:
    case ID_VIEW_NYQUIST:
        return {IsResult(d)};

    case ID_SAMPLE_COUNT:
    case ID_SAMPLE_COUNT_TB:
        return {k == kind::Wave};
    case ID_CHANNEL_1:
        // 1 and 11 are channel 1 before and after file filtering; the same offset of 10 holds for
        // the other two channel cases.
        return {k == kind::Wave, d.HasWave() && In(d.disp_mode3, {1, 11})};
    case ID_CHANNEL_2:
        return {k == kind::Wave && d.m_nChannel > 1, d.HasWave() && In(d.disp_mode3, {2, 12})};
    case ID_CHANNEL_BOTH:
        return {k == kind::Wave && d.m_nChannel > 1, d.HasWave() && In(d.disp_mode3, {3, 13})};
    case ID_BACK_TO_WAVE:
    case ID_BACK_TO_WAVE_TB:
        return {d.HasWave() && k != kind::Wave};
    case ID_PLAY:
    case ID_PLAY_REPEAT:
        return {d.HasWave()};

    case ID_GAIN:
    case ID_GAIN_TB:
    case ID_INTEGRAL:
    case ID_INTEGRAL_TB:
    case ID_DERIVATIVE:
    case ID_DERIVATIVE_TB:
    case ID_LAG_LEAD:
    case ID_RESONANCE:
    case ID_COMBINE_FILE:
    case ID_OPEN_LOOP:
    case ID_OPEN_LOOP_TB:
    case ID_CLOSED_LOOP:
    case ID_CLOSED_LOOP_TB:
    case ID_INVERSE:
    case ID_INVERSE_TB:
    case ID_MEM_STORE:
    case ID_MEM_STORE_TB:
    case ID_HISTORY_SAVE:
    case ID_CHIP_NEC_SERVO:
    case ID_CHIP_MEDIATEK_SERVO:
    case ID_SAVE_IMPULSE_COEF:
        return {IsResult(d)};
    case ID_MEM_RECALL:
    case ID_MEM_RECALL_TB:
        // Recall is only enabled once a store has set m_bMemoryStored.
        return {IsResult(d) && d.m_bMemoryStored == 1};

    case ID_CHIP_N2ODC_SERVO:
    case ID_CHIP_N2ODC_TRAVERSE:
    case ID_CHIP_VIBRATION_FILTER:
    case ID_CHIP_TOSHIBA_SERVO:
    case ID_MANUAL_TOSHIBA:
        // These chip models and their manual are always disabled.
        return {false};

    case ID_SAVE_RESULT:
    case ID_SAVE_RESULT_TB:
        return {In(k, {kind::Spectrum, kind::Transfer, kind::Scope, kind::Spectrum1,
                       kind::Spectrum2, kind::AutoCorr1, kind::AutoCorr2, kind::CrossCorr})};

    case ID_EXPORT_FRD:
    case ID_EXPORT_REW:
        return {HoldsExportableResponse(d)};
    case ID_EXPORT_IMPULSE_WAV:
        return {HoldsExportableImpulse(d)};
    case ID_VIEW_COHERENCE:
        // Enabled only while the stored coherence still matches the transfer result shown.
        return {k == kind::Transfer && d.HasCoherence(), d.m_bShowCoherence == 1};
    case ID_VIEW_DELAY_FINDER:
        return {true, d.m_bDelayFinder == 1};
    case ID_VIEW_REMOVE_DELAY:
        return {d.m_bDelayFinder == 1, d.m_bRemoveDelay == 1};
    case ID_REF_STORE:
        // Storing and loading references stop once kMaxReferences are held.
        return {In(k, {kind::Spectrum, kind::Transfer, kind::LiveTransfer, kind::Spectrum1,
                       kind::Spectrum2, kind::LiveSpectrum}) &&
                static_cast<int>(d.m_references.size()) < kMaxReferences};
    case ID_REF_LOAD:
        return {static_cast<int>(d.m_references.size()) < kMaxReferences};
    case ID_REF_SHOW:
    case ID_REF_CLEAR:
        return {!d.m_references.empty()};
    case ID_REF_DIFFERENCE:
        return {!d.m_references.empty(), d.m_bDifferenceView == 1};

    case ID_FILE_SPECTRUM:
    case ID_FILE_AUTOCORR:
        return {In(k, {kind::TimeRecord, kind::Wave, kind::CutOneChannel, kind::CutTwoChannels})};
    case ID_FILE_CROSSCORR:
    case ID_FILE_SERVO:
        return {StereoWaveBoth(d) || k == kind::CutTwoChannels};
    case ID_FILE_SERVO_TB:
        return {StereoWaveBoth(d)};
    case ID_CORR_SETTINGS:
        return {In(k, {kind::AutoCorr1, kind::AutoCorr2, kind::CrossCorr})};
    case ID_SCOPE_SETTINGS:
        return {k == kind::Scope};

    case ID_FILE_FIR_RECT:
    case ID_FILE_FIR_BARTLETT:
    case ID_FILE_FIR_BLACKMAN_OPT:
    case ID_FILE_FIR_HAMMING:
    case ID_FILE_FIR_HANNING:
    case ID_FILE_FIR_KAISER:
    case ID_FILE_FIR_REMEZ:
    case ID_FILE_FIR_COEF:
        return {FileFilterEnabled(d), d.m_nFirType == FirTypeForCommand(id)};
    case ID_FILE_IIR_BIQUAD:
    case ID_FILE_IIR_COEF:
        return {FileFilterEnabled(d), d.m_nIirType == IirTypeForCommand(id)};

    case ID_RT_FIR_RECT:
    case ID_RT_FIR_BARTLETT:
    case ID_RT_FIR_BLACKMAN_OPT:
    case ID_RT_FIR_HAMMING:
    case ID_RT_FIR_HANNING:
    case ID_RT_FIR_KAISER:
    case ID_RT_FIR_EASY_REMEZ:
    case ID_RT_FIR_REMEZ:
    case ID_RT_FIR_FREE_FORM:
    case ID_RT_FIR_COEF:
    case ID_RT_FIR_LMS:
        // Real-time tools are always enabled; only the check mark follows the selected type.
        return {true, d.m_nFirType == FirTypeForCommand(id)};
    case ID_RT_IIR_BIQUAD:
    case ID_RT_IIR_CASCADE:
    case ID_RT_IIR_COEF:
    case ID_RADIO:
        return {true, d.m_nIirType == IirTypeForCommand(id)};

    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        // Saving only applies to a 1- or 2-channel wave on display.
        return {(d.m_nChannel == 1 || d.m_nChannel == 2) && k == kind::Wave};

    case ID_EDIT_UNDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
        return {false};

    default:
        return {true};
    }
}
