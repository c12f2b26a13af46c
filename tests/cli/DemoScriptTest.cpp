// The headless demo of ./run.sh: its live instruments on the virtual card and their pictures.
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder of the running test program, where sonalyx-cli is built too.
fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST(DemoScript, RunsTwoLiveInstrumentsAndSaysWhereTheirPicturesAre) {
    const fs::path script = fs::path(SONALYX_DATA_DIR).parent_path() / "scripts" / "demo.sh";
    ASSERT_TRUE(fs::exists(script));
    ASSERT_TRUE(fs::exists(ProgramFolder() / "sonalyx-cli"));
    TempDir dir;
    const std::string out = dir.Path("pictures");
    const std::string command = "SONALYX_DEMO_OUT='" + out + "' bash '" + script.string() + "' '" +
                                ProgramFolder().string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk;
    while (std::fgets(chunk.data(), chunk.size(), pipe)) output += chunk.data();
    ASSERT_EQ(pclose(pipe), 0) << output;
    for (const char* picture : {"live-spectrum.png", "live-transfer.png"}) {
        const fs::path png = fs::path(out) / picture;
        ASSERT_TRUE(fs::exists(png)) << picture << "\n" << output;
        EXPECT_GT(fs::file_size(png), 1000u) << picture;
        EXPECT_NE(output.find(png.string()), std::string::npos) << output;
    }
    // The measurements themselves: a two-channel live spectrum and a live transfer function.
    EXPECT_NE(output.find("magic=OPS2"), std::string::npos) << output;
    EXPECT_NE(output.find("magic=OPER"), std::string::npos) << output;
}

} // namespace
