/*
 * Exports the document's current frequency result as FRD or REW text and its impulse response as a
 * float wave. The two On... commands check the result kind, ask for a save name and, for a
 * two-channel spectrum, a channel. They then hand off to the ...To functions, which recheck the
 * kind, the point count and the sampling period. Those functions build the whole file in memory
 * and write it with WriteExportFile, reporting 1 or 0. ExportResponseTo chooses the real and
 * imaginary arrays by kind, can smooth copies of the bins, turns them into rows and adds a header
 * of source, delay, rate, points and date.
 */
#include "document/ResultExport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/ExportFiles.h"
#include "document/ExportMessages.h"
#include "document/ResponseText.h"
#include "document/SavePath.h"
#include "document/TransferDelay.h"
#include "dsp/OctaveSmoothing.h"
#include "dsp/RecordDft.h"

#include <cmath>
#include <vector>

namespace {

// The kinds whose m_fIm holds an imaginary part; it decides both the im pointer of the response
// export and whether an impulse can be exported.
bool IsComplexResult(int k) {
    return k == kind::Spectrum || k == kind::Transfer || k == kind::LiveTransfer;
}

// The default branch serves Transfer and LiveTransfer, the only other kinds that reach here
// through the export checks.
std::string SourceText(const CKymoDoc& doc, int channel) {
    std::string what;
    switch (doc.disp_mode1) {
    case kind::Spectrum:
        what = "complex spectrum";
        break;
    case kind::Spectrum1:
        what = "amplitude spectrum";
        break;
    case kind::Spectrum2:
        what = channel == 2 ? "amplitude spectrum ch2" : "amplitude spectrum ch1";
        break;
    default:
        what = "transfer function ch2/ch1";
        break;
    }
    // When the path yields a file-name part, it comes first with a comma; an unsaved document
    // gives the bare description.
    const std::string file = FileNamePart(doc.m_strPathName);
    return file.empty() ? what : file + ", " + what;
}

// Whole hertz for the WAV header; a rate that rounds to 0 makes the impulse export refuse.
int SamplingRate(const CKymoDoc& doc) {
    return static_cast<int>(std::lround(SamplingRateOf(doc.m_fDt)));
}

} // namespace

bool HoldsExportableResponse(const CKymoDoc& doc) {
    const int k = doc.disp_mode1;
    return IsComplexResult(k) || k == kind::Spectrum1 || k == kind::Spectrum2;
}

bool HoldsExportableImpulse(const CKymoDoc& doc) {
    return IsComplexResult(doc.disp_mode1);
}

int ExportResponseTo(CKymoDoc& doc, ResponseFormat format, const std::string& path, int channel,
                     int bandsPerOctave) {
    // Written as !(dt > 0) so that a NaN period is refused along with zero and negative ones.
    if (!HoldsExportableResponse(doc) || doc.m_nPoints < 2 || !(doc.m_fDt > 0.0f)) {
        doc.Ui().ShowMessage(xmsg::kNoResponse, MessageIcon::Error);
        return 0;
    }
    const int k = doc.disp_mode1;
    // Only a two-channel spectrum honours channel 2; for every other kind the argument has no
    // effect.
    const bool secondChannel = k == kind::Spectrum2 && channel == 2;
    // The second channel's amplitudes live in m_fOpRe, the first channel's in m_fRe.
    const float* re = secondChannel ? doc.m_fOpRe.data() : doc.m_fRe.data();
    // A null im marks an amplitude-only response for smoothing and for ResponseRows.
    const float* im = IsComplexResult(k) ? doc.m_fIm.data() : nullptr;
    const double rate = SamplingRateOf(doc.m_fDt);
    const bool smoothed = IsSmoothingChoice(bandsPerOctave);
    std::vector<float> sRe, sIm;
    if (smoothed) {
        // Bins from DC to Nyquist, e.g. N = 1024 gives 513; smoothing works on these copies, so
        // the document's arrays stay untouched.
        const int count = doc.m_nPoints / 2 + 1;
        sRe.assign(re, re + count);
        if (im) {
            sIm.assign(im, im + count);
            SmoothComplex(sRe.data(), sIm.data(), count, bandsPerOctave, sRe.data(), sIm.data());
        } else {
            SmoothMagnitudes(sRe.data(), count, bandsPerOctave, sRe.data());
        }
    }
    const std::vector<ResponseRow> rows =
        smoothed ? ResponseRows(sRe.data(), im ? sIm.data() : nullptr, doc.m_nPoints, rate)
                 : ResponseRows(re, im, doc.m_nPoints, rate);

    ResponseInfo info;
    info.source = SourceText(doc, secondChannel ? 2 : 1);
    if (smoothed) info.source += ", " + SmoothingText(bandsPerOctave) + " smoothed";
    // The delay line appears only while the stored delay still matches the held transfer function.
    if (HasTransferDelay(doc)) info.delay = DelayText(doc);
    info.rate = rate;
    info.points = doc.m_nPoints;
    info.date = ExportDateText();
    const std::string text =
        format == ResponseFormat::Frd ? FormatFrd(info, rows) : FormatRewText(info, rows);
    return WriteExportFile(doc.Ui(), path, text);
}

int ExportImpulseWaveTo(CKymoDoc& doc, const std::string& path) {
    // The rate is computed before the check so that a period too long to give at least 1 Hz is
    // refused too.
    const int rate = SamplingRate(doc);
    if (!HoldsExportableImpulse(doc) || doc.m_nPoints < 2 || rate <= 0) {
        doc.Ui().ShowMessage(xmsg::kNoImpulse, MessageIcon::Error);
        return 0;
    }
    std::vector<float> h;
    // On failure nothing is written and this function adds no message of its own.
    if (!ImpulseResponseOf(doc.m_fRe.data(), doc.m_fIm.data(), doc.m_nPoints, doc.Ui(), h))
        return 0;
    return WriteExportFile(doc.Ui(), path, BuildFloatWave(rate, h));
}

int OnExportResponse(CKymoDoc& doc, ResponseFormat format) {
    // Checked before the dialog so that a wrong kind never shows a file dialog.
    if (!HoldsExportableResponse(doc)) {
        doc.Ui().ShowMessage(xmsg::kNoResponse, MessageIcon::Error);
        return 0;
    }
    const bool frd = format == ResponseFormat::Frd;
    const auto path = AskSavePath(doc.Ui(), "", frd ? xmsg::kFrdFilter : xmsg::kRewFilter,
                                  {frd ? ".frd" : ".txt"}, frd ? ".frd" : ".txt",
                                  frd ? xmsg::kFrdExtension : xmsg::kTxtExtension);
    if (!path) return 0;
    int channel = 1;
    // Answering yes exports channel 2; other kinds are never asked.
    if (doc.disp_mode1 == kind::Spectrum2 && doc.Ui().AskYesNo(xmsg::kChooseChannel)) channel = 2;
    // The export uses the display's current smoothing.
    return ExportResponseTo(doc, format, *path, channel, doc.m_nSmoothOctave);
}

int OnExportImpulseWave(CKymoDoc& doc) {
    // The kind is checked before any dialog opens.
    if (!HoldsExportableImpulse(doc)) {
        doc.Ui().ShowMessage(xmsg::kNoImpulse, MessageIcon::Error);
        return 0;
    }
    const auto path =
        AskSavePath(doc.Ui(), "", xmsg::kImpulseWaveFilter, {".wav"}, ".wav", msg::kWavExtension);
    if (!path) return 0;
    return ExportImpulseWaveTo(doc, *path);
}
