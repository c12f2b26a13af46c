/*
 * Shared child-process helpers: a fixed 100 ms sleep, a bounded reaping poll, and reading a log
 * file into a string.
 */
#include "support/ChildProcess.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

void childproc::Sleep100ms() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool childproc::WaitGone(pid_t& pid, double seconds) {
    // With seconds 0, waitpid is checked exactly once. A waitpid error, as for a pid already
    // reaped, also counts as gone.
    for (double waited = 0;; waited += 0.1) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || done < 0) {
            pid = -1;
            return true;
        }
        if (waited >= seconds) return false;
        Sleep100ms();
    }
}

std::string childproc::ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
