/*
 * Computes a virtual tube output stage from solved tube curves. ComputeTubeAmp solves one tube for
 * single-ended or two for a pair, then calls SingleEnded or PushPull. Both drive a 1 kHz sine
 * through the limited plate curves and use WalkLevels with TubeSignalThd to measure THD at rising
 * output levels. They then fill the streaming model's records, in which A sets the grid swing and
 * D the output scale. For the differential circuit, DifferentialPair first moves both tubes to a
 * common grid point and refits their curves as a pair. Every false return from ComputeTubeAmp
 * comes after a message, and `out` is written only when all steps succeed and every record's D is
 * finite and nonzero.
 */
#include "tube/TubeAmpCompute.h"

#include "document/DocumentUi.h"
#include "dsp/DftPlan.h"
#include "dsp/Fft.h"
#include "dsp/MathConstants.h"
#include "dsp/Window.h"
#include "dsp/WindowKinds.h"
#include "sound/audio/AudioItems.h"
#include "tube/TubeData.h"
#include "tube/TubeMessages.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kToneHz = 1000.0;
// Shape parameter of the Kaiser analysis window used by TubeSignalThd.
constexpr double kKaiserBeta = 12.0;
constexpr double kMaxThd = 10.0;
// The largest 16-bit sample value; ScaleToFull scales signals relative to it.
constexpr double kFullScale = 32767.0;
// Serves both as the number of grid steps in DifferentialPair's search and as the cap on each
// shift walk there.
constexpr int kWalkSteps = 1000;
constexpr int kPairTerms = 6; // terms of the differential pair's curves

// Fills `signal` for the input fraction r (of the largest swing) and returns the output power.
using LevelSignal = std::function<double(double r, std::vector<float>& signal)>;

// Scales the signal so that its largest excursion is 0.95 of full scale.
void ScaleToFull(std::vector<float>& signal) {
    // A silent signal (peak 0) is left unchanged, which avoids a division by zero. For example, a
    // peak of 2.0 multiplies every sample by 0.95 × 32767 / 2.
    float peak = 0.0f;
    for (float v : signal) peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f)
        for (float& v : signal) v = static_cast<float>(v * 0.95 * kFullScale / peak);
}

// The distortion walk over output levels 10^(c-4) .. 10^c W in steps of 10^0.04; stops above
// 10 % THD. Returns false (message shown) when fewer than two levels were below it.
bool WalkLevels(IDocumentUi& ui, double maxPower, int rate, const LevelSignal& make,
                std::vector<TubeLevel>& levels) {
    levels.clear();
    // The negated comparison also rejects NaN, so zero, negative, NaN and infinite maximum powers
    // all fail here without a message.
    if (!(maxPower > 0.0) || !std::isfinite(maxPower)) return false;
    // For example, maxPower 8 W gives c = 1, and the 101 steps (j = 0..100, 0.04 decade apart)
    // cover 0.001 W up to 10 W; the upper end 10^c is never below maxPower.
    const double c = std::ceil(std::log10(maxPower));
    std::vector<float> signal(audio::kSinePoints);
    for (int j = 0; j <= 100; ++j) {
        const double level = std::pow(10.0, c - 4.0 + 0.04 * j);
        // Power goes with the square of the amplitude, so the input fraction is the square root of
        // the power ratio: r = 1 at maxPower and above 1 for levels beyond it. The power stored is
        // the one make measures, not the nominal level.
        const double power = make(std::sqrt(level / maxPower), signal);
        // Every level is brought to the same peak before analysis, so the spectrum is taken at a
        // fixed amplitude whatever the output voltage.
        ScaleToFull(signal);
        const double thd = TubeSignalThd(signal, rate);
        // The walk stops at the first level above the limit, so `levels` is an ascending run of
        // powers that all stay under 10 % THD.
        if (thd > kMaxThd) break;
        levels.push_back({power, thd});
    }
    if (levels.size() < 2) {
        ui.ShowMessage(tubemsg::kBadDistortion, MessageIcon::Error);
        return false;
    }
    return true;
}

double Tone(long long n, int rate) {
    return std::sin(kTwoPi * kToneHz * static_cast<double>(n) / rate);
}

TubeRecord RecordOf(const TubeSolution& s) {
    TubeRecord r;
    r.curve = s.curve;
    r.eg0 = s.eg0;
    r.p0 = s.epq;
    r.lo = s.lo;
    r.hi = s.hi;
    r.plo = s.plo;
    r.phi = s.phi;
    return r;
}

bool SingleEnded(IDocumentUi& ui, const TubeAmpSettings& set, TubeAmpResult& res) {
    const TubeSolution& t = res.tube[0];
    res.maxPower = t.maxPower;
    // Samples in one tone cycle, by integer division: 48000 Hz gives 48, and 44100 Hz gives 44
    // (truncated).
    const int period = set.rate / static_cast<int>(kToneHz);
    const auto make = [&](double r, std::vector<float>& y) {
        const double a = r * t.swing;
        double sum = 0.0;
        for (int n = 0; n < static_cast<int>(y.size()); ++n) {
            // Output is the limited plate voltage measured from the quiescent plate voltage epq.
            const double v = t.Limited(t.eg0 + a * Tone(n, set.rate)) - t.epq;
            y[static_cast<std::size_t>(n)] = static_cast<float>(v);
            if (n < period) sum += std::fabs(v);
        }
        // The mean absolute deviation over the first cycle, squared and divided by the load taken
        // × 1000, gives the power. For example, a mean of 100 V with load 5 gives 10000 / 5000 = 2
        // W.
        const double mean = sum / period;
        return mean * mean / (set.tube[0].load * 1000.0);
    };
    if (!WalkLevels(ui, res.maxPower, set.rate, make, res.levels)) return false;
    const bool reaches = std::any_of(res.levels.begin(), res.levels.end(),
                                     [&](const TubeLevel& l) { return l.power > set.wanted; });
    // Fails when no level exceeds the wanted power, or when even the smallest level is already
    // above twice the wanted power. For example, wanted 1 W with a first level of 2.5 W fails.
    if (!reaches || res.levels.front().power > 2.0 * set.wanted) return false;
    const double rWanted = std::sqrt(set.wanted / res.maxPower);
    std::vector<float> y(audio::kSinePoints);
    make(rWanted, y);
    ScaleToFull(y);
    res.setThd = TubeSignalThd(y, set.rate);
    TubeRecord rec = RecordOf(t);
    // A is the grid amplitude at the wanted power, and D is the plate deviation at the negative
    // grid peak. CTubeProcessor therefore maps a full-negative input, where the grid is at eg0 -
    // A, to a full-scale output.
    rec.a = rWanted * t.swing;
    rec.d = t.Limited(t.eg0 - rec.a) - t.epq;
    res.model.rec[0] = rec;
    return true;
}

// Differential push-pull: the pair on a common cathode fed with 2 x Iset. Replaces the solutions'
// curves by the pair's curves against each tube's nominal grid voltage. False when the pair has
// no common operating point within the curves' grid range. A pair curve whose fit is singular
// shows "解がおかしい！！" and leaves that tube on its own curve (about the common point).
bool DifferentialPair(IDocumentUi& ui, const TubeData& d, const TubeAmpSettings& set,
                      TubeSolution (&pair)[2]) {
    TubeSolution& up = pair[0];
    TubeSolution& lo = pair[1];
    const int curves = d.CurvesDeclared();
    const double first = d.com[TubeData::FirstGrid], step = d.com[TubeData::GridStep];
    // Grid volts per search step across all curves. For example, 10 curves 5 V apart give 50 /
    // 1000 = 0.05 V.
    const double u = curves * step / kWalkSteps;
    const double iset = set.tube[0].current;
    // Plate current from the load line, (supply - plate) / load. `limited` selects the
    // usable-range output; otherwise the curve is evaluated with the grid clamped to the fitted
    // range.
    const auto current = [&](const TubeSolution& s, int t, double eg, bool limited) {
        const double clamped = std::clamp(eg, s.gridLow, s.gridHigh);
        const double p = limited ? s.Limited(eg) : s.curve(clamped);
        return (set.tube[t].supply - p) / set.tube[t].load;
    };
    bool found = false;
    for (int s = 0; s < kWalkSteps && !found; ++s) {
        const double eg = first + s * u;
        // Both grids walk together from the first curve's grid voltage. The first point where the
        // two currents together drop below 2 × Iset becomes the common operating point of both
        // tubes.
        if (current(up, 0, eg, false) + current(lo, 1, eg, false) < 2.0 * iset) {
            for (int t = 0; t < 2; ++t) {
                TubeSolution& x = pair[t];
                x.eg0 = eg;
                x.epq = x.curve(std::clamp(eg, x.gridLow, x.gridHigh));
                x.iq = (set.tube[t].supply - x.epq) / set.tube[t].load;
            }
            found = true;
        }
    }
    if (!found) return false;
    // The usable ranges depend on the new eg0 and epq, so they are found again after the operating
    // point moves.
    FindUsableRange(up);
    FindUsableRange(lo);
    // The pair's total quiescent current, which the cathode shift below holds constant.
    const double quiet = up.iq + lo.iq;
    std::vector<std::pair<double, double>> pu, pl;
    for (int j = 0; j < curves; ++j) {
        // The lower grid mirrors the upper one about the upper operating point: with eg0 = -20 V,
        // g = -10 V gives g2 = -30 V.
        const double g = first + j * step, g2 = 2.0 * up.eg0 - g;
        const auto total = [&](double shift) {
            return current(up, 0, g + shift, true) + current(lo, 1, g2 + shift, true);
        };
        double shift = 0.0;
        // The common shift moves in steps of u, in the direction set by the first comparison,
        // until the total current crosses the quiescent total. After kWalkSteps steps without a
        // crossing, the last shift is used.
        if (total(0.0) > quiet) {
            for (int k = 0; k < kWalkSteps && total(shift) >= quiet; ++k) shift += u;
        } else {
            for (int k = 0; k < kWalkSteps && !(total(shift) > quiet); ++k) shift -= u;
        }
        // Each point pairs the nominal grid voltage with the plate voltage at the shifted grid.
        // The fitted curve is therefore the pair's response against the nominal grid.
        pu.emplace_back(g, up.Limited(g + shift));
        pl.emplace_back(g2, lo.Limited(g2 + shift));
    }
    TransferCurve cu, cl;
    const bool fitUpper = FitTransferCurve(pu, kPairTerms, cu);
    const bool fitLower = FitTransferCurve(pl, kPairTerms, cl);
    const auto replace = [](TubeSolution& s, const TransferCurve& c,
                            const std::vector<std::pair<double, double>>& pts) {
        s.curve = c;
        // The new curve's grid range becomes the span of the points it was fitted to.
        s.gridLow = s.gridHigh = pts.front().first;
        for (const auto& p : pts) {
            s.gridLow = std::min(s.gridLow, p.first);
            s.gridHigh = std::max(s.gridHigh, p.first);
        }
        s.epq = c(s.eg0);
        FindUsableRange(s);
    };
    // One message per failed fit, so if both fits fail the message appears twice.
    for (bool fitted : {fitUpper, fitLower})
        if (!fitted) ui.ShowMessage(tubemsg::kSingular, MessageIcon::Error);
    if (fitUpper) replace(up, cu, pu);
    if (fitLower) replace(lo, cl, pl);
    return true;
}

bool PushPull(IDocumentUi& ui, const TubeData& data, const TubeAmpSettings& set,
              TubeAmpResult& res) {
    // The pair works on copies, so res.tube keeps the single-tube curves for the characteristics
    // display.
    TubeSolution pair[2] = {res.tube[0], res.tube[1]};
    if (set.circuit == tube::kDifferential) {
        if (!DifferentialPair(ui, data, set, pair)) return false;
        // The pair's common operating point is each tube's quiescent point (what the panel and
        // the plate diagram show); the single-tube curves stay for the characteristics.
        for (int t = 0; t < 2; ++t) {
            res.tube[t].eg0 = pair[t].eg0;
            res.tube[t].iq = pair[t].iq;
            // The quiescent plate voltage is recomputed from the load line at the pair current,
            // not taken from the refitted curve.
            res.tube[t].epq = set.tube[t].supply - pair[t].iq * set.tube[t].load;
        }
    }
    const TubeSolution& tu = pair[0];
    const TubeSolution& tl = pair[1];
    res.maxPower = res.tube[0].maxPower + res.tube[1].maxPower;
    const int period = set.rate / static_cast<int>(kToneHz);
    const double loads = set.tube[0].load + set.tube[1].load;
    const auto make = [&](double r, std::vector<float>& y) {
        // Both grids are driven with one amplitude derived from the lower tube's swing, in
        // opposite phase.
        const double a = r * res.tube[1].swing;
        double mu = 0.0, ml = 0.0;
        for (int n = 0; n < static_cast<int>(y.size()); ++n) {
            const double s = a * Tone(n, set.rate);
            const double pu = tu.Limited(tu.eg0 - s), pl = tl.Limited(tl.eg0 + s);
            y[static_cast<std::size_t>(n)] = static_cast<float>(pl - pu);
            if (n < period) {
                mu += std::fabs(pu - tu.epq);
                ml += std::fabs(pl - tl.epq);
            }
        }
        // The mean deviations of both tubes are summed, then squared and divided over the sum of
        // both loads (× 1000).
        const double m = (mu + ml) / period;
        return m * m / (loads * 1000.0);
    };
    if (!WalkLevels(ui, res.maxPower, set.rate, make, res.levels)) return false;
    const bool reaches = std::any_of(res.levels.begin(), res.levels.end(),
                                     [&](const TubeLevel& l) { return l.power > set.wanted; });
    // Stricter than single-ended: the walk must start at or below the wanted power itself.
    if (!reaches || res.levels.front().power > set.wanted) return false;
    const double rw = std::sqrt(set.wanted / res.maxPower);
    std::vector<float> y(audio::kSinePoints);
    make(rw, y);
    ScaleToFull(y);
    res.setThd = TubeSignalThd(y, set.rate);
    TubeRecord ru = RecordOf(tu), rl = RecordOf(tl);
    const double su = rw * res.tube[0].swing, sl = rw * res.tube[1].swing;
    ru.a = su;
    // The lower record's A is negative, so a single input sample moves the two grids in opposite
    // directions.
    rl.a = -sl;
    // d1 and d2 are the output swings at the two input peaks. k is their mean magnitude, and when
    // k is below d2 the scale moves halfway toward d2. For example, |d1| = 100 and d2 = 120 give k
    // = 110 and D = 115, while |d1| = 120 and d2 = 100 give D = 110.
    const double d1 = tl.Limited(tl.eg0 - sl) - tu.Limited(tu.eg0 + su);
    const double d2 = std::fabs(tl.Limited(tl.eg0 + sl) - tu.Limited(tu.eg0 - su));
    const double k = (std::fabs(d1) + d2) / 2.0;
    const double dscale = k >= d2 ? k : (d2 + k) / 2.0;
    ru.d = rl.d = dscale;
    res.model.rec[0] = ru;
    res.model.rec[1] = rl;
    return true;
}

} // namespace

// The signal is windowed and cut off or zero-padded to kSinePoints samples. If the FFT cannot be
// set up, the result is 0.0.
double TubeSignalThd(const std::vector<float>& signal, int rate) {
    const int n = audio::kSinePoints;
    std::vector<float> w(n), re(n), im(n, 0.0f);
    FillWindow(wnd::Kaiser, n, static_cast<float>(kKaiserBeta), w.data());
    for (int i = 0; i < n; ++i)
        re[i] = i < static_cast<int>(signal.size()) ? signal[i] * w[i] : 0.0f;
    Fft fft;
    DftPlan plan;
    if (fft.Init(plan, n) != 0) return 0.0;
    fft.Transform(plan, 0, re.data(), im.data());
    fft.Free(plan);
    std::vector<float> l(n / 2), r(n / 2);
    // The same magnitude spectrum goes to both channels, and the first channel's THD is returned.
    for (int k = 0; k < n / 2; ++k) l[k] = r[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
    return audio::Thd(l.data(), r.data(), n, rate, true).thd[0];
}

std::vector<std::string> TubeFollowerMessages(const TubeAmpResult& result, int circuit) {
    // Single-ended returns at most one warning; a pair returns one warning for each tube flagged.
    if (circuit == tube::kSingle)
        return result.tube[0].follower ? std::vector<std::string>{tubemsg::kFollower}
                                       : std::vector<std::string>{};
    std::vector<std::string> texts;
    if (result.tube[0].follower) texts.emplace_back(tubemsg::kFollowerUpper);
    if (result.tube[1].follower) texts.emplace_back(tubemsg::kFollowerLower);
    return texts;
}

bool ComputeTubeAmp(IDocumentUi& ui, const TubeData& data, const TubeAmpSettings& set,
                    TubeAmpResult& out) {
    TubeAmpResult res;
    res.model.circuit = set.circuit;
    // Both push-pull and differential circuits solve two tubes.
    const bool pair = set.circuit != tube::kSingle;
    const auto fault = [&] {
        ui.ShowMessage(tubemsg::kOutputFault, MessageIcon::Error);
        return false;
    };
    for (int t = 0; t < (pair ? 2 : 1); ++t) {
        TubeSetup setup = set.tube[t];
        // The differential pair always runs its tubes on constant-current bias, whatever bias is
        // selected.
        setup.bias = set.circuit == tube::kDifferential ? tube::kBiasConstCurrent : set.bias;
        if (!SolveTube(ui, data, setup, res.tube[t])) return fault();
        // A follower tube does not stop the computation; the flag only marks the result, and
        // TubeFollowerMessages turns it into warnings.
        res.follower = res.follower || res.tube[t].follower;
    }
    const bool ok = pair ? PushPull(ui, data, set, res) : SingleEnded(ui, set, res);
    if (!ok) return fault();
    for (int t = 0; t < (pair ? 2 : 1); ++t) {
        const double d = res.model.rec[t].d;
        // The processor divides by D, so a zero, NaN or infinite D rejects the whole result.
        if (!(std::fabs(d) > 0.0) || !std::isfinite(d)) return fault();
    }
    out = std::move(res);
    return true;
}
