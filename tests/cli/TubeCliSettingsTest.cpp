/*
 * Runs `tube` on tube data files and `live tube` on a source, then reads the name=value lines they
 * print into a map. The test checks the solved quiescent currents, the settings echoed back and
 * the refusal messages. Per-tube options take "upper,lower" pairs. The push-pull file reports a
 * lower tube unless --circuit 0 overrides its circuit.
 */
#include "LiveCliSupport.h"

#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The tube data files sit in the tubes folder of the directory named by SONALYX_DATA_DIR.
const std::string kTubes = std::string(SONALYX_DATA_DIR) + "/tubes/";

// The name=value lines of a command's output, as text.
std::map<std::string, std::string> Lines(const std::string& out) {
    // Lines without '=' are skipped and each line is split at its first '='. A later duplicate
    // name overwrites an earlier one, and a last line with no newline is still read.
    std::map<std::string, std::string> v;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) v[line.substr(0, eq)] = line.substr(eq + 1);
        // npos means the line just handled was the last one.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return v;
}

} // namespace

// `tube` computes with what the file stores (a push-pull 300B solves both tubes) and takes
// per-tube values as "upper,lower".
TEST(TubeCliSettings, FileSettingsAndPerTubeValues) {
    TempDir dir;
    CliRunResult r = RunCliWords({"tube", kTubes + "300B_PP.csv", "--power", "2", "--current",
                                  "60,50", "-o", dir.Path("pp.png")});
    ASSERT_EQ(r.rc, 0) << r.err;
    auto v = Lines(r.out);
    // lower.iq appears only when both tubes are solved, and asserting it first keeps stod from
    // being handed an empty value that v[] would insert.
    ASSERT_TRUE(v.count("lower.iq")) << r.out;
    // --current 60,50 sets 60 for the upper tube and 50 for the lower, and each solved current
    // must land within 0.6 of its target.
    EXPECT_NEAR(std::stod(v["upper.iq"]), 60.0, 0.6) << r.out;
    EXPECT_NEAR(std::stod(v["lower.iq"]), 50.0, 0.6) << r.out;
    r = RunCliWords({"tube", kTubes + "300B_PP.csv", "--circuit", "0", "--power", "2", "-o",
                     dir.Path("se.png")});
    ASSERT_EQ(r.rc, 0) << r.err;
    // --circuit 0 on the same push-pull file leaves no lower tube to report.
    EXPECT_FALSE(Lines(r.out).count("lower.iq"));
    const struct {
        std::vector<std::string> words;
        std::string message;
    } bad[] = {{{"--load", "3,x"}, "--load: a number, or two separated by a comma"},
               {{"--ep-error", "11"}, "--ep-error: -10 ... 10"},
               {{"--ip-error", "0,-12"}, "--ip-error: -10 ... 10"}};
    // Each bad value is tried on the single-tube 300B file and must fail with exit code 1 and its
    // range or format message.
    for (const auto& b : bad) {
        std::vector<std::string> words = {"tube", kTubes + "300B.csv", "-o", dir.Path("x.png")};
        words.insert(words.end(), b.words.begin(), b.words.end());
        r = RunCliWords(words);
        EXPECT_EQ(r.rc, 1) << b.message;
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    }
}

// `live tube` sets what the panel shows: a built-in device, the circuit, the display and
// stream settings; it prints them and draws the last scope screen.
TEST(TubeCliSettings, LiveTubeTakesThePanelsSettingsAndDrawsTheScope) {
    TempDir dir;
    const CliRunResult r = RunCliWords({"live",         "tube",
                                        "--dut",        "in1=src;in2=src;src=tone:1000:12000",
                                        "--tube",       "2A3",
                                        "--circuit",    "1",
                                        "--load",       "2.5,3",
                                        "--ep-error",   "2,-3",
                                        "--bits",       "24",
                                        "--sweep",      "6",
                                        "--trigger",    "R",
                                        "--range-l",    "2",
                                        "--range-r",    "-1",
                                        "--fixed",      "0",
                                        "--position-r", "-30",
                                        "--seconds",    "0.3",
                                        "--png",        dir.Path("scope.png")});
    ASSERT_EQ(r.rc, 0) << r.err;
    auto v = Lines(r.out);
    EXPECT_EQ(v["device"], "2A3");
    EXPECT_EQ(v["circuit"], "1");
    EXPECT_EQ(v["bits"], "24");
    EXPECT_EQ(v["sweep"], "6");
    // --trigger R is printed as 1.
    EXPECT_EQ(v["trigger"], "1");
    EXPECT_EQ(v["range_l"], "2");
    EXPECT_EQ(v["range_r"], "-1");
    EXPECT_EQ(v["fixed"], "0");
    EXPECT_EQ(v["position_r"], "-30");
    EXPECT_EQ(v["upper.load"], "2.5");
    EXPECT_EQ(v["lower.load"], "3");
    // The second value of each pair goes to the lower tube.
    EXPECT_EQ(v["lower.ep_error"], "-3");
    const auto png = TempDir::ReadFile(dir.Path("scope.png"));
    ASSERT_GT(png.size(), 24u);
    // A PNG file starts with one byte followed by "PNG", so bytes 1 to 3 confirm the scope screen
    // was written in that format.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    // --sweep 7 lies above the 3 to 6 range and --trigger X is neither L nor R; both runs exit
    // with 1 and name the allowed values.
    const CliRunResult bad =
        RunCliWords({"live", "tube", "--device", "virtual", "--tube", "2A3", "--seconds", "1",
                     "--sweep", "7", "--png", dir.Path("x.png")});
    EXPECT_EQ(bad.rc, 1);
    EXPECT_NE(bad.err.find("--sweep: 3 ... 6"), std::string::npos) << bad.err;
    const CliRunResult trig =
        RunCliWords({"live", "tube", "--device", "virtual", "--tube", "2A3", "--seconds", "1",
                     "--trigger", "X", "--png", dir.Path("x.png")});
    EXPECT_EQ(trig.rc, 1);
    EXPECT_NE(trig.err.find("--trigger: L or R"), std::string::npos) << trig.err;
}
