// The engine on the virtual card with nothing but a recording sink behind it: no document.
#include "sound/engine/BlockSink.h"
#include "document/ScriptedUi.h"
#include "sound/devices/VirtualSoundCard.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/engine/SoundMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps every block captured, every hand-over (its code and the index of the capture it was
// given) and the order of the calls. Stays busy after a hand-over until the test clears it, as
// a view that has not drawn yet.
class CRecordingSink : public IBlockSink {
public:
    explicit CRecordingSink(std::size_t room) : m_area(room) {}

    bool Busy() const override { return m_bBusy; }
    void SetBusy(bool busy) override {
        calls.push_back(busy ? "busy" : "idle");
        m_bBusy = busy;
    }
    void Capture(const std::uint8_t* data, std::size_t bytes) override {
        calls.push_back("capture");
        const std::size_t n = std::min(bytes, m_area.size());
        std::copy(data, data + n, m_area.begin());
        captures.emplace_back(m_area.begin(), m_area.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void HandOver(int code) override {
        calls.push_back("hand-over");
        handOvers.push_back({code, captures.size() - 1, m_bBusy});
    }
    IDocumentUi& Ui() override { return ui; }

    struct Given {
        int code;
        std::size_t capture; // index into captures
        bool busyAtHandOver;
    };
    CScriptedUi ui;
    std::vector<std::string> calls;
    std::vector<std::vector<std::uint8_t>> captures;
    std::vector<Given> handOvers;

private:
    std::vector<std::uint8_t> m_area;
    bool m_bBusy = false;
};

constexpr int kRate = 48000;
constexpr int kPoints = 512; // pow 2: four blocks of 512 frames in each buffer at 48 kHz
constexpr int kCode = 7;

std::unique_ptr<CVirtualSoundCard> MakeCard(const std::string& dut) {
    std::string error;
    auto card = CVirtualSoundCard::Create(dut, VirtualClock::Fast, error);
    EXPECT_TRUE(card) << error;
    return card;
}

TEST(BlockSink, TheEngineCapturesAndHandsOverToASinkAloneWithTheBusyThrottle) {
    auto card = MakeCard("in1=src;in2=src;src=tone:1000:8000+noise:500:3");
    ASSERT_TRUE(card);
    CRecordingSink sink(kPoints * 4);
    sink.SetBusy(true); // left over from an earlier run
    sink.calls.clear();
    SoundDuplex engine(*card, sink);
    std::vector<std::vector<std::uint8_t>> played;
    engine.SetPlayTap([&](const std::uint8_t* d, std::size_t n) { played.emplace_back(d, d + n); });
    engine.SetAnalysisSize(2, 0);
    engine.SetRequestCode(kCode);
    ASSERT_EQ(engine.initRSound(kRate, 16, 2, kPoints), 1);
    ASSERT_EQ(engine.SizeShift(), 2);
    ASSERT_EQ(engine.StartRSound(), 1);
    EXPECT_FALSE(sink.Busy());
    ASSERT_EQ(sink.calls, std::vector<std::string>{"idle"});

    // Twelve buffers; the consumer finishes with a block only after every third buffer.
    const int buffers = 12;
    for (int k = 0; k < buffers; ++k) {
        ASSERT_TRUE(engine.RunOnce(std::chrono::milliseconds(0))) << k;
        ASSERT_EQ(played.size(), static_cast<std::size_t>(k + 1));
        if (k % 3 == 2) sink.SetBusy(false);
    }
    EXPECT_EQ(engine.StopRSound(), 1);

    // Every buffer: its first block (the first quarter of what was played, which is the input
    // copied unchanged) went to the capture area.
    ASSERT_EQ(sink.captures.size(), played.size());
    for (std::size_t k = 0; k < played.size(); ++k) {
        ASSERT_EQ(played[k].size(), 4u * kPoints * 4);
        EXPECT_TRUE(std::equal(sink.captures[k].begin(), sink.captures[k].end(), played[k].begin()))
            << "buffer " << k;
        EXPECT_EQ(sink.captures[k].size(), static_cast<std::size_t>(kPoints) * 4);
    }
    // The tone is there: not a silent capture.
    EXPECT_TRUE(std::any_of(sink.captures[5].begin(), sink.captures[5].end(),
                            [](std::uint8_t b) { return b != 0; }));
    // Handed over: buffer 0, then the first buffer after each clearing (3, 6, 9).
    ASSERT_EQ(sink.handOvers.size(), 4u);
    const std::size_t given[] = {0, 3, 6, 9};
    for (std::size_t i = 0; i < sink.handOvers.size(); ++i) {
        EXPECT_EQ(sink.handOvers[i].code, kCode);
        EXPECT_EQ(sink.handOvers[i].capture, given[i]);
        EXPECT_TRUE(sink.handOvers[i].busyAtHandOver);
    }
    EXPECT_EQ(engine.Stats().handedOver, 4);
    EXPECT_EQ(engine.Stats().skippedBusy, 8);
    // Per buffer: the capture, then (when the consumer is idle) the busy mark and the hand-over.
    const std::vector<std::string> firstBuffers = {"idle",    "capture",  "busy", "hand-over",
                                                   "capture", "capture",  "idle", "capture",
                                                   "busy",    "hand-over"};
    ASSERT_GE(sink.calls.size(), firstBuffers.size());
    EXPECT_EQ(
        std::vector<std::string>(sink.calls.begin(), sink.calls.begin() + firstBuffers.size()),
        firstBuffers);
    EXPECT_TRUE(sink.ui.messages.empty());
}

TEST(BlockSink, ACaptureAreaSmallerThanTheBlockTakesWhatFits) {
    auto card = MakeCard("in1=out1;in2=out2");
    ASSERT_TRUE(card);
    CRecordingSink sink(100);
    SoundDuplex engine(*card, sink);
    engine.SetAnalysisSize(2, 0);
    ASSERT_EQ(engine.initRSound(kRate, 16, 2, kPoints), 1);
    ASSERT_EQ(engine.StartRSound(), 1);
    ASSERT_TRUE(engine.RunOnce(std::chrono::milliseconds(0)));
    ASSERT_EQ(sink.captures.size(), 1u);
    EXPECT_EQ(sink.captures[0].size(), 100u);
    // Request code 0: nothing is handed over and the busy mark is never set.
    EXPECT_TRUE(sink.handOvers.empty());
    EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), "busy"), 0);
}

TEST(BlockSink, TheEnginesMessagesGoToTheSinksUserInterface) {
    auto card = MakeCard("in1=src;in2=src;src=tone:1000:8000;fault=lose:0.5");
    ASSERT_TRUE(card);
    CRecordingSink sink(kPoints * 4);
    SoundDuplex engine(*card, sink);
    bool stopped = false;
    engine.SetStoppedListener([&] { stopped = true; });
    engine.SetAnalysisSize(2, 0);
    engine.SetRequestCode(kCode);
    ASSERT_EQ(engine.initRSound(kRate, 16, 2, kPoints), 1);
    ASSERT_EQ(engine.StartRSound(), 1);
    for (int guard = 0; engine.IsRunning() && guard < 1000; ++guard)
        engine.RunOnce(std::chrono::milliseconds(0));
    EXPECT_TRUE(stopped);
    ASSERT_EQ(sink.ui.messages.size(), 1u);
    EXPECT_EQ(sink.ui.messages[0].text.rfind(sndmsg::kDeviceLost, 0), 0u);
}

} // namespace
