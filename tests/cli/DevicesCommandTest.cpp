/*
 * Checks the devices command and how runs name a device. The virtual card is always printed first.
 * With a PulseServer running, a pulse entry appears with seven tab-separated fields. A live run
 * opened at a rate other than that entry's default rate reports the rate it actually opened.
 */
#include "cli/CliCommand.h"
#include "support/PulseServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// std::getline keeps empty fields between two separators, but a trailing separator gives no final
// empty part, so "virtual\n" splits to a single element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

} // namespace

TEST(CliDevices, VirtualCardComesFirst) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"devices"}, out, err), 0);
    EXPECT_EQ(out.str().substr(0, 8), "virtual\n");
    EXPECT_EQ(err.str(), "");
    // The out and err streams are reused here; err was empty after the first run, so the second
    // check sees only the usage line.
    EXPECT_EQ(RunCli({"devices", "extra"}, out, err), 2);
    EXPECT_EQ(err.str(), "usage: sonalyx-cli devices\n");
}

TEST(CliDevices, ListsTheSoundServerWithItsFields) {
    PulseServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"devices"}, out, err), 0);
    const auto lines = Split(out.str(), '\n');
    ASSERT_GE(lines.size(), 3u) << out.str();
    EXPECT_EQ(lines[0], "virtual");
    bool pulse = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = Split(lines[i], '\t');
        ASSERT_EQ(fields.size(), 7u) << lines[i];
        // Entries after the virtual line are numbered from 0, so line i must carry index i - 1.
        EXPECT_EQ(fields[0], std::to_string(i - 1)) << lines[i];
        if (fields[1] != "pulse") continue;
        pulse = true;
        EXPECT_EQ(fields[2], "ALSA");
        EXPECT_GE(std::stoi(fields[3]), 2);
        EXPECT_GE(std::stoi(fields[4]), 2);
        // Field 5 is the device's default rate; the next test reads it back from the same
        // position.
        EXPECT_GT(std::stod(fields[5]), 0.0);
        EXPECT_EQ(fields[6], "pulse");
    }
    EXPECT_TRUE(pulse) << out.str();
}

// A run names its device as "API:NAME" and, at a rate other than the device's default, says the
// rate it opened.
TEST(CliDevices, RunAtAnotherRateSaysTheRateItOpened) {
    PulseServer server;
    ASSERT_TRUE(server.Ok()) << server.Error();
    TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"devices"}, out, err), 0);
    double preferred = 0.0;
    for (const auto& line : Split(out.str(), '\n')) {
        const auto fields = Split(line, '\t');
        if (fields.size() == 7 && fields[1] == "pulse") preferred = std::stod(fields[5]);
    }
    ASSERT_GT(preferred, 0.0) << out.str();
    // Picks a rate that surely differs from the default: 44100 when the default is 48000, and
    // 48000 otherwise.
    const std::string other = preferred == 48000.0 ? "44100" : "48000";
    std::ostringstream out2, err2;
    ASSERT_EQ(RunCli({"live", "spectrum", "--device", "alsa:pulse", "--rate", other, "--updates",
                      "2", "-o", dir.Path("s.csv")},
                     out2, err2),
              0)
        << err2.str();
    // std::lround turns 48000.0 into the text "48000"; std::to_string of the double would give
    // "48000.000000" and never match.
    EXPECT_NE(err2.str().find("opened at " + other + " Hz (the device's default rate is " +
                              std::to_string(std::lround(preferred)) + " Hz)\n"),
              std::string::npos)
        << err2.str();
}
