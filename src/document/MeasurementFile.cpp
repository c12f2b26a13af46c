/*
 * Reads and writes the measurement files: a 16-byte little-endian header of a four-byte tag, pow,
 * N and dt, then the layout's arrays of N floats each, and for the oscilloscope five display
 * integers after them. The kLayouts table ties each tag to a data kind and to the array slots it
 * holds in file order. Writing maps the document's kind to a tag, gathers the document's arrays
 * into a MeasurementSource and serialises it; reading loads at most the largest possible file,
 * checks header and sizes, and only then fills a MeasurementTarget, which ScratchMeasurement can
 * back with full-capacity buffers.
 */
#include "document/MeasurementFile.h"

#include "document/ByteOrder.h"
#include "document/CKymoDoc.h"
#include "document/Coherence.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/DocumentLimits.h"
#include "document/TransferDelay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>

namespace {

// Tag, pow, N and dt, four bytes each.
constexpr int kHeaderBytes = 16;
// Show mode, two range exponents and two position steps, stored after the arrays.
constexpr int kScopeInts = 5;

// Array slots of a file, in file order.
enum Slot { W1, W2, A, B, C };

// Only the first count entries of slots are used.
struct Layout {
    const char* magic;
    int kind;
    const char* note; // appended to the path in the message shown when reading
    int count;
    Slot slots[4];
};

// OPS2, for example, stores four arrays of N in the order W1, W2, A, C.
constexpr Layout kLayouts[] = {
    {"OPER", kind::Spectrum, "", 2, {A, B}},
    {"OSC1", kind::Scope, "\n 　..ｵｼﾛｽｺｰﾌﾟ表示専用として開きます", 2, {W1, W2}},
    {"OPS1", kind::Spectrum1, "\n 　..1chｽﾍﾟｱﾅ表示専用として開きます", 2, {W1, A}},
    {"OPS2", kind::Spectrum2, "\n 　　..2chｽﾍﾟｱﾅ表示専用として開きます", 4, {W1, W2, A, C}},
    {"OPJ1", kind::AutoCorr1, "\n 　　..1ch自己相関表示専用として開きます", 2, {W1, A}},
    {"OPJ2", kind::AutoCorr2, "\n 　　..2ch自己相関表示専用として開きます", 4, {W1, W2, A, C}},
    {"OPSO", kind::CrossCorr, "\n 　　..相互相関表示専用として開きます", 3, {W1, W2, A}},
};

// The first layout whose tag equals the first four bytes, or null.
const Layout* LayoutForMagic(const std::uint8_t* p) {
    for (const auto& l : kLayouts)
        if (HasTag(p, l.magic)) return &l;
    return nullptr;
}

// Null for a null tag, so a kind without a tag yields no layout.
const Layout* LayoutForMagic(const char* magic) {
    return magic ? LayoutForMagic(reinterpret_cast<const std::uint8_t*>(magic)) : nullptr;
}

// OPS2 with N = 4096: 16 + 4 * 4 * 4096 = 65552 bytes; a scope sweep of 1000 points: 16 + 2 * 4 *
// 1000 + 20 = 8036.
std::size_t FileBytes(const Layout& l, int n) {
    std::size_t bytes = kHeaderBytes + static_cast<std::size_t>(l.count) * 4u * n;
    if (l.kind == kind::Scope) bytes += 4u * kScopeInts;
    return bytes;
}

float ReadFloat(const std::uint8_t* p) {
    return std::bit_cast<float>(ReadLe32(p));
}

void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    WriteLe32(out.data() + at, v);
}

// Slot C is written from opRe.
const float* SourceArray(const MeasurementSource& s, Slot slot) {
    switch (slot) {
    case W1:
        return s.wave1;
    case W2:
        return s.wave2;
    case A:
        return s.re;
    case B:
        return s.im;
    case C:
        return s.opRe;
    }
    return nullptr;
}

float* TargetArray(MeasurementTarget& t, Slot slot) {
    switch (slot) {
    case W1:
        return t.wave1;
    case W2:
        return t.wave2;
    case A:
        return t.a;
    case B:
        return t.b;
    case C:
        return t.c;
    }
    return nullptr;
}

// The largest file any reader needs: four full complex arrays, or the two time arrays of the
// longest oscilloscope sweep with the display values.
constexpr std::size_t kMaxFileBytes =
    kHeaderBytes + 4u * std::max<std::size_t>(4u * limits::kComplexCapacity,
                                              2u * limits::kWaveCapacity + kScopeInts);

} // namespace

// Reads up to kMaxFileBytes, 16 + 4 * 192005 = 768036 bytes, and shrinks the buffer to what was
// read; a shorter file is no error, only a bad stream is, and bytes past the limit are never read.
bool ReadMeasurementFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(kMaxFileBytes);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

bool IsScopeShowMode(int show) {
    return (show >= 1 && show <= 4) || show == 8;
}

bool IsMeasurementMagic(const std::uint8_t* first4) {
    return LayoutForMagic(first4) != nullptr;
}

// Both transfer kinds share OPER; the live spectrum and auto-correlation take the one- or
// two-channel tag from the channel mode, and any other mode or kind gives null, which leaves
// MeasurementBytes empty.
const char* MeasurementMagicForKind(int dataKind, int channelMode) {
    switch (dataKind) {
    case kind::Spectrum:
    case kind::Transfer:
    case kind::LiveTransfer:
        return "OPER";
    case kind::LiveScope:
    case kind::Scope:
        return "OSC1";
    case kind::Spectrum1:
        return "OPS1";
    case kind::Spectrum2:
        return "OPS2";
    case kind::LiveSpectrum:
        return channelMode == chan::Ch1 ? "OPS1" : channelMode == chan::Both ? "OPS2" : nullptr;
    case kind::AutoCorr1:
        return "OPJ1";
    case kind::AutoCorr2:
        return "OPJ2";
    case kind::LiveAutoCorr:
        return channelMode == chan::Ch1 ? "OPJ1" : channelMode == chan::Both ? "OPJ2" : nullptr;
    case kind::LiveCrossCorr:
    case kind::CrossCorr:
        return "OPSO";
    default:
        return nullptr;
    }
}

// The source points into the document's vectors without copying them; coherence is added only with
// live coherence on and coherence present, the delay only when HasTransferDelay holds.
MeasurementSource DocumentMeasurementSource(const CKymoDoc& doc) {
    MeasurementSource s;
    s.kind = doc.disp_mode1;
    s.channelMode = doc.disp_mode3;
    s.pow = doc.m_nPow;
    s.n = doc.m_nPoints;
    s.dt = doc.m_fDt;
    s.wave1 = doc.m_fWave1.data();
    s.wave2 = doc.m_fWave2.data();
    s.re = doc.m_fRe.data();
    s.im = doc.m_fIm.data();
    s.opRe = doc.m_fOpRe.data();
    s.opIm = doc.m_fOpIm.data();
    s.scope = {doc.m_nScopeShow, doc.m_scope.m_nRangeExp1, doc.m_scope.m_nRangeExp2,
               doc.m_scope.m_nPosStep1, doc.m_scope.m_nPosStep2};
    s.loopDelayMs = doc.m_fLoopDelayMs;
    if (doc.m_bLiveCoherence && (doc.HasCoherence() || HasLiveCoherence(doc)))
        s.coherence = doc.m_fCoherence.data();
    if (HasTransferDelay(doc)) {
        s.delayFound = true;
        s.delaySamples = doc.m_delay.samples;
        s.delayConfidence = doc.m_delay.confidence;
        s.delayPolarity = doc.m_delay.polarity;
    }
    return s;
}

// Empty when the kind has no tag or n is negative; otherwise header, arrays in slot order, then
// the scope values for OSC1.
std::vector<std::uint8_t> MeasurementBytes(const MeasurementSource& src) {
    std::vector<std::uint8_t> bytes;
    const Layout* layout = LayoutForMagic(MeasurementMagicForKind(src.kind, src.channelMode));
    if (!layout || src.n < 0) return bytes;
    bytes.reserve(FileBytes(*layout, src.n));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(layout->magic[i]));
    AppendLe32(bytes, static_cast<std::uint32_t>(src.pow));
    AppendLe32(bytes, static_cast<std::uint32_t>(src.n));
    AppendLe32(bytes, std::bit_cast<std::uint32_t>(src.dt));
    for (int s = 0; s < layout->count; ++s) {
        const float* values = SourceArray(src, layout->slots[s]);
        // A null array is written as n zeros, so the size still matches FileBytes.
        for (int i = 0; i < src.n; ++i)
            AppendLe32(bytes, std::bit_cast<std::uint32_t>(values ? values[i] : 0.0f));
    }
    if (layout->kind == kind::Scope) {
        for (int v : {src.scope.show, src.scope.rangeExp1, src.scope.rangeExp2, src.scope.posStep1,
                      src.scope.posStep2})
            AppendLe32(bytes, static_cast<std::uint32_t>(v));
    }
    return bytes;
}

// FNV-1a over the exact file bytes, so equal sources hash equal; 0 is kept for nothing to write,
// and a hash of 0 becomes 1.
std::uint64_t MeasurementFingerprint(const MeasurementSource& src) {
    const std::vector<std::uint8_t> bytes = MeasurementBytes(src);
    if (bytes.empty()) return 0;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a, 64 bits
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash == 0 ? 1 : hash;
}

// The path is shown first; the file is truncated on opening, and write errors are caught by one
// check after close.
int WriteMeasurementData(IDocumentUi& ui, const std::string& path, const MeasurementSource& src) {
    ui.ShowMessage(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }
    const std::vector<std::uint8_t> bytes = MeasurementBytes(src);
    if (bytes.empty()) {
        out.close();
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }
    return 1;
}

int ParseMeasurementBytes(IDocumentUi& ui, const std::string& path,
                          const std::vector<std::uint8_t>& bytes, MeasurementTarget& t) {
    // Checks run in order and any failure returns 0 before t is touched: tag, header size, pow and
    // N, file size, dt, then the scope values.
    if (bytes.size() < 4) {
        ui.ShowMessage(oprmsg::kUnknownFormat, MessageIcon::Error);
        return 0;
    }
    const Layout* layout = LayoutForMagic(bytes.data());
    if (!layout) {
        if (HasTag(bytes.data(), "AUDO"))
            ui.ShowMessage(msg::kAudioFile);
        else
            ui.ShowMessage(oprmsg::kOtherFormat, MessageIcon::Error);
        return 0;
    }
    // The path and the layout's note are shown as soon as the tag is known, even if a later check
    // fails.
    ui.ShowMessage(path + layout->note);

    if (bytes.size() < kHeaderBytes) {
        ui.ShowMessage(oprmsg::kOtherFormat, MessageIcon::Error);
        return 0;
    }
    // Values above INT_MAX turn negative here and fail the range checks below.
    const int pow = static_cast<int>(ReadLe32(bytes.data() + 4));
    const int n = static_cast<int>(ReadLe32(bytes.data() + 8));
    // An oscilloscope record holds one sweep of any length up to the time arrays; every other
    // kind holds N = 2^(pow + 7) points.
    const bool powOk = pow >= limits::kMinPow && pow <= limits::kMaxPow;
    // pow 5 needs n = 2^12 = 4096; a scope record needs n from 1 to 96000 and still a pow from 0
    // to 8.
    const bool frameOk = layout->kind == kind::Scope ? n >= 1 && n <= limits::kWaveCapacity
                                                     : powOk && n == PointsForPow(pow);
    // Extra trailing bytes are ignored.
    if (!powOk || !frameOk || bytes.size() < FileBytes(*layout, n)) {
        ui.ShowMessage(oprmsg::kOtherFormat, MessageIcon::Error);
        return 0;
    }

    const float dt = ReadFloat(bytes.data() + 12);
    if (!std::isfinite(dt) || !(dt > 0.0f)) {
        ui.ShowMessage(oprmsg::kOtherFormat, MessageIcon::Error);
        return 0;
    }
    ScopeFileValues scope;
    if (layout->kind == kind::Scope) {
        // The scope values sit in the last 20 bytes of the expected file size, right after the
        // arrays.
        const std::uint8_t* v = bytes.data() + FileBytes(*layout, n) - 4u * kScopeInts;
        auto at = [v](int i) { return static_cast<int>(ReadLe32(v + 4 * i)); };
        scope = {at(0), at(1), at(2), at(3), at(4)};
        ScopeDisplay display;
        display.m_nRangeExp1 = scope.rangeExp1;
        display.m_nRangeExp2 = scope.rangeExp2;
        display.m_nPosStep1 = scope.posStep1;
        display.m_nPosStep2 = scope.posStep2;
        if (!display.IsValid()) {
            ui.ShowMessage(oprmsg::kOtherFormat, MessageIcon::Error);
            return 0;
        }
        if (!IsScopeShowMode(scope.show)) {
            ui.ShowMessage(oprmsg::kScopeModeError, MessageIcon::Error);
            return 0;
        }
    }

    ui.SetWaitCursor(true);
    t.pow = pow;
    t.n = n;
    t.dt = dt;
    const std::uint8_t* p = bytes.data() + kHeaderBytes;
    for (int s = 0; s < layout->count; ++s) {
        float* dest = TargetArray(t, layout->slots[s]);
        // A slot with no target array is skipped, but p still moves past its n floats.
        if (dest)
            for (int i = 0; i < n; ++i) dest[i] = ReadFloat(p + 4 * i);
        p += 4 * static_cast<std::size_t>(n);
    }
    // t.scope changes only for oscilloscope files.
    if (layout->kind == kind::Scope) t.scope = scope;
    t.kind = layout->kind;
    ui.SetWaitCursor(false);
    return 1;
}

int ReadMeasurementPath(IDocumentUi& ui, const std::string& path, MeasurementTarget& t) {
    std::vector<std::uint8_t> bytes;
    if (!ReadMeasurementFileBytes(path, bytes)) return 0;
    return ParseMeasurementBytes(ui, path, bytes, t);
}

// Buffers match the limits the parser enforces: time arrays hold 96000 samples and complex ones N
// up to 32768, so any accepted file fits.
ScratchMeasurement::ScratchMeasurement()
    : wave1(limits::kWaveCapacity), wave2(limits::kWaveCapacity), a(limits::kComplexCapacity),
      b(limits::kComplexCapacity), c(limits::kComplexCapacity), d(limits::kComplexCapacity) {
    target.wave1 = wave1.data();
    target.wave2 = wave2.data();
    target.a = a.data();
    target.b = b.data();
    target.c = c.data();
    target.d = d.data();
}
