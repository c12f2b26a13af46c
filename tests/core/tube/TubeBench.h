#pragma once

#include "document/CKymoDoc.h"
#include "document/ScriptedUi.h"
#include "sound/devices/SoundCardFactory.h"
#include "sound/engine/SoundCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tubetest {

// A document with a view that finishes drawing at once, on the virtual card fed a 1 kHz tone.
struct Bench {
    CScriptedUi ui;
    CKymoDoc doc{ui};
    std::unique_ptr<ISoundCard> card;
    Bench() {
        std::string error;
        card = CreateSoundCard({"virtual", "in1=src;in2=src;src=tone:1000:12000"},
                               VirtualClock::Fast, error);
        EXPECT_TRUE(card) << error;
        doc.SetUpdateListener([this] { doc.m_bRealBusy = 0; });
    }
};

} // namespace tubetest
