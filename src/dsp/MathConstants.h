#pragma once

#include <numbers>

// 2π in double (exactly twice std::numbers::pi, 6.283185307179586): angular frequencies, phase
// increments and full turns.
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
