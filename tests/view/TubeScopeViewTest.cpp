#include "ViewTestSupport.h"

#include "document/CKymoDoc.h"
#include "document/DataKinds.h"
#include "document/ScriptedUi.h"
#include "dsp/MathConstants.h"
#include "sound/tube/TubeAmpState.h"
#include "tube/TubeAmpCompute.h"
#include "tube/TubeBuiltins.h"
#include "tube/TubeChart.h"
#include "view/DocumentView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QSize kSize(640, 620);
// The scope screen with the document's default plot rectangle, in device pixels: x 100 .. 440,
// y 60 .. 280, centre line at 170, half height 110.
constexpr int kLeft = 100, kRight = 440, kTop = 60, kMid = 170, kHalf = 110;
const QRgb kCh1 = qRgb(0, 255, 255);
const QRgb kCh2 = qRgb(255, 255, 0);

class TubeScopeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestGuiApp();
        auto chart = std::make_shared<TubeChart>();
        ASSERT_TRUE(tube::BuiltinDevice(0, chart->data));
        TubeAmpSettings& s = chart->settings;
        for (int t = 0; t < 2; ++t) {
            s.tube[t].supply = chart->data.both[TubeData::Supply][t];
            s.tube[t].load = chart->data.both[TubeData::Load][t];
            s.tube[t].current = chart->data.both[TubeData::ConstCurrent][t];
        }
        s.wanted = 1.0;
        ASSERT_TRUE(ComputeTubeAmp(ui, chart->data, s, chart->result));
        chart->result.model.rec[0].a = 20.0; // grid volts for a full-scale input
        doc.m_pTubeChart = chart;
        doc.disp_mode1 = kind::TubeScope;
        doc.m_nPoints = 4096;
        doc.m_fDt = 1.0f / 48000;
        doc.m_nMeasBits = 1;
        TubeStateOf(doc).sweep = 4;
    }

    QImage Render(DrawResult* result = nullptr) {
        return RenderDocumentView(doc, state, kSize, result);
    }

    // Both channels as functions of the sample index.
    template <class F1, class F2> void Fill(F1 left, F2 right) {
        for (int i = 0; i < doc.m_nPoints; ++i) {
            doc.m_fWave1[i] = static_cast<float>(left(i));
            doc.m_fWave2[i] = static_cast<float>(right(i));
        }
    }

    CScriptedUi ui;
    CKymoDoc doc{ui};
    ViewState state;
};

// The device row of the most pixels of `colour` in the middle columns of the screen (clear of
// the texts in its corners).
int BusiestRow(const QImage& image, QRgb colour) {
    int best = -1, bestCount = 0;
    for (int y = kTop - 2; y <= kMid + kHalf + 2; ++y) {
        const int n = CountColour(image, QRect(200, y, 140, 1), colour);
        if (n > bestCount) best = y, bestCount = n;
    }
    return best;
}

// Mean device row of the pixels of `colour` in column x between the text rows, if any.
std::optional<double> Centroid(const QImage& image, int x, QRgb colour) {
    double sum = 0;
    int n = 0;
    for (int y = kTop + 25; y <= kMid + kHalf - 25; ++y)
        if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) sum += y, ++n;
    if (n == 0) return std::nullopt;
    return sum / n;
}

// Rising crossings of the centre line by the trace of `colour` inside the screen (the trace
// moving from below to above the line between two columns).
int RisingCrossings(const QImage& image, QRgb colour) {
    int count = 0;
    std::optional<double> last;
    for (int x = kLeft + 3; x < kRight - 2; ++x) {
        const auto c = Centroid(image, x, colour);
        if (!c) continue;
        if (last && *last > kMid && *c <= kMid) ++count;
        last = c;
    }
    return count;
}

} // namespace

// A constant input is drawn at mid + h·p/100 + h·v/s with s = B/range (B = 2^15 for 16 bits,
// 2^31 for the 32-bit container of 24 and 32 bits), clamped to the screen.
TEST_F(TubeScopeViewTest, RangePositionAndWidthPlaceTheTrace) {
    struct Case {
        int width;
        double fraction; // of B
        int rangeExp, positionStep;
        bool fixed;
        double row; // expected device row of ch1
    };
    const Case cases[] = {
        {1, 0.25, 0, 0, false, kMid - kHalf * 0.25},
        {1, 0.25, 1, 0, false, kMid - kHalf * 0.5},
        {1, 0.25, 3, 0, false, kTop}, // clamped at the upper edge
        {1, 0.25, -2, 0, false, kMid - kHalf * 0.0625},
        {1, 0.25, 0, -5, false, kMid + kHalf * 0.5 - kHalf * 0.25},
        {1, 0.25, 0, 3, true, kMid - kHalf * 0.5 - kHalf * 0.25},
        {2, 0.25, 0, 0, false, kMid - kHalf * 0.25},
        {3, 0.25, 1, 0, false, kMid - kHalf * 0.5},
        {3, -0.5, 0, 2, false, kMid - kHalf * 0.2 + kHalf * 0.5},
    };
    for (const Case& c : cases) {
        doc.m_nMeasBits = c.width;
        const double b = c.width == 1 ? 32768.0 : 2147483648.0;
        Fill([&](int) { return c.fraction * b; }, [](int) { return 0.0; });
        doc.m_fCh1Range = static_cast<float>(std::ldexp(1.0, c.rangeExp));
        doc.m_fCh2Range = 1.0f;
        doc.m_nCh1Position = c.positionStep * 10;
        doc.m_nCh2Position = 0;
        doc.m_bFixedPositions = c.fixed ? 1 : 0;
        const QImage image = Render();
        EXPECT_NEAR(BusiestRow(image, kCh1), c.row, 1.0)
            << c.width << " " << c.fraction << " " << c.rangeExp << " " << c.positionStep;
        EXPECT_NEAR(BusiestRow(image, kCh2), c.fixed ? kMid + kHalf * 0.5 : kMid, 1.0);
    }
}

// A 1 kHz tone at 48 kHz: ten divisions of 0.5, 1 and 2 ms show 5, 10 and 20 periods; started
// on a rising crossing, the screen holds 4, 9 and 19 more inside it.
TEST_F(TubeScopeViewTest, SweepSetsTheTimeSpan) {
    Fill([](int i) { return 12000.0 * std::sin(kTwoPi * (i - 7.3) / 48.0); },
         [](int) { return 0.0; });
    const int sweeps[] = {3, 4, 5};
    const int crossings[] = {4, 9, 19};
    for (int k = 0; k < 3; ++k) {
        TubeStateOf(doc).sweep = sweeps[k];
        const QImage image = Render();
        SaveToGallery(image, "tube-scope-sweep" + std::to_string(sweeps[k]));
        EXPECT_EQ(RisingCrossings(image, kCh1), crossings[k]) << sweeps[k];
    }
}

// The sweep starts where the trigger channel rises through zero (sweep 4: 480 frames over the
// 340 columns): both traces show the input from that moment on.
TEST_F(TubeScopeViewTest, TriggerChannelStartsTheSweep) {
    const double amp = 16384.0; // half of the 16-bit full scale: h/2 on the screen
    const std::function<double(double)> left = [&](double t) {
        return amp * std::sin(kTwoPi * (t - 37.6) / 96.0);
    };
    const std::function<double(double)> right = [&](double t) {
        return amp * std::sin(kTwoPi * (t - 61.2) / 96.0);
    };
    Fill(left, right);
    const double crossings[] = {37.6, 61.2}; // first rising crossing of L and of R
    for (int trig : {0, 1}) {
        doc.m_nTrigCh = trig;
        const QImage image = Render();
        SaveToGallery(image, "tube-scope-trigger" + std::to_string(trig));
        for (int x : {kLeft + 1, kLeft + 12, kLeft + 60, kLeft + 200}) {
            const double t = crossings[trig] + (x - kLeft) * 480.0 / (kRight - kLeft);
            const auto l = Centroid(image, x, kCh1);
            const auto r = Centroid(image, x, kCh2);
            ASSERT_TRUE(l && r) << trig << " " << x;
            EXPECT_NEAR(*l, kMid - kHalf * left(t) / 32768.0, 3.0) << trig << " " << x;
            EXPECT_NEAR(*r, kMid - kHalf * right(t) / 32768.0, 3.0) << trig << " " << x;
        }
    }
}

// The texts: volts per division of each channel from the record's grid amplitude and the
// channel's range, the sweep's duration and the device that is playing.
TEST_F(TubeScopeViewTest, TextsOfTheScope) {
    Fill([](int i) { return 3000.0 * std::sin(kTwoPi * i / 48.0); }, [](int) { return 0.0; });
    doc.m_fCh1Range = 1.0f;
    doc.m_fCh2Range = 8.0f;
    TubeStateOf(doc).sweep = 6;
    DrawResult r;
    const QImage image = Render(&r);
    SaveToGallery(image, "tube-scope-texts");
    QStringList texts;
    for (const DrawnText& t : r.texts) texts << t.text;
    for (const char* want : {"L:4.0V/div", "R:0.50V/div", "max50msec", "仮想管：<2A3>出力中!!"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want)))
            << want << " in " << texts.join(QStringLiteral(" | ")).toStdString();
    doc.m_nMeasBits = 3;
    doc.m_fCh1Range = 512.0f;
    Render(&r);
    texts.clear();
    for (const DrawnText& t : r.texts) texts << t.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("L:7.8mV/div")));
}

// The characteristics of a push-pull stage: the transfer panel names and draws the output and
// both tubes' currents, their deviation and their sum, with the pair's texts; the plate
// diagram shows both tubes' load lines.
TEST(TubeCharacteristicsView, PushPullTransferPanelShowsBothTubes) {
    EnsureTestGuiApp();
    for (int circuit : {tube::kPushPull, tube::kDifferential}) {
        CScriptedUi ui;
        CKymoDoc doc{ui};
        auto chart = std::make_shared<TubeChart>();
        ASSERT_TRUE(tube::BuiltinDevice(0, chart->data));
        TubeAmpSettings& s = chart->settings;
        s.circuit = circuit;
        s.wanted = 1.0;
        for (int t = 0; t < 2; ++t) {
            s.tube[t].supply = chart->data.both[TubeData::Supply][t];
            s.tube[t].load = chart->data.both[TubeData::Load][t] * (t == 0 ? 1.0 : 1.3);
            s.tube[t].current = chart->data.both[TubeData::ConstCurrent][t];
        }
        ASSERT_TRUE(ComputeTubeAmp(ui, chart->data, s, chart->result));
        doc.m_pTubeChart = chart;
        doc.disp_mode1 = kind::TubeCharacteristics;
        ViewState state;
        DrawResult r;
        const QImage image = RenderDocumentView(doc, state, QSize(640, 700), &r);
        SaveToGallery(image, "tube-characteristics-" + std::to_string(circuit));
        QStringList texts;
        for (const DrawnText& t : r.texts) texts << t.text;
        const bool diff = circuit == tube::kDifferential;
        for (const char* want :
             {"Ein_Epp/Ipp曲線", "Ep電圧", "上側電流", "下側電流", "偏差電流", "Ipp電流",
              diff ? "差動合成球の基準電圧(ﾏｰｸ点)=" : "合成球の基準電圧(ﾏｰｸ点)=",
              diff ? "動作点付近の差動ｹﾞｲﾝ(傾き)=" : "動作点付近の合成ｹﾞｲﾝ(傾き)="}) {
            const QString w = QString::fromUtf8(want);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const QString& t) { return t.startsWith(w); }))
                << want << " " << circuit;
        }
        EXPECT_FALSE(texts.contains(QStringLiteral("Ip電流")));
        // The plate diagram carries the lower tube's load line as well.
        EXPECT_GT(CountColour(image, QRect(0, 0, 640, 200), qRgb(40, 160, 40)), 100);
        // Each current in its own colour inside the middle panel.
        const QRect middle(0, 200, 640, 260);
        for (QRgb colour : {qRgb(0, 80, 255), qRgb(40, 160, 40), qRgb(200, 0, 200),
                            qRgb(140, 90, 20), qRgb(255, 80, 0)})
            EXPECT_GT(CountColour(image, middle, colour), 60) << std::hex << colour;
    }
}
