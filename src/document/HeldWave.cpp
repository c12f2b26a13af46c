// Setting a recording aside while an instrument borrows the wave format, and putting it back.
#include "document/CKymoDoc.h"

#include <utility>

void CKymoDoc::HoldWave() {
    m_heldWave = HeldWave{};
    if (!HasWave()) return;
    m_heldWave.kind = disp_mode1;
    m_heldWave.request = disp_mode0;
    m_heldWave.channels = disp_mode3;
    m_heldWave.points = m_nPoints;
    m_heldWave.dt = m_fDt;
    m_heldWave.replaced = m_bWaveReplaced;
    m_heldWave.imageSize = m_nWaveImageSize;
    // Playback reads the image: it stops before the image moves.
    m_pPlayer->Stop();
    m_heldWave.image = std::move(m_pWaveImage);
    ReleaseWaveImage();
}

bool CKymoDoc::RestoreHeldWave() {
    HeldWave held = std::exchange(m_heldWave, HeldWave{});
    if (!held.image) return false;
    ReleaseWaveImage();
    if (!AdoptWaveImage(std::move(held.image), held.imageSize)) return false;
    disp_mode1 = held.kind;
    disp_mode0 = held.request;
    disp_mode3 = held.channels;
    m_nPoints = held.points;
    m_fDt = held.dt;
    m_bWaveReplaced = held.replaced;
    return true;
}

void CKymoDoc::DropHeldWave() {
    m_heldWave = HeldWave{};
}
