#pragma once

// The virtual-card bench of the audio measurement tests: a document whose view finishes drawing
// at once, the card with a device under test, and the loops that drive a panel.
#include "document/CKymoDoc.h"
#include "document/ScriptedUi.h"
#include "sound/audio/AudioItems.h"
#include "sound/audio/AudioMeasPanel.h"
#include "sound/devices/SoundCardFactory.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundDuplex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace audiotest {

constexpr int kN = audio::kSinePoints;

// A document with a view that finishes drawing at once, the virtual card with `dut`.
struct Bench {
    CScriptedUi ui;
    CKymoDoc doc{ui};
    std::unique_ptr<ISoundCard> card;
    explicit Bench(const std::string& dut) {
        std::string error;
        card = CreateSoundCard({"virtual", dut}, VirtualClock::Fast, error);
        EXPECT_TRUE(card) << error;
        doc.SetUpdateListener([this] { doc.m_bRealBusy = 0; });
    }
};

inline bool Drive(SoundDuplex& engine, const std::function<bool()>& done) {
    for (int i = 0; i < 100000 && !done(); ++i)
        if (!engine.RunOnce(std::chrono::milliseconds(2000))) return false;
    return done();
}

// One direct-mode run of `items` at (rate, width code); the panel is left for inspection.
inline void RunItems(Bench& b, CAudioMeasPanel& p, std::initializer_list<int> items, int rate,
                     int width, int thdFreq = 1000, int thdDb = 0) {
    p.SetRate(rate);
    p.SetWidthCode(width);
    p.SetAll(false);
    for (int item : items) p.SetItem(item, true);
    ASSERT_TRUE(p.SetDetail(thdFreq, thdDb, 60, 7000, -3, -15, 30, 19000));
    ASSERT_TRUE(p.OnStart());
    ASSERT_TRUE(Drive(p.Engine(), [&] { return p.Calibrated(); }));
    p.OnRun();
    ASSERT_TRUE(Drive(p.Engine(), [&] { return p.IsFinished(); }));
}

} // namespace audiotest
