/*
 * Provides the shared fakes that tests install behind the platform seams, a fixture that gives
 * each test its own program folder, and helpers that run code in a forked child. The dialog,
 * sound, clock and printer fakes are function-local statics that live for the whole run. The media
 * player and sound input sit in file-level pointers and are rebuilt by ResetMediaFakes at each
 * SetUp and TearDown. SetUp moves the current folder into a temporary directory, installs every
 * fake, clears their recorded calls and answers, and opens a settings registry there. The child
 * helpers fork, so the body changes only the child's copy of the state, and only its exit code
 * comes back.
 */
#include "tests/testsupport.h"

#include "logbook/logfile.h"
#include "logbook/qsostate.h"
#include "logbook/reference.h"
#include "logbook/settingsstore.h"
#include "platform/parallelport.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelmor::test {

FakeDialogs &Dialogs() {
    static FakeDialogs d;
    return d;
}
FakeSound &Sound() {
    static FakeSound s;
    return s;
}
namespace {
std::unique_ptr<FakeSoundInput> g_input;
std::unique_ptr<FakeMediaPlayer> g_player;
// A recording still running is finished while its folder exists.
void ResetMediaFakes() {
    if (g_player) g_player->stop();
    // Both seams are uninstalled before the old fakes are replaced and destroyed, so neither is
    // left pointing at a freed object.
    platform::install(static_cast<MediaPlayer *>(nullptr));
    platform::install(static_cast<SoundInput *>(nullptr));
    g_player = std::make_unique<FakeMediaPlayer>();
    g_input = std::make_unique<FakeSoundInput>();
    platform::install(g_input.get());
    platform::install(g_player.get());
}
} // namespace

FakeMediaPlayer &Player() {
    // Created on first use, so these work even before any fixture has run.
    if (!g_player) ResetMediaFakes();
    return *g_player;
}
FakeSoundInput &Input() {
    if (!g_input) ResetMediaFakes();
    return *g_input;
}

FakeClock &Clock() {
    static FakeClock c;
    return c;
}

FakePrinter &Printer() {
    static FakePrinter p;
    return p;
}

void InstallFakes() {
    platform::install(&Dialogs());
    platform::install(&Sound());
    platform::install(&Clock());
    platform::install(&Printer());
    platform::install(&Player());
    platform::install(&Input());
}

void ProgramFolderTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    // Rebuilt before InstallFakes, so it installs this test's instances rather than the previous
    // test's.
    ResetMediaFakes();
    oldCurrent_ = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    ProgramDir = dir_->path();
    InstallFakes();
    Dialogs().calls.clear();
    Dialogs().answers.clear();
    Dialogs().fileAnswers.clear();
    Dialogs().fontAnswers.clear();
    Dialogs().colourAnswers.clear();
    Printer().clear();
    Sound().calls.clear();
    Sound().succeed = true;
    Sound().clearTones();
    platform::controlRegister().reset();
    ResetQsoState();
    ClearReferenceLists();
    LogColumns.clear();
    LogFileName = QStringLiteral("test.log");
    LogRecordIndex = 0;
    StartupDone = 0;
    DefaultRstPair = {};
    // Opened after the current folder changes, with its file inside the temporary folder.
    CreateSettingsRegistry(dir_->path() + QStringLiteral("/registry.reg"));
}

void ProgramFolderTest::TearDown() {
    // The registry is released and the old current folder restored before dir_.reset() removes the
    // temporary folder.
    ResetMediaFakes();
    ReleaseSettingsRegistry();
    QDir::setCurrent(oldCurrent_);
    ProgramDir.clear();
    dir_.reset();
}

QString ProgramFolderTest::path(const QString &name) const { return dir_->path() + u'/' + name; }

QString SourceDir() {
    const QString env = qEnvironmentVariable("ZELMOR_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(ZELMOR_SOURCE_DIR_DEFAULT) : env;
}

int StartChild(const std::function<int()> &body, long long fileSizeLimit) {
    // Flushes stdio buffers so that text still buffered in the parent is not written twice, once
    // by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // The parent returns here with the child's pid, or -1 when fork fails, which WaitChild turns
    // into -1.
    if (pid != 0) return pid;
    if (fileSizeLimit >= 0) {
        ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing us
        const struct rlimit lim{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    int rc = 100;
    try {
        rc = body();
    } catch (...) {
        // 101 stands for an exception escaping body, so the parent gets an exit code instead of
        // the child unwinding the parent's copied stack.
        rc = 101;
    }
    ::_exit(rc); // no destructors, no leak check of the parent's state
}

int WaitChild(int pid) {
    if (pid < 0) return -1;
    int status = 0;
    // The wait is retried when a signal interrupts it; a child killed by a signal yields -1.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ReplaceSettingsFile(const QByteArray &bytes) {
    ASSERT_TRUE(SettingsRegistry);
    const QString file = SettingsRegistry->filePath();
    // The store is released before its file is rewritten and is reopened afterwards, so it reads
    // the new bytes.
    ReleaseSettingsRegistry();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    CreateSettingsRegistry(file);
}

int RunInChild(const std::function<int()> &body, long long fileSizeLimit) {
    return WaitChild(StartChild(body, fileSizeLimit));
}

int PrintInChildOnFullDisk(const QString &folder, long long fileSizeLimit, const std::function<int()> &body) {
    return RunInChild(
        [&] {
            static SystemPrinter printer; // the child ends with _exit: never destroyed
            printer.forcePdfFolder(folder);
            platform::install(&printer);
            Dialogs().clear();
            // Sixteen Yes answers are queued for the question boxes a print run may raise.
            Dialogs().answers.assign(16, MbYes);
            return body();
        },
        fileSizeLimit);
}

QStringList FilesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

} // namespace zelmor::test
