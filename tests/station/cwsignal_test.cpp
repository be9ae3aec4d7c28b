// A program told to end from outside (a logout's SIGTERM) while a CW text is
// keyed: a child process keys, the test signals it and reads the port it
// wrote, byte by byte, from outside.
#include "logbook/glawnf.h"
#include "logbook/settingsstore.h"
#include "logbook/startup.h"
#include "platform/parallelport.h"
#include "platform/termination.h"
#include "station/cwkeys.h"
#include "station/keyer.h"
#include "tests/logbook/qsowindow_fixture.h"

#include <QFile>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace zelmor::test {
namespace {

// The stand-in port of a child process: each control byte is appended to a
// file at once, so another process sees the line as the port would.
class FileParallelPort : public ParallelPort {
public:
    explicit FileParallelPort(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600)) {}
    ~FileParallelPort() override { ::close(fd_); }
    std::atomic<bool> keyed{false};

protected:
    bool putData(quint16, quint8) override { return true; }
    bool putControl(quint16, quint8 value) override {
        if (!(value & ControlRegister::KeyUpBit)) keyed = true;
        return ::write(fd_, &value, 1) == 1;
    }
    quint8 getStatus(quint16) override { return PaddlesReleasedStatus; }

private:
    int fd_;
};

class CwSignalTest : public QsoWindowTest {
protected:
    QByteArray port() const {
        QFile f(path("port"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Polls the file from outside the child; the test's own event loop is
    // left alone while the child runs on a copy of it.
    bool waitForPort(const std::function<bool(const QByteArray &)> &done, int ms) const {
        for (int waited = 0; waited < ms; waited += 5) {
            if (done(port())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done(port());
    }
};

TEST_F(CwSignalTest, SigtermWhileAKeyedTextGoesLeavesThePortIdleAndShutsDownAsCloseDoes) {
    LptDataPort = 0x378;
    LptStatusPort = 0x379;
    LptControlPort = 0x37A;
    SettingsLoadedThisRun = true;
    glawnf->move(3, 7);
    form1->setGeometry(15, 95, 760, 580);
    const QPoint qsoAt = form1->pos();

    enum Child { Ended = 0, NeverKeyed = 2, NoShutDown = 3, SettingsKept = 4, NoClosingSound = 5 };
    const int child = StartChild([this]() -> int {
        FileParallelPort port(path("port"));
        platform::install(&port);
        const platform::TerminationSignals endOnSignal([] {
            if (glawnf) glawnf->close();
        });
        bool shutDown = false;
        QObject::connect(glawnf, &Tglawnf::ShutDownDone, [&] { shutDown = true; });
        Keyer->setPttMs(20);
        Keyer->StartCwWork();
        Keyer->SendCwTextRaw(QStringLiteral("CQ CQ CQ DE UA3AA UA3AA UA3AA PSE K CQ CQ CQ DE UA3AA UA3AA K"));
        if (!QTest::qWaitFor([&] { return port.keyed.load(); }, 30000)) return NeverKeyed;
        // A GUI thread busy with something else: the key must not wait for it.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        if (!QTest::qWaitFor([&] { return shutDown; }, 30000)) return NoShutDown;
        if (SettingsRegistry) return SettingsKept;
        if (Sound().calls.empty() || Sound().calls.back().kind != "wait") return NoClosingSound;
        return Ended;
    });
    ASSERT_GT(child, 0);
    const bool keyed = waitForPort([](const QByteArray &b) { return b.contains('\x07'); }, 30000);
    if (!keyed) ::kill(child, SIGKILL);
    ASSERT_TRUE(keyed) << "the child never keyed; exit " << WaitChild(child);

    ::kill(child, SIGTERM);
    // Released while the child's GUI thread is still busy, and nothing after.
    EXPECT_TRUE(waitForPort([](const QByteArray &b) { return b.endsWith('\x0B'); }, 2000))
        << "the port holds 0x" << std::hex << int(quint8(port().back()));
    const qsizetype released = port().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(port().size(), released) << "keyed again after the release";

    EXPECT_EQ(WaitChild(child), int(Ended)) << "-1: ended by the signal";
    const QByteArray written = port();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(quint8(written.back()), 0x0B);
    // The shut-down stored the window positions, as Close does.
    SettingsHive stored(path("registry.reg"));
    auto number = [&](const char *subkey, const char *name) {
        const auto v = stored.value(QStringLiteral("Software\\zelmor\\") + QString::fromUtf8(subkey), QString::fromUtf8(name));
        return v ? v->number : -1;
    };
    EXPECT_EQ(number("главное", "form-left"), 3);
    EXPECT_EQ(number("главное", "form-top"), 7);
    EXPECT_EQ(number("qso", "form-left"), qsoAt.x());
    EXPECT_EQ(number("qso", "form-top"), qsoAt.y());
    EXPECT_EQ(number("qso", "form-width"), 760);
}

} // namespace
} // namespace zelmor::test
