// "info" lines of a measurement-data file: its magic and frame, and in words what it holds.
#include "cli/CliDocument.h"
#include "document/CKymoDoc.h"
#include "document/MeasurementFile.h"
#include "document/ResultCsv.h"

#include <cstdio>
#include <string>

namespace {

// What each magic holds, the channels, and whether its records are spectra (frequency axis),
// correlations (lag axis) or time records.
struct Holding {
    const char* magic;
    const char* content;
    const char* channels;
    enum Axis { Frequency, Lag, Time } axis;
};

constexpr Holding kHoldings[] = {
    {"OPER", "complex result (spectrum or transfer function), real and imaginary parts",
     "one complex record", Holding::Frequency},
    {"OSC1", "oscilloscope record", "ch1 and ch2", Holding::Time},
    {"OPS1", "amplitude spectrum with its time record", "ch1", Holding::Frequency},
    {"OPS2", "amplitude spectra with their time records", "ch1 and ch2", Holding::Frequency},
    {"OPJ1", "auto-correlation with its time record", "ch1", Holding::Lag},
    {"OPJ2", "auto-correlations with their time records", "ch1 and ch2", Holding::Lag},
    {"OPSO", "cross-correlation of ch1 and ch2 with their time records", "ch1 and ch2",
     Holding::Lag},
};

// A number as a user writes it: 24000, 46.875, 0.0213333.
std::string Plain(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

const char* ScopeShowText(int show) {
    switch (show) {
    case 1:
        return "ch1";
    case 3:
        return "ch2";
    case 4:
        return "X-Y";
    default:
        return "ch1 and ch2";
    }
}

void PrintHolding(const CKymoDoc& doc, const std::string& magic, std::ostream& out) {
    for (const Holding& h : kHoldings) {
        if (magic != h.magic) continue;
        const double n = doc.m_nPoints;
        const double dt = doc.m_fDt;
        out << "content=" << h.content << "\n"
            << "channels=" << h.channels << "\n";
        if (dt <= 0) return;
        switch (h.axis) {
        case Holding::Frequency:
            out << "frequency_range=0 .. " << Plain(0.5 / dt) << " Hz, step "
                << Plain(1.0 / (n * dt)) << " Hz\n";
            break;
        case Holding::Lag:
            out << "lag_step=" << Plain(dt) << " s\n";
            break;
        case Holding::Time:
            out << "shown=" << ScopeShowText(doc.m_nScopeShow) << "\n";
            break;
        }
        out << "time_span=" << Plain(n * dt) << " s (sampling rate " << Plain(1.0 / dt) << " Hz)\n";
        return;
    }
}

void PrintMeasurementInfo(const CKymoDoc& doc, std::ostream& out) {
    if (doc.HasWave()) return;
    const char* magic = MeasurementMagicForKind(doc.disp_mode1, doc.disp_mode3);
    if (!magic) return;
    out << "magic=" << magic << "\n"
        << "m_nPow=" << doc.m_nPow << "\n"
        << "N=" << doc.m_nPoints << "\n"
        << "m_fDt=" << CsvNumber(doc.m_fDt) << "\n";
    PrintHolding(doc, magic, out);
}

const bool registered = AddInfoPrinter(&PrintMeasurementInfo);

} // namespace
