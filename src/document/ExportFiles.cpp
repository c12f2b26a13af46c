/*
 * Writes export files and builds a mono 32-bit float wave in memory: the header comes from
 * BuildCodedWaveHeader and each sample follows as four little-endian bytes.
 */
#include "document/ExportFiles.h"

#include "document/DocMessages.h"
#include "document/DocumentUi.h"
#include "document/SavePath.h"
#include "document/WaveFileHeader.h"

#include <cstring>

int WriteExportFile(IDocumentUi& ui, const std::string& path, const std::string& bytes) {
    ui.ShowMessage(path);
    if (!WriteFileReplacing(path, bytes.data(), bytes.size())) {
        ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return 0;
    }
    return 1;
}

std::string BuildFloatWave(int rate, const std::vector<float>& samples) {
    const std::vector<std::uint8_t> header = BuildCodedWaveHeader(
        WaveCoding::Float32, rate, 1, static_cast<std::uint32_t>(samples.size()));
    std::string bytes(header.begin(), header.end());
    for (float v : samples) {
        std::uint32_t bits;
        // Bytes come from the float's bit pattern low byte first, whatever the host order: 1.0f
        // (0x3F800000) gives 00 00 80 3F.
        std::memcpy(&bits, &v, sizeof bits);
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xff));
    }
    return bytes;
}
