/*
 * Creates the documents that CLI commands work on, each bound to the context's scripted UI, and
 * prints a document's fields as name=value lines. After its own fields, PrintDocumentInfo calls
 * every printer added through AddInfoPrinter, in the order they were added. The printer list is a
 * function-local static, so it can be added to from static initialisers.
 */
#include "cli/CliDocument.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"

#include <vector>

namespace {
std::vector<InfoPrinter>& Printers() {
    static std::vector<InfoPrinter> printers;
    return printers;
}
} // namespace

std::unique_ptr<CKymoDoc> MakeCliDocument(CliContext& ctx) {
    return std::make_unique<CKymoDoc>(ctx.ui);
}

bool AddInfoPrinter(InfoPrinter printer) {
    Printers().push_back(printer);
    return true;
}

void PrintDocumentInfo(const CKymoDoc& doc, std::ostream& out) {
    if (doc.HasWave()) {
        out << "m_nChannel=" << doc.m_nChannel << "\n"
            << "m_nSamplesPerSec=" << doc.m_nSamplesPerSec << "\n"
            << "m_nBitsPerSample=" << doc.m_nBitsPerSample << "\n"
            << "m_nBlockSize=" << doc.m_nBlockSize << "\n"
            << "m_nHeadSize=" << doc.m_nHeadSize << "\n"
            << "m_nWavDataSize=" << doc.m_nWavDataSize << "\n"
            << "m_nFrames=" << doc.m_nFrames << "\n"
            << "m_nRiffSize=" << doc.m_nRiffSize << "\n";
        const std::string format =
            WaveFormatText(doc.m_nWavFormatType, doc.m_nSampleFormat, doc.m_nBitsPerSample);
        // The format type and format text lines appear only when WaveFormatText returns non-empty
        // text for this format.
        if (!format.empty())
            out << "m_nWavFormatType=" << doc.m_nWavFormatType << "\n"
                << "format=" << format << "\n";
    }
    // The display modes are printed whether or not the document holds a wave.
    out << "disp_mode1=" << doc.disp_mode1 << "\n"
        << "disp_mode3=" << doc.disp_mode3 << "\n";
    for (InfoPrinter p : Printers()) p(doc, out);
}
