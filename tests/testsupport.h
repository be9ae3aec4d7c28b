#pragma once
// Shared test fixtures: fakes for every platform seam and a throw-away
// program folder.
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/sound.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// QTest's checks report to QTest's own result log, which nobody reads under
// GoogleTest: a QTRY_VERIFY or QTRY_COMPARE whose condition never came true
// only returned from the test, and the test passed. Its final check fails the
// test here instead. (Whichever of this file and <QTest> comes first, QTest's
// include guard keeps these definitions.)
#include <QTest>
#undef QVERIFY
#define QVERIFY(statement) ASSERT_TRUE(static_cast<bool>(statement)) << "QVERIFY(" #statement ")"
#undef QCOMPARE
#define QCOMPARE(actual, expected) ASSERT_EQ(actual, expected) << "QCOMPARE(" #actual ", " #expected ")"

namespace zelmor::test {

FakeDialogs &Dialogs();
FakeSound &Sound();
// The media player and the sound input: made anew for each test of a
// program folder, so no recording or playback carries over.
FakeMediaPlayer &Player();
FakeSoundInput &Input();
FakeClock &Clock();
FakePrinter &Printer();
void InstallFakes();

// A fresh program folder (current folder and ProgramDir while it lives), a
// fresh settings hive in it, fakes cleared and the logbook state reset.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString &name) const;
    std::unique_ptr<QTemporaryDir> dir_;
    QString oldCurrent_;
};

// The settings file of the open store replaced by `bytes` (as an editor
// would leave it) and the store opened on it again.
void ReplaceSettingsFile(const QByteArray &bytes);

// The source tree, for tests that read shipped files.
QString SourceDir();

// Runs `body` in a forked child and returns its exit code (-1 when it did
// not exit normally). With a limit, the child's files cannot grow past
// `fileSizeLimit` bytes (writes beyond fail with EFBIG, as on a full disk).
// Fork only from the test's main thread: a child forked while another
// thread holds a lock of the allocator never gets it.
int RunInChild(const std::function<int()> &body, long long fileSizeLimit = -1);
// The same in two steps, for children that run side by side: the process id,
// then its exit code.
int StartChild(const std::function<int()> &body, long long fileSizeLimit = -1);
int WaitChild(int pid);

// A print run on a disk that fills up part-way: `body` runs in a child
// (RunInChild) whose files cannot grow past `fileSizeLimit` bytes, with the
// system printer writing its PDF jobs into `folder` and every question box
// answered Yes. Returns the body's exit code.
int PrintInChildOnFullDisk(const QString &folder, long long fileSizeLimit, const std::function<int()> &body);
// The names of the files in a folder (none when it does not exist).
QStringList FilesIn(const QString &folder);

} // namespace zelmor::test
