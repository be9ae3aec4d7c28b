/*
 * Tests the logbook's single-QSO side: appending fixed-size records to the log, the in-memory
 * columns (calls, bands, countries, modes, QSL flags) that mirror the file, the one-letter QSL
 * codes, reading foreign or damaged records, the messages a failed write or open gives, and the
 * look-ups by call, call beginning and country. Entry builds a typed form for WriteQsoRecord,
 * which numbers and fills in the record. Rec builds a finished record for AppendRecord, which
 * skips that step. Most tests check the columns after an append or edit against those a fresh
 * OpenLog builds from the file.
 */
#include "common/codepage.h"
#include "logbook/logfile.h"
#include "logbook/qsostate.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

using namespace zelmor;

namespace {
class LogFileTest : public test::ProgramFolderTest {
protected:
    // A log that cannot be opened reads as empty, so size checks fail instead of the test
    // stopping.
    QByteArray bytes() const {
        QFile f(path("test.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The band is spelled with two spaces, and the tests expect exactly that text back from the
    // file and the columns.
    static QsoEntry Entry(const QString &call) {
        QsoEntry e;
        e.call = call;
        e.band = "14  Mhz";
        e.mode = "SSB";
        e.rstSent = "59";
        e.rstReceived = "57";
        e.country = "European Russia";
        return e;
    }
};

// Builds a finished record for AppendRecord, so no numbering or placeholder handling applies.
// `deleted` sets DeleteMarkText; otherwise the mark is empty.
QsoRecord Rec(const QString &call, const QString &qsl, bool deleted = false) {
    QsoRecord r;
    r.call = call;
    r.band = "7.0 Mhz";
    r.mode = "CW";
    r.country = "Japan";
    r.qslState = qsl;
    r.deleteMark = deleted ? DeleteMarkText : QString();
    return r;
}
} // namespace

TEST_F(LogFileTest, AppendToAnEmptyLogWritesRecordOne) {
    WriteQsoRecord(Entry("UA3ABC"));
    const QByteArray b = bytes();
    // 457 bytes is one record, so one append to an empty log writes exactly one record.
    ASSERT_EQ(b.size(), 457);
    // The number field is length-prefixed: byte 0 holds the length 1 and byte 1 holds the text
    // "1".
    EXPECT_EQ(b[0], char(1));
    EXPECT_EQ(b[1], '1');
    // LogRecordIndex counts from zero, while the stored number counts from one.
    EXPECT_EQ(LogRecordIndex, 0);
    EXPECT_EQ(LogCalls, QStringList{"UA3ABC"});
}

TEST_F(LogFileTest, AppendToNRecordsWritesNPlusOneAndLeavesEarlierBytes) {
    for (int i = 0; i < 3; ++i) WriteQsoRecord(Entry("K1AB" + QString::number(i)));
    const QByteArray before = bytes();
    // The call is typed with a space, which the stored record drops.
    WriteQsoRecord(Entry("UA3 ABC"));
    const QByteArray after = bytes();
    ASSERT_EQ(after.size(), 4 * 457);
    // The append leaves the earlier records byte for byte, so it only adds at the end.
    EXPECT_EQ(after.left(3 * 457), before);
    const auto r = DecodeRecord<QsoRecord>(after.constData() + 3 * 457);
    // Three records are already there, so the new number is 3 + 1 = "4".
    EXPECT_EQ(r.number, "4");
    EXPECT_EQ(r.call, "UA3ABC");
    EXPECT_EQ(LogRecordIndex, 3);
}

TEST_F(LogFileTest, StoredFieldsPlaceholdersAndCuts) {
    // The received-RST placeholder resolves to this default.
    DefaultRstPair.received = "599";
    QsoEntry e = Entry("UA3ABC");
    e.rstReceived = RstReceivedPlaceholder;
    e.rstSent = RstSentPlaceholder;
    e.points = PointsPlaceholder;
    e.info = QString(200, u'ж');
    e.country = "A country name that is longer than thirty characters";
    WriteQsoRecord(e);
    const QByteArray b = bytes();
    const auto r = DecodeRecord<QsoRecord>(b.constData());
    EXPECT_EQ(r.rstReceived, "599");
    // The sent placeholder is stored as "59" even though DefaultRstPair.sent is not set here.
    EXPECT_EQ(r.rstSent, "59");
    EXPECT_EQ(r.points, "");
    // The info text is capped at 160 characters, so 200 'ж' are stored as 160.
    EXPECT_EQ(r.info, QString(160, u'ж'));
    // An empty QSL state is stored as "Не отправлять", 13 cp1251 bytes.
    EXPECT_EQ(uchar(b[349]), 13);
    EXPECT_EQ(b.mid(350, 13), ToCp1251(QslNotToSend));
    // The flag comes from the stored word, so an empty QSL state gives "Н", not an empty flag.
    EXPECT_EQ(LogQslFlags, QStringList{QString::fromUtf8("\xD0\x9D")}); // "Н"
    // The code must be Cyrillic U+041D, not the Latin H that looks the same.
    EXPECT_EQ(QString(LogQslFlags[0]).toStdU16String()[0], u'\x041D');
    // The columns hold what was stored, cut as the record cuts it.
    EXPECT_EQ(LogCountries[0], e.country.left(30));
    EXPECT_EQ(LogBands[0], "14  Mhz");
    EXPECT_EQ(LogModes[0], "SSB");
}

TEST_F(LogFileTest, QslCodes) {
    // Only exact words map to codes, so a leading space or the trailing space on "Не отправлять "
    // gives "@". "  Отправить " still maps to "О". An empty state maps to empty, and any other
    // text maps to "@". "Y" and "N" are Latin letters.
    const std::pair<QString, QString> cases[] = {
        {"Не отправлять", "Н"}, {"Отправить", "О"},       {"  Отправить ", "О"}, {"Отправлено", "Y"},
        {"Получено", "П"},      {"Отпр. и получ.", "N"}, {"", ""},              {"Что-то", "@"},
        {" Получено", "@"},     {"Не отправлять ", "@"},
    };
    for (const auto &[word, code] : cases) {
        EXPECT_EQ(QslCode(word), code) << word.toStdString();
        // QslCodeOfRaw works on the cp1251 bytes of the file. Both functions must agree, or
        // columns read from raw bytes would differ from those of decoded records.
        EXPECT_EQ(QslCodeOfRaw(ToCp1251(word)), code) << word.toStdString();
    }
}

TEST_F(LogFileTest, OpenLogListsDeletedRecordsWithEmptyCalls) {
    const QString log = path("test.log");
    const QString words[] = {"Получено", "Отправить", "", "Отпр. и получ.", "странно"};
    // Records 1 and 3 are marked deleted.
    for (int i = 0; i < 5; ++i) AppendRecord(log, Rec("CALL" + QString::number(i), words[i], i == 1 || i == 3));
    OpenLog();
    // A deleted record keeps its place with an empty call, so column positions stay equal to
    // record indexes.
    EXPECT_EQ(LogCalls, (QStringList{"CALL0", "", "CALL2", "", "CALL4"}));
    // Deleted records still keep their QSL flag. The unknown word "странно" gives "@".
    EXPECT_EQ(LogQslFlags, (QStringList{"П", "О", "", "N", "@"}));
    // Every column has one entry per record, deleted ones included.
    for (const LogColumn *l : {&LogBands, &LogCountries, &LogModes}) EXPECT_EQ(l->size(), 5);
    EXPECT_EQ(LogBands[3], "7.0 Mhz");
    EXPECT_EQ(LogCountries[1], "Japan");
}

// Records written by other programs: bytes after a field's text have no
// meaning, a length byte may exceed the capacity, and texts may fill the
// field. The columns hold what a decoder reads, and equal texts are one
// text for the look-ups, whatever follows them.
TEST_F(LogFileTest, OpenLogReadsFieldsAsTheDecoderDoes) {
    QsoRecord full = Rec("UA3ABCDEFGHIJK", "Отправлено");
    full.country = QString(30, u'Ж');
    // The trailing spaces are part of the band text and are kept.
    full.band = "1.2 Ghz   ";
    QByteArray a = EncodeRecord(full);
    QByteArray b = EncodeRecord(Rec("JA1ABC", "Получено"));
    QByteArray c = b;
    for (const TextField f : {QsoField::Call, QsoField::Country, QsoField::Band, QsoField::Mode, QsoField::QslState}) {
        const int len = quint8(c[f.offset]);
        // Junk bytes 0xA0+k fill the field after the text, but the length byte is unchanged, so
        // the decoder ignores them.
        for (int k = len + 1; k <= f.capacity; ++k) c[f.offset + k] = char(0xA0 + k); // junk after the text
    }
    QByteArray d = c;
    // A length of 200 is more than the field holds. The decoder clamps it, so the junk becomes
    // part of d's call, and d no longer equals b.
    d[QsoField::Call.offset] = char(200); // claims more than the field holds
    // The length 31 is clamped to the 30-character country, so d's country also takes in the junk.
    d[QsoField::Country.offset] = char(31);
    QByteArray deleted = EncodeRecord(Rec("UA3DEL", "", true));
    // 0x8B is 139, which is clamped to the field's room.
    deleted[QsoField::DeleteMark.offset] = char(0x8B); // still "Delet" when clamped
    WriteAllBytes(path("test.log"), a + b + c + d + deleted);

    OpenLog();
    // The records as the decoder reads them are the reference for every column.
    const auto decoded = ReadAllRecords<QsoRecord>(path("test.log"));
    ASSERT_EQ(decoded.size(), 5u);
    EXPECT_EQ(decoded[4].deleteMark, DeleteMarkText);
    EXPECT_EQ(LogCalls[4], "");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(LogCalls[i], decoded[i].call) << i;
        EXPECT_EQ(LogBands[i], decoded[i].band) << i;
        EXPECT_EQ(LogCountries[i], decoded[i].country) << i;
        EXPECT_EQ(LogModes[i], decoded[i].mode) << i;
        EXPECT_EQ(LogQslFlags[i], QslCode(decoded[i].qslState)) << i;
    }
    EXPECT_EQ(LogCalls[0], "UA3ABCDEFGHIJK");
    // b and c hold the same call despite c's junk, so the look-up finds both. d's clamped call
    // differs, so record 3 is not found.
    EXPECT_EQ(LogColumns.indexesOfCall("JA1ABC"), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(LogColumns.indexesOfCountry("Japan"), (std::vector<qint64>{1, 2})); // record 4 is marked deleted
    EXPECT_EQ(LogColumns.indexesOfCountry(QString(30, u'Ж')), (std::vector<qint64>{0}));
    EXPECT_EQ(decoded[3].country.size(), 30); // cut to the field, junk and all
    // The junk-filled country of record 3 matches only itself.
    EXPECT_EQ(LogColumns.indexesOfCountry(decoded[3].country), (std::vector<qint64>{3}));
}

TEST_F(LogFileTest, OpenLogTakesWholeRecordsOnlyAndCreatesAMissingLog) {
    // Opening a missing log creates it empty.
    OpenLog();
    EXPECT_TRUE(QFile::exists(path("test.log")));
    EXPECT_EQ(LogColumns.size(), 0);

    AppendRecord(path("test.log"), Rec("JA1ABC", ""));
    AppendRecord(path("test.log"), Rec("JA1XYZ", ""));
    QFile f(path("test.log"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // 100 trailing bytes are less than one record.
    f.write(QByteArray(100, 'x'));
    f.close();
    OpenLog();
    // Only the two whole records are listed.
    EXPECT_EQ(LogCalls, (QStringList{"JA1ABC", "JA1XYZ"}));
    // The columns an append builds equal those a fresh open builds.
    WriteQsoRecord(Entry("UA3ABC"));
    // A copy is taken, because the next OpenLog rebuilds LogColumns.
    const LogColumnLists grown = LogColumns;
    OpenLog();
    EXPECT_EQ(LogColumns.LogCalls, grown.LogCalls);
    EXPECT_EQ(LogColumns.LogQslFlags, grown.LogQslFlags);
    EXPECT_EQ(LogColumns.LogCountries, grown.LogCountries);
}

TEST_F(LogFileTest, EditModeWritesNothing) {
    WriteQsoRecord(Entry("UA3ABC"));
    // A nonzero EditMode makes WriteQsoRecord skip the write.
    EditMode = 1;
    WriteQsoRecord(Entry("UA3XYZ"));
    // Nothing was appended to the file, and the columns did not grow.
    EXPECT_EQ(bytes().size(), 457);
    EXPECT_EQ(LogCalls.size(), 1);
}

// The operator reads why the QSO was not saved, in the program's words with
// the system's reason after them.
TEST_F(LogFileTest, AFailedAppendSaysWhyAndLeavesTheColumns) {
    const struct {
        QString log;
        int err;
    } cases[] = {{path("no/such/folder/x.log"), ENOENT}, {QStringLiteral("/dev/full"), ENOSPC}};
    for (const auto &c : cases) {
        LogFileName = c.log;
        try {
            WriteQsoRecord(Entry("UA3ABC"));
            ADD_FAILURE() << "saved into " << c.log.toStdString();
        } catch (const IoError &e) {
            // The system's reason comes last in the text.
            EXPECT_TRUE(e.text().endsWith(QString::fromLocal8Bit(std::strerror(c.err)))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(u"файл")) << e.text().toStdString();
        }
        // A failed write adds no column entry.
        EXPECT_EQ(LogColumns.size(), 0);
    }
    // A log that is a folder cannot be opened either, and says so.
    QDir(path(".")).mkdir("folder.log");
    LogFileName = path("folder.log");
    try {
        OpenLog();
        ADD_FAILURE() << "a folder opened as a log";
    } catch (const IoError &e) {
        // The whole message is checked: the program's words, the file name, then the EISDIR
        // reason.
        EXPECT_EQ(e.text(), QStringLiteral("Не удаётся открыть файл %1: %2")
                                .arg(path("folder.log"), QString::fromLocal8Bit(std::strerror(EISDIR))));
    }
    EXPECT_EQ(LogColumns.size(), 0);
}

TEST_F(LogFileTest, CountLogRecords) {
    AppendRecord(path("a.log"), Rec("A", ""));
    EXPECT_EQ(CountLogRecords(path("a.log")), 1);
    // An existing file is counted without any dialog.
    EXPECT_TRUE(test::Dialogs().calls.empty());

    QString caption;
    // Records the caption set by the hook.
    SetQsoWindowCaption = [&](const QString &c) { caption = c; };
    // The answer the file dialog will give.
    test::Dialogs().fileAnswers.push_back(path("a.log"));
    // A missing log counts 0, asks once for another log with that caption and filter, switches
    // LogFileName to the answer, and sets the window caption to the missing name.
    EXPECT_EQ(CountLogRecords(path("gone.log")), 0);
    ASSERT_EQ(test::Dialogs().calls.size(), 1u);
    EXPECT_EQ(test::Dialogs().calls[0].caption, "Открыть аппаратный журнал");
    EXPECT_EQ(test::Dialogs().calls[0].text, "Аппаратный журнал(.dat)|*log.dat|Аппаратныйжурнал(.log)|*.log");
    EXPECT_EQ(caption, "QSO " + path("gone.log"));
    EXPECT_EQ(LogFileName, path("a.log"));
    // The hook captures a local by reference, so it is cleared before `caption` goes out of scope.
    SetQsoWindowCaption = nullptr;
}

TEST_F(LogFileTest, TheLookUpIndexFollowsAppendsAndEdits) {
    LogColumnLists cols;
    const char *calls[] = {"UA3ABC", "K1AB", "UA3ABD", "UA3ABC", "", "UA3AB"};
    // Calls starting with 'U' get Russia and the rest get USA, so record 4, with an empty call, is
    // a USA record.
    for (const char *c : calls) cols.append(c, "14  Mhz", QString::fromLatin1(c).startsWith('U') ? "Russia" : "USA", "SSB", "");
    EXPECT_EQ(cols.indexesOfCall("UA3ABC"), (std::vector<qint64>{0, 3}));
    EXPECT_EQ(cols.indexesOfCallsBeginningWith(u"UA3AB"), (std::vector<qint64>{0, 2, 3, 5}));
    // Record 4 is USA too, but an empty call counts as deleted, so only record 1 is found.
    EXPECT_EQ(cols.indexesOfCountry("USA"), (std::vector<qint64>{1}));
    EXPECT_TRUE(cols.indexesOfCall("").empty()); // deleted records are nobody's

    // Record 3 moves from UA3ABC to K1AB and from Russia to USA. Both the old and the new index
    // entries must change.
    cols.setEntry(3, "K1AB", "7.0 Mhz", "USA", "CW", "Y");
    EXPECT_EQ(cols.indexesOfCall("UA3ABC"), (std::vector<qint64>{0}));
    EXPECT_EQ(cols.indexesOfCall("K1AB"), (std::vector<qint64>{1, 3}));
    EXPECT_EQ(cols.indexesOfCountry("USA"), (std::vector<qint64>{1, 3}));
    // Clearing the call deletes record 0, which removes it from the call, country and
    // call-beginning look-ups.
    cols.setEntry(0, "", "14  Mhz", "Russia", "SSB", "");
    EXPECT_TRUE(cols.indexesOfCall("UA3ABC").empty());
    EXPECT_EQ(cols.indexesOfCountry("Russia"), (std::vector<qint64>{2, 5}));
    EXPECT_EQ(cols.indexesOfCallsBeginningWith(u"UA"), (std::vector<qint64>{2, 5}));
    // Giving record 4 a call restores it, so its country counts again.
    cols.setEntry(4, "K1XX", "14  Mhz", "USA", "SSB", ""); // restored
    EXPECT_EQ(cols.indexesOfCountry("USA"), (std::vector<qint64>{1, 3, 4}));

    // Lists filled by hand get their index when first asked.
    cols.LogCalls.append("JA1AA");
    cols.LogBands.append("14  Mhz");
    cols.LogCountries.append("Japan");
    cols.LogModes.append("SSB");
    cols.LogQslFlags.append("");
    // Position 6 is the hand-added record, found once the index is built on demand.
    EXPECT_EQ(cols.indexesOfCountry("Japan"), (std::vector<qint64>{6}));
}

// The index OpenLog builds from what it counted while reading, then changed
// in place by appends and QSL marks, finds what a fresh OpenLog finds.
TEST_F(LogFileTest, TheIndexOfAnOpenedLogFollowsAppendsAndMarks) {
    const QString log = path("test.log");
    // Records 0 to 3, with K1AB at 3 marked deleted.
    for (const char *c : {"JA1ABC", "UA3ABC", "JA1ABC", "K1AB"}) AppendRecord(log, Rec(c, QslSent, QString(c) == "K1AB"));
    OpenLog();
    // The two entries become records 4 and 5, both in "European Russia".
    WriteQsoRecord(Entry("UA3ABC"));
    WriteQsoRecord(Entry("RA9XYZ"));
    // Changes only record 0's QSL state. The call and country look-ups must be unaffected.
    SetLogRecordQslState(log, 0, [](const QsoRecord &) { return QslReceived; });
    const LogColumnLists changed = LogColumns;
    OpenLog();
    for (const QString call : {"JA1ABC", "UA3ABC", "RA9XYZ", "K1AB"})
        EXPECT_EQ(changed.indexesOfCall(call), LogColumns.indexesOfCall(call).toVector()) << call.toStdString();
    for (const QString country : {"Japan", "European Russia"})
        EXPECT_EQ(changed.indexesOfCountry(country), LogColumns.indexesOfCountry(country).toVector())
            << country.toStdString();
    // UA3ABC is found at 1 from Rec and at 4 from Entry.
    EXPECT_EQ(changed.indexesOfCall("UA3ABC"), (std::vector<qint64>{1, 4}));
    EXPECT_EQ(changed.indexesOfCountry("Japan"), (std::vector<qint64>{0, 1, 2})); // K1AB is marked deleted
    EXPECT_EQ(changed.indexesOfCallsBeginningWith(u"JA"), (std::vector<qint64>{0, 2}));
}

// A QSO marked deleted is no contact: a country logged only there is a new
// country, and a record with no call at all counts nowhere either. Marking
// and restoring change the index at once, as a fresh opening would build it.
TEST_F(LogFileTest, ACountryLoggedOnlyInDeletedQsosIsNotWorked) {
    const QString log = path("test.log");
    // A Rec with a country of our choosing.
    auto rec = [](const char *call, const char *country, bool deleted) {
        QsoRecord r = Rec(call, QslReceived, deleted);
        r.country = country;
        return r;
    };
    // Layout: 0 Brazil deleted, 1 Japan, 2 Fiji with no call, 3 Japan deleted, 4 Brazil deleted.
    for (const QsoRecord &r : {rec("PY1AA", "Brazil", true), rec("JA1ABC", "Japan", false), rec("", "Fiji", false),
                               rec("JA1XYZ", "Japan", true), rec("PY1AA", "Brazil", true)})
        AppendRecord(log, r);
    OpenLog();
    EXPECT_TRUE(LogColumns.indexesOfCountry("Brazil").empty());
    EXPECT_TRUE(LogColumns.indexesOfCountry("Fiji").empty());
    // Only record 1 is a live Japan, since 3 is deleted and Fiji's record has no call.
    EXPECT_EQ(LogColumns.indexesOfCountry("Japan"), std::vector<qint64>{1});

    auto mark = [&](qint64 i, bool deleted) {
        // Works on the raw record, so only the delete mark changes in the file.
        QByteArray bytes = RecordIO::Read(log, QsoRecord::Size, i);
        WriteTextField(bytes.data(), QsoField::DeleteMark, deleted ? DeleteMarkText : QString());
        RecordIO::Write(log, QsoRecord::Size, i, bytes);
        const auto r = DecodeRecord<QsoRecord>(bytes.constData());
        // Updates the columns the way the program does: a deleted record gets an empty call, and a
        // restored one gets its stored call.
        LogColumns.setEntry(i, deleted ? QString() : r.call, r.band, r.country, r.mode, QslCode(r.qslState));
    };
    // Each row gives the record, its new mark and the expected Brazil and Japan indexes. For
    // example, restoring 4 gives Brazil {4}, and then restoring 0 gives {0, 4}.
    const struct {
        qint64 record;
        bool deleted;
        std::vector<qint64> brazil, japan;
    } steps[] = {
        {4, false, {4}, {1}},
        {0, false, {0, 4}, {1}},
        {4, true, {0}, {1}},
        {1, true, {0}, {}},
        {3, false, {0}, {3}},
        {0, true, {}, {3}},
    };
    for (const auto &s : steps) {
        mark(s.record, s.deleted);
        EXPECT_EQ(LogColumns.indexesOfCountry("Brazil"), s.brazil) << s.record << s.deleted;
        EXPECT_EQ(LogColumns.indexesOfCountry("Japan"), s.japan) << s.record << s.deleted;
        const LogColumnLists marked = LogColumns;
        // A fresh open must agree after every single step, not just at the end.
        OpenLog();
        for (const QString country : {"Brazil", "Japan", "Fiji"})
            EXPECT_EQ(marked.indexesOfCountry(country), LogColumns.indexesOfCountry(country).toVector())
                << country.toStdString() << s.record << s.deleted;
    }
}

// The logged calls that begin with a typed text, as the list under the call
// field and the user awards ask for them: found on the first look-up after
// an opening by reading only the calls whose first characters match, and
// the same after appends, edits, deletions and restorations.
TEST_F(LogFileTest, LookUpsByTheBeginningOfACallReadOnlyTheCallsThatMatch) {
    const QString log = path("test.log");
    QStringList calls;
    for (int i = 0; i < 300; ++i)
        calls << QStringLiteral("UA%1%2").arg(i % 10).arg(QString::number(i * 7919 % 4096, 36).toUpper());
    // These become records 300 to 308. UA3ABCDE1 appears twice, at 300 and 306.
    calls << "UA3ABCDE1" << "UA3ABCDE2" << "UA3AB" << "УА3ЯЯ" << "W1AW" << "W1AW/P" << "UA3ABCDE1" << "R1" << "W";
    std::vector<bool> deleted(size_t(calls.size()), false);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        // Of the first 300 calls, those at 5, 42, 79 and so on are deleted, as is W1AW/P at 305.
        deleted[size_t(i)] = (i < 300 && i % 37 == 5) || calls[i] == "W1AW/P";
        AppendRecord(log, Rec(calls[i], QslSent, deleted[size_t(i)]));
    }
    OpenLog();

    // What the look-up must give: every live record whose call begins so, in log order.
    auto expected = [&](const QString &prefix) {
        std::vector<qint64> out;
        for (qsizetype i = 0; i < LogCalls.size(); ++i)
            if (!LogCalls[i].isEmpty() && LogCalls[i].startsWith(prefix)) out.push_back(i);
        return out;
    };
    const qint64 before = LogCalls.textsCompared();
    EXPECT_EQ(LogColumns.indexesOfCallsBeginningWith(u"UA3ABCDE1"), (std::vector<qint64>{300, 306}));
    // Two calls share the first seven characters; no other call was read.
    EXPECT_EQ(LogCalls.textsCompared() - before, 2);
    EXPECT_EQ(LogColumns.indexesOfCallsBeginningWith(u"W1AW"), std::vector<qint64>{304}); // W1AW/P is deleted
    // Cyrillic У and А are different characters from Latin U and A, so only record 303 matches.
    EXPECT_EQ(LogColumns.indexesOfCallsBeginningWith(u"УА"), std::vector<qint64>{303});

    // The list includes the empty prefix (every live record), "ua3" (wrong case, no match),
    // prefixes longer than any call, and characters no call holds.
    const QString prefixes[] = {"", "U", "UA", "UA3", "UA3A", "UA3AB", "UA3ABC", "UA3ABCDE", "UA3ABCDE2",
                                "UA3ABCDE12", "W", "W1AW/", "У", "УА3ЯЯ", "#", "X", "ua3", "UA0", "R", "R1", "R1A"};
    auto checkAll = [&](const char *when) {
        for (const QString &p : prefixes)
            EXPECT_EQ(LogColumns.indexesOfCallsBeginningWith(p), expected(p)) << when << " " << p.toStdString();
    };
    checkAll("opened");
    // These appends become records 309, 310 and 311.
    WriteQsoRecord(Entry("UA3ABCDE3"));
    WriteQsoRecord(Entry("W1AW"));
    WriteQsoRecord(Entry("ZS6XYZ"));
    checkAll("appended");
    LogColumns.setEntry(301, "", "7.0 Mhz", "Japan", "CW", "Y");     // UA3ABCDE2 deleted
    LogColumns.setEntry(305, "W1AW/P", "7.0 Mhz", "Japan", "CW", ""); // restored
    LogColumns.setEntry(0, "UA3ABCDE9", "7.0 Mhz", "Japan", "CW", ""); // corrected
    // The corrected record 0 now matches and the deleted 301 drops out. 309 is the new append.
    EXPECT_EQ(LogColumns.indexesOfCallsBeginningWith(u"UA3ABCDE"), (std::vector<qint64>{0, 300, 306, 309}));
    // 305 is restored, 308 is the bare "W", and 310 is the appended W1AW.
    EXPECT_EQ(LogColumns.indexesOfCallsBeginningWith(u"W"), (std::vector<qint64>{304, 305, 308, 310}));
    checkAll("edited");
}
