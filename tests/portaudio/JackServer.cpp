/*
 * Runs a private jackd for one test as a child process, using the dummy driver at 48 kHz with
 * 256-frame periods and two loopback ports. The constructor saves JACK_DEFAULT_SERVER, points it
 * at a name built from this process id, and calls Start, which forks, sends the daemon's output to
 * a log in the temporary folder and polls until jack_lsp sees the loopback capture port. The
 * destructor stops the child and then restores or removes the variable.
 */
#include "JackServer.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kStartSeconds = 20.0;
constexpr double kStopSeconds = 5.0;

using childproc::Sleep100ms;

} // namespace

JackServer::JackServer() {
    if (const char* old = std::getenv("JACK_DEFAULT_SERVER")) {
        m_hadName = true;
        m_oldName = old;
    }
    // The process id keeps two test processes running at once from sharing a server name.
    m_name = "sonalyx-test-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    m_ok = Start();
}

JackServer::~JackServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // The daemon gets 5 s after SIGTERM. Only then is it killed outright and reaped without a
        // time limit.
        if (!WaitGone(kStopSeconds)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_hadName)
        setenv("JACK_DEFAULT_SERVER", m_oldName.c_str(), 1);
    else
        unsetenv("JACK_DEFAULT_SERVER");
}

bool JackServer::Start() {
    const std::string log = m_dir.Path("jackd.log");
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) {
        m_error = "fork failed";
        return false;
    }
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come, so the
        // child gives up with 126 instead of running jackd orphaned.
        if (getppid() != parent) _exit(126);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execlp("jackd", "jackd", "--no-realtime", "-L", "2", "-d", "dummy", "-r", "48000", "-p",
               "256", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Each round first reaps a daemon that has already ended, so its log is shown at once instead
    // of waiting out the 20 s. A round costs at least 100 ms plus the jack_lsp call, which is
    // capped at 5 s.
    for (double waited = 0; waited < kStartSeconds; waited += 0.1) {
        if (WaitGone(0)) {
            m_error = "jackd ended at start:\n" + Log();
            return false;
        }
        if (std::system("timeout 5 jack_lsp loopback:capture_1 >/dev/null 2>&1") == 0) return true;
        Sleep100ms();
    }
    m_error = "jackd did not answer within 20 s:\n" + Log();
    return false;
}

bool JackServer::WaitGone(double seconds) {
    return childproc::WaitGone(m_pid, seconds);
}

std::string JackServer::Log() const {
    return childproc::ReadText(m_dir.Path("jackd.log"));
}
