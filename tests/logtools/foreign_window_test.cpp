// The other loggers' formats through the import window: a file converted and
// saved to a log, bad input named in one box with no log written, LOGPLUS
// info files merged into a log in place, and the two text exports.
#include "app/allwindows.h"
#include "common/contestrecord.h"
#include "logbook/form1.h"
#include "logbook/glawnf.h"
#include "logbook/logfile.h"
#include "logbook/startup.h"
#include "logbook/stationprofile.h"
#include "logtools/import.h"
#include "tests/logtools/foreignfixture.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace zelmor::test {
namespace {

class ForeignWindowTest : public AdifTest {
protected:
    // Each test opens a one-QSO test.log as the current log and starts with no recorded dialog
    // calls, so only its own messages are counted.
    void SetUp() override {
        AdifTest::SetUp();
        WriteLog(path("test.log"), {LogQso("K1ABC", "01.02.2020", "10:00", "7.0 Mhz", "CW")});
        CreateAllWindows();
        glawnf->Timer6->stop();
        StartupHook = {};
        LogFileName = QStringLiteral("test.log");
        OpenLog();
        StartupDone = 1;
        // Opening the log can record dialog calls, which would otherwise be counted as the test's
        // own messages.
        Dialogs().calls.clear();
    }
    void TearDown() override {
        // The hooks are reset before the windows are destroyed, so none of them outlives the test.
        RefreshLogGrid = nullptr;
        ImportHook = {};
        DestroyAllWindows();
        AdifTest::TearDown();
    }
    // Picks a format by its menu item, sets the source path, presses the convert button and then
    // calls the timer handler directly, so the whole conversion has run when this returns.
    void convert(QAction *item, const QString &source) {
        item->trigger();
        import->Edit1->setText(source);
        import->SpeedButton2Click();
        import->Timer1Timer();
    }
    // The queued answer is what the file dialog returns, so the save goes to target without user
    // input.
    void saveTo(const QString &target) {
        Dialogs().fileAnswers.push_back(target);
        import->N4Click();
    }
    // QFile::copy does not overwrite an existing file, so any copy from an earlier run is removed
    // first.
    QString copyFixture(const char *format, const char *name) {
        const QString to = path(QString::fromLatin1(name));
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(ForeignDir(format) + "/" + name, to));
        return to;
    }
    std::vector<QsoRecord> logRecords(const QString &p) { return ReadAllRecords<QsoRecord>(p); }
};

TEST_F(ForeignWindowTest, SwislogFileGoesThroughTheGridIntoALog) {
    convert(import->SWIS1, copyFixture("swislog", "basic.dat"));
    EXPECT_FALSE(import->Panel1->isVisibleTo(import));
    EXPECT_EQ(import->StreModel->rows().size(), 4);
    // The grid shows the four converted rows plus two blank rows.
    EXPECT_EQ(import->Stre->rowCount(), 4 + 2);
    ASSERT_EQ(Dialogs().messages().size(), 1u);
    EXPECT_EQ(Dialogs().messages()[0].caption, "SWISLOG");
    // A SWISLOG import reports its result in one message naming table row 4, the last converted
    // row.
    EXPECT_TRUE(Dialogs().messages()[0].text.contains("строка таблицы 4")) << Dialogs().messages()[0].text.toStdString();

    saveTo(path("new"));
    // The name given without an extension is saved as "new.log", and the target field shows that
    // path.
    EXPECT_EQ(import->Edit2->text(), path("new.log"));
    const QByteArray bytes = ReadBytes(path("new.log"));
    // The new log is exactly four fixed-size QSO records, one per grid row.
    ASSERT_EQ(bytes.size(), 4 * QsoRecord::Size);
    const QsoRecord first = DecodeRecord<QsoRecord>(bytes.constData());
    EXPECT_EQ(first.number, "1");
    EXPECT_EQ(first.call, "UA3ABC");
    EXPECT_EQ(first.date, "15.04.2003");
    EXPECT_EQ(first.band, "14  Mhz");
    EXPECT_EQ(first.qslState, "Отпр. и получ.");
    EXPECT_EQ(first.locator, "KO85");
    EXPECT_EQ(first.regionNumber, "170");
    // This field is compared as raw bytes, so the encoding written to the log is checked and not
    // only a decoded string.
    EXPECT_EQ(ReadRawField(bytes.constData(), {145, 160}), QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2"));
}

TEST_F(ForeignWindowTest, MixW2LeavesTwoBlankRowsAndEveryImportClearsTheRowsFirst) {
    convert(import->Mixw2, copyFixture("mixw2", "basic.log"));
    EXPECT_EQ(import->StreModel->rows().size(), 3);
    // After MixW2 the grid has its three rows plus three blank rows; after QZ4W it has four rows
    // plus two, so the second import replaced the rows rather than adding to them.
    EXPECT_EQ(import->Stre->rowCount(), 3 + 3);
    convert(import->QZ4W1, copyFixture("qz4w", "log.dat"));
    EXPECT_EQ(import->StreModel->rows().size(), 4);
    EXPECT_EQ(import->Stre->rowCount(), 4 + 2);
}

TEST_F(ForeignWindowTest, BadInputShowsOneErrorKeepsTheRowsBeforeAndWritesNoLog) {
    const QByteArray log = ReadBytes(path("test.log"));
    QByteArray swis = ReadBytes(ForeignDir("swislog") + "/basic.dat");
    // Chopping 88 bytes leaves the last record with 40 of its 128 bytes, so the first three
    // records become rows.
    swis.chop(88);
    WriteBytes(path("cut.dat"), swis);
    convert(import->SWIS1, path("cut.dat"));
    ASSERT_EQ(Dialogs().messages().size(), 1u);
    EXPECT_EQ(Dialogs().messages()[0].caption, "ERROR");
    EXPECT_TRUE(Dialogs().messages()[0].text.startsWith("SWISLOG: запись 4: файл обрезан (40 байт из 128)"))
        << Dialogs().messages()[0].text.toStdString();
    EXPECT_EQ(import->StreModel->rows().size(), 3);

    // An unreadable source: its own error, and the grid keeps what it had.
    Dialogs().calls.clear();
    convert(import->AALOG1, path("none.log"));
    ASSERT_EQ(Dialogs().messages().size(), 1u);
    EXPECT_EQ(Dialogs().messages()[0].caption, "ERROR");
    // A source that cannot be read is named by its path, and the three rows from the cut file
    // remain.
    EXPECT_TRUE(Dialogs().messages()[0].text.startsWith(path("none.log")));
    EXPECT_EQ(import->StreModel->rows().size(), 3);

    // The commas import does nothing unless its own item is ticked.
    import->Edit1->setText(copyFixture("commas", "basic.dat"));
    // Calling the hook directly, without ticking the commas item, leaves the grid and the current
    // log untouched.
    ImportHook.ImportLogEqfCommas();
    EXPECT_EQ(import->StreModel->rows().size(), 3);
    EXPECT_EQ(ReadBytes(path("test.log")), log);
}

// The fixture log holds three QSOs, the third marked deleted, and an lp folder holds two info
// texts plus a file that is not listed.
class LogplusInfoTest : public ForeignWindowTest {
protected:
    void SetUp() override {
        ForeignWindowTest::SetUp();
        QsoRecord a = LogQso("UA3ABC", "15.04.2003", "12:34", "14  Mhz", "SSB");
        a.info = "tnx";
        a.iota = "EU-001";
        a.qslVia = "UA3MGR";
        a.frequency = "14200";
        QsoRecord b = LogQso("UA9XBB", "16.04.2003", "08:00", "7.0 Mhz", "CW");
        QsoRecord c = LogQso("RA1AA", "17.04.2003", "09:00", "7.0 Mhz", "CW");
        c.deleteMark = "Delet";
        WriteLog(path("info.log"), {a, b, c});
        QDir(dir_->path()).mkpath("lp");
        QByteArray first = "\x88\xa2\xa0\xad"; // "Иван" in cp866
        // The 0x1A ends the text, so only the four name bytes are merged and the junk after it is
        // ignored.
        WriteBytes(path("lp/UA3ABC.LP"), first + "\x1A" + "junk after the end");
        QByteArray second;
        // 180 letters cycling through A to Z, longer than a log record's info field holds.
        for (int i = 0; i < 180; ++i) second.append(char('A' + i % 26));
        WriteBytes(path("lp/ua9xbb.lp"), second);
        WriteBytes(path("lp/other.txt"), "not listed");
        // The grid keeps 161 bytes of the second text, while the saved record reads back only the
        // first 160.
        secondText = second.left(161);
    }
    // Loads info.log in LOGPLUS info mode, picks the lp folder through a queued dialog answer,
    // checks that exactly the two .lp files are listed despite their different letter case, then
    // merges and expects both panels hidden.
    void loadAndMerge() {
        convert(import->LOGPLUS2, path("info.log"));
        ASSERT_TRUE(import->Panel3->isVisibleTo(import));
        EXPECT_TRUE(import->Panel1->isVisibleTo(import));
        Dialogs().fileAnswers.push_back(path("lp"));
        import->Dir1Click();
        ASSERT_EQ(import->Fil1->count(), 2);
        import->SpeedButton6Click();
        EXPECT_FALSE(import->Panel3->isVisibleTo(import));
        EXPECT_FALSE(import->Panel1->isVisibleTo(import));
    }
    QByteArray secondText;
};

TEST_F(LogplusInfoTest, TextsJoinTheInfoOfTheirCallsAndTheSameLogChangesOnlyThose) {
    loadAndMerge();
    const ImportRowStore &rows = import->StreModel->rows();
    ASSERT_EQ(rows.size(), 2);
    // The deleted third QSO gives no row, so the grid holds two rows plus one blank row.
    EXPECT_EQ(import->Stre->rowCount(), 2 + 1);
    // The existing info "tnx" and the file's text are joined with a blank.
    EXPECT_EQ(rows.cell(0, ImportColumn::Info), "tnx Иван");
    EXPECT_EQ(rows.cellBytes(1, ImportColumn::Info), QByteArrayView(secondText));
    EXPECT_EQ(rows.cell(0, ImportColumn::Iota), "EU-001");
    EXPECT_EQ(rows.cell(0, ImportColumn::Via), "UA3MGR");
    EXPECT_EQ(rows.cell(0, ImportColumn::Frequency), "14200");

    const QByteArray before = ReadBytes(path("info.log"));
    saveTo(path("info.log"));
    const QByteArray after = ReadBytes(path("info.log"));
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const qsizetype inRecord = i % QsoRecord::Size;
        // Only bytes 145 to 305 of each record, and only in the first two records, may change; the
        // deleted third record must stay byte for byte.
        const bool info = inRecord >= 145 && inRecord < 306 && i / QsoRecord::Size < 2;
        if (!info) ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    const std::vector<QsoRecord> log = logRecords(path("info.log"));
    EXPECT_EQ(log[0].info, "tnx Иван");
    EXPECT_EQ(log[1].info, QString::fromLatin1(secondText.left(160)));
    // One question, saying that the info goes back into the same log.
    ASSERT_EQ(Dialogs().messages().size(), 1u);
    EXPECT_EQ(Dialogs().messages()[0].text,
              QStringLiteral("Инфо из таблицы будет записано в QSO журнала \"%1\", из которого она прочитана. Записать?")
                  .arg(path("info.log")));

    // A second save changes nothing more.
    saveTo(path("info.log"));
    // Saving the same info again leaves the file as it was after the first save.
    EXPECT_EQ(ReadBytes(path("info.log")), after);
}

TEST_F(LogplusInfoTest, AnotherLogGetsTheRowsAppendedWithIotaViaAndFrequency) {
    loadAndMerge();
    // Saving to another log appends the merged rows as new records, carrying IOTA, QSL via and
    // frequency with the info.
    saveTo(path("other"));
    const std::vector<QsoRecord> log = logRecords(path("other.log"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].call, "UA3ABC");
    EXPECT_EQ(log[0].info, "tnx Иван");
    EXPECT_EQ(log[0].iota, "EU-001");
    EXPECT_EQ(log[0].qslVia, "UA3MGR");
    EXPECT_EQ(log[0].frequency, "14200");
    EXPECT_EQ(log[1].call, "UA9XBB");
}

TEST_F(LogplusInfoTest, RecordsChangedSinceTheLoadAreLeftWithAMessage) {
    loadAndMerge();
    // Since the load: UA3ABC's record deleted, UA9XBB's holding another call.
    std::vector<QsoRecord> log = logRecords(path("info.log"));
    log[0].deleteMark = "Delet";
    log[1].call = "UA9ZZZ";
    WriteAllRecords<QsoRecord>(path("info.log"), log);
    // A row typed below the loaded ones is not appended to the source log.
    import->StreModel->setCell(ImportColumn::Number, 3, "3");
    import->StreModel->setCell(ImportColumn::Call, 3, "UA1ZZZ");
    const QByteArray before = ReadBytes(path("info.log"));
    saveTo(path("info.log"));
    // Both loaded QSOs now fail their checks and the typed row is not added, so the source log is
    // not changed at all.
    EXPECT_EQ(ReadBytes(path("info.log")), before);
    // The question comes first, and the second message lists the typed row and each changed QSO by
    // number with the reason it was left.
    ASSERT_EQ(Dialogs().messages().size(), 2u); // the question, then what was left
    const QString left = Dialogs().messages()[1].text;
    EXPECT_TRUE(left.contains("добавленные в таблицу (1)"));
    EXPECT_TRUE(left.contains("QSO № 1 удалено")) << left.toStdString();
    EXPECT_TRUE(left.contains("QSO № 2: в журнале другой позывной"));
}

// Saving into the log that is currently open is refused while another log is current, and once
// that log is current again the save goes through and its in-memory columns and calls match the
// rewritten file.
TEST_F(LogplusInfoTest, TheCurrentLogStaysInStepAndAnotherCurrentLogStopsTheRewrite) {
    LogFileName = path("info.log");
    OpenLog();
    loadAndMerge();
    LogFileName = QStringLiteral("test.log");
    OpenLog();
    Dialogs().calls.clear(); // the missing name lists
    const QByteArray before = ReadBytes(path("info.log"));
    saveTo(path("info.log"));
    EXPECT_EQ(ReadBytes(path("info.log")), before);
    ASSERT_EQ(Dialogs().messages().size(), 2u); // the question, then the refusal
    EXPECT_EQ(Dialogs().messages()[1].caption, "ERROR");
    EXPECT_TRUE(Dialogs().messages()[1].text.startsWith("Открыт другой журнал"));

    LogFileName = path("info.log");
    OpenLog();
    Dialogs().calls.clear();
    saveTo(path("info.log"));
    EXPECT_EQ(Dialogs().messages().size(), 1u); // the question only
    EXPECT_EQ(logRecords(path("info.log"))[0].info, "tnx Иван");
    // The current log's in-memory lists still hold all three QSOs after the rewrite.
    EXPECT_EQ(LogColumns.size(), 3);
    EXPECT_EQ(LogCalls[0], "UA3ABC");
}

TEST_F(ForeignWindowTest, TextExportsWriteBesideTheSourceAndShowThePath) {
    import->Zelmor1->trigger();
    import->Edit1->setText(path("test.log"));
    import->SpeedButton2Click();
    import->Timer1Timer();
    // The text export is written beside the source with its extension changed to .txt, and the
    // target field shows that path.
    EXPECT_EQ(import->Edit2->text(), path("test.txt"));
    EXPECT_TRUE(ReadBytes(path("test.txt")).startsWith("1,K1ABC,"));

    ContestRecord c;
    c.number = "1";
    c.call = "UA3ABC";
    c.date = "05.01.2003";
    c.band = "14  Mhz";
    c.mode = "CW";
    WriteAllRecords<ContestRecord>(path("test.tst"), {c});
    // The fixed clock, the contest name typed into Edit3 and the station call make up the first
    // line of the QZ4W export, "2024 RDXC RA3AAA".
    Clock().time = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    StationProfile.call = "RA3AAA";
    import->Edit3->setText("RDXC");
    import->QZ4W2->trigger();
    import->Edit1->setText(path("test.tst"));
    import->SpeedButton2Click();
    import->Timer1Timer();
    EXPECT_EQ(import->Edit2->text(), path("test.dat"));
    EXPECT_TRUE(ReadBytes(path("test.dat")).startsWith("2024 RDXC RA3AAA\r\n"));
    // Neither export shows any message.
    EXPECT_TRUE(Dialogs().messages().empty());
}

} // namespace
} // namespace zelmor::test
