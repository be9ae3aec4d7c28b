#include "common/recordfile.h"
#include "common/qsllayoutelement.h"
#include "common/refrecords.h"

#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <numeric>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelmor;

TEST(RecordFile, LengthByteAboveCapacityIsClamped) {
    QByteArray rec(20, 'x');
    rec[0] = char(200); // a [5] field claiming 200 bytes
    rec.replace(1, 5, "ABCDE");
    EXPECT_EQ(ReadTextField(rec.constData(), {0, 5}), QStringLiteral("ABCDE"));
}

TEST(RecordFile, WriteCutsToCapacityAndZeroFills) {
    QByteArray rec(8, 'x');
    WriteTextField(rec.data(), {0, 5}, u"ABCDEFG");
    EXPECT_EQ(rec, QByteArray("\x05" "ABCDExx", 8));
    WriteTextField(rec.data(), {0, 5}, u"Я");
    EXPECT_EQ(rec, QByteArray("\x01\xDF\0\0\0\0xx", 8));
}

TEST(RecordFile, TypedRecordsRoundTripAndPartialTailIsNoRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vet.dat");
    VeteranRecord a{"1", "UA3ABC", "Иван", "10"}, b{"2", "RA9XYZ", "Пётр", "5"};
    EXPECT_EQ(AppendRecord(path, a), 0);
    EXPECT_EQ(AppendRecord(path, b), 1);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("junk"); // a damaged tail
    }
    const auto all = ReadAllRecords<VeteranRecord>(path);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].name, QStringLiteral("Пётр"));
    EXPECT_EQ(all[0].points, QStringLiteral("10"));
    // The next append goes where the partial record was, which is kept aside.
    EXPECT_EQ(AppendRecord(path, a), 2);
    EXPECT_EQ(QFile(path).size(), 3 * VeteranRecord::Size);
    QFile kept(RecordIO::PartialRecordPath(path));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "junk");
    EXPECT_THROW(ReadRecord<VeteranRecord>(path, 3), IoError);
    EXPECT_THROW(ReadAllRecords<VeteranRecord>(dir.filePath("missing.dat")), IoError);
}

TEST(RecordFile, PostalIndexCarriesItsNumber) {
    PostalIndexRecord r;
    r.call = QStringLiteral("UA3ABC");
    r.addressIndex = 0x01020304;
    const QByteArray b = EncodeRecord(r);
    ASSERT_EQ(b.size(), 20);
    EXPECT_EQ(b.mid(16), QByteArray("\x04\x03\x02\x01", 4));
    const auto back = DecodeRecord<PostalIndexRecord>(b.constData());
    EXPECT_EQ(back.call, r.call);
    EXPECT_EQ(back.addressIndex, r.addressIndex);
}

TEST(RecordFile, LayoutsHaveTheirSizesAndFieldsFit) {
    auto check = [](auto tag) {
        using R = decltype(tag);
        int end = 0;
        for (const auto &f : R::Fields) {
            EXPECT_GE(f.offset, end);
            end = f.offset + f.bytes();
        }
        EXPECT_LE(end, R::Size);
    };
    check(CountryRecord{});
    check(RegionRecord{});
    check(BrazilRegionRecord{});
    check(CallNameRecord{});
    check(NameListRecord{});
    check(QslManagerRecord{});
    check(VeteranRecord{});
    check(ClubMemberRecord{});
    check(IslandRecord{});
    check(PostalAddressRecord{});
    check(AddressBookRecord{});
    check(PostalIndexRecord{});
    check(QslLayoutElement{});
    EXPECT_EQ(QslLayoutElement::Fields.back().offset + QslLayoutElement::Fields.back().bytes(), QslLayoutElement::Size);
    EXPECT_EQ(CountryRecord::Fields.back().offset + 1 + CountryRecord::Fields.back().capacity, 180);
    EXPECT_EQ(RegionRecord::Fields.back().offset + 1 + RegionRecord::Fields.back().capacity, 79);
    EXPECT_EQ(AddressBookRecord::Fields.back().offset + 1 + AddressBookRecord::Fields.back().capacity, 297);
}

namespace {
QByteArray FileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void PutBytes(const QString &path, const QByteArray &b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}
QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Runs `op` in a child whose files cannot grow past `limit` bytes; returns
// the text of the IoError it raised, or "" when it raised none.
QString ErrorTextInChild(const QString &dir, const std::function<void()> &op, long long limit) {
    const QString message = dir + QStringLiteral(".message"); // beside the folder, which must stay as it was
    QFile::remove(message);
    const int rc = test::RunInChild(
        [&] {
            try {
                op();
            } catch (const IoError &e) {
                QFile m(message);
                m.open(QIODevice::WriteOnly);
                m.write(e.text().toUtf8());
                return 0;
            }
            return 1;
        },
        limit);
    const QString text = QString::fromUtf8(FileBytes(message));
    QFile::remove(message);
    return rc == 0 ? text : QString();
}
} // namespace

// A full disk (or a file-size limit) during a whole-file rewrite: the old
// file stays whole and the failure is reported. The buffer is under 16 KB,
// which QSaveFile alone would have committed short.
TEST(RecordFile, AFailedRewriteKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("registry.reg");
    const QByteArray old(5048, 'o');
    PutBytes(path, old);
    const QString text = ErrorTextInChild(dir.path(), [&] { WriteAllBytes(path, QByteArray(5048, 'n')); }, 4096);
    EXPECT_FALSE(text.isEmpty()) << "the failed write was reported as success";
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Ошибка записи в файл"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(SystemText(EFBIG))) << text.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"registry.reg"}); // no temporary left
}

// A failed append leaves the file ending at its last whole record, and its
// message carries the system's reason.
TEST(RecordFile, AFailedAppendSaysWhyAndLeavesNoPartialRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vet.dat");
    const int size = VeteranRecord::Size;
    QByteArray old;
    for (int i = 0; i < 8; ++i) old += QByteArray(size, char('a' + i));
    PutBytes(path, old);
    const QString text = ErrorTextInChild(
        dir.path(), [&] { RecordIO::Append(path, size, QByteArray(size, 'z')); }, old.size() + size / 2);
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_TRUE(text.endsWith(SystemText(EFBIG))) << text.toStdString();

    // No space left on the device, and a log that is a folder.
    struct Case {
        QString path;
        QString start;
        int err;
    };
    QDir(dir.path()).mkdir("folder.log");
    for (const Case &c : {Case{"/dev/full", "Ошибка записи в файл", ENOSPC},
                          Case{dir.filePath("folder.log"), "Не удаётся открыть файл", EISDIR}}) {
        try {
            RecordIO::Append(c.path, size, QByteArray(size, 'z'));
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const IoError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("%1 %2: %3").arg(c.start, c.path, SystemText(c.err)));
        }
    }
}

// Two programs appending to one file at once: every record lands whole in a
// slot of its own.
TEST(RecordFile, ConcurrentAppendsKeepEveryRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.log");
    const int size = 457, each = 1000;
    auto writer = [&](char fill) {
        return [&path, fill, size, each] {
            for (int i = 0; i < each; ++i) RecordIO::Append(path, size, QByteArray(size, fill));
            return 0;
        };
    };
    const int a = test::StartChild(writer('A')), b = test::StartChild(writer('B'));
    EXPECT_EQ(test::WaitChild(a), 0);
    EXPECT_EQ(test::WaitChild(b), 0);
    const QByteArray all = FileBytes(path);
    ASSERT_EQ(all.size(), 2 * each * size);
    int counts[2] = {0, 0};
    for (int i = 0; i < 2 * each; ++i) {
        const QByteArray rec = all.mid(qsizetype(i) * size, size);
        ASSERT_TRUE(rec == QByteArray(size, 'A') || rec == QByteArray(size, 'B')) << "record " << i << " is mixed";
        ++counts[rec[0] == 'A' ? 0 : 1];
    }
    EXPECT_EQ(counts[0], each);
    EXPECT_EQ(counts[1], each);
}

// A block append is all or nothing: dropped uncommitted, or failing half
// way, the file holds its records of before; a partial record at its end is
// moved aside first, never overwritten. No journal stays behind.
TEST(RecordFile, ABlockAppendThatDoesNotFinishLeavesTheRecordsAsTheyWere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.log");
    const int size = 457;
    const QByteArray whole = QByteArray(3 * size, 'o'), torn(100, 't');
    PutBytes(path, whole + torn);
    {
        RecordIO::BlockAppender out(path, size);
        EXPECT_EQ(out.firstIndex(), 3);
        EXPECT_TRUE(QFileInfo::exists(RecordIO::AppendJournalPath(path)));
        out.append(QByteArray(2 * size, 'n').constData(), 2);
    } // dropped
    EXPECT_EQ(FileBytes(path), whole);
    EXPECT_EQ(FileBytes(RecordIO::PartialRecordPath(path)), torn);

    const QString text = ErrorTextInChild(
        dir.path(),
        [&] {
            RecordIO::BlockAppender out(path, size);
            out.append(QByteArray(10 * size, 'n').constData(), 10);
            out.commit();
        },
        whole.size() + 4 * size + 50);
    EXPECT_TRUE(text.endsWith(SystemText(EFBIG))) << text.toStdString();
    EXPECT_EQ(FileBytes(path), whole);

    {
        RecordIO::BlockAppender out(path, size);
        out.append(QByteArray(2 * size, 'n').constData(), 2);
        out.commit();
    }
    EXPECT_EQ(FileBytes(path), whole + QByteArray(2 * size, 'n'));
    EXPECT_THROW(RecordIO::BlockAppender(dir.filePath("gone.log"), size), IoError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"test.log", "test.log.tail"}));
}

namespace {
// A program that stopped dead inside a block append, after writing `count`
// records and part of one more, with nothing run after it, as a kill leaves
// it.
void AppendAndDie(const QString &path, int size, int count) {
    test::RunInChild([&] {
        RecordIO::BlockAppender out(path, size);
        out.append(QByteArray(count * size, 'n').constData(), count);
        QFile f(path);
        if (f.open(QIODevice::Append)) f.write(QByteArray(size / 2, 'p'));
        f.close();
        ::_exit(0);
        return 0;
    });
}
} // namespace

// After a crash inside a block append, whichever writer comes next first cuts
// the file back to its records of before, then does its own work; a journal
// that is only part written, or names another file, cuts nothing.
TEST(RecordFile, AnAppendACrashLeftUnfinishedIsUndoneBeforeAnyOtherWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.log");
    const int size = 457;
    const QByteArray old = QByteArray(size, 'a') + QByteArray(size, 'b');
    const QByteArray x(size, 'x');
    const struct Writer {
        const char *name;
        std::function<void()> write;
        QByteArray after;
    } writers[] = {
        {"append", [&] { EXPECT_EQ(RecordIO::Append(path, size, x), 2); }, old + x},
        {"block", [&] { EXPECT_EQ(RecordIO::AppendBlock(path, size, x + x), 2); }, old + x + x},
        {"in place", [&] { RecordIO::Write(path, size, 1, x); }, old.left(size) + x},
        {"appender",
         [&] {
             RecordIO::BlockAppender out(path, size);
             out.append(x.constData(), 1);
             out.commit();
         },
         old + x},
        {"repair",
         [&] {
             const RecordIO::EndRepair r = RecordIO::RepairEnd(path, size);
             EXPECT_EQ(r.undoneTo, 2 * size);
             EXPECT_EQ(r.undoneFrom, 5 * size + size / 2);
             EXPECT_TRUE(r.tailKeptIn.isEmpty()); // the torn record went with the append
         },
         old},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        PutBytes(path, old);
        AppendAndDie(path, size, 3);
        ASSERT_EQ(QFileInfo(path).size(), 5 * size + size / 2);
        ASSERT_TRUE(QFileInfo::exists(RecordIO::AppendJournalPath(path)));
        w.write();
        EXPECT_EQ(FileBytes(path), w.after);
        EXPECT_FALSE(QFileInfo::exists(RecordIO::AppendJournalPath(path)));
        EXPECT_FALSE(QFileInfo::exists(RecordIO::PartialRecordPath(path)));
    }

    // Journals that undo nothing: written part-way, or left for a file that
    // has been replaced since.
    const QString journal = RecordIO::AppendJournalPath(path);
    PutBytes(path, old);
    AppendAndDie(path, size, 1);
    const QByteArray whole = FileBytes(journal);
    PutBytes(journal, whole.left(whole.size() - 2));
    RecordIO::Write(path, size, 0, x);
    EXPECT_EQ(FileBytes(path).left(3 * size), x + old.mid(size) + QByteArray(size, 'n'));
    EXPECT_FALSE(QFileInfo::exists(journal));

    PutBytes(journal, whole);
    PutBytes(dir.filePath("new.log"), old);
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(dir.filePath("new.log"), path)); // another file under the name
    EXPECT_FALSE(RecordIO::RepairEnd(path, size).any());
    EXPECT_EQ(FileBytes(path), old);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// A partial last record is never written over: each writer that would moves
// it to a file of its own first, under the first free name.
TEST(RecordFile, APartialLastRecordIsKeptAsideNotOverwritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.log");
    const int size = 457;
    const QByteArray a(size, 'a'), x(size, 'x');
    PutBytes(path, a + "first");
    const RecordIO::EndRepair r = RecordIO::RepairEnd(path, size);
    EXPECT_EQ(r.tailKeptIn, path + ".tail");
    EXPECT_EQ(r.tailBytes, 5);
    EXPECT_EQ(r.undoneFrom, -1);
    EXPECT_FALSE(RecordIO::RepairEnd(path, size).any());

    PutBytes(path, a + "second");
    RecordIO::Write(path, size, 1, x); // just after the last whole record
    PutBytes(path, FileBytes(path) + "third");
    RecordIO::Append(path, size, x);
    EXPECT_EQ(FileBytes(path), a + x + x);
    EXPECT_EQ(FileBytes(path + ".tail"), "first");
    EXPECT_EQ(FileBytes(path + ".tail1"), "second");
    EXPECT_EQ(FileBytes(path + ".tail2"), "third");
}

// A replacement takes the target's name only when it is asked to, and
// leaves no temporary file either way.
TEST(RecordFile, AReplacementIsWholeOrNotThere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.log");
    PutBytes(path, "old");
    {
        RecordIO::ReplacementFile out(path);
        out.append("new", 3);
        EXPECT_TRUE(QFileInfo::exists(out.temporaryPath()));
    } // dropped
    EXPECT_EQ(FileBytes(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.log"});
    {
        RecordIO::ReplacementFile out(path);
        out.append("new", 3);
        out.replaceTarget();
    }
    EXPECT_EQ(FileBytes(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.log"});
}

// What killed programs left is removed, what a running one still writes is
// not, and nothing else either.
TEST(RecordFile, AbandonedReplacementsAreRemovedUnlessInUse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.log");
    PutBytes(path, "log");
    const QStringList kept = {".other.log.Ab12Cd", ".test.log.journal", ".test.log.Ab12C", "test.log.Ab12Cd",
                              ".test.log.Ab-2Cd", "test.log"};
    for (const QString &name : kept + QStringList{".test.log.Ab12Cd", ".test.log.zzzzzz"})
        if (name != "test.log") PutBytes(dir.filePath(name), "left");
    QDir(dir.path()).mkdir(".test.log.folder");
    RecordIO::ReplacementFile running(path);
    running.append("new", 3);
    const QString runningName = QFileInfo(running.temporaryPath()).fileName();

    EXPECT_EQ(RecordIO::RemoveAbandonedReplacements(dir.path(), [](const QString &t) { return t == "test.log"; }), 2);

    QStringList there = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept + QStringList{runningName};
    there.sort();
    expected.sort();
    EXPECT_EQ(there, expected);
    running.replaceTarget();
    EXPECT_EQ(FileBytes(path), "new");
}

namespace {
ino_t Inode(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

// A second name for a file, by link or by copy, never over an existing one.
TEST(RecordFile, KeepingUnderANewNameNeverReplacesAFile) {
    QTemporaryDir dir;
    const QString log = dir.filePath("test.log");
    PutBytes(log, QByteArray(5000, 'l'));
    PutBytes(dir.filePath("taken.bak"), "taken");
    for (RecordIO::KeepBy by : {RecordIO::KeepBy::LinkOrCopy, RecordIO::KeepBy::Copy}) {
        const QString name = dir.filePath(by == RecordIO::KeepBy::Copy ? "copy.bak" : "link.bak");
        EXPECT_TRUE(RecordIO::KeepUnderNewName(log, name, by));
        EXPECT_EQ(FileBytes(name), FileBytes(log));
        // A hard link where the file system has them; the copy is a file of its own.
        EXPECT_EQ(Inode(name) == Inode(log), by == RecordIO::KeepBy::LinkOrCopy);
        EXPECT_FALSE(RecordIO::KeepUnderNewName(log, dir.filePath("taken.bak"), by));
        EXPECT_EQ(FileBytes(dir.filePath("taken.bak")), "taken");
    }
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{"copy.bak", "link.bak", "taken.bak", "test.log"}));
}

// Records a little apart are read in one span, so a read may cover records
// nobody asked for, cross the span's size limit or run past the end of the
// file: each index must still get exactly its own record, in the given order,
// and the first index past the end must fail after the ones before it.
TEST(RecordFile, ReadEachGivesEveryIndexItsOwnRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath("many.dat");
    constexpr int Size = 100; // some 80 records bridged, 2,600 to a span
    constexpr int Count = 6000;
    QByteArray bytes;
    for (int i = 0; i < Count; ++i) bytes += QByteArray::number(i).leftJustified(Size, '.');
    PutBytes(path, bytes + QByteArray(Size / 2, '#')); // and half a record
    auto visited = [&](const std::vector<qint64> &indexes) {
        std::vector<qint64> out;
        RecordIO::ReadEach(path, Size, indexes, [&](size_t k, const char *rec) {
            EXPECT_EQ(k, out.size());
            out.push_back(QByteArray(rec, Size).split('.').first().toLongLong());
        });
        return out;
    };
    std::vector<qint64> all(Count), tenth, sparse{0, 80, 81, 162, 163 + 81, 5000, Count - 1};
    std::iota(all.begin(), all.end(), 0);
    for (qint64 i = 3; i < Count; i += 10) tenth.push_back(i);
    const std::vector<std::vector<qint64>> cases = {all, tenth, sparse, {5, 3, 3, 4000, 2, 2, 2600, 2601}, {7, 7, 7}, {Count - 1}};
    for (const auto &indexes : cases) EXPECT_EQ(visited(indexes), indexes);
    EXPECT_EQ(RecordIO::ReadMany(path, Size, {Count - 2, Count - 1}).back(), bytes.right(Size));

    for (const std::vector<qint64> &indexes : {std::vector<qint64>{Count - 3, Count - 1, Count, Count + 1},
                                               std::vector<qint64>{Count - 3, Count - 1, -1}}) {
        std::vector<qint64> seen;
        EXPECT_THROW(RecordIO::ReadEach(path, Size, indexes,
                                        [&](size_t, const char *rec) {
                                            seen.push_back(QByteArray(rec, Size).split('.').first().toLongLong());
                                        }),
                     IoError);
        EXPECT_EQ(seen, (std::vector<qint64>{Count - 3, Count - 1}));
    }
}
