#pragma once
// The signals that end the program from outside: SIGTERM (a desktop
// logout), SIGINT (Ctrl+C in its terminal) and SIGHUP (its terminal
// closed). Left alone they end the process where it stands, the parallel
// port's key and PTT lines as the keyer last set them: a transmitter left on
// the air. While a TerminationSignals lives they do not. The handler only
// writes the signal's number into a pipe; a thread of its own reads it,
// releases the control register at once (key up, PTT off: the idle byte,
// and nothing written after it), whatever the GUI thread is busy with, and
// then has `shutDown` run on the GUI thread. A signal the program was
// started with ignored (nohup) stays ignored. A second signal after the
// release ends the process at once, as without it.
#include <functional>
#include <thread>

namespace zelmor::platform {

class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> shutDown);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void watch();
    std::function<void()> shutDown_;
    std::thread watcher_;
};

} // namespace zelmor::platform
