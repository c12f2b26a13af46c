#pragma once

#include "sound/servo/ServoDuplex.h"
#include "sound/spectrum/SpecAnaPanel.h"

#include <cstdint>
#include <optional>
#include <string>

// The servo analyzer's control panel "ｻｰﾎﾞｱﾅﾗｲｻﾞｰ" without its widgets: the spectrum analyzer's
// panel with the excitation combo. Its engine plays the excitation and aligns each block to it;
// the document computes H = X2 / X1 (request code 5). Opened after
// BeginServoAnalyzer; after Close the owner calls FinishServoAnalyzer.
class CServoAnaPanel : public CSpecAnaPanel {
public:
    CServoAnaPanel(CKymoDoc& doc, ISoundCard& card);

    // "ON": builds the excitation (random ones seeded from the clock) and starts.
    bool OnStart() override;
    // Combo 1398: stores the choice; a running engine is stopped and started again with it (a
    // new device session: nothing recorded with the old excitation is analysed).
    void OnExcitation(int excitation);
    int Excitation() const;
    static const char* ExcitationText(int excitation);
    // Tests fix the random excitations' seed.
    void SetSeed(std::uint32_t seed) { m_seed = seed; }
    CServoDuplex& ServoEngine() { return m_servo; }
    // Blocks of the current (or last) run left out because their excitation was not found
    // whole, as a whole number.
    std::string NotWholeText() const;
    // The measured loop delay in milliseconds ("%.2f"); "---" before it was measured.
    std::string LoopDelayText() const;
    // The delay finder's figures of the result shown: the delay in samples ("%.3f") and its
    // confidence ("%.1f", with a minus sign when the polarity is inverted); "---" when the finder
    // is off or found nothing.
    std::string DelayText() const;
    std::string DelayConfidenceText() const;
    // The transfer-function extras (all off until turned on): live coherence (summed from the
    // next averaged block that starts an average), its threshold (0 ... 1) and how bins below
    // it are drawn (lowcoh::), the delay finder and the phase without the delay. Each redraws
    // the result when no measurement runs.
    void OnLiveCoherence(bool on);
    void OnCoherenceThreshold(double threshold);
    void OnLowCoherence(int mode);
    void OnDelayFinder(bool on);
    void OnRemoveDelay(bool on);

protected:
    int EngineLength() const override;

private:
    CServoAnaPanel(CKymoDoc& doc, std::unique_ptr<CServoDuplex> engine);
    void Redraw();
    CServoDuplex& m_servo;
    std::optional<std::uint32_t> m_seed;
};
