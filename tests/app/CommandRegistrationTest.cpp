// The menu and toolbar commands whose handlers the dialogs register, one table for all.
#include "app/AppCommands.h"
#include "document/CommandIds.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// One named group of command ids; the group name is printed with any id that lacks a handler.
struct Registered {
    const char* group;
    std::initializer_list<int> ids;
};

// The smoothing choices are listed one by one from ID_SMOOTH_FIRST up to ID_SMOOTH_LAST, so each
// step gets its own lookup rather than only the ends.
TEST(CommandRegistration, EveryDialogCommandHasItsHandler) {
    const Registered table[] = {
        {"window and transform",
         {cmd::ID_WIN_TRIANGLE, cmd::ID_WIN_HANNING, cmd::ID_WIN_HAMMING, cmd::ID_WIN_BLACKMAN,
          cmd::ID_WIN_KAISER, cmd::ID_WIN_WITHOUT, cmd::ID_FFT, cmd::ID_IFT}},
        {"file filters",
         {cmd::ID_FILE_FIR_RECT, cmd::ID_FILE_FIR_BARTLETT, cmd::ID_FILE_FIR_BLACKMAN_OPT,
          cmd::ID_FILE_FIR_HAMMING, cmd::ID_FILE_FIR_HANNING, cmd::ID_FILE_FIR_KAISER,
          cmd::ID_FILE_FIR_COEF, cmd::ID_FILE_IIR_COEF, cmd::ID_FILTER_HELP,
          cmd::ID_SAVE_IMPULSE_COEF}},
        {"Remez and biquad",
         {cmd::ID_FILE_FIR_REMEZ, cmd::ID_FILE_IIR_BIQUAD, cmd::ID_RT_FIR_EASY_REMEZ,
          cmd::ID_RT_FIR_REMEZ}},
        {"scope display and result", {cmd::ID_SCOPE_SETTINGS, cmd::ID_SAVE_RESULT}},
        {"smoothing, delay finder and reference traces",
         {cmd::ID_SMOOTH_OFF, cmd::ID_SMOOTH_FIRST, cmd::ID_SMOOTH_FIRST + 1,
          cmd::ID_SMOOTH_FIRST + 2, cmd::ID_SMOOTH_FIRST + 3, cmd::ID_SMOOTH_FIRST + 4,
          cmd::ID_SMOOTH_LAST, cmd::ID_VIEW_DELAY_FINDER, cmd::ID_VIEW_REMOVE_DELAY,
          cmd::ID_REF_STORE, cmd::ID_REF_LOAD, cmd::ID_REF_SHOW, cmd::ID_REF_DIFFERENCE,
          cmd::ID_REF_CLEAR}},
    };
    // Looks up every id of every group; an id for which FindAppCommand returns null is reported
    // with its group and number, and the loop carries on through the rest.
    for (const Registered& r : table)
        for (int id : r.ids) EXPECT_NE(FindAppCommand(id), nullptr) << r.group << ": " << id;
}

} // namespace
