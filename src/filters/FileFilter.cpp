/*
 * Applies a chosen FIR, single biquad or cascade filter to the whole loaded recording and lets the
 * user keep or discard the result. RunFileFilter checks the document and copies the wave image
 * into a new filter image. It then dispatches on the design type to the routines for formats
 * pcm::FormatCode knows (Filter) or the wide-sample routines (FilterWide). Finally it shows the
 * filtered channels and asks for confirmation. The FileFilterDesign factories only record a type
 * and its parameters; FIR taps and cascade tables are held by pointer, so they must outlive the
 * run.
 */
#include "filters/FileFilter.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/DocMessages.h"
#include "filters/FilterMessages.h"
#include "filters/PcmFilters.h"
#include "filters/WidePcmFilters.h"

#include <algorithm>
#include <cstring>
#include <new>

FileFilterDesign FileFilterDesign::Fir(const double* h, int count) {
    FileFilterDesign d;
    d.type = Type::Fir;
    // Only the pointer is kept; the taps are read later, during RunFileFilter.
    d.taps = h;
    d.tapCount = count;
    return d;
}

FileFilterDesign FileFilterDesign::Biquad(double a0, double a1, double a2, double b0, double b1,
                                          double b2) {
    FileFilterDesign d;
    d.type = Type::Biquad;
    d.a0 = a0;
    d.a1 = a1;
    d.a2 = a2;
    d.b0 = b0;
    d.b1 = b1;
    d.b2 = b2;
    return d;
}

FileFilterDesign FileFilterDesign::Cascade(const BiquadTable& sections, int order, double gain) {
    FileFilterDesign d;
    d.type = Type::Cascade;
    // The table is referenced, not copied.
    d.table = &sections;
    d.order = order;
    d.gain = gain;
    return d;
}

bool CanRunFileFilter(const CKymoDoc& doc) {
    // Needs a loaded wave with a non-empty image and a channel mode between Ch1 and Both.
    return doc.HasWave() && doc.m_nWaveImageSize > 0 && doc.disp_mode3 >= chan::Ch1 &&
           doc.disp_mode3 <= chan::Both;
}

namespace {

void Filter(const CKymoDoc& doc, const FileFilterDesign& d, int format, const std::uint8_t* src,
            std::uint8_t* dst) {
    const int mode = doc.disp_mode3;
    const int head = doc.m_nHeadSize;
    // Frames are the data size divided by the block size; a block size of zero gives no frames
    // instead of a division by zero.
    const int frames = doc.m_nBlockSize > 0 ? doc.m_nWavDataSize / doc.m_nBlockSize : 0;
    switch (d.type) {
    case FileFilterDesign::Type::Fir:
        // A null tap pointer runs with zero taps.
        FirFilterPcm(mode, frames, format, d.taps ? d.tapCount : 0, d.taps, head, src, dst);
        break;
    case FileFilterDesign::Type::Biquad: {
        // The state for up to two channels starts at zero, so each run begins from rest.
        float x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
        BiquadFilterPcm(mode, frames, format, d.a0, d.a1, d.a2, d.b0, d.b1, d.b2, x1, x2, y1, y2,
                        head, src, dst);
        break;
    }
    case FileFilterDesign::Type::Cascade: {
        static const BiquadTable kEmpty{};
        CascadeState s1, s2;
        // This routine takes the byte count, frames times block size, rather than the frame count.
        // A missing table runs with order 0 on an empty table.
        CascadeFilterPcm(mode, d.gain, frames * doc.m_nBlockSize, doc.m_nBlockSize, format,
                         d.table ? d.order : 0, d.table ? *d.table : kEmpty, s1, s2, head, src,
                         dst);
        break;
    }
    }
}

// The same run for samples wider than 16 bits, in the recording's own format.
void FilterWide(const CKymoDoc& doc, const FileFilterDesign& d, const WidePcmLayout& layout,
                const std::uint8_t* src, std::uint8_t* dst) {
    const int mode = doc.disp_mode3;
    const int head = doc.m_nHeadSize;
    const int frames = doc.m_nBlockSize > 0 ? doc.m_nWavDataSize / doc.m_nBlockSize : 0;
    switch (d.type) {
    case FileFilterDesign::Type::Fir:
        FirFilterWide(mode, frames, layout, d.taps ? d.tapCount : 0, d.taps, head, src, dst);
        break;
    case FileFilterDesign::Type::Biquad:
        BiquadFilterWide(mode, frames, layout, d.a0, d.a1, d.a2, d.b0, d.b1, d.b2, head, src, dst);
        break;
    case FileFilterDesign::Type::Cascade: {
        static const BiquadTable kEmpty{};
        CascadeFilterWide(mode, d.gain, frames, layout, d.table ? d.order : 0,
                          d.table ? *d.table : kEmpty, head, src, dst);
        break;
    }
    }
}

} // namespace

int RunFileFilter(CKymoDoc& doc, const FileFilterDesign& design) {
    if (!CanRunFileFilter(doc)) return 0;
    IDocumentUi& ui = doc.Ui();
    // A negative format code means no narrow routine fits. The wide path is used only when the
    // coding is not narrow and the layout is valid; otherwise the run stops with a message.
    const int format = pcm::FormatCode(doc.m_nBitsPerSample, doc.m_nChannel);
    const WidePcmLayout wide{doc.GetWaveCoding(), doc.m_nChannel, doc.m_nBlockSize};
    const bool isWide = format < 0 && !IsNarrowCoding(wide.coding) && wide.Valid();
    if (format < 0 && !isWide) {
        ui.ShowMessage(fmsg::kTwoChannelsOnly);
        return 0;
    }
    const int size = doc.m_nWaveImageSize;
    // The nothrow allocation turns an out-of-memory condition into a message and a return of 0.
    std::unique_ptr<std::uint8_t[]> image(new (std::nothrow) std::uint8_t[size]);
    if (!image) {
        ui.ShowMessage(msg::kAllocFailed, MessageIcon::Error);
        return 0;
    }
    // Moving in the new buffer releases any filter image left from an earlier run.
    doc.m_pFilterImage = std::move(image);
    doc.m_nFilterImageSize = size;
    doc.m_filterUsed.iir = design.type != FileFilterDesign::Type::Fir;
    // The recorded count is the tap count for FIR, 2 for a biquad and the order for a cascade,
    // e.g. 101 taps records 101.
    doc.m_filterUsed.count = design.type == FileFilterDesign::Type::Fir      ? design.tapCount
                             : design.type == FileFilterDesign::Type::Biquad ? 2
                                                                             : design.order;
    doc.m_filterUsed.cutLow = design.cutLow;
    doc.m_filterUsed.cutHigh = design.cutHigh;

    doc.disp_mode1 = kind::FilterResult;
    doc.disp_mode0 = subreq::FilterResult;
    ui.SetWaitCursor(true);
    // Bytes no routine writes (chunks after the data, padding of odd frames) stay as they are.
    std::memcpy(doc.m_pFilterImage.get(), doc.m_pWaveImage.get(), static_cast<std::size_t>(size));
    if (isWide)
        FilterWide(doc, design, wide, doc.m_pWaveImage.get(), doc.m_pFilterImage.get());
    else
        Filter(doc, design, format, doc.m_pWaveImage.get(), doc.m_pFilterImage.get());
    ui.SetWaitCursor(false);
    // The offset switches the views to the filtered channels; it is taken off again at the end,
    // whatever the answer.
    doc.disp_mode3 += chan::FilteredOffset;
    doc.UpdateAllViews();

    const bool keep = ui.AskOkCancel(fmsg::kFilterConfirmTitle, std::string(fmsg::kFilterConfirm1) +
                                                                    "\n" + fmsg::kFilterConfirm2);
    if (keep) {
        // Playback stops before the wave image is overwritten. The filtered bytes then replace the
        // original and the filter image is released.
        doc.OnStopPlay();
        std::memcpy(doc.m_pWaveImage.get(), doc.m_pFilterImage.get(),
                    static_cast<std::size_t>(size));
        doc.m_pFilterImage.reset();
        doc.m_nFilterImageSize = 0;
        doc.m_bWaveModified = true;
    }
    // On cancel the original wave is untouched and the filtered image stays in m_pFilterImage.
    // Either way the display returns to the raw wave, and 1 is returned only when the result was
    // kept.
    doc.disp_mode1 = kind::Wave;
    doc.disp_mode3 -= chan::FilteredOffset;
    doc.disp_mode0 = subreq::RawWave;
    doc.UpdateAllViews();
    return keep ? 1 : 0;
}
