/*
 * Writes a result as CSV. ChooseLayout picks, for each data kind and channel mode, the arrays that
 * form the columns, the header texts and the row count. WriteResultCsv builds every row as UTF-8
 * text, appends header cells to rows 0 to 5, then converts the whole text to CP932 and writes it
 * in a single call. Correlation columns are read rotated by half a record, so lag 0 lands in the
 * middle row.
 */
#include "document/ResultCsv.h"

#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/DocumentUi.h"
#include "document/MeasurementFile.h"
#include "document/TextCodec.h"

#include <charconv>
#include <fstream>
#include <vector>

namespace {

// A null values pointer writes 0 on every row of that column.
struct Column {
    const float* values;
    bool rotated; // lag axis with lag 0 in the middle
};

// rows is the record length n, or n/2 for an oscilloscope record showing one channel.
struct CsvLayout {
    std::vector<Column> columns;
    int rows = 0;
    const char* title = nullptr;
    const char* legend = nullptr;
};

// Labels placed after the values on rows 2 to 5, each followed by its value.
constexpr const char* kSampleTime = "ｻﾝﾌﾟﾙﾀｲﾑ=,";
constexpr const char* kPoints = "点数=,";
constexpr const char* kLoopDelay = "ﾙｰﾌﾟ遅延(ms)=,";
constexpr const char* kDelay = "遅延(ｻﾝﾌﾟﾙ)=,";
constexpr const char* kDelayConfidence = "信頼度=,";
constexpr const char* kDelayPolarity = "極性=,";

// BadScopeMode is separate from Unsupported so the caller can show the oscilloscope-mode message
// instead of the save failure.
enum class Choice { Ok, Unsupported, BadScopeMode };

Choice ChooseLayout(const MeasurementSource& s, CsvLayout& l) {
    const int n = s.n;
    l.rows = n;
    switch (s.kind) {
    case kind::Spectrum:
    case kind::Transfer:
    case kind::LiveTransfer:
        l.columns = {{s.wave1, false}, {s.re, false}, {s.im, false}};
        l.title = "Sonalyx,β12.0ﾊﾞｰｼﾞｮﾝ,";
        l.legend = "左列から時間/実軸/虚軸の順,自由に加工して！,";
        // The coherence column is added only for Transfer and LiveTransfer, and only when
        // coherence values are present.
        if (s.kind != kind::Spectrum && s.coherence) {
            l.columns.push_back({s.coherence, false});
            l.legend = "左列から時間/実軸/虚軸/ｺﾋｰﾚﾝｽの順,自由に加工して！,";
        }
        return Choice::Ok;
    case kind::LiveSpectrum:
    case kind::Spectrum1:
    case kind::Spectrum2: {
        // A live spectrum follows its channel mode; modes other than Ch1 and Both are Unsupported.
        const bool one = s.kind == kind::Spectrum1 ||
                         (s.kind == kind::LiveSpectrum && s.channelMode == chan::Ch1);
        const bool two = s.kind == kind::Spectrum2 ||
                         (s.kind == kind::LiveSpectrum && s.channelMode == chan::Both);
        if (one) {
            l.columns = {{s.wave1, false}, {s.re, false}};
            l.title = "1chｽﾍﾟｱﾅ,β12.0ﾊﾞｰｼﾞｮﾝ,";
            l.legend = "左列からch1入力信号/ch1ｽﾍﾟｱﾅの順,自由に加工して！,";
            return Choice::Ok;
        }
        if (two) {
            l.columns = {{s.wave1, false}, {s.wave2, false}, {s.re, false}, {s.opRe, false}};
            l.title = "2chｽﾍﾟｱﾅ,β12.0ﾊﾞｰｼﾞｮﾝ,";
            l.legend = "左列からch1入力信号/ch2入力信号/ch1ｽﾍﾟｱﾅ/ch2ｽﾍﾟｱﾅ,自由に加工して！,";
            return Choice::Ok;
        }
        return Choice::Unsupported;
    }
    case kind::AutoCorr1:
    case kind::LiveAutoCorr:
        // A live autocorrelation is written only for channel 1.
        if (s.kind == kind::LiveAutoCorr && s.channelMode != chan::Ch1) return Choice::Unsupported;
        l.columns = {{s.wave1, false}, {s.re, true}};
        l.title = "1ch自己相関,β12.0ﾞｰｼﾞｮﾝ,";
        l.legend = "左列からch1入力信号/ch1自己相関の順,自由に加工して！,";
        return Choice::Ok;
    case kind::AutoCorr2:
        l.columns = {{s.wave1, false}, {s.wave2, false}, {s.re, true}, {s.opRe, true}};
        l.title = "2ch自己相関,β12.0ﾊﾞｰｼﾞｮﾝ,";
        l.legend = "左列からch1入力信号/ch2入力信号/ch1自己相関/ch2自己相関の順,自由に加工して！,";
        return Choice::Ok;
    case kind::LiveCrossCorr:
    case kind::CrossCorr:
        l.columns = {{s.wave1, false}, {s.wave2, false}, {s.re, true}};
        l.title = "相互相関,β12.0ﾊﾞｰｼﾞｮﾝ,";
        l.legend = "左列からch1入力信号/ch2入力信号/相互相関の順,自由に加工して！,";
        return Choice::Ok;
    case kind::LiveScope:
    case kind::Scope:
        l.title = "ｵｼﾛｽｺｰﾌﾟ,β12.0ﾊﾞｰｼﾞｮﾝ,";
        // Chooses by the display mode: 2 and 8 write both channels, 1 and 3 write one channel over
        // n/2 rows, and any other mode, X-Y (4) included, is BadScopeMode.
        switch (s.scope.show) {
        case 2:
        case 8:
            l.columns = {{s.wave1, false}, {s.wave2, false}};
            l.legend = "左列からch1入力信号/ch2入力信号の順,自由に加工して！,";
            return Choice::Ok;
        case 1:
            l.columns = {{s.wave1, false}};
            l.legend = "ch1入力信号,自由に加工して！,";
            l.rows = n / 2;
            return Choice::Ok;
        case 3:
            l.columns = {{s.wave2, false}};
            l.legend = "ch2入力信号,自由に加工して！,";
            l.rows = n / 2;
            return Choice::Ok;
        default:
            return Choice::BadScopeMode;
        }
    default:
        return Choice::Unsupported;
    }
}

} // namespace

// Scientific form with six decimals, matching printf's "%e": 0.5 becomes "5.000000e-01".
std::string CsvNumber(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    return std::string(buf, r.ptr);
}

int WriteResultCsv(IDocumentUi& ui, const std::string& path, const MeasurementSource& src) {
    ui.ShowMessage(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }
    CsvLayout layout;
    const Choice choice = ChooseLayout(src, layout);
    if (choice == Choice::BadScopeMode) {
        ui.ShowMessage(oprmsg::kScopeModeError, MessageIcon::Error);
        return 0;
    }
    // Unsupported kinds and an empty record (n ≤ 0) are both refused with the save-failure
    // message.
    if (choice != Choice::Ok || src.n <= 0) {
        out.close();
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }

    ui.SetWaitCursor(true);
    const int n = src.n;
    const int half = n / 2;
    std::string text;
    for (int i = 0; i < layout.rows; ++i) {
        // Swaps the two halves of the record: for n = 8, rows 0 to 3 read indices 4 to 7 and rows
        // 4 to 7 read indices 0 to 3, so index 0 (lag 0) appears on row 4.
        const int rotated = i < half ? i + half : i - half;
        for (const Column& c : layout.columns) {
            const float v = c.values ? c.values[c.rotated ? rotated : i] : 0.0f;
            text += CsvNumber(v);
            text += ',';
        }
        // The header cells follow the values on the same row. Row 3 gives layout.rows, which is
        // n/2 for a single oscilloscope channel.
        if (i == 0) text += layout.title;
        if (i == 1) text += layout.legend;
        if (i == 2) text += std::string(kSampleTime) + CsvNumber(src.dt);
        if (i == 3) text += std::string(kPoints) + std::to_string(layout.rows);
        // The loop delay is written only for a live transfer function, and only when a delay was
        // measured (a value of 0 or more).
        if (i == 4 && src.kind == kind::LiveTransfer && src.loopDelayMs >= 0.0f)
            text += std::string(kLoopDelay) + CsvNumber(src.loopDelayMs);
        // The delay found in the phase goes on row 5 for both transfer kinds, with samples,
        // confidence and polarity as label/value pairs.
        if (i == 5 && src.delayFound &&
            (src.kind == kind::Transfer || src.kind == kind::LiveTransfer))
            text += std::string(kDelay) + CsvNumber(src.delaySamples) + "," + kDelayConfidence +
                    CsvNumber(src.delayConfidence) + "," + kDelayPolarity +
                    std::to_string(src.delayPolarity) + ",";
        text += "\r\n";
    }
    // The whole text is converted to CP932 at once and written in a single call.
    const std::string bytes = Utf8ToCp932(text);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ui.SetWaitCursor(false);
    // The stream state is checked after close, so a failure in either the write or the close is
    // reported.
    if (!out) {
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }
    return 1;
}
