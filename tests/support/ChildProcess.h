#pragma once

#include <string>
#include <sys/types.h>

// Helpers of the test servers that run as child processes (PulseAudio, JACK).
namespace childproc {
// Sleeps for a tenth of a second (the servers' polling step).
void Sleep100ms();
// Reaps the child `pid` within `seconds` (polling every tenth); true when it is gone, and then
// `pid` is -1.
bool WaitGone(pid_t& pid, double seconds);
// The whole text of a file (a server's log); empty when it cannot be read.
std::string ReadText(const std::string& path);
} // namespace childproc
