/*
 * Builds and draws the whole-wave overview. A min/max envelope per segment is read straight from a
 * raw sample image (8-bit, 16-bit or another coding), kept by the caller in a WaveEnvelope and
 * drawn as vertical strokes inside a framed panel. DrawWaveOverview and DrawFilterOverview rebuild
 * an envelope only when the document was just loaded or filtered, or when the kept one is empty or
 * has a different frame count. After such a rebuild they report the new whole-wave scale through
 * DocumentChanges. Panel labels take their time span from that reported scale when present,
 * otherwise from the document's stored one. After a load or a filtering run, the header lines are
 * drawn above the panels and the drawing is reported.
 */
#include "view/WaveOverview.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "view/DocumentChanges.h"
#include "view/PlotCanvas.h"
#include "view/PlotColours.h"
#include "view/PlotRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

// Sample of an image laid out like the document's wave image, in 16-bit units (the integer
// value of 8- and 16-bit samples); 0 outside it.
float ImageSample(const CKymoDoc& doc, const std::uint8_t* image, int size, int frame,
                  int channel) {
    // Channels are 1-based, and offsets are computed in long long so that frame × block size
    // cannot overflow int before the bounds check.
    if (!image || frame < 0 || channel < 1 || channel > doc.m_nChannel) return 0;
    if (doc.m_nBitsPerSample == 8) {
        const long long at = static_cast<long long>(doc.m_nHeadSize) +
                             static_cast<long long>(frame) * doc.m_nChannel + (channel - 1);
        // 8-bit samples are unsigned around 128, so byte 200 reads as 72 and byte 0 as −128. Here
        // the frame stride is the channel count.
        return at < size ? static_cast<float>(static_cast<int>(image[at]) - 128) : 0;
    }
    if (doc.m_nBitsPerSample == 16) {
        const long long at = static_cast<long long>(doc.m_nHeadSize) +
                             static_cast<long long>(frame) * doc.m_nBlockSize + (channel - 1) * 2;
        if (at + 1 >= size) return 0;
        // 16-bit samples are signed little-endian: bytes 0x34, 0x12 give 0x1234 = 4660.
        return static_cast<std::int16_t>(image[at] | (image[at + 1] << 8));
    }
    const WaveCoding coding = doc.GetWaveCoding();
    const int width = WaveCodingBytes(coding);
    const long long at = static_cast<long long>(doc.m_nHeadSize) +
                         static_cast<long long>(frame) * doc.m_nBlockSize + (channel - 1) * width;
    // A coding of zero width, or a sample that runs past the end of the image, reads as 0.
    if (width == 0 || at + width > size) return 0;
    return ReadSample16(image + at, coding);
}

// The whole-wave scale of a freshly built envelope.
DocumentChanges::WaveScale ScaleOf(const CKymoDoc& doc, const WaveEnvelope& env) {
    DocumentChanges::WaveScale scale;
    // dt is set only for a positive sample rate; when it is left empty, SecondsOf falls back to
    // the document's m_fWaveDt.
    if (doc.m_nSamplesPerSec > 0) scale.dt = 1.0f / doc.m_nSamplesPerSec;
    scale.frames = static_cast<float>(doc.m_nFrames);
    scale.amp = env.amp;
    return scale;
}

// The sample interval and length the panels show: the scale this redraw takes, else the
// document's.
struct WaveSeconds {
    double frames;
    float dt;
};
WaveSeconds SecondsOf(const CKymoDoc& doc, const DocumentChanges& changes) {
    // When no scale was reported in this redraw, the document's stored frame count and interval
    // are used.
    if (!changes.waveScale) return {double(doc.m_fWaveFrames), doc.m_fWaveDt};
    return {double(changes.waveScale->frames), changes.waveScale->dt.value_or(doc.m_fWaveDt)};
}

} // namespace

WaveEnvelope BuildWaveEnvelope(const CKymoDoc& doc) {
    return BuildImageEnvelope(doc, doc.m_pWaveImage.get(), doc.m_nWaveImageSize);
}

WaveEnvelope BuildImageEnvelope(const CKymoDoc& doc, const std::uint8_t* image, int size) {
    WaveEnvelope env;
    if (!image || doc.m_nFrames <= 0) return env;
    // Filtered channel codes are mapped back onto the plain ones, so both families select the same
    // channels.
    const int code = doc.disp_mode3 > chan::FilteredOffset ? doc.disp_mode3 - chan::FilteredOffset
                                                           : doc.disp_mode3;
    env.ch1 = code == chan::Ch1 || code == chan::Both;
    // The second channel is used only when the recording has more than one channel.
    env.ch2 = (code == chan::Ch2 || code == chan::Both) && doc.m_nChannel > 1;
    env.frames = doc.m_nFrames;
    const int m = EnvelopeSegments(env.frames);
    // Segment u covers per = frames / m frames starting at u × per. Integer division leaves the
    // last frames − m × per frames unread; for example, 1000 frames in 300 segments give per = 3,
    // and frames 900 to 999 are never read.
    const int per = env.frames / m;
    env.segments = m;
    float amp = 0;
    // amp is captured by reference and shared by both channel calls, so one scale serves both
    // traces.
    auto build = [&](int channel, std::vector<float>& hi, std::vector<float>& lo) {
        hi.assign(m, 0.0f);
        lo.assign(m, 0.0f);
        for (int u = 0; u < m; ++u) {
            float mx = ImageSample(doc, image, size, u * per, channel);
            float mn = mx;
            for (int f = u * per + 1; f < (u + 1) * per; ++f) {
                const float v = ImageSample(doc, image, size, f, channel);
                mx = std::max(mx, v);
                mn = std::min(mn, v);
            }
            hi[u] = mx;
            lo[u] = mn;
            amp = std::max({amp, std::fabs(hi[u]), std::fabs(lo[u])});
        }
    };
    if (env.ch1) build(1, env.max1, env.min1);
    if (env.ch2) build(2, env.max2, env.min2);
    // An all-silent image yields amp 1 instead of 0, which keeps the division in DrawEnvelope
    // defined.
    env.amp = amp > 0 ? amp : 1.0f;
    return env;
}

std::vector<std::string> WaveHeaderLines(const CKymoDoc& doc) {
    // Plain 8- and 16-bit PCM files are described as the program always has (a 16-byte fmt
    // chunk, "fact" judged by the header size); other formats by what their chunks hold.
    const std::string format =
        WaveFormatText(doc.m_nWavFormatType, doc.m_nSampleFormat, doc.m_nBitsPerSample);
    // An empty format text marks plain PCM. That decides both the fmt chunk size shown and how the
    // fact chunk is detected below.
    const bool plain = format.empty();
    std::vector<std::string> lines = {
        PlotPrintf("ﾁｬﾝｸID=%s ----4", "RIFF"),
        PlotPrintf("ﾁｬﾝｸ(RIFF)のｻｲｽﾞ:tsz=%ld ----4", static_cast<long>(doc.m_nRiffSize)),
        PlotPrintf("ﾌｫｰﾑﾀｲﾌﾟ=%s ----4", "WAVE"),
        PlotPrintf("ｻﾌﾞﾁｬﾝｸ=%s ----4", "fmt"),
        PlotPrintf("ﾁｬﾝｸ(fmt)のｻｲｽﾞ=%ld ----4",
                   plain ? 16L : static_cast<long>(doc.m_nFmtChunkSize)),
        PlotPrintf("PCMﾀｲﾌﾟ: m_nWavFormatType=%d ----2", doc.m_nWavFormatType),
        PlotPrintf("ﾁｬﾝﾈﾙ数:m_nChannel=%d ----2", doc.m_nChannel),
        PlotPrintf("ｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄ:m_nSamplesPerSec=%ld ----4",
                   static_cast<long>(doc.m_nSamplesPerSec)),
        PlotPrintf("ｻﾝﾌﾟﾘﾝｸﾞﾊﾞｲﾄ:m_nBytesPerSec=%ld ----4", static_cast<long>(doc.m_nBytesPerSec)),
        PlotPrintf("ﾊﾞｲﾄ数xﾁｬﾝﾈﾙ数:m_nBlockSize=%d ----2", doc.m_nBlockSize),
        PlotPrintf("ｻﾝﾌﾟﾙﾋﾞｯﾄ:m_nBitsPerSample=%d ----2", doc.m_nBitsPerSample),
    };
    if (!plain) lines.push_back(PlotPrintf("ｻﾝﾌﾟﾙ形式=%s", format.c_str()));
    // For plain PCM, a header longer than 44 bytes is taken to hold a fact chunk; for other
    // formats the document's flag decides.
    if (plain ? doc.m_nHeadSize > 44 : doc.m_bFactChunk)
        lines.push_back(PlotPrintf("factﾁｬﾝｸあり=%s ----4,4,4の12バイト分", "fact"));
    lines.push_back(PlotPrintf("ｻﾌﾞﾁｬﾝｸ=%s ----4", "data"));
    lines.push_back(PlotPrintf("ﾁｬﾝｸ(data)のｻｲｽﾞ:m_nWavDataSize=%ld ----4",
                               static_cast<long>(doc.m_nWavDataSize)));
    // Empty strings stand for blank lines: DrawHeaderLines skips their text but still advances by
    // one step.
    lines.push_back("");
    lines.push_back(
        PlotPrintf("ﾍｯﾀﾞｰのｻｲｽﾞ:m_nHeadSize=%ld ----4", static_cast<long>(doc.m_nHeadSize)));
    const double dt = doc.m_nSamplesPerSec > 0 ? 1.0 / doc.m_nSamplesPerSec : 0.0;
    lines.push_back(
        PlotPrintf("時間刻み=%lf   ﾃﾞｰﾀｰ点数=%ld  ", dt, static_cast<long>(doc.m_nFrames)));
    if (doc.m_bWaveReplaced)
        lines.push_back(PlotPrintf("ﾀﾞｳﾝｻﾝﾌﾟﾘﾝｸﾞ後の波形です(%ldHz):元のﾌｧｲﾙは変わっていません",
                                   static_cast<long>(doc.m_nSamplesPerSec)));
    lines.push_back("");
    // This state line is always the last entry; DrawFilterOverview overwrites it with the filter
    // line.
    lines.push_back(PlotPrintf("disp_mode1=%d   disp_mode3=%d", doc.disp_mode1, doc.disp_mode3));
    return lines;
}

std::string FilterResultLine(const CKymoDoc& doc) {
    const CKymoDoc::FilterUsed& f = doc.m_filterUsed;
    std::string line =
        f.iir ? PlotPrintf("IIR Order=%d", f.count) : PlotPrintf("NumTap=%d", f.count);
    // Each cut-off is appended only when positive, so a filter with a single cut-off shows only
    // that one.
    if (f.cutLow > 0) line += PlotPrintf("   Lpfc=%lf", f.cutLow);
    if (f.cutHigh > 0) line += PlotPrintf("   Hpfc=%lf", f.cutHigh);
    return line + PlotPrintf(" disp_mode1=%d disp_mode3=%d ", doc.disp_mode1, doc.disp_mode3);
}

void DrawWavePanel(PlotCanvas& c, const PanelRect& r, const std::string& title, double seconds,
                   double amp) {
    const double W = r.W();
    const double H = r.H();
    DrawPanelFrame(c, r, std::string(), PanelGrid::Linear);
    // Offsets are fractions of a 340 × 230 reference panel, so the labels keep their relative
    // places at any panel size.
    c.Text(r.left + W / 2 - 35 * W / 340, r.upper + 20 * H / 230, title);
    c.Text(r.right - 20 * W / 340, r.lower - 8 * H / 230, PlotPrintf("%8.2e秒", seconds));
    c.Text(r.left - 40 * W / 340, r.upper + 20 * H / 230, PlotPrintf("%8.2e", amp));
    c.Text(r.left - 10 * W / 340, r.Mid() + 5 * H / 230, std::string("0"));
}

void DrawEnvelope(PlotCanvas& c, const PanelRect& r, const WaveEnvelope& env) {
    if (env.Empty()) return;
    const double mid = r.Mid();
    // h is the signed distance from the centre to the top edge, so a value of +amp reaches the top
    // edge and −amp the opposite edge whichever way y runs.
    const double h = r.upper - mid;
    const int m = env.segments;
    auto trace = [&](const std::vector<float>& hi, const std::vector<float>& lo) {
        QPolygonF pts;
        pts.reserve(2 * m);
        for (int u = 0; u < m; ++u) {
            // Both points of a segment share one x, so the polyline draws a vertical stroke from
            // max to min and then steps on to the next segment.
            const double x = r.left + double(r.W()) * u / m;
            pts.append(QPointF(x, mid + h * hi[u] / env.amp));
            pts.append(QPointF(x, mid + h * lo[u] / env.amp));
        }
        c.Polyline(pts);
    };
    if (env.ch1) {
        c.SetCopy();
        c.SetPen(plotcolour::WaveCh1());
        trace(env.max1, env.min1);
    }
    if (env.ch2) {
        // The second channel is drawn with an inverting raster op so it stays visible where it
        // crosses the first; copy mode is restored afterwards for later drawing.
        c.SetRasterOp(QPainter::RasterOp_NotSourceAndDestination);
        c.SetPen(plotcolour::WaveCh2());
        trace(env.max2, env.min2);
        c.SetCopy();
    }
}

void DrawWaveOverview(PlotCanvas& c, const CKymoDoc& doc, WaveEnvelope& env, const PanelRect& upper,
                      const PanelRect& lower, DocumentChanges& changes) {
    const bool justLoaded = doc.disp_mode0 == subreq::RawWave;
    // The envelope is rebuilt only after a load, for a recording with another frame count, or when
    // none exists yet. The scale is reported only on a rebuild.
    if (justLoaded || env.frames != doc.m_nFrames || env.Empty()) {
        env = BuildWaveEnvelope(doc);
        changes.waveScale = ScaleOf(doc, env);
    }
    const WaveSeconds s = SecondsOf(doc, changes);
    DrawWavePanel(c, upper, "[時間表示]", s.frames * s.dt, env.amp);
    DrawEnvelope(c, upper, env);
    // The lower panel spans m_nPoints samples at the same interval as the upper one.
    DrawWavePanel(c, lower, "[エリア表示]", double(doc.m_nPoints) * s.dt, env.amp);
    if (justLoaded) {
        DrawHeaderLines(c, WaveHeaderLines(doc));
        changes.headerDrawn = true;
    }
}

void DrawHeaderLines(PlotCanvas& c, const std::vector<std::string>& lines) {
    // The header lines stand over the panels so that they can be read in full: 20 units apart,
    // or one text cell apart when an enlarged plot has a taller font.
    const double step = std::max(20.0, std::ceil(c.LineHeight()));
    // Lines start at y = −20 and move in the negative direction by one step each, blank lines
    // included.
    double y = -20;
    for (const std::string& line : lines) {
        if (!line.empty()) c.Text(30, y, line);
        y -= step;
    }
}

void DrawFilterOverview(PlotCanvas& c, const CKymoDoc& doc, WaveEnvelope& wave,
                        WaveEnvelope& filtered, const PanelRect& upper, const PanelRect& lower,
                        DocumentChanges& changes) {
    const bool fresh = doc.disp_mode0 == subreq::FilterResult;
    if (fresh || wave.frames != doc.m_nFrames || wave.Empty()) {
        wave = BuildWaveEnvelope(doc);
        changes.waveScale = ScaleOf(doc, wave);
    }
    // The filtered envelope is rebuilt on the same conditions but from the filter image, and its
    // scale is not reported; each panel labels and draws with its own amp.
    if (fresh || filtered.frames != doc.m_nFrames || filtered.Empty())
        filtered = BuildImageEnvelope(doc, doc.m_pFilterImage.get(), doc.m_nFilterImageSize);
    const WaveSeconds s = SecondsOf(doc, changes);
    const double seconds = s.frames * s.dt;
    DrawWavePanel(c, upper, "[時間表示]", seconds, wave.amp);
    DrawEnvelope(c, upper, wave);
    DrawWavePanel(c, lower, "[FIRの結果表示]", seconds, filtered.amp);
    DrawEnvelope(c, lower, filtered);
    if (fresh) {
        std::vector<std::string> lines = WaveHeaderLines(doc);
        // WaveHeaderLines always returns lines, so back() exists. It holds the disp_mode state
        // line, which is replaced here by the filter description.
        lines.back() = FilterResultLine(doc);
        DrawHeaderLines(c, lines);
        changes.headerDrawn = true;
    }
}
