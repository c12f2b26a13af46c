// Conventions shared by every sub-command: help for a command and for a group, one meaning of
// --down, named excitations, and the exit statuses 0 (success), 1 (refused input or failed
// run) and 2 (usage).
#include "LiveCliSupport.h"
#include "cli/CliCommand.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Splits a command name on whitespace, so a two-word name such as "live servo" becomes two
// separate arguments; repeated spaces yield no empty words.
std::vector<std::string> Split(const std::string& name) {
    std::vector<std::string> words;
    std::istringstream in(name);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// "COMMAND --help" and "help COMMAND" print that command's usage line and succeed, for every
// registered command.
TEST(CliConventions, EveryCommandHasItsHelp) {
    // Counts only the commands actually checked, so the lower bound at the end fails if the
    // registry shrinks or the prefix filter starts skipping too much.
    int commands = 0;
    for (const CliCommand& c : CliCommands()) {
        // rfind from position 0 can only match at the start, so this is a prefix test: names
        // beginning with "test-" are skipped.
        if (c.name.rfind("test-", 0) == 0) continue;
        ++commands;
        auto words = Split(c.name);
        // The first form is the command's own words followed by --help, e.g. {"live", "servo",
        // "--help"}.
        words.push_back("--help");
        const CliRunResult a = RunCliWords(words);
        EXPECT_EQ(a.rc, 0) << c.name;
        EXPECT_EQ(a.out, "usage: sonalyx-cli " + c.usage + "\n") << c.name;
        // The second form reuses the same words: --help is dropped and "help" is put in front,
        // giving {"help", "live", "servo"}. Its output must match the first form byte for byte.
        words.pop_back();
        words.insert(words.begin(), "help");
        const CliRunResult b = RunCliWords(words);
        EXPECT_EQ(b.rc, 0) << c.name;
        EXPECT_EQ(b.out, a.out) << c.name;
    }
    EXPECT_GE(commands, 30);
}

// "help GROUP" and "GROUP --help" list the group's commands, one line each; the group alone is
// a usage error that shows the same list.
TEST(CliConventions, GroupHelp) {
    // Both groups get the same checks, and "help GROUP" must print exactly what "GROUP --help"
    // prints.
    for (const char* group : {"live", "design"}) {
        const CliRunResult a = RunCliWords({"help", group});
        const CliRunResult b = RunCliWords({group, "--help"});
        EXPECT_EQ(a.rc, 0) << group;
        EXPECT_EQ(b.rc, 0) << group;
        EXPECT_EQ(a.out, b.out) << group;
        // Members are the registered names that start with the group name plus a space. The space
        // keeps out a name that only begins with the same letters, such as a "lives" command under
        // "live".
        std::size_t lines = 0;
        for (const CliCommand& c : CliCommands())
            if (c.name.rfind(std::string(group) + " ", 0) == 0) {
                ++lines;
                EXPECT_NE(a.out.find("  sonalyx-cli " + c.usage + "\n"), std::string::npos)
                    << c.name;
            }
        // The output must have exactly one line more than the group has members, so a missing or
        // extra entry changes the count.
        EXPECT_EQ(static_cast<std::size_t>(std::count(a.out.begin(), a.out.end(), '\n')), lines + 1)
            << a.out;
        // The bare group name exits 2, and its stderr must contain the whole list printed by help.
        const CliRunResult alone = RunCliWords({group});
        EXPECT_EQ(alone.rc, 2);
        EXPECT_NE(alone.err.find(a.out), std::string::npos) << alone.err;
    }
    // A direct spot check that the live group lists servo, independent of the registry loop above.
    EXPECT_NE(RunCliWords({"help", "live"}).out.find("live servo"), std::string::npos);
    // An unknown sub-command of a known group is also a usage error.
    EXPECT_EQ(RunCliWords({"live", "bogus"}).rc, 2);
}

// The exit status of each command for a usage error, a refused input and a success.
struct StatusCase {
    // The arguments after the program name; status is the exit code expected for them.
    std::vector<std::string> words;
    int status;
};

TEST(CliConventions, ExitStatusTable) {
    TempDir dir;
    const std::string missing = dir.Path("missing.wav");
    const std::string o = dir.Path("out.opr");
    const std::string c = dir.Path("coef.csv");
    // One short valid wave is written once and shared by every case that needs an existing input,
    // while missing.wav is never created. A case with status 1 therefore fails on the missing file
    // or the bad value, not on parsing.
    TempDir::WriteFile(dir.Path("in.wav"), BuildWav(WavFormat{}, SineSamples(4096, 2, 9000, 0.01)));
    const std::string wav = dir.Path("in.wav");
    // A required option that is absent is a usage error (2), while an option present with a
    // refused value exits 1. So design fir without -o gives 2, but with -o and --shape foo gives
    // 1; design biquad without --f gives 2, with --type foo gives 1.
    const StatusCase cases[] = {
        // Usage: no command, an unknown one, a command without what it needs.
        {{}, 2},
        {{"bogus"}, 2},
        {{"analyze"}, 2},
        {{"analyze", "bogus", wav, "--points", "1024", "-o", o}, 2},
        {{"audio-testfile"}, 2},
        {{"calc"}, 2},
        {{"design", "fir"}, 2},
        {{"design", "kaiser"}, 2},
        {{"design", "biquad"}, 2},
        {{"design", "remez"}, 2},
        {{"export"}, 2},
        {{"export", "bogus", wav, "-o", o}, 2},
        {{"fft"}, 2},
        {{"filter"}, 2},
        {{"generate"}, 2},
        {{"info"}, 2},
        {{"live"}, 2},
        {{"live", "audio"}, 2},
        {{"live", "corr"}, 2},
        {{"live", "freeform"}, 2},
        {{"live", "generator"}, 2},
        {{"live", "lms"}, 2},
        {{"live", "radio"}, 2},
        {{"live", "rtfilter"}, 2},
        {{"live", "scope"}, 2},
        {{"live", "servo"}, 2},
        {{"live", "spectrum"}, 2},
        {{"live", "tube"}, 2},
        {{"live", "waterfall"}, 2},
        {{"play"}, 2},
        {{"render"}, 2},
        {{"transfer"}, 2},
        {{"tube"}, 2},
        // Refused inputs: files that are not there, values out of their range.
        {{"info", missing}, 1},
        {{"analyze", "spectrum", missing, "--points", "1024", "-o", o}, 1},
        {{"analyze", "spectrum", wav, "--points", "1000", "-o", o}, 1},
        {{"analyze", "spectrum", wav, "--points", "1024", "--down", "7", "-o", o}, 1},
        {{"fft", missing, "--start", "0", "--points", "1024", "-o", o}, 1},
        {{"filter", wav, "--coef", dir.Path("missing.csv"), "-o", dir.Path("f.wav")}, 1},
        {{"export", "frd", dir.Path("missing.opr"), "-o", dir.Path("x.frd")}, 1},
        {{"render", missing, "-o", dir.Path("x.png")}, 1},
        {{"play", missing, "--device", "virtual"}, 1},
        {{"calc", "--init", dir.Path("missing.opr"), "-o", o}, 1},
        {{"tube", dir.Path("missing.csv"), "-o", dir.Path("t.png")}, 1},
        {{"transfer", "--port", dir.Path("no-port"), "--coef", dir.Path("missing.csv")}, 1},
        {{"live", "servo", "--device", "virtual", "--excitation", "sweep", "--updates", "1", "-o",
          o},
         1},
        {{"live", "spectrum", "--device", "virtual", "--down", "-7", "--updates", "1", "-o", o}, 1},
        {{"design", "fir", "--shape", "foo", "--window", "hann", "--taps", "31", "--fl", "1000",
          "--fs", "48000", "-o", c},
         1},
        {{"design", "fir", "--shape", "lpf", "--window", "hann", "--taps", "31", "--fl", "1000",
          "--fs", "48000"},
         2},
        {{"design", "kaiser", "--shape", "lpf", "--atten", "40", "--transition", "500", "--fl",
          "1000", "--fs", "-5", "-o", c},
         1},
        {{"design", "biquad", "--type", "foo", "--f", "1000", "--fs", "48000"}, 1},
        {{"design", "biquad", "--type", "lpf", "--fs", "48000"}, 2},
        {{"design", "remez", "--fs", "48000", "--bands", "0 1000", "--taps", "31"}, 1},
        {{"design", "remez", "--fs", "48000", "--taps", "31"}, 2},
        {{"design", "remez", "--fs", "48000", "--easy", "--shape", "lpf", "--fl", "1000"}, 2},
        {{"design", "remez", "--fs", "48000", "--easy", "--shape", "foo", "--fl", "1000",
          "--transition", "500", "--ripple", "1", "--atten", "40"},
         1},
        {{"design", "cascade", "--fs", "32000"}, 1},
        {{"design", "cascade", "--type", "foo"}, 1},
        {{"live", "rtfilter", "--device", "virtual", "--design", "fir --shape lpf", "--seconds",
          "1"},
         2},
        {{"live", "rtfilter", "--device", "virtual", "--design", "bogus", "--seconds", "1"}, 2},
        // Successes.
        {{"help"}, 0},
        {{"help", "live"}, 0},
        {{"live", "--help"}, 0},
        {{"info", wav}, 0},
        {{"analyze", "spectrum", wav, "--points", "1024", "--down", "1", "-o", o}, 0},
        {{"design", "biquad", "--type", "lpf", "--f", "1000", "--fs", "48000"}, 0},
        {{"design", "cascade"}, 0},
        {{"devices"}, 0},
    };
    // All cases run in turn in the same folder. A failure prints the words and stderr, so the
    // failing row can be found.
    for (const StatusCase& c : cases) {
        const CliRunResult r = RunCliWords(c.words);
        EXPECT_EQ(r.rc, c.status) << testing::PrintToString(c.words) << "\n" << r.err;
    }
}

// --down E means down-sampling by 2^E in every command; -E means the same.
TEST(CliConventions, DownExponentHasOneMeaning) {
    TempDir dir;
    TempDir::WriteFile(dir.Path("in.wav"),
                       BuildWav(WavFormat{}, SineSamples(40000, 2, 9000, 0.003)));
    for (const char* down : {"2", "-2"}) {
        const CliRunResult r =
            RunCliWords({"analyze", "spectrum", dir.Path("in.wav"), "--points", "1024", "--down",
                         down, "-o", dir.Path(std::string("s") + down + ".opr")});
        ASSERT_EQ(r.rc, 0) << r.err;
    }
    // Byte-identical files show that 2 and -2 are read as the same exponent.
    EXPECT_EQ(TempDir::ReadFile(dir.Path("s2.opr")), TempDir::ReadFile(dir.Path("s-2.opr")));
    const CliRunResult info = RunCliWords({"info", dir.Path("s2.opr")});
    // The default wave runs at 48000 Hz. Exponent 2 divides that by 2^2 = 4, giving 12000 Hz, and
    // the spectrum reaches half of it, 6000 Hz.
    EXPECT_NE(info.out.find("frequency_range=0 .. 6000 Hz"), std::string::npos) << info.out;
    // The live spectrum on the virtual card must end at the same 6000 Hz for both spellings of the
    // exponent.
    for (const char* down : {"2", "-2"}) {
        const CliRunResult r =
            RunCliWords({"live", "spectrum", "--device", "virtual", "--points", "1024", "--down",
                         down, "--updates", "1", "-o", dir.Path(std::string("l") + down + ".opr")});
        ASSERT_EQ(r.rc, 0) << r.err;
        const CliRunResult li = RunCliWords({"info", dir.Path(std::string("l") + down + ".opr")});
        EXPECT_NE(li.out.find("frequency_range=0 .. 6000 Hz"), std::string::npos) << li.out;
    }
    const CliRunResult bad = RunCliWords({"analyze", "spectrum", dir.Path("in.wav"), "--points",
                                          "1024", "--down", "7", "-o", dir.Path("x.opr")});
    // 7 lies outside the accepted range 0 to 6, so it is refused with status 1 and a message that
    // names that range.
    EXPECT_EQ(bad.rc, 1);
    EXPECT_NE(bad.err.find("--down: an exponent E from 0 to 6"), std::string::npos) << bad.err;
}

// --excitation takes names as well as numbers; the help lists the names.
TEST(CliConventions, ExcitationNames) {
    const CliRunResult help = RunCliWords({"live", "servo", "--help"});
    EXPECT_NE(help.out.find("tsp1|tsp2|burst1|burst2|random|external"), std::string::npos);
    TempDir dir;
    // The name tsp1 and the number 0 must select the same excitation, which the identical output
    // files then prove.
    for (const char* e : {"tsp1", "0"}) {
        const CliRunResult r =
            RunCliWords({"live", "servo", "--device", "virtual", "--points", "1024", "--excitation",
                         e, "--updates", "1", "-o", dir.Path(std::string("s") + e + ".opr")});
        ASSERT_EQ(r.rc, 0) << r.err;
    }
    EXPECT_EQ(TempDir::ReadFile(dir.Path("stsp1.opr")), TempDir::ReadFile(dir.Path("s0.opr")));
    // 6 is refused with status 1, and the error lists the accepted names.
    const CliRunResult bad = RunCliWords({"live", "servo", "--device", "virtual", "--excitation",
                                          "6", "--updates", "1", "-o", dir.Path("x.opr")});
    EXPECT_EQ(bad.rc, 1);
    EXPECT_NE(bad.err.find("tsp1, tsp2, burst1, burst2, random, external"), std::string::npos);
}

// `info` of a measurement-data file says what it holds in words.
TEST(CliConventions, InfoOfAMeasurementFileInWords) {
    TempDir dir;
    TempDir::WriteFile(dir.Path("in.wav"), BuildWav(WavFormat{}, SineSamples(8192, 2, 9000, 0.01)));
    // --channel both stores both channels, which info then reports as "ch1 and ch2".
    ASSERT_EQ(RunCliWords({"analyze", "spectrum", dir.Path("in.wav"), "--points", "2048",
                           "--channel", "both", "-o", dir.Path("s.opr")})
                  .rc,
              0);
    const CliRunResult r = RunCliWords({"info", dir.Path("s.opr")});
    ASSERT_EQ(r.rc, 0) << r.err;
    // The numbers follow from 2048 points at 48000 Hz. The step is 48000/2048 = 23.4375 Hz, the
    // span 2048/48000 ≈ 0.0426667 s, the spacing 1/48000 ≈ 2.083333e-05 s, and the range ends at
    // 24000 Hz, half the rate.
    EXPECT_NE(r.out.find("magic=OPS2\n"
                         "m_nPow=4\n"
                         "N=2048\n"
                         "m_fDt=2.083333e-05\n"
                         "content=amplitude spectra with their time records\n"
                         "channels=ch1 and ch2\n"
                         "frequency_range=0 .. 24000 Hz, step 23.4375 Hz\n"
                         "time_span=0.0426667 s (sampling rate 48000 Hz)\n"),
              std::string::npos)
        << r.out;
}

} // namespace
