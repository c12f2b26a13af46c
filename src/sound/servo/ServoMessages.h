#pragma once

// Message texts of the servo analyzer, exactly as shown.
namespace servomsg {
inline constexpr const char* kNo8Bit =
    "ｻｰﾎﾞｱﾅﾗｲｻﾞｰは8bit幅のｻﾎﾟｰﾄをやめました。\n　16bitに設定します！！";
inline constexpr const char* kOverSampleError = "OverSample設定異常です。";
// No whole excitation came back within the bound of the onset checks.
inline constexpr const char* kNoExcitation = "ch1に励振信号が戻ってきません。測定を停止しました。\n"
                                             "出力から入力への接続とﾚﾍﾞﾙを確認して下さい。";
} // namespace servomsg
