/*
 * Implements CLiveRunner, which opens a card from the device options, hooks a document's update
 * listener, records played buffers, drives the engine loop and prints the run's figures. OpenCard
 * must come first: the flags it reads (--realtime, --stats, and whether the card is hardware)
 * steer what AttachDocument, Drive and PrintStats do later. RunPanel shows the usual order:
 * OpenCard, AttachDocument, RecordFrom, Drive, PrintStats, then WriteRecording after the
 * instrument is finished.
 */
#include "cli/LiveRunner.h"

#include "cli/RenderPng.h"
#include "document/CKymoDoc.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundDuplex.h"
#include "sound/engine/SoundReports.h"
#include "sound/portaudio/PortAudioCardMaker.h"
#include "sound/portaudio/SoundDevices.h"
#include "view/DocumentView.h"

#include <cmath>
#include <cstdio>

bool CLiveRunner::OpenCardFor(const CliArgs& args, CKymoDoc& doc) {
    if (!OpenCard(args)) return false;
    // OpenCard accepts a run without a card; the real-time tools refuse it here with the no-card
    // report.
    if (!Card()) {
        ReportNoSoundCard(m_ctx.ui);
        return false;
    }
    AttachDocument(doc);
    return true;
}

bool CLiveRunner::OpenCard(const CliArgs& args) {
    SoundDeviceChoice choice;
    choice.device = args.GetOr("device", "");
    choice.dut = args.GetOr("dut", "");
    // Without --device the whole choice, --dut included, is replaced by the effective device.
    if (choice.device.empty()) choice = EffectiveSoundDevice(choice);
    if (args.Has("dut") && choice.device.empty()) choice.device = "virtual";
    m_bRealTime = args.Has("realtime");
    m_bHardware = !choice.IsVirtual();
    m_device = choice.device;
    m_bStats = args.Has("stats");
    InstallPortAudioCards();
    std::string error;
    m_card =
        CreateSoundCard(choice, m_bRealTime ? VirtualClock::RealTime : VirtualClock::Fast, error);
    // A null card with an empty error is not a failure: the run goes on without a card.
    if (!m_card && !error.empty()) {
        m_ctx.err << error << "\n";
        return false;
    }
    return true;
}

void CLiveRunner::AttachDocument(CKymoDoc& doc) {
    // Both listeners count the redraw and clear m_bRealBusy, so the document never finds the view
    // busy; with --realtime the main view is also drawn offscreen at 1000x700 on each update.
    if (m_bRealTime) {
        EnsureGuiApplication();
        auto view = std::make_shared<ViewState>();
        doc.SetUpdateListener([this, &doc, view] {
            ++m_redraws;
            RenderDocumentView(doc, *view, QSize(1000, 700));
            doc.m_bRealBusy = 0;
        });
        return;
    }
    doc.SetUpdateListener([this, &doc] {
        ++m_redraws;
        doc.m_bRealBusy = 0;
    });
}

void CLiveRunner::RecordFrom(SoundDuplex& engine, const CliArgs& args) {
    if (!args.Has("record")) return;
    m_recordPath = args.GetOr("record", "");
    // The format is set again on each buffer, so the recorder follows the engine's current format.
    engine.SetPlayTap([this, &engine](const std::uint8_t* data, std::size_t bytes) {
        m_recorder.SetFormat(engine.Format());
        m_recorder.Append(data, bytes);
    });
}

bool CLiveRunner::WriteRecording() {
    if (m_recordPath.empty()) return true;
    if (!m_recorder.Write(m_recordPath)) {
        m_ctx.err << "cannot write " << m_recordPath << "\n";
        return false;
    }
    return true;
}

int CLiveRunner::Drive(SoundDuplex& engine, const std::function<bool()>& done,
                       std::chrono::milliseconds silence) {
    m_started = std::chrono::steady_clock::now();
    // The rate note is printed at most once per runner, only for a hardware card with an open
    // engine.
    if (m_bHardware && !m_bRateSaid && engine.IsOpen()) {
        m_bRateSaid = true;
        const int rate = engine.Format().samplesPerSec;
        const double preferred = DefaultSampleRateOf(m_device);
        // A default of 0 or less is treated as unknown and says nothing; a 44100 Hz default opened
        // at 48000 Hz prints the note.
        if (preferred > 0.0 && std::lround(preferred) != rate)
            m_ctx.err << "opened at " << rate << " Hz (the device's default rate is "
                      << std::lround(preferred) << " Hz)\n";
    }
    while (!done()) {
        // A stopped engine, such as one that lost its device, ends with 1 and no report here.
        if (!engine.IsRunning()) return 1;
        // RunOnce fails when the card gave nothing for `silence`; the engine is stopped after the
        // report.
        if (!engine.RunOnce(silence)) {
            m_ctx.err << "サウンドカードから応答がありません。測定を停止しました。\n";
            engine.StopRSound();
            return 1;
        }
    }
    return 0;
}

void CLiveRunner::PrintStats(const SoundDuplex& engine) const {
    if (!m_bStats) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    const long long delay = engine.LoopDelayFrames();
    const int rate = engine.Format().samplesPerSec;
    char line[400];
    std::snprintf(line, sizeof line,
                  "updates=%lld seconds=%.2f updates_per_second=%.1f buffers=%lld "
                  "skipped_busy=%lld output_underruns=%lld not_whole_blocks=%lld "
                  "after_gap_blocks=%lld rate=%d",
                  m_redraws, seconds, seconds > 0 ? m_redraws / seconds : 0.0,
                  engine.Stats().buffers, engine.Stats().skippedBusy, engine.OutputUnderruns(),
                  engine.Stats().notWhole, engine.Stats().afterGap, rate);
    m_ctx.out << line;
    // A negative delay means none was measured; 480 frames at 48000 Hz print as 10.000 ms.
    if (delay >= 0 && rate > 0) {
        std::snprintf(line, sizeof line, " loop_delay_frames=%lld loop_delay_ms=%.3f", delay,
                      1000.0 * static_cast<double>(delay) / rate);
        m_ctx.out << line;
    }
    m_ctx.out << "\n";
}
