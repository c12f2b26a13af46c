#pragma once

#include <string>

class CKymoDoc;

// "保存" of the instrument panels: asks for "MeasureData" .opr or .csv and writes the current
// result; SaveLiveResultAs writes to `path` (by its extension). 1 when written.
int SaveLiveResult(CKymoDoc& doc);
int SaveLiveResultAs(CKymoDoc& doc, const std::string& path);
