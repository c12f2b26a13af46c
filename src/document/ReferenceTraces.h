#pragma once

#include "document/ReferenceTrace.h"

#include <string>
#include <vector>

class CKymoDoc;
class IDocumentUi;

// Reference traces: results kept beside the current one (m_references, at most kMaxReferences)
// to be drawn under it or subtracted from it. Operations report refusals through the document's
// IDocumentUi and return 1 when done, 0 otherwise. UI thread only.

// The rows of the result the document holds: the complex results 2, 7 and 11 (level and phase,
// bins 1 ... N/2) and the amplitude spectra 10, 15 and 16 (ch1; level only). False for any
// other kind.
bool ResultRows(const CKymoDoc& doc, ReferenceTrace& out);
// A response text (FRD, REW): rows of two or three numbers (frequency Hz, level dB, phase
// degrees) separated by spaces, tabs, commas or semicolons; every other line is a comment. Rows
// whose frequency is not above the previous one are left out. False when no row was read.
bool ParseResponseText(const std::string& text, ReferenceTrace& out);
// A file as a trace: ".opr" through the measurement-data reader (the kinds ResultRows takes),
// anything else as a response text. False when it cannot be read as either.
bool ReadReferenceFile(const std::string& path, ReferenceTrace& out);

// "現在の結果を基準に記憶": the result held becomes the next trace, named "基準N".
int StoreReference(CKymoDoc& doc);
// "基準を読込む": the file becomes the next trace, named after the file; OnLoadReference asks
// for the file first.
int LoadReference(CKymoDoc& doc, const std::string& path);
int OnLoadReference(CKymoDoc& doc);
// Shows or hides trace `index` (0-based); removes every trace; the difference view on or off.
// Each redraws.
void ShowReference(CKymoDoc& doc, int index, bool shown);
void ClearReferences(CKymoDoc& doc);
void OnToggleDifferenceView(CKymoDoc& doc);
// The trace the difference view subtracts: the first one shown; nullptr when none is.
const ReferenceTrace* DifferenceReference(const CKymoDoc& doc);

// "compare": the difference of two response files (.opr, FRD, REW) written as FRD text to `out`
// through WriteExportFile; refused (refmsg::kUnreadable, or no common frequency) without a file.
int CompareResponsesTo(IDocumentUi& ui, const std::string& a, const std::string& b,
                       const std::string& out);

// Level and phase of the trace at f Hz, linear in log f between its rows (the phase along the
// shorter way round); false outside its frequency range.
bool ReferenceAt(const ReferenceTrace& trace, double f, double& levelDb, double& phaseDeg);
// a - b (dB and degrees, phase within -180 ... 180) at the frequencies of a that lie within the
// range of b; b without phase leaves the phase of a.
std::vector<ResponseRow> DifferenceRows(const ReferenceTrace& a, const ReferenceTrace& b);
