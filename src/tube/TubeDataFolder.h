#pragma once

#include <string>

// The folder of the tube-data files shipped with the program, where the "My_Tube" file dialog
// starts: "share/sonalyx/tubes" beside the program's "bin" folder (installed, and the build
// folder, where the build copies data/tubes), else "tubes" next to the program. Empty when
// neither exists.
std::string TubeDataFolder();

// The same rule for a program at `programPath`.
std::string TubeDataFolderFor(const std::string& programPath);
