/*
 * Runs a private PulseAudio daemon for a test, as a child process with its own runtime folder in a
 * temporary directory. Start writes a startup script with a 48 kHz stereo null sink, whose monitor
 * is the default source, and a client config that turns off autospawn. It points XDG_RUNTIME_DIR
 * and PULSE_CLIENTCONFIG there, forks the daemon with its output in a log, and polls `pactl info`.
 * Exit asks the daemon to quit and Kill forces it; the destructor tries Exit first and then
 * restores the environment.
 */
#include "support/PulseServer.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kStartSeconds = 20.0;
constexpr double kExitSeconds = 5.0;

using childproc::Sleep100ms;

// Output of the command is discarded; only a zero exit status counts as success.
bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

PulseServer::PulseServer() {
    // Saved before Start overwrites the variable, so the destructor can restore it.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        m_hadRuntimeDir = true;
        m_oldRuntimeDir = old;
    }
    m_ok = Start();
}

PulseServer::~PulseServer() {
    if (Running() && !Exit()) Kill();
    if (m_hadRuntimeDir)
        setenv("XDG_RUNTIME_DIR", m_oldRuntimeDir.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    // PULSE_CLIENTCONFIG is removed outright; any value from before the test is not saved.
    unsetenv("PULSE_CLIENTCONFIG");
}

bool PulseServer::Start() {
    const std::string run = m_dir.Path("run");
    // Mode 0700 keeps the runtime folder private to this user.
    if (mkdir(run.c_str(), 0700) != 0) {
        m_error = "cannot create " + run;
        return false;
    }
    const std::string script = run + "/loop.pa";
    std::ofstream(script) << "load-module module-null-sink sink_name=loop rate=48000 channels=2\n"
                             "set-default-sink loop\n"
                             "set-default-source loop.monitor\n"
                             "load-module module-native-protocol-unix\n";
    // The clients of this test never start a server of their own once this one is gone.
    const std::string clientConf = run + "/client.conf";
    std::ofstream(clientConf) << "autospawn = no\n";
    // Both variables are set before fork, so the daemon and every later client in this process use
    // the private folder and config.
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", clientConf.c_str(), 1);

    const std::string log = m_dir.Path("daemon.log");
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0) {
        m_error = "fork failed";
        return false;
    }
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Covers a parent that died before prctl could arm the death signal.
        if (getppid() != parent) _exit(126);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execlp("pulseaudio", "pulseaudio", "-n", "-F", script.c_str(), "--daemonize=no",
               "--exit-idle-time=-1", "--use-pid-file=yes", static_cast<char*>(nullptr));
        _exit(127);
    }
    for (double waited = 0; waited < kStartSeconds; waited += 0.1) {
        if (WaitGone(0)) {
            m_error = "pulseaudio ended at start:\n" + Log();
            return false;
        }
        // A server that answers `pactl info` is ready.
        if (RunQuietly("timeout 5 pactl info")) return true;
        Sleep100ms();
    }
    m_error = "pulseaudio did not answer within 20 s:\n" + Log();
    // On timeout the daemon is killed here, so a failed Start leaves no child behind.
    Kill();
    return false;
}

bool PulseServer::Exit() {
    if (!Running()) return true;
    // The result of `pactl exit` is ignored; only whether the child is reaped within 5 s decides.
    RunQuietly("timeout 10 pactl exit");
    return WaitGone(kExitSeconds);
}

void PulseServer::Kill() {
    if (!Running()) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

bool PulseServer::WaitGone(double seconds) {
    return childproc::WaitGone(m_pid, seconds);
}

std::string PulseServer::Log() const {
    return childproc::ReadText(m_dir.Path("daemon.log"));
}
