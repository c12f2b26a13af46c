/*
 * Turns a CAudioResults block into text in two ways. CsvSummary builds the CR LF ended header that
 * the CSV export writes before its curves, and it includes only the items whose flag is exactly 1.
 * ResultLines lists all 22 result slots by name, whatever the flags say. Both functions only read
 * the values and flags and keep no state, so they can be called in any order.
 */
#include "sound/audio/AudioResultText.h"

#include "sound/audio/AudioItems.h"

#include <cstdio>

std::string audio::CsvSummary(const CAudioResults& results, int f1, int f2, int rate,
                              long long loopDelayFrames) {
    using R = CAudioResults;
    const auto& v = results.m_fResult;
    const auto& f = results.m_nFlags;
    std::string t;
    char buf[256];
    // An item is written only when its flag equals 1. The second line of each pair starts with a
    // comma, so its values line up under the first line's value columns.
    if (f[R::FreqResponse] == 1) {
        std::snprintf(buf, sizeof buf, "周波数特性,%dHz,%e,%e,\r\n,%dHz,%e,%e,\r\n", f1,
                      v[R::FreqF1L], v[R::FreqF1R], f2, v[R::FreqF2L], v[R::FreqF2R]);
        t += buf;
    }
    if (f[R::Thd] == 1) {
        std::snprintf(buf, sizeof buf, "高調波歪率,THD(％),%e,%e,\r\n,THD+N(％),%e,%e,\r\n",
                      v[R::ThdL], v[R::ThdR], v[R::ThdNL], v[R::ThdNR]);
        t += buf;
    }
    if (f[R::SignalNoise] == 1) {
        std::snprintf(buf, sizeof buf, "S/N,Weighted(A),%e,%e,\r\n,UnWeighted,%e,%e,\r\n",
                      v[R::SnWeightedL], v[R::SnWeightedR], v[R::SnUnweightedL],
                      v[R::SnUnweightedR]);
        t += buf;
    }
    if (f[R::DynamicRange] == 1) {
        std::snprintf(buf, sizeof buf, "Dﾚﾝｼﾞ,Weighted(A),%e,%e,\r\n,UnWeighted,%e,%e,\r\n",
                      v[R::DrWeightedL], v[R::DrWeightedR], v[R::DrUnweightedL],
                      v[R::DrUnweightedR]);
        t += buf;
    }
    if (f[R::ImDistortion] == 1) {
        std::snprintf(buf, sizeof buf, "IM歪率,IM+N(％),%e,%e,\r\n", v[R::ImNL], v[R::ImNR]);
        t += buf;
    }
    if (f[R::Crosstalk] == 1) {
        std::snprintf(buf, sizeof buf, "漏話,1kHz,%e,%e,\r\n,10kHz,%e,%e,\r\n", v[R::Xtalk1kL],
                      v[R::Xtalk1kR], v[R::Xtalk10kL], v[R::Xtalk10kR]);
        t += buf;
    }
    // The sampling time is one sample period in seconds; at 48000 Hz it prints as 2.083333e-05.
    std::snprintf(buf, sizeof buf, "ﾃﾞｰﾀｰ長さ=,%d,ｻﾝﾌﾟﾘﾝｸﾞﾀｲﾑ=,%e,\r\n", kTspPoints, 1.0 / rate);
    t += buf;
    // A negative delay means none was measured, so the line is left out. Otherwise frames become
    // milliseconds; for example, 480 frames at 48000 Hz give 1000*480/48000 = 10 ms.
    if (loopDelayFrames >= 0) {
        std::snprintf(buf, sizeof buf, "ﾙｰﾌﾟ遅延(ms)=,%e,\r\n",
                      1000.0 * static_cast<double>(loopDelayFrames) / rate);
        t += buf;
    }
    return t;
}

std::vector<std::string> audio::ResultLines(const CAudioResults& results, const float level[2],
                                            int f1, int f2, const double monitor[2]) {
    using R = CAudioResults;
    const auto& v = results.m_fResult;
    std::vector<std::string> lines;
    // Every value passes through %.4f, so integer inputs also get four decimals; for example, f1 =
    // 30 becomes fr_f1=30.0000.
    const auto add = [&](const char* name, double value) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s=%.4f", name, value);
        lines.emplace_back(buf);
    };
    add("level_l", level[0]);
    add("level_r", level[1]);
    add("fr_f1", f1);
    add("fr_f2", f2);
    // These name and slot pairs fix the output order. The frequency-response entries list both
    // left slots before the right ones, while the other items alternate left and right.
    static const struct {
        const char* name;
        int slot;
    } kSlotNames[] = {{"fr_f1_l", R::FreqF1L},
                      {"fr_f2_l", R::FreqF2L},
                      {"fr_f1_r", R::FreqF1R},
                      {"fr_f2_r", R::FreqF2R},
                      {"thd_l", R::ThdL},
                      {"thd_r", R::ThdR},
                      {"thdn_l", R::ThdNL},
                      {"thdn_r", R::ThdNR},
                      {"sn_weighted_l", R::SnWeightedL},
                      {"sn_weighted_r", R::SnWeightedR},
                      {"sn_unweighted_l", R::SnUnweightedL},
                      {"sn_unweighted_r", R::SnUnweightedR},
                      {"dr_weighted_l", R::DrWeightedL},
                      {"dr_weighted_r", R::DrWeightedR},
                      {"dr_unweighted_l", R::DrUnweightedL},
                      {"dr_unweighted_r", R::DrUnweightedR},
                      {"imn_l", R::ImNL},
                      {"imn_r", R::ImNR},
                      {"xtalk_1k_l", R::Xtalk1kL},
                      {"xtalk_1k_r", R::Xtalk1kR},
                      {"xtalk_10k_l", R::Xtalk10kL},
                      {"xtalk_10k_r", R::Xtalk10kR}};
    for (const auto& s : kSlotNames) add(s.name, v[s.slot]);
    // The result always has 28 lines: two levels, two frequencies, the 22 slots and the two
    // monitor values.
    add("monitor1", monitor[0]);
    add("monitor2", monitor[1]);
    return lines;
}
