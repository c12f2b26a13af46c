#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "dsp/WindowKinds.h"
#include "sound/servo/ServoExcitation.h"
#include "sound/spectrum/LiveSpectrum.h"
#include "support/WavBuilder.h"
#include "view/DocumentView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A live two-panel display: whether the ratio of two channels is measured, the servo
// excitation, the window, and the title the time panel must carry.
struct TitleCase {
    const char* name;
    int kind;
    bool ratio;
    int excitation;
    int window;
    const char* title;
};

const TitleCase kTitleCases[] = {
    {"servo_tsp_hanning", kind::LiveTransfer, true, servo::kTsp1, wnd::Hanning, "[時間表示]"},
    {"servo_tsp2_blackman", kind::LiveTransfer, true, servo::kTsp2, wnd::Blackman, "[時間表示]"},
    {"servo_random_hanning", kind::LiveTransfer, true, servo::kRandom, wnd::Hanning,
     "[時間表示:窓付]"},
    {"servo_burst_hanning", kind::LiveTransfer, true, servo::kBurst1, wnd::Hanning,
     "[時間表示:窓付]"},
    {"servo_random_none", kind::LiveTransfer, true, servo::kRandom, wnd::None, "[時間表示]"},
    // The spectrum analyzer windows whatever excitation the servo analyzer last used.
    {"spectrum_after_tsp_hanning", kind::LiveSpectrum, false, servo::kTsp1, wnd::Hanning,
     "[時間表示:窓付]"},
};

class LiveTimeTitle : public ::testing::TestWithParam<TitleCase> {};

// The time panel's title says "窓付" exactly when the block shown was windowed: the servo
// analyzer's TSP blocks never are.
TEST_P(LiveTimeTitle, SaysWindowedOnlyForWindowedBlocks) {
    EnsureTestGuiApp();
    const TitleCase& c = GetParam();
    CScriptedUi ui;
    CKymoDoc doc{ui};
    ASSERT_TRUE(doc.LoadFromBytes(BuildWav(WavFormat{}, SineSamples(3000, 2, 12000, 0.01))));
    FillKindBuffers(doc, c.kind);
    doc.m_nWindowType = c.window;
    doc.m_bDualCh = c.ratio ? 1 : 0;
    doc.m_bCorrMode = 0;
    doc.m_nExcitation = c.excitation;
    doc.disp_mode1 = c.kind;
    doc.disp_mode3 = chan::Both;
    ASSERT_EQ(doc.m_nChannel, 2);
    ASSERT_EQ(LiveWindowAllowed(doc), !c.ratio || servo::IsWindowed(c.excitation));

    ViewState state;
    DrawResult result;
    RenderDocumentView(doc, state, QSize(800, 700), &result);
    ASSERT_TRUE(result.panelsDrawn) << result.warning;
    int titles = 0;
    for (const DrawnText& t : result.texts) {
        const std::string text = t.text.toStdString();
        if (text.rfind("[時間表示", 0) == 0) {
            EXPECT_EQ(text, c.title);
            ++titles;
        }
    }
    EXPECT_EQ(titles, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LiveTimeTitle, ::testing::ValuesIn(kTitleCases),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
