// The document's load and save steps.
#include "document/ByteOrder.h"
#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "document/MeasurementFile.h"
#include "document/WaveChunks.h"

#include <algorithm>
#include <fstream>

namespace {
// Saves write the image in pieces of at most this many bytes (1 MiB).
constexpr std::size_t kSavePiece = 1048576;

// The message of a wave whose chunks within `limit` bytes give a layout the document refuses
// (the document then keeps what it holds); null for any other file.
const char* RefusedWave(std::uint64_t limit, const WaveByteReader& read) {
    std::uint8_t head[12];
    if (limit < 12 || !read(0, 12, head)) return nullptr;
    if (!HasTag(head, "RIFF") && !HasTag(head + 8, "WAVE")) return nullptr;
    // The chunk walk stops at the end of the RIFF chunk or of the file, whichever comes first: a
    // size field of 36 gives a limit of 44 bytes even in a longer file.
    limit = std::min<std::uint64_t>(limit, 8ull + ReadLe32(head + 4));
    const char* message = nullptr;
    // Only a Refuse verdict yields a message; any other verdict returns null.
    if (JudgeWave(WalkWaveChunks(limit, read), &message) != WaveVerdict::Refuse) return nullptr;
    return message;
}

} // namespace

bool CKymoDoc::OnOpenDocument(const std::string& path) {
    // Recorded so that failure paths redraw the views only when the data kind differs from what it
    // was on entry.
    const int kindBefore = disp_mode1;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::uint8_t head[4] = {};
    if (size >= 4) {
        in.seekg(0);
        in.read(reinterpret_cast<char*>(head), 4);
    }
    // A file that cannot be opened, or whose first four bytes cannot be read, releases the current
    // image and clears the path.
    if (size < 0 || !in) {
        ReleaseWaveImage();
        m_strPathName.clear();
        m_ui.ShowMessage(path + "\n" + msg::kCannotOpenFile, MessageIcon::Error);
        if (disp_mode1 != kindBefore) UpdateAllViews();
        return false;
    }
    bool loaded = false;
    // Files under 12 bytes, measurement tags and audio files go through LoadFromBytes, which
    // judges them and shows the messages; below 4 bytes the head stays zero and matches no tag.
    if (size < 12 || IsMeasurementMagic(head) || HasTag(head, "AUDO")) {
        // Short files and measurement data: at most the largest measurement file is read.
        std::vector<std::uint8_t> bytes;
        if (ReadMeasurementFileBytes(path, bytes))
            loaded = LoadFromBytes(bytes, path);
        else
            LoadFailed(kindBefore);
    } else {
        const std::uint64_t fileSize = static_cast<std::uint64_t>(size);
        const char* refusal =
            RefusedWave(fileSize, [&in](std::uint64_t at, std::size_t n, std::uint8_t* out) {
                // Clearing first lets a read that follows a failed one seek again instead of
                // staying failed.
                in.clear();
                in.seekg(static_cast<std::streamoff>(at));
                return static_cast<bool>(
                    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
            });
        // A refused wave returns before anything is released, so the current image and path stay
        // as they were.
        if (refusal) {
            m_ui.ShowMessage(refusal);
            return false;
        }
        // A wave is read once, straight into its image.
        in.clear();
        // The judging reads may have left the stream failed; it is cleared, the image released,
        // and reading restarts at byte 0.
        ReleaseWaveImage();
        in.seekg(0);
        loaded = FinishWaveLoad(ReadWaveFile(in, fileSize), kindBefore);
    }
    if (!loaded) {
        m_strPathName.clear();
        return false;
    }
    m_strPathName = path;
    return true;
}

bool CKymoDoc::LoadFromBytes(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    const int kindBefore = disp_mode1;
    const char* refusal =
        RefusedWave(bytes.size(), [&bytes](std::uint64_t at, std::size_t n, std::uint8_t* out) {
            // Reads past the end of the buffer fail, so RefusedWave never walks outside the bytes.
            if (at + n > bytes.size()) return false;
            std::copy_n(bytes.data() + at, n, out);
            return true;
        });
    if (refusal) {
        m_ui.ShowMessage(refusal);
        return false;
    }
    ReleaseWaveImage();
    // Checked after the release, so a buffer under 12 bytes leaves the document with no wave.
    if (bytes.size() < 12) return LoadFailed(kindBefore);

    if (IsMeasurementMagic(bytes.data())) {
        if (!ReadMeasurementData(*this, bytes, path)) return LoadFailed(kindBefore);
        m_bWaveModified = false;
        MarkResultSaved();
        UpdateAllViews();
        return true;
    }
    if (HasTag(bytes.data(), "AUDO")) {
        // An audio file shows its own notice and then the general open failure.
        m_ui.ShowMessage(msg::kAudioFile);
        return LoadFailed(kindBefore);
    }
    return FinishWaveLoad(ReadWaveImage(bytes), kindBefore);
}

// Always returns false, so callers can end with return LoadFailed(...).
bool CKymoDoc::LoadFailed(int kindBefore) {
    ReleaseWaveImage();
    m_ui.ShowMessage(msg::kOpenFailed, MessageIcon::Error);
    if (disp_mode1 != kindBefore) UpdateAllViews();
    return false;
}

bool CKymoDoc::FinishWaveLoad(int read, int kindBefore) {
    if (!read) return LoadFailed(kindBefore);
    m_bWaveReplaced = false;
    m_bWaveModified = false;
    disp_mode1 = kind::Wave;
    disp_mode0 = subreq::RawWave;
    // More than two channels still loads but is marked TooManyChannels; one channel shows Ch1 and
    // any other count shows both.
    if (m_nChannel > 2) {
        m_ui.ShowMessage(msg::kTwoChannelsOnly);
        disp_mode3 = chan::TooManyChannels;
    } else {
        disp_mode3 = m_nChannel == 1 ? chan::Ch1 : chan::Both;
    }
    UpdateAllViews();
    return true;
}

bool CKymoDoc::OnSaveDocument(const std::string& path) {
    if (!m_pWaveImage || m_nWaveImageSize == 0) {
        m_ui.ShowMessage(msg::kNoImage, MessageIcon::Error);
        return false;
    }
    // Only channel modes from Ch1 to Both are saved; other modes fail before the file is touched.
    if (disp_mode3 < chan::Ch1 || disp_mode3 > chan::Both) {
        m_ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        m_ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return false;
    }
    std::size_t written = 0;
    const std::size_t total = static_cast<std::size_t>(m_nWaveImageSize);
    // Example: 2,500,000 bytes go out as 1,048,576, 1,048,576 and 402,848.
    while (written < total) {
        const std::size_t piece = std::min(total - written, kSavePiece);
        out.write(reinterpret_cast<const char*>(m_pWaveImage.get() + written),
                  static_cast<std::streamsize>(piece));
        written += piece;
    }
    out.close();
    // Stream errors stick, so one check after close catches a failed write of any piece or of the
    // close.
    if (!out) {
        m_ui.ShowMessage(msg::kSaveFailed, MessageIcon::Error);
        return false;
    }
    // The saved file becomes the document's path, and the wave counts as unchanged and no longer
    // replaced.
    m_strPathName = path;
    m_bWaveReplaced = false;
    m_bWaveModified = false;
    UpdateAllViews();
    return true;
}
