// "保存(*.opr,*.csv)(&A)": the current result as a measurement-data file or CSV.
#include "document/CKymoDoc.h"
#include "document/HistoryEntry.h"
#include "document/MeasurementFile.h"
#include "document/ResultCsv.h"
#include "document/SavePath.h"

namespace {
constexpr const char* kSaveFilter = "MeasureData(*.opr)|*.opr|MeasureData(*.csv)|*.csv||";
constexpr const char* kNeedExtension = "拡張子を指定して下さい(*.opr|*.csv)";
} // namespace

int CKymoDoc::OnSaveResult() {
    const auto chosen = m_ui.AskSaveFileName("", kSaveFilter);
    if (!chosen || chosen->empty()) return 0;
    // A name without an extension is saved as CSV, e.g. "run" becomes "run.csv".
    const std::string path = HasExtension(*chosen) ? *chosen : *chosen + ".csv";
    const MeasurementSource src = DocumentMeasurementSource(*this);
    // The CSV test comes first and matches ".csv" anywhere in the path.
    if (path.find(".csv") != std::string::npos) {
        if (!WriteResultCsv(m_ui, path, src)) return 0;
        // Records the result's fingerprint so that IsModified stops reporting it.
        MarkResultSaved();
        return 1;
    }
    if (path.find(".opr") == std::string::npos) {
        // Another extension ends the command.
        m_ui.ShowMessage(kNeedExtension);
        return 0;
    }
    if (!WriteMeasurementData(m_ui, path, src)) return 0;
    MarkResultSaved();
    // Only the measurement-data format adds a history entry.
    AddHistory(MakeHistoryEntry("Write File", 0.0f, 0.0f, "--", path));
    return 1;
}
