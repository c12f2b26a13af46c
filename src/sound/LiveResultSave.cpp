// "保存" of the instrument panels: the current live result as measurement data or CSV.
#include "document/CKymoDoc.h"
#include "document/MeasurementFile.h"
#include "document/ResultCsv.h"
#include "document/SavePath.h"

namespace {
constexpr const char* kDefaultName = "MeasureData";
// The default filter is the format a name without an extension is written in.
constexpr const char* kFilter = "(*.csv)|*.csv|(*.opr)|*.opr||";
constexpr const char* kNeedExtension = "拡張子を指定して下さい(*.opr|*.csv)";
} // namespace

int CKymoDoc::SaveLiveResult() {
    const auto path =
        AskSavePath(m_ui, kDefaultName, kFilter, {".csv", ".opr"}, ".csv", kNeedExtension);
    if (!path) return 0;
    return SaveLiveResultAs(*path);
}

int CKymoDoc::SaveLiveResultAs(const std::string& path) {
    const MeasurementSource src = DocumentMeasurementSource(*this);
    const bool csv = path.size() >= 4 && path.compare(path.size() - 4, 4, ".csv") == 0;
    const int written =
        csv ? WriteResultCsv(m_ui, path, src) : (WriteMeasurementData(m_ui, path, src) ? 1 : 0);
    if (written) MarkResultSaved();
    return written;
}
