#pragma once

// Window kind codes (`m_nWindowType` and the window generator's kind argument).
namespace wnd {
constexpr int Triangle = 1;
constexpr int Hanning = 2;
constexpr int Hamming = 3;
constexpr int Blackman = 4;
constexpr int Kaiser = 5;
constexpr int Rectangular = 6;
constexpr int None = 7;

// Whether the analyses multiply a record by the window of this code (Triangle .. Kaiser; the
// rectangular window, "none" and codes outside the list leave it as it is).
constexpr bool Applies(int code) {
    return code >= Triangle && code <= Kaiser;
}

// Whether the view labels the time record as windowed ("窓付"): every code but 0 (never set)
// and None. Differs from Applies for the rectangular window, which the labels call windowed
// though it leaves the record as it is.
constexpr bool LabelsWindowed(int code) {
    return code != 0 && code != None;
}
} // namespace wnd
