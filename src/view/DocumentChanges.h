#pragma once

#include <optional>
#include <vector>

class CKymoDoc;

// What a redraw of the main view changes in the document. Drawing only reads the document; the
// owner of the view (the frame, the command line's renderer) applies these after each redraw.
struct DocumentChanges {
    bool clearRealBusy = false;       // the block handed over was drawn: m_bRealBusy = 0
    bool clearChannelWarning = false; // the too-many-channels warning was given: disp_mode3 = 0
    bool release3dHistory = false;    // a kind other than the 3D spectrum's was drawn
    bool headerDrawn = false;         // the header lines after a load or a filtering run were
                                      // drawn: disp_mode0 = subreq::HeaderDrawn
    // The whole-wave display's scale, taken when its envelope was built: m_fWaveDt (when the
    // rate is known), m_fWaveFrames and m_fWaveAmp.
    struct WaveScale {
        std::optional<float> dt;
        float frames = 0;
        float amp = 1;
    };
    std::optional<WaveScale> waveScale;
    int copyWaveRecord = 0; // points of m_fWave1 copied into m_fWave2
    int copyWorkRecord = 0; // points of m_fWork1 copied into m_fWork2
    // The start screen's figure, written into m_fWave1 and m_fWave2 from their start.
    std::vector<float> figure1, figure2;
    // The filter stages' overall response, the whole of m_fRe and m_fIm (when not empty).
    std::vector<float> responseRe, responseIm;
};

void ApplyDocumentChanges(CKymoDoc& doc, const DocumentChanges& changes);
