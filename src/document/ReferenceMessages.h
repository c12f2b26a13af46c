/*
 * Message texts and the open-dialog filter used by the reference-trace operations; kStoredName is
 * a printf format that takes the new trace's 1-based number.
 */
#pragma once

// Texts of the reference traces.
namespace refmsg {
inline constexpr const char* kFull = "基準ﾄﾚｰｽは8本までです。不要なものを消去して下さい。";
inline constexpr const char* kNothingToStore = "基準として記憶できる結果がありません。";
inline constexpr const char* kUnreadable = "基準ﾄﾚｰｽとして読めないﾌｧｲﾙです。";
inline constexpr const char* kOpenFilter = "周波数特性(*.opr;*.frd;*.txt)|*.opr;*.frd;*.txt||";
inline constexpr const char* kNoOverlap = "二つの周波数特性に共通の周波数がありません。";
inline constexpr const char* kStoredName = "基準%d";
} // namespace refmsg
