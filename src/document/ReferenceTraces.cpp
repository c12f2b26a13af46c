/*
 * Builds reference traces from the document's current result, from ".opr" measurement files or
 * from FRD/REW response text, and keeps them in m_references, capped at kMaxReferences. RowsOf
 * turns a complex or amplitude record into ResponseRow data. ReadReferenceFile chooses the ".opr"
 * reader by a case-insensitive extension and otherwise parses the file as text, line by line, with
 * ParseRow. Every operation that changes the list or the difference-view flag calls UpdateAllViews
 * afterwards. ReferenceAt interpolates a trace between its rows, and DifferenceRows and
 * CompareResponsesTo use it to subtract one trace from another.
 */
#include "document/ReferenceTraces.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ExportFiles.h"
#include "document/MeasurementFile.h"
#include "document/ReferenceMessages.h"
#include "document/SavePath.h"
#include "realtime/QuietUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Kinds whose records are re + j·im, so their rows carry both level and phase.
bool IsComplexKind(int k) {
    return k == kind::Spectrum || k == kind::Transfer || k == kind::LiveTransfer;
}

// Kinds whose re array holds magnitudes; im is not used, so their rows get phase 0.
bool IsAmplitudeKind(int k) {
    return k == kind::Spectrum1 || k == kind::Spectrum2 || k == kind::LiveSpectrum;
}

// Refuses any other kind, fewer than 4 points, and a dt that is zero, negative or NaN (the !(dt >
// 0) form also catches NaN). im is passed only for complex kinds. It also returns false when
// ResponseRows yields no rows.
bool RowsOf(int k, const float* re, const float* im, int n, float dt, ReferenceTrace& out) {
    const bool complex = IsComplexKind(k);
    if ((!complex && !IsAmplitudeKind(k)) || n < 4 || !(dt > 0.0f)) return false;
    out.rows = ResponseRows(re, complex ? im : nullptr, n, SamplingRateOf(dt));
    out.hasPhase = complex;
    return !out.rows.empty();
}

// std::remainder rounds the quotient to the nearest whole number, so the result lies in -180 ...
// 180: 190 gives -170, and -350 gives 10.
double Wrap180(double deg) {
    return std::remainder(deg, 360.0);
}

// One row from a line, or false for a comment line.
bool ParseRow(std::string line, ResponseRow& row, bool& hasPhase) {
    // Turning the separators into spaces lets >> split fields on commas, semicolons and tabs, and
    // '\r' removes the CR of CRLF lines.
    for (char& c : line)
        if (c == ',' || c == ';' || c == '\t' || c == '\r') c = ' ';
    std::istringstream in(line);
    std::string word;
    std::vector<double> values;
    // Only the first three words are parsed. A fourth word is read but ignored, so trailing
    // columns do not reject the line.
    while (in >> word && values.size() < 3) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // The whole word must be a finite number. "12Hz", "inf" or "nan" make the whole line a
        // comment line.
        if (end == word.c_str() || *end != '\0' || !std::isfinite(v)) return false;
        values.push_back(v);
    }
    if (values.size() < 2) return false;
    row = {values[0], values[1], values.size() > 2 ? values[2] : 0.0};
    hasPhase = values.size() > 2;
    return true;
}

} // namespace

bool ResultRows(const CKymoDoc& doc, ReferenceTrace& out) {
    return RowsOf(doc.disp_mode1, doc.m_fRe.data(), doc.m_fIm.data(), doc.m_nPoints, doc.m_fDt,
                  out);
}

// Clears the output first, so a text with no rows leaves rows empty. hasPhase becomes true if any
// row had three numbers; two-number rows keep phase 0.
bool ParseResponseText(const std::string& text, ReferenceTrace& out) {
    out.rows.clear();
    out.hasPhase = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ResponseRow row{};
        bool phase = false;
        if (!ParseRow(line, row, phase) || !(row.frequency > 0.0)) continue;
        // Keeps frequencies strictly ascending, which the lower_bound in ReferenceAt needs. For
        // example, "100 -3" followed by "50 -4" keeps only the 100 Hz row.
        if (!out.rows.empty() && row.frequency <= out.rows.back().frequency) continue;
        out.hasPhase = out.hasPhase || phase;
        out.rows.push_back(row);
    }
    return !out.rows.empty();
}

bool ReadReferenceFile(const std::string& path, ReferenceTrace& out) {
    // The lowercased copy is used only to test the extension; the original path is the one opened.
    const std::string lower = [&] {
        std::string s = path;
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return s;
    }();
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".opr") == 0) {
        // The scratch records let the file be read without touching the document's buffers.
        // Messages from the reader go to a CQuietUi rather than to a document UI.
        ScratchMeasurement scratch;
        const MeasurementTarget& t = scratch.target;
        CQuietUi quiet;
        if (!ReadMeasurementPath(quiet, path, scratch.target)) return false;
        // As in MeasurementTarget, a holds the real part or the first spectrum and b holds the
        // imaginary part.
        return RowsOf(t.kind, scratch.a.data(), scratch.b.data(), t.n, t.dt, out);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseResponseText(text, out);
}

// Checks capacity before building rows. The number in the name is the trace's position in the
// list, which counts loaded files as well as stored results.
int StoreReference(CKymoDoc& doc) {
    if (static_cast<int>(doc.m_references.size()) >= kMaxReferences) {
        doc.Ui().ShowMessage(refmsg::kFull, MessageIcon::Error);
        return 0;
    }
    ReferenceTrace trace;
    if (!ResultRows(doc, trace)) {
        doc.Ui().ShowMessage(refmsg::kNothingToStore, MessageIcon::Error);
        return 0;
    }
    char name[32];
    std::snprintf(name, sizeof name, refmsg::kStoredName,
                  static_cast<int>(doc.m_references.size()) + 1);
    trace.name = name;
    doc.m_references.push_back(std::move(trace));
    doc.UpdateAllViews();
    return 1;
}

int LoadReference(CKymoDoc& doc, const std::string& path) {
    if (static_cast<int>(doc.m_references.size()) >= kMaxReferences) {
        doc.Ui().ShowMessage(refmsg::kFull, MessageIcon::Error);
        return 0;
    }
    ReferenceTrace trace;
    if (!ReadReferenceFile(path, trace)) {
        doc.Ui().ShowMessage(refmsg::kUnreadable, MessageIcon::Error);
        return 0;
    }
    trace.name = FileNamePart(path);
    doc.m_references.push_back(std::move(trace));
    doc.UpdateAllViews();
    return 1;
}

int OnLoadReference(CKymoDoc& doc) {
    const auto path = doc.Ui().AskOpenFileName("Reference", refmsg::kOpenFilter);
    // A cancelled dialog or an empty path returns 0 without any message.
    if (!path || path->empty()) return 0;
    return LoadReference(doc, *path);
}

void ShowReference(CKymoDoc& doc, int index, bool shown) {
    // An index out of range is ignored, and no redraw happens.
    if (index < 0 || index >= static_cast<int>(doc.m_references.size())) return;
    doc.m_references[static_cast<std::size_t>(index)].shown = shown;
    doc.UpdateAllViews();
}

void ClearReferences(CKymoDoc& doc) {
    doc.m_references.clear();
    // The difference view is turned off, since no trace remains to subtract.
    doc.m_bDifferenceView = 0;
    doc.UpdateAllViews();
}

void OnToggleDifferenceView(CKymoDoc& doc) {
    doc.m_bDifferenceView = doc.m_bDifferenceView ? 0 : 1;
    doc.UpdateAllViews();
}

const ReferenceTrace* DifferenceReference(const CKymoDoc& doc) {
    for (const ReferenceTrace& t : doc.m_references)
        if (t.shown) return &t;
    return nullptr;
}

bool ReferenceAt(const ReferenceTrace& trace, double f, double& levelDb, double& phaseDeg) {
    const std::vector<ResponseRow>& r = trace.rows;
    // Also rejects a NaN f. The two end frequencies count as inside the range.
    if (r.empty() || !(f > 0.0) || f < r.front().frequency || f > r.back().frequency) return false;
    const auto upper = std::lower_bound(
        r.begin(), r.end(), f, [](const ResponseRow& row, double v) { return row.frequency < v; });
    // lower_bound returns the first row at or above f, so it is begin() only when f equals the
    // first frequency.
    if (upper == r.begin() || upper->frequency == f) {
        levelDb = upper->levelDb;
        phaseDeg = upper->phaseDeg;
        return true;
    }
    const ResponseRow& a = *(upper - 1);
    const ResponseRow& b = *upper;
    // Interpolates in log frequency. With rows at 100 Hz (0 dB) and 1000 Hz (-20 dB), f = 316.2
    // gives u = 0.5 and a level of -10 dB. With phases 170 and -170 degrees, the step is
    // Wrap180(-340) = 20, so the phase is Wrap180(180) = 180.
    const double u = std::log(f / a.frequency) / std::log(b.frequency / a.frequency);
    levelDb = a.levelDb + u * (b.levelDb - a.levelDb);
    phaseDeg = Wrap180(a.phaseDeg + u * Wrap180(b.phaseDeg - a.phaseDeg));
    return true;
}

// Uses only the frequencies of a. Rows outside b's range are dropped, so the result is empty when
// the two ranges do not overlap.
std::vector<ResponseRow> DifferenceRows(const ReferenceTrace& a, const ReferenceTrace& b) {
    std::vector<ResponseRow> out;
    for (const ResponseRow& row : a.rows) {
        double level = 0.0, phase = 0.0;
        if (!ReferenceAt(b, row.frequency, level, phase)) continue;
        out.push_back({row.frequency, row.levelDb - level,
                       b.hasPhase ? Wrap180(row.phaseDeg - phase) : row.phaseDeg});
    }
    return out;
}

int CompareResponsesTo(IDocumentUi& ui, const std::string& a, const std::string& b,
                       const std::string& out) {
    ReferenceTrace ta, tb;
    // Both files go through the same reader, and failing to read either one gives the same
    // message.
    if (!ReadReferenceFile(a, ta) || !ReadReferenceFile(b, tb)) {
        ui.ShowMessage(refmsg::kUnreadable, MessageIcon::Error);
        return 0;
    }
    const std::vector<ResponseRow> rows = DifferenceRows(ta, tb);
    if (rows.empty()) {
        ui.ShowMessage(refmsg::kNoOverlap, MessageIcon::Error);
        return 0;
    }
    // The result is whatever WriteExportFile returns.
    return WriteExportFile(
        ui, out, FormatDifferenceFrd(FileNamePart(a), FileNamePart(b), ExportDateText(), rows));
}
