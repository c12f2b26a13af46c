/*
 * Holds the fixed list of virtual-card wirings, built once on the first call. It finds the preset
 * that a DUT text matches by comparing both texts with whitespace and trailing semicolons removed.
 */
#include "sound/devices/DutPresets.h"

#include <cctype>

namespace {

// The text without whitespace: items and their values never hold any, except in paths.
std::string Squeezed(const std::string& text) {
    std::string s;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) s += c;
    while (!s.empty() && s.back() == ';') s.pop_back();
    return s;
}

} // namespace

const std::vector<DutPreset>& DutPresets() {
    static const std::vector<DutPreset> presets = {
        {"ﾙｰﾌﾟﾊﾞｯｸ (出力1→入力1, 出力2→入力2)", "in1=out1;in2=out2"},
        {"DUT ch2: 低域通過 2kHz (ch1は参照)", "in1=out1;in2=out1;dut2=biquad:lpf:2000"},
        {"DUT ch2: 共振 1kHz +12dB (入力 -12dB, ch1は参照)",
         "in1=out1;in2=out1;dut2=gain:0.25,biquad:peaking:1000:12"},
        {"DUT ch2: 遅延 48ｻﾝﾌﾟﾙ (ch1は参照)", "in1=out1;in2=out1;dut2=delay:48"},
        {"2ﾄｰﾝ信号源 1kHz + 3.15kHz (出力は戻らない)",
         "in1=src;in2=src;src=tone:1000:8000+tone:3150:2000+noise:20:1;dut2=biquad:lpf:2000"},
    };
    return presets;
}

int FindDutPreset(const std::string& text) {
    const std::string wanted = Squeezed(text);
    const auto& presets = DutPresets();
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (Squeezed(presets[i].text) == wanted) return static_cast<int>(i);
    return -1;
}
