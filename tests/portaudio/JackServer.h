#pragma once

#include "support/WavBuilder.h"

#include <string>
#include <sys/types.h>

// A JACK server for one test: jackd's dummy driver at 48 kHz with two loopback ports
// (loopback:playback_k comes back as loopback:capture_k), under a server name of its own
// (JACK_DEFAULT_SERVER points there while the object lives). PortAudio's JACK host API then lists
// the device "loopback", whose output comes back at its input.
//
// The daemon is a child of the test process that dies with it; the destructor stops it (SIGTERM,
// then SIGKILL when it is still there after a few seconds). Every wait is bounded.
class JackServer {
public:
    JackServer();
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }

private:
    bool Start();
    bool WaitGone(double seconds);
    std::string Log() const;

    TempDir m_dir;
    std::string m_name;
    std::string m_oldName;
    bool m_hadName = false;
    pid_t m_pid = -1;
    bool m_ok = false;
    std::string m_error;
};
