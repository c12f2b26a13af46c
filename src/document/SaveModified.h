#pragma once

class CKymoDoc;

// Before the document's content is discarded (another file opened, the program closed): when
// IsModified(), asks IDocumentUi::AskSaveChanges. Save writes the modified wave (a ".wav" name
// is asked) and then the unsaved result ("保存(*.opr,*.csv)(&A)"); Discard leaves everything as
// it is. True when the caller may go on (nothing changed, discarded, or every save written);
// false when the user cancelled, a name dialog was cancelled or a save failed.
bool SaveModified(CKymoDoc& doc);
