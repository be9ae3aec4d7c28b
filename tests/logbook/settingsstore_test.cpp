/*
 * Tests the settings store, a hive of subkeys and named values that the code reaches through
 * SettingsRegistry and the Reg* functions. DetectFirstStart seeds the default table when the key
 * is missing. A read of a missing value creates it, empty, in the kind the read asked for. Writes
 * go to the hive file; when a save fails, the change is held in memory and reported on StatusText
 * once. Whenever a test edits the file on disk, ReleaseSettingsRegistry comes first and
 * CreateSettingsRegistry reopens the file afterwards. Checks that need a read-only file or a
 * file-size limit run in a child process, so the parent's store and file stay as they were.
 */
#include "common/codepage.h"
#include "logbook/qsostate.h"
#include "logbook/settingsstore.h"
#include "tests/testsupport.h"

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace zelmor;

namespace {
class SettingsStoreTest : public test::ProgramFolderTest {};

// Callers give subkeys relative to Software, as the Reg* functions take them. Prefixing
// "Software\\" reaches the same hive key directly, so counting never creates anything.
int CountValues(const QString &subkey) {
    return int(SettingsRegistry->valueNames(QStringLiteral("Software\\") + subkey).size());
}
// Looks at the stored value without the creating side effect of the RegRead* functions. Tests use
// it to tell whether a value exists and what kind it is; an absent value gives an empty optional.
std::optional<HiveValue> Raw(const QString &subkey, const QString &name) {
    return SettingsRegistry->value(QStringLiteral("Software\\") + subkey, name);
}
} // namespace

TEST_F(SettingsStoreTest, FirstStartWritesTheTableAndTheColumnValues) {
    ASSERT_TRUE(DetectFirstStart());
    // 44 table values, by subkey; 20 + 20 column values; 21 "данные".
    EXPECT_EQ(CountValues("zelmor\\главное"), 6);
    // 24 table values plus 40 column values. The 40 are 20 sizes and 20 column flags, checked in
    // the loop below.
    EXPECT_EQ(CountValues("zelmor\\qso"), 24 + 40);
    EXPECT_EQ(CountValues("zelmor\\qso\\menu"), 2);
    EXPECT_EQ(CountValues("zelmor\\поиск"), 7);
    EXPECT_EQ(CountValues("zelmor\\отчет"), 3);
    // 2 table values plus the 21 values "данные0" to "данные20". With the other subkeys,
    // 6+24+2+7+3+2 makes the 44.
    EXPECT_EQ(CountValues("zelmor\\qsl"), 2 + 21);

    // Two spaces, matching the band names the log itself uses.
    EXPECT_EQ(Raw("zelmor\\qso", "BAND")->text, "14  Mhz");
    EXPECT_EQ(Raw("zelmor\\qso", "запись в файл")->kind, HiveKind::Dword);
    EXPECT_EQ(Raw("zelmor\\qso", "запись в файл")->number, 112);
    EXPECT_EQ(Raw("zelmor\\qso", "таб повторов")->kind, HiveKind::Dword);
    EXPECT_EQ(Raw("zelmor\\главное", "LPT")->kind, HiveKind::String);
    // The default log file lies in the test's program folder.
    EXPECT_EQ(Raw("zelmor\\qso", "filelog")->text, path("test.log"));
    EXPECT_EQ(Raw("zelmor\\qso", "обход ENTER")->text,
              "CALL,NAME,QTH,VIA,DATE,TIME,RSTR,RSTS,BAND,MODE,QSL,IOTA,FREQ,POINTS,QTHL,CALL,");
    for (int n = 0; n < 20; ++n) {
        // Every column starts with size 0 and flag 1.
        EXPECT_EQ(Raw("zelmor\\qso", "размер колонки" + QString::number(n))->number, 0);
        EXPECT_EQ(Raw("zelmor\\qso", "колонка-" + QString::number(n))->number, 1);
    }
    for (int n = 0; n <= 20; ++n) EXPECT_EQ(Raw("zelmor\\qsl", "данные" + QString::number(n))->number, 20);
}

TEST_F(SettingsStoreTest, WithTheKeyPresentNothingIsRewrittenAndMissingValuesComeBackEmpty) {
    ASSERT_TRUE(DetectFirstStart());
    // Kind 0 writes a string, and the number argument is unused then. This write is what the
    // second start must not overwrite.
    RegWriteValue(0, "zelmor\\qso", "BAND", 0, "7.0 Mhz");
    // Delete a table value by rewriting the hive without it.
    const QString file = SettingsRegistry->filePath();
    // The store is released before the file is edited, so it neither holds the file nor saves over
    // the edit.
    ReleaseSettingsRegistry();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The hive is text with CRLF line ends. The line "mode"="SSB" is 12 characters plus the 2-byte
    // line end, which is the 14 removed below.
    const qsizetype at = bytes.indexOf("\"mode\"=\"SSB\"\r\n");
    ASSERT_GE(at, 0);
    bytes.remove(at, 14);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();

    CreateSettingsRegistry(file);
    // The key exists now, so this is no first start, and the defaults are not written again: BAND
    // keeps "7.0 Mhz".
    EXPECT_FALSE(DetectFirstStart());
    // Name lookup ignores case: "band" finds the value written as "BAND".
    EXPECT_EQ(RegReadString("zelmor\\qso", "band"), "7.0 Mhz");
    EXPECT_FALSE(Raw("zelmor\\qso", "mode"));
    // The read finds no value, returns "", and creates an empty string value, which the next two
    // checks confirm.
    EXPECT_EQ(RegReadString("zelmor\\qso", "mode"), "");
    ASSERT_TRUE(Raw("zelmor\\qso", "mode"));
    EXPECT_EQ(Raw("zelmor\\qso", "mode")->kind, HiveKind::String);
}

TEST_F(SettingsStoreTest, ReadsCreateWhatTheyDoNotFind) {
    // The trailing backslash still lands on the qso key, as the Raw look-ups below show.
    EXPECT_EQ(RegReadString("zelmor\\qso\\", "x"), "");
    EXPECT_FALSE(RegReadBool("zelmor\\qso", "b"));
    EXPECT_EQ(RegReadInteger("zelmor\\qso", "n"), 0);
    EXPECT_EQ(Raw("zelmor\\qso", "x")->kind, HiveKind::String);
    // Bool and integer reads both create Dword values.
    EXPECT_EQ(Raw("zelmor\\qso", "b")->kind, HiveKind::Dword);
    EXPECT_EQ(Raw("zelmor\\qso", "n")->kind, HiveKind::Dword);
}

TEST_F(SettingsStoreTest, WriteValueKindsAndBoolsStoredAsIntegers) {
    // Kind 1 stores the number and ignores the text; kind 0 stores the text. Kind 2 stores
    // nothing, so "none" stays absent.
    RegWriteValue(1, "zelmor\\qso", "i", 12, "ignored");
    RegWriteValue(0, "zelmor\\qso", "s", 12, "text");
    RegWriteValue(2, "zelmor\\qso", "none", 12, "text");
    EXPECT_EQ(Raw("zelmor\\qso", "i")->kind, HiveKind::Dword);
    EXPECT_EQ(Raw("zelmor\\qso", "i")->number, 12);
    EXPECT_EQ(Raw("zelmor\\qso", "s")->kind, HiveKind::String);
    EXPECT_EQ(Raw("zelmor\\qso", "s")->text, "text");
    EXPECT_FALSE(Raw("zelmor\\qso", "none"));

    RegWriteValue(1, "zelmor\\qso", "строка-name", 1, "");
    // Case-insensitive matching holds for Cyrillic names too. A Dword of 1 reads as true.
    EXPECT_TRUE(RegReadBool("zelmor\\qso", "СТРОКА-NAME"));
    RegWriteBool("zelmor\\qso", "flag", true);
    // A bool is stored as the integer 1.
    EXPECT_EQ(RegReadInteger("zelmor\\qso", "flag"), 1);
}

TEST_F(SettingsStoreTest, AValueOfAnotherKindConvertsAndStaysAsStored) {
    RegWriteValue(1, "zelmor\\qso", "n", 42, "");
    RegWriteValue(0, "zelmor\\qso", "s", 0, "17");
    RegWriteValue(0, "zelmor\\qso", "junk", 0, "abc");
    // A Dword reads as its decimal text. The string "17" reads as the integer 17 and, being
    // non-zero, as true. Text that is no number reads as 0.
    EXPECT_EQ(RegReadString("zelmor\\qso", "n"), "42");
    EXPECT_EQ(RegReadInteger("zelmor\\qso", "s"), 17);
    EXPECT_TRUE(RegReadBool("zelmor\\qso", "s"));
    EXPECT_EQ(RegReadInteger("zelmor\\qso", "junk"), 0);
    // Reads convert only their result; the stored kind and text stay as written.
    EXPECT_EQ(Raw("zelmor\\qso", "n")->kind, HiveKind::Dword);
    EXPECT_EQ(Raw("zelmor\\qso", "junk")->text, "abc");
}

TEST_F(SettingsStoreTest, WithoutAStoreReadsAreEmpty) {
    ReleaseSettingsRegistry();
    EXPECT_EQ(RegReadString("zelmor\\qso", "BAND"), "");
    EXPECT_EQ(RegReadInteger("zelmor\\qso", "x"), 0);
    // With no store, writes are dropped. DetectFirstStart then reports false, so no defaults are
    // written.
    RegWriteBool("zelmor\\qso", "x", true); // does nothing, does not crash
    EXPECT_FALSE(DetectFirstStart());
}

// Read-only for the program, whoever runs the tests: the check runs in a
// child process as an unprivileged user when the tests run as root.
TEST_F(SettingsStoreTest, AReadOnlySettingsFileIsReadChangesAreHeldAndTheOperatorToldOnce) {
    // Puts a known BAND line in the file before it becomes read-only.
    RegWriteValue(0, "zelmor\\qso", "BAND", 0, "14  Mhz");
    const QString file = SettingsRegistry->filePath();
    ReleaseSettingsRegistry();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The folder loses write permission as well, so the child cannot create or replace any file in
    // it either.
    QFile::setPermissions(path(""), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                        QFile::ReadGroup | QFile::ExeGroup);
    // Snapshot of the file, used to prove that the child left it byte for byte.
    const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Permission bits do not stop root, so a root run switches the child to an unprivileged
        // user first. Exit code 2 means that switch failed.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        StatusText.clear();
        CreateSettingsRegistry(file);
        const bool told = StatusText.contains("не будут сохранены");
        const bool reads = RegReadString("zelmor\\qso", "band") == "14  Mhz";
        StatusText.clear();
        // The write reports success and the read sees "CW", even though nothing reaches the file.
        const bool held = RegWriteValue(0, "zelmor\\qso", "mode", 0, "CW") && RegReadString("zelmor\\qso", "mode") == "CW";
        const bool toldOnce = StatusText.isEmpty();
        ReleaseSettingsRegistry();
        // Exit code 0 only if all four checks held. _exit ends the child without running the exit
        // handlers it inherited from the parent.
        _exit(told && reads && held && toldOnce ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Owner write on the folder comes back before any ASSERT, since an early return would leave
    // the folder locked for the tests that follow.
    QFile::setPermissions(path(""), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Reopens the store, so SettingsRegistry is set again after the release above.
    CreateSettingsRegistry(file);
}

// A change that does not reach the file (a file-size limit stands in for a
// full disk) is held, and told on the status line once, in the operator's
// words.
TEST_F(SettingsStoreTest, AFailedWriteIsHeldAndToldOnTheStatusLineOnce) {
    ASSERT_TRUE(DetectFirstStart());
    const QString file = SettingsRegistry->filePath();
    const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The first-start file is larger than the 2048-byte size limit passed to RunInChild below, so
    // in the child no full rewrite of the file can succeed.
    ASSERT_GT(before.size(), 2048);
    const int rc = test::RunInChild(
        [] {
            StatusText.clear();
            // A write whose save fails still returns true. The return codes 1 to 4 tell which
            // check in the child failed.
            if (!RegWriteValue(0, "zelmor\\qso", "BAND", 0, "7.0 Mhz")) return 1;
            const QString told = StatusText;
            // The message starts with the store's own error text, followed by the operator's
            // words.
            if (!told.startsWith(SettingsRegistry->lastError()) || !told.startsWith(QStringLiteral("Настройки не сохранены")) ||
                !told.contains(QStringLiteral("будут записаны")))
                return 2;
            StatusText.clear();
            { // a batch that fails at its end counts as the same failure
                SettingsBatch batch;
                RegWriteBool("zelmor\\qso", "dig", false);
            }
            // A write after the failed batch is held without a second message.
            if (!RegWriteBool("zelmor\\qso", "dig", false) || !StatusText.isEmpty()) return 3;
            // Reads give the held values: BAND is "7.0 Mhz" and dig is false.
            if (RegReadString("zelmor\\qso", "BAND") != "7.0 Mhz" || RegReadBool("zelmor\\qso", "dig")) return 4;
            return 0;
        },
        2048);
    EXPECT_EQ(rc, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Neither the held write nor the batch changed the file on disk.
    EXPECT_EQ(f.readAll(), before);
}

// Two saves fail (the hive's write seam stands in for a full disk), the
// third succeeds: the file then holds all three changes, and the operator
// was told once, at the first failure.
TEST_F(SettingsStoreTest, AStoreWhoseSaveFailsTwiceThenSucceedsWritesAllThreeChanges) {
    ASSERT_TRUE(DetectFirstStart());
    const QString file = SettingsRegistry->filePath();
    int failures = 2;
    // Replaces the hive's write step. The first two calls fail with a message. Later calls write
    // and flush for real, returning an empty string on success or the device's error text.
    SettingsHive::installWriter([&](QFileDevice &f, const QByteArray &bytes) -> QString {
        if (failures > 0) {
            --failures;
            return QStringLiteral("No space left on device");
        }
        return f.write(bytes) == bytes.size() && f.flush() ? QString() : f.errorString();
    });
    StatusText.clear();
    EXPECT_TRUE(RegWriteBool("zelmor\\qso", "agb", true));
    const QString told = StatusText;
    EXPECT_TRUE(told.contains("No space left on device")) << told.toStdString();
    StatusText.clear();
    // The second failure in a row adds nothing to the status line.
    EXPECT_TRUE(RegWriteBool("zelmor\\qso", "kdr", true));
    EXPECT_TRUE(StatusText.isEmpty()) << "told once";
    EXPECT_TRUE(RegReadBool("zelmor\\qso", "agb")) << "a read gives the value chosen";
    // This save succeeds and writes the held agb and kdr changes together with BAND.
    EXPECT_TRUE(RegWriteValue(0, "zelmor\\qso", "BAND", 0, "7.0 Mhz"));
    // The default writer returns before any further save, and unsaved() confirms that nothing is
    // still held.
    SettingsHive::installWriter(nullptr);
    EXPECT_FALSE(SettingsRegistry->unsaved());

    ReleaseSettingsRegistry();
    // Reopening from disk proves that the file, not the memory, holds all three changes.
    CreateSettingsRegistry(file);
    EXPECT_TRUE(RegReadBool("zelmor\\qso", "agb"));
    EXPECT_TRUE(RegReadBool("zelmor\\qso", "kdr"));
    EXPECT_EQ(RegReadString("zelmor\\qso", "BAND"), "7.0 Mhz");

    // A later failure is news again.
    SettingsHive::installWriter([&](QFileDevice &, const QByteArray &) { return QStringLiteral("No space left on device"); });
    StatusText.clear();
    RegWriteBool("zelmor\\qso", "hfc", true);
    SettingsHive::installWriter(nullptr);
    EXPECT_FALSE(StatusText.isEmpty());
}

// A value the file holds in a form the hive does not read is no missing
// value: a read gives ""/false/0 and leaves the line as it is.
TEST_F(SettingsStoreTest, AReadOfALineThatCannotBeReadCreatesNothingOverIt) {
    const QString file = SettingsRegistry->filePath();
    // Two lines the hive cannot parse: a dword with no digits, and a hex(1) value whose digits are
    // not hexadecimal.
    test::ReplaceSettingsFile(ToCp1251(u"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\zelmor\\qso]\r\n"
                                       u"\"cw ускоренно\"=dword:\r\n\"s\"=hex(1):zz\r\n"));
    EXPECT_EQ(RegReadInteger("zelmor\\qso", "cw ускоренно"), 0);
    EXPECT_FALSE(RegReadBool("zelmor\\qso", "CW УСКОРЕННО"));
    EXPECT_EQ(RegReadString("zelmor\\qso", "s"), "");
    // Any write makes the store save the whole file, which shows whether the unreadable lines
    // survive it.
    RegWriteValue(0, "zelmor\\qso", "BAND", 0, "7.0 Mhz");
    const QByteArray after = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Both unreadable lines come back exactly as they were, and no empty value was written over
    // either of them.
    EXPECT_TRUE(after.contains(ToCp1251(u"\"cw ускоренно\"=dword:\r\n"))) << after.constData();
    EXPECT_TRUE(after.contains("\"s\"=hex(1):zz\r\n"));
}
