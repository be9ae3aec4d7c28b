#include "platform/termination.h"

#include "platform/parallelport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace zelmor::platform {

namespace {

constexpr int Caught[] = {SIGTERM, SIGINT, SIGHUP};
constexpr unsigned char StopWatching = 0;

// What the handler touches: a file descriptor and a lock-free flag.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_released{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction g_before[std::size(Caught)];
bool g_caught[std::size(Caught)] = {};

extern "C" void OnTerminationSignal(int sig) {
    const int saved = errno;
    if (g_released.load()) {
        // Asked again once the transmitter is off the air: end now.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    } else {
        const unsigned char number = static_cast<unsigned char>(sig);
        // A full pipe already holds a request: nothing is lost.
        (void)!::write(g_pipe[1], &number, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> shutDown) : shutDown_(std::move(shutDown)) {
    g_released = false;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    // The handler must never wait.
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    watcher_ = std::thread([this] { watch(); });
    for (size_t i = 0; i < std::size(Caught); ++i) {
        struct sigaction now = {};
        now.sa_handler = OnTerminationSignal;
        sigemptyset(&now.sa_mask);
        now.sa_flags = SA_RESTART;
        struct sigaction before = {};
        if (::sigaction(Caught[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        g_caught[i] = ::sigaction(Caught[i], &now, &g_before[i]) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    for (size_t i = 0; i < std::size(Caught); ++i)
        if (std::exchange(g_caught[i], false)) ::sigaction(Caught[i], &g_before[i], nullptr);
    if (watcher_.joinable()) {
        while (::write(g_pipe[1], &StopWatching, 1) < 0 && errno == EINTR) {}
        watcher_.join();
    }
    for (int &fd : g_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::watch() {
    for (;;) {
        unsigned char number = StopWatching;
        const ssize_t n = ::read(g_pipe[0], &number, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || number == StopWatching) return;
        if (g_released) continue;
        // Before anything else, and not through the GUI thread, which may be
        // busy: a keyer element being written finishes, then the port goes
        // idle and stays so.
        controlRegister().release();
        g_released = true;
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, shutDown_, Qt::QueuedConnection);
    }
}

} // namespace zelmor::platform
