/*
 * Locates the shipped tube-data folder from the running program's Linux executable path,
 * preferring the installed share layout over a folder beside the program.
 */
#include "tube/TubeDataFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string TubeDataFolderFor(const std::string& programPath) {
    std::error_code ec;
    const fs::path dir = fs::path(programPath).parent_path();
    for (const fs::path& candidate :
         {dir.parent_path() / "share" / "sonalyx" / "tubes", dir / "tubes"}) {
        // Filesystem errors go into ec and are not reported, so a failed check just moves on to
        // the next candidate.
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return {};
}

std::string TubeDataFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : TubeDataFolderFor(self.string());
}
