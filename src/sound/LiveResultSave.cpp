// "保存" of the instrument panels: the current live result as measurement data or CSV.
#include "sound/LiveResultSave.h"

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

int SaveLiveResult(CKymoDoc& doc) {
    const auto path =
        AskSavePath(doc.Ui(), kDefaultName, kFilter, {".csv", ".opr"}, ".csv", kNeedExtension);
    if (!path) return 0;
    return SaveLiveResultAs(doc, *path);
}

int SaveLiveResultAs(CKymoDoc& doc, const std::string& path) {
    const MeasurementSource src = DocumentMeasurementSource(doc);
    const bool csv = path.size() >= 4 && path.compare(path.size() - 4, 4, ".csv") == 0;
    const int written = csv ? WriteResultCsv(doc.Ui(), path, src)
                            : (WriteMeasurementData(doc.Ui(), path, src) ? 1 : 0);
    if (written) doc.MarkResultSaved();
    return written;
}
