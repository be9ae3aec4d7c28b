// A log out to ADIF, the grid rows into a log, and the round trips between
// them.
#include "common/bands.h"
#include "common/qsorecord.h"
#include "logbook/logfile.h"
#include "logtools/adif.h"
#include "logtools/importsave.h"
#include "tests/logtools/adiffixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace zelmor::test {
namespace {

// The fixed header every export begins with. exportAll checks the output against it and returns
// the rest.
const QByteArray Header = "ADIF Export from ZELMOR\r\nSoftware and QQ0ZZZ\r\n<eoh>\r\n";

class AdifExportTest : public AdifTest {
protected:
    // Exports the whole log and returns the file's bytes after the header.
    QByteArray exportAll(const QString &log, AdifExportResult *result = nullptr) {
        // The record count equals the number of fixed-size records in the file. An empty first
        // bound with last equal to that count exports every record, as the range test's {"", "10"}
        // case shows.
        const qint64 n = RecordIO::Count(log, QsoRecord::Size);
        const AdifExportResult r = ExportAdifFile(log, QString(), QString::number(n));
        if (result) *result = r;
        EXPECT_EQ(r.status, AdifExportResult::Done) << r.error.toStdString();
        const QByteArray all = ReadBytes(r.outputPath);
        EXPECT_TRUE(all.startsWith(Header));
        // Deletes the output, so the next export in a loop is named test.adi again rather than
        // test1.adi.
        QFile::remove(r.outputPath);
        return all.mid(Header.size());
    }
    QsoRecord issueRecord() {
        // Every field the issue-export line shows, apart from name and the zone, comes from
        // LogQso's arguments and defaults.
        QsoRecord r = LogQso("UA3ABC", "15.04.2003", "09:32", "144Mhz", "FM", "Отпр. и получ.");
        r.name = QStringLiteral("Ivan");
        r.waz = QStringLiteral("5");
        return r;
    }
};

TEST_F(AdifExportTest, TheRecordOfTheIssueExportsExactly) {
    WriteLog(path("test.log"), {issueRecord()});
    AdifExportResult r;
    const QByteArray body = exportAll(path("test.log"), &r);
    // A worked line: 15.04.2003 becomes 20030415, 09:32 becomes 0932, and 144Mhz becomes freq 144
    // with band 2m. "Отпр. и получ." becomes qsl_sent y and qsl_rcvd y, and waz goes out as cqz.
    // The empty ituz still appears, with length 0.
    EXPECT_EQ(body, "<qso_date:8>20030415 <time_on:4>0932 <call:6>UA3ABC <freq:3>144 <band:2>2m <mode:2>FM "
                    "<rst_sent:2>59 <rst_rcvd:2>57 <name:4>Ivan <qsl_sent:1>y <qsl_rcvd:1>y <cqz:1>5 <ituz:0> <eor>\r\n");
    EXPECT_EQ(r.exported, 1);
    // The output sits beside the log, with the log's name and .adi in place of .log.
    EXPECT_EQ(r.outputPath, path("test.adi"));
}

TEST_F(AdifExportTest, BandsQslStatesAndTextsAsTheyAreWritten) {
    struct Case {
        const char *what;
        std::function<void(QsoRecord &)> change;
        QByteArray present, absent;
    };
    // Each case changes one field of the issue record. "present" must appear in the export and a
    // non-empty "absent" must not. Among the bands, "14  Mhz" with two spaces is a log band, while
    // "14 Mhz" with one space exports no band and no freq, though the QSO still goes out. Among
    // the times, an empty time or the bare mask gives 0000. "9:32" gives 0932, and both "09:32:15"
    // and "09:3215" give 093215. An hour of 25, minute 60, a one-digit minute or "9.32" drop only
    // TIME_ON. A two-digit year 03 means 2003 and 75 means 1975.
    const Case cases[] = {
        {"430Mhz", [](QsoRecord &r) { r.band = "430Mhz"; }, "<freq:3>430 <band:4>70cm", ""},
        {"1.2 Ghz", [](QsoRecord &r) { r.band = "1.2 Ghz"; }, "<freq:4>1240 <band:4>23cm", ""},
        {"136Khz", [](QsoRecord &r) { r.band = "136Khz"; }, "<freq:5>0.136 <band:5>2190m", ""},
        {"14  Mhz", [](QsoRecord &r) { r.band = "14  Mhz"; }, "<freq:2>14 <band:3>20m", ""},
        {"14 Mhz", [](QsoRecord &r) { r.band = "14 Mhz"; }, "<mode:", "<band:"},
        {"14 Mhz, no freq", [](QsoRecord &r) { r.band = "14 Mhz"; }, "<mode:", "<freq:"},
        {"Не отправлять", [](QsoRecord &r) { r.qslState = QslNotToSend; }, "<qsl_sent:1>i <qsl_rcvd:1>n", ""},
        {"empty QSL", [](QsoRecord &r) { r.qslState.clear(); }, "<qsl_sent:1>i <qsl_rcvd:1>n", ""},
        {"Отправить", [](QsoRecord &r) { r.qslState = QslToSend; }, "<qsl_sent:1>n <qsl_rcvd:1>n", ""},
        {"Получено", [](QsoRecord &r) { r.qslState = QslReceived; }, "<qsl_sent:1>n <qsl_rcvd:1>y", ""},
        {"Отправлено", [](QsoRecord &r) { r.qslState = QslSent; }, "<qsl_sent:1>y <qsl_rcvd:1>n", ""},
        {"Cyrillic name", [](QsoRecord &r) { r.name = QStringLiteral("Иван"); }, "<name:4>\xC8\xE2\xE0\xED <", ""},
        {"QTH", [](QsoRecord &r) { r.qth = QStringLiteral("Moscow"); }, "<name:4>Ivan <qth:6>Moscow <qsl", ""},
        {"no name", [](QsoRecord &r) { r.name.clear(); }, "<rst_rcvd:2>57 <qsl_sent", "<name:"},
        {"time without ':'", [](QsoRecord &r) { r.time = "0932"; }, "<time_on:4>0932 ", ""},
        {"no time", [](QsoRecord &r) { r.time.clear(); }, "<time_on:4>0000 ", ""},
        {"the bare time mask", [](QsoRecord &r) { r.time = "  :  "; }, "<time_on:4>0000 ", ""},
        {"hour without its zero", [](QsoRecord &r) { r.time = "9:32"; }, "<time_on:4>0932 ", ""},
        {"seconds", [](QsoRecord &r) { r.time = "09:32:15"; }, "<time_on:6>093215 ", ""},
        {"seconds of an old import", [](QsoRecord &r) { r.time = "09:3215"; }, "<time_on:6>093215 ", ""},
        {"hour 25", [](QsoRecord &r) { r.time = "25:00"; }, "<qso_date:8>20030415 <call:6>UA3ABC ", "<time_on"},
        {"one minute digit", [](QsoRecord &r) { r.time = "9:3"; }, "<qso_date:8>20030415 <call:6>UA3ABC ", "<time_on"},
        {"minute 60", [](QsoRecord &r) { r.time = "0960"; }, "<qso_date:8>20030415 <call:6>UA3ABC ", "<time_on"},
        {"not a time", [](QsoRecord &r) { r.time = "9.32"; }, "<qso_date:8>20030415 <call:6>UA3ABC ", "<time_on"},
        {"two-digit year 03", [](QsoRecord &r) { r.date = "15.04.03"; }, "<qso_date:8>20030415 ", ""},
        {"two-digit year 75", [](QsoRecord &r) { r.date = "15.04.75"; }, "<qso_date:8>19750415 ", ""},
    };
    for (const Case &c : cases) {
        QsoRecord r = issueRecord();
        c.change(r);
        // The log is rewritten for each case, so every export holds exactly one record.
        WriteLog(path("test.log"), {r});
        const QByteArray body = exportAll(path("test.log"));
        EXPECT_TRUE(body.contains(c.present)) << c.what << ": " << body.toStdString();
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(body.contains(c.absent)) << c.what << ": " << body.toStdString();
        }
    }
}

// The band edges of the ADIF specification's Band enumeration, in MHz.
struct AdifBandEdges {
    const char *band;
    double lower, upper;
};
// Looked up by band name only, so where ranges touch, the order of the entries does not matter.
const AdifBandEdges AdifBandTable[] = {
    {"2190m", 0.1357, 0.1378}, {"630m", 0.472, 0.479}, {"560m", 0.501, 0.504},  {"160m", 1.8, 2.0},
    {"80m", 3.5, 4.0},         {"60m", 5.06, 5.45},    {"40m", 7.0, 7.3},       {"30m", 10.1, 10.15},
    {"20m", 14.0, 14.35},      {"17m", 18.068, 18.168}, {"15m", 21.0, 21.45},   {"12m", 24.89, 24.99},
    {"10m", 28.0, 29.7},       {"8m", 40, 45},         {"6m", 50, 54},          {"5m", 54.000001, 69.9},
    {"4m", 70, 71},            {"2m", 144, 148},       {"1.25m", 222, 225},     {"70cm", 420, 450},
    {"33cm", 902, 928},        {"23cm", 1240, 1300},   {"13cm", 2300, 2450},    {"9cm", 3300, 3500},
    {"6cm", 5650, 5925},       {"3cm", 10000, 10500},  {"1.25cm", 24000, 24250}, {"6mm", 47000, 47200},
    {"4mm", 75500, 81000},     {"2.5mm", 119980, 123000}, {"2mm", 134000, 149000}, {"1mm", 241000, 250000},
};

TEST_F(AdifExportTest, EveryBandIsExportedWithAFrequencyInsideIt) {
    std::vector<QsoRecord> log;
    // One QSO per log band, in the order of LogBandNames.
    for (const QString &band : LogBandNames) log.push_back(LogQso("UA3ABC", "15.04.2003", "09:32", qPrintable(band), "CW"));
    WriteLog(path("test.log"), log);
    const QByteArray body = exportAll(path("test.log"));
    AdifReader reader(body);
    std::vector<AdifField> fields;
    int records = 0;
    while (reader.next(fields)) {
        // Records come back in the order they were written, so the record count indexes the
        // matching log band.
        const QString logBand = LogBandNames[size_t(records++)];
        SCOPED_TRACE(logBand.toStdString());
        QByteArray band, freq;
        for (const AdifField &f : fields) {
            if (f.is("BAND")) band = f.value.toByteArray();
            if (f.is("FREQ")) freq = f.value.toByteArray();
        }
        const auto edges = std::find_if(std::begin(AdifBandTable), std::end(AdifBandTable),
                                        [&](const AdifBandEdges &e) { return band.compare(e.band, Qt::CaseInsensitive) == 0; });
        // The exported BAND must be one of the ADIF names in the table.
        ASSERT_NE(edges, std::end(AdifBandTable)) << "no ADIF band: " << band.constData();
        bool ok = false;
        // FREQ must parse as a plain decimal number of MHz, lying within its band's edges.
        const double mhz = freq.toDouble(&ok);
        ASSERT_TRUE(ok) << freq.constData();
        EXPECT_GE(mhz, edges->lower) << band.constData() << " " << freq.constData();
        EXPECT_LE(mhz, edges->upper) << band.constData() << " " << freq.constData();
    }
    // One record per log band, so no band was dropped from the export.
    EXPECT_EQ(records, BandCount);
}

TEST_F(AdifExportTest, AnHourWithoutItsZeroReadsBackAsTheSameTime) {
    std::vector<QsoRecord> log = {LogQso("UA3ABC", "15.04.2003", "9:32", "14  Mhz", "CW"),
                                  LogQso("UA3ABD", "15.04.2003", "25:61", "14  Mhz", "CW")};
    WriteLog(path("test.log"), log);
    // Exports records 1 to 2; the fixture's tables and rows then take the import.
    const AdifExportResult exported = ExportAdifFile(path("test.log"), "1", "2");
    ASSERT_EQ(exported.status, AdifExportResult::Done);
    EXPECT_EQ(exported.exported, 2);
    const AdifImportResult imported = ImportAdifFile(exported.outputPath, tables, rows);
    ASSERT_TRUE(imported.error.isEmpty()) << imported.error.toStdString();
    ASSERT_EQ(imported.rows, 2);
    // The hour without its leading zero comes back as "09:32".
    EXPECT_EQ(cell(1, ImportColumn::Time), "09:32");
    // The time that is none went out without TIME_ON; the QSO itself did not.
    EXPECT_EQ(cell(2, ImportColumn::Call), "UA3ABD");
    EXPECT_EQ(cell(2, ImportColumn::Time), "");
    // Only the second record counts as missing its date or time.
    EXPECT_EQ(imported.missingDateOrTime, 1);
}

TEST_F(AdifExportTest, DeletedAndUnreadableRecordsAreLeftOut) {
    std::vector<QsoRecord> log;
    for (int i = 0; i < 6; ++i) log.push_back(LogQso("K1ABC", "01.02.2020", "10:00", "7.0 Mhz", "CW"));
    // Record 2 is deleted. Record 5 has a date the calendar lacks, and record 6 has no date at
    // all.
    log[1].deleteMark = DeleteMarkText;
    log[4].date = "31.02.2020";
    log[5].date = "когда-то";
    WriteLog(path("test.log"), log);
    AdifExportResult r;
    const QByteArray body = exportAll(path("test.log"), &r);
    // 6 records minus the 3 above leave 3 in the export.
    EXPECT_EQ(body.count("<eor>"), 3);
    EXPECT_EQ(r.exported, 3);
    // Only the two unreadable dates are listed, by 1-based record number. The deleted record is
    // left out without a mention.
    EXPECT_EQ(r.unreadableDates, (std::vector<qint64>{5, 6}));
}

TEST_F(AdifExportTest, ARangeAndItsRefusals) {
    std::vector<QsoRecord> log;
    for (int i = 1; i <= 10; ++i) log.push_back(LogQso(qPrintable(QStringLiteral("K%1ABC").arg(i)), "01.02.2020", "10:00", "7.0 Mhz", "CW"));
    WriteLog(path("test.log"), log);
    struct Case {
        const char *first, *last;
        AdifExportResult::Status status;
        qint64 exported;
    };
    // First after last, or both bounds empty, gives BadRange. A last bound past the 10 records
    // gives BadLast. A first bound of 0 starts at record 1, so 0..3 gives 3 records. An empty
    // first bound with last 10 gives all 10, and 4..6 gives 3 records starting at K4ABC.
    const Case cases[] = {
        {"5", "4", AdifExportResult::BadRange, 0}, {"", "", AdifExportResult::BadRange, 0},
        {"1", "11", AdifExportResult::BadLast, 0}, {"0", "3", AdifExportResult::Done, 3},
        {"", "10", AdifExportResult::Done, 10},    {"4", "6", AdifExportResult::Done, 3},
    };
    for (const Case &c : cases) {
        const AdifExportResult r = ExportAdifFile(path("test.log"), c.first, c.last);
        EXPECT_EQ(r.status, c.status) << c.first << ".." << c.last;
        EXPECT_EQ(r.exported, c.exported) << c.first << ".." << c.last;
        if (c.status != AdifExportResult::Done) {
            // A refused range leaves no output file behind.
            EXPECT_FALSE(QFile::exists(path("test.adi"))) << c.first << ".." << c.last;
        } else {
            const QByteArray body = ReadBytes(r.outputPath);
            EXPECT_EQ(body.count("<eor>"), c.exported);
            if (QByteArrayView(c.first) == "4") {
                EXPECT_TRUE(body.contains("<call:5>K4ABC")) << body.toStdString();
            }
            // Removed, so the next case's output is named test.adi again.
            QFile::remove(r.outputPath);
        }
    }
}

TEST_F(AdifExportTest, AFileThatIsNoLogIsRefused) {
    // An ADIF file is not in the fixed-record log format.
    WriteBytes(path("old.adi"), Header + "<call:5>K1ABC <eor>\r\n");
    const AdifExportResult r = ExportAdifFile(path("old.adi"), "1", "1");
    EXPECT_EQ(r.status, AdifExportResult::Failed);
    EXPECT_TRUE(r.error.contains("old.adi"));
    // Since old.adi exists, the next free output name would be old1.adi. Its absence shows the
    // refusal happened before any output was created.
    EXPECT_FALSE(QFile::exists(path("old1.adi")));
}

TEST_F(AdifExportTest, OutputNamesNeverOverwrite) {
    QDir(dir_->path()).mkpath(".local/share/zelmor");
    // The same naming rule is checked in the test folder and in a nested folder.
    for (const QString &log : {path("test.log"), path(".local/share/zelmor/test.log")}) {
        WriteLog(log, {issueRecord()});
        const QString folder = log.left(log.lastIndexOf(u'/') + 1);
        const AdifExportResult first = ExportAdifFile(log, "1", "1");
        const AdifExportResult second = ExportAdifFile(log, "1", "1");
        EXPECT_EQ(first.outputPath, folder + "test.adi");
        EXPECT_EQ(second.outputPath, folder + "test1.adi");
        // With test.adi and test1.adi taken, the next free name is test2.adi.
        EXPECT_EQ(ExporterOutputName(log, ".adi"), folder + "test2.adi");
        // The second export, though differently named, has the same content as the first.
        EXPECT_EQ(ReadBytes(first.outputPath), ReadBytes(second.outputPath));
    }
    // "log.2024.dat" gives "log.txt": the new extension replaces everything from the file name's
    // first dot. A name without a dot just gets the extension added.
    EXPECT_EQ(ExporterOutputName(path("log.2024.dat"), ".txt"), path("log.txt"));
    EXPECT_EQ(ExporterOutputName(path("noext"), ".adi"), path("noext.adi"));
}

// The grid rows of an import, as the window keeps them.
ImportRowStore Rows(std::initializer_list<const char *> calls) {
    // Builds rows numbered from 1, with the same name, date, band, country and QSL cells in each.
    // Only the call differs.
    ImportRowStore rows;
    int n = 0;
    for (const char *call : calls) {
        const QByteArray number = QByteArray::number(++n);
        QByteArrayView cells[ImportRowStore::Columns];
        cells[ImportColumn::Number] = number;
        cells[ImportColumn::Call] = call;
        cells[ImportColumn::Name] = "\xC8\xE2\xE0\xED";
        cells[ImportColumn::Date] = "01.02.2020";
        cells[ImportColumn::Band] = "14  Mhz";
        cells[ImportColumn::Country] = "Canada";
        cells[ImportColumn::Qsl] = "\xCE\xF2\xEF\xF0\xE0\xE2\xE8\xF2\xFC"; // "Отправить"
        rows.append(cells, ImportRowStore::Columns);
    }
    return rows;
}

TEST_F(AdifExportTest, SavedRowsContinueTheLogsNumbering) {
    WriteLog(path("test.log"), {issueRecord(), issueRecord(), issueRecord()});
    LogFileName = path("test.log");
    OpenLog();
    // The log already holds 3 records. Of the 4 rows, the one with an empty call is not saved, so
    // 3 records are written, numbered 4 to 6.
    const GridSaveResult r = AppendGridRowsToLog(Rows({"A1", "", "B2", "C3"}), path("test.log"));
    ASSERT_EQ(r.status, GridSaveResult::Saved) << r.error.toStdString();
    EXPECT_EQ(r.written, 3);
    const auto log = ReadAllRecords<QsoRecord>(path("test.log"));
    ASSERT_EQ(log.size(), 6u);
    const char *calls[] = {"A1", "B2", "C3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[3 + i].number, QString::number(4 + i));
        EXPECT_EQ(log[3 + i].call, calls[i]);
        // The QSL cell the rows share is stored as QslToSend.
        EXPECT_EQ(log[3 + i].qslState, QslToSend);
        EXPECT_TRUE(log[3 + i].points.isEmpty() && log[3 + i].deleteMark.isEmpty() && log[3 + i].longitude.isEmpty());
    }
    // The name as the file holds it: length 4, then cp1251.
    const QByteArray raw = RecordIO::Read(path("test.log"), QsoRecord::Size, 3);
    EXPECT_EQ(raw.mid(22, 5), QByteArray("\x04\xC8\xE2\xE0\xED"));
    // The current log's columns grew with the records.
    ASSERT_EQ(LogColumns.size(), 6);
    // LogColumns indexes from 0, so B2, the fifth record, is at 4.
    EXPECT_EQ(LogColumns.indexesOfCall("B2"), (std::vector<qint64>{4}));
    EXPECT_EQ(LogColumns.LogQslFlags[4], QStringLiteral("О"));
    // After the save, the index points at the last record, the sixth.
    EXPECT_EQ(LogRecordIndex, 5);
}

TEST_F(AdifExportTest, SaveTargetsAndRefusals) {
    // ".log" only for a name without an extension; an existing file is the
    // target and is appended to, never emptied.
    WriteLog(path("mylog.log"), {issueRecord()});
    // A name without an extension gets .log, which here finds the existing mylog.log. A name with
    // an extension is taken as given.
    EXPECT_EQ(GridSaveTarget(path("mylog")), path("mylog.log"));
    EXPECT_EQ(GridSaveTarget(path("new")), path("new.log"));
    EXPECT_EQ(GridSaveTarget(path("new.dat")), path("new.dat"));
    ASSERT_EQ(AppendGridRowsToLog(Rows({"A1"}), GridSaveTarget(path("mylog"))).status, GridSaveResult::Saved);
    // The existing file was appended to: 1 record plus 1 new one.
    EXPECT_EQ(RecordIO::Count(path("mylog.log"), QsoRecord::Size), 2);
    // The test opened no log, so LogColumns stays empty. Only saves to the current log update it.
    EXPECT_TRUE(LogColumns.LogCalls.isEmpty()); // not the current log

    // A file that is not a log is refused and keeps every byte.
    WriteBytes(path("export.adi"), Header + "<call:2>A1<eor>\r\n");
    // A target that does not read as a log is refused, as NotALog, without being touched.
    const GridSaveResult refused = AppendGridRowsToLog(Rows({"A1"}), path("export.adi"));
    EXPECT_EQ(refused.status, GridSaveResult::NotALog);
    EXPECT_EQ(ReadBytes(path("export.adi")), Header + "<call:2>A1<eor>\r\n");

    // A read-only target keeps its size (root writes anyway: not checked then).
    if (geteuid() != 0) {
        QFile::setPermissions(path("mylog.log"), QFileDevice::ReadOwner);
        EXPECT_EQ(AppendGridRowsToLog(Rows({"B2"}), path("mylog.log")).status, GridSaveResult::Failed);
        // The failed append left exactly the 2 records it found.
        EXPECT_EQ(QFileInfo(path("mylog.log")).size(), 2 * QsoRecord::Size);
        QFile::setPermissions(path("mylog.log"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(AdifExportTest, AFailedSaveCutsTheLogBackAndLeavesTheColumns) {
    WriteLog(path("test.log"), {issueRecord(), issueRecord()});
    LogFileName = path("test.log");
    OpenLog();
    const QByteArray before = ReadBytes(path("test.log"));
    // The disk fills up half-way through the batch.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The limit is 2 records + 1 record + 100 bytes. The first appended record fits, and the
    // second crosses the limit partway.
    small.rlim_cur = rlim_t(before.size() + QsoRecord::Size + 100);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const GridSaveResult r = AppendGridRowsToLog(Rows({"A1", "B2", "C3"}), path("test.log"));
    // The limits and the signal handler are restored before any check runs, so a failing check
    // cannot leave them in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(r.status, GridSaveResult::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    // The file is cut back to its exact former bytes, with the first record that did fit removed
    // again.
    EXPECT_EQ(ReadBytes(path("test.log")), before);
    // The columns still list only the log's 2 original records.
    EXPECT_EQ(LogColumns.size(), 2);
    EXPECT_TRUE(LogColumns.indexesOfCall("A1").empty());
}

TEST_F(AdifExportTest, ExportImportAndSaveGiveTheLogBack) {
    std::vector<QsoRecord> log;
    const char *states[] = {"Не отправлять", "Отправить", "Отправлено", "Получено", "Отпр. и получ."};
    const char *bands[] = {"136Khz", "1.8 Mhz", "14  Mhz", "430Mhz", "1.2 Ghz"};
    const char *modes[] = {"SSB", "CW", "RTTY", "FM", "PSK"};
    // Record i varies in QSL state, band, mode and RST. Its date is 0(i+1).03.2004 and its time is
    // "1i:4i", so record 0 is at 10:40 and record 4 at 14:44. Odd records get a Cyrillic name and
    // a QTH.
    for (int i = 0; i < 5; ++i) {
        QsoRecord r = LogQso(qPrintable(QStringLiteral("UA3AB%1").arg(i)), qPrintable(QStringLiteral("0%1.03.2004").arg(i + 1)),
                             qPrintable(QStringLiteral("1%1:4%1").arg(i)), bands[i], modes[i], states[i]);
        r.name = i % 2 ? QStringLiteral("Иван") : QStringLiteral("Ivan");
        r.qth = i % 2 ? QStringLiteral("Москва") : QString();
        r.rstSent = QString::number(51 + i);
        r.rstReceived = QString::number(599 - i);
        log.push_back(r);
    }
    WriteLog(path("test.log"), log);
    const AdifExportResult exported = ExportAdifFile(path("test.log"), "1", "5");
    ASSERT_EQ(exported.status, AdifExportResult::Done);
    const AdifImportResult imported = ImportAdifFile(exported.outputPath, tables, rows);
    ASSERT_TRUE(imported.error.isEmpty()) << imported.error.toStdString();
    // The imported rows are saved to a new file, so the numbering starts again at 1.
    ASSERT_EQ(AppendGridRowsToLog(rows, path("back.log")).written, 5);
    const auto back = ReadAllRecords<QsoRecord>(path("back.log"));
    ASSERT_EQ(back.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const QsoRecord &a = log[i], &b = back[i];
        EXPECT_EQ(b.number, QString::number(i + 1));
        for (auto field : {&QsoRecord::call, &QsoRecord::date, &QsoRecord::time, &QsoRecord::band, &QsoRecord::mode,
                           &QsoRecord::rstSent, &QsoRecord::rstReceived, &QsoRecord::name, &QsoRecord::qth,
                           &QsoRecord::qslState})
            EXPECT_EQ(b.*field, a.*field) << "record " << i;
        // Every UA3 call comes back with this same country and region number.
        EXPECT_EQ(b.country, "European Russia");
        EXPECT_EQ(b.regionNumber, "170");
    }
}

TEST_F(AdifExportTest, CraftedFilesThroughALogMatchTheGoldenExport) {
    // Three crafted one-record files in different encodings are each imported and appended to one
    // log, then exported together.
    for (const char *file : {"cp1251.adi", "utf8_bom.adi", "utf8_chars.adi"}) {
        const AdifImportResult r = ImportAdifFile(Crafted(file), tables, rows);
        ASSERT_TRUE(r.error.isEmpty()) << file << ": " << r.error.toStdString();
        ASSERT_EQ(AppendGridRowsToLog(rows, path("round.log")).written, 1) << file;
    }
    const AdifExportResult r = ExportAdifFile(path("round.log"), "1", "3");
    ASSERT_EQ(r.status, AdifExportResult::Done);
    const QByteArray golden = ReadBytes(Crafted("roundtrip.golden.adi"));
    // Guards against an empty or missing golden file, so its absence fails here with its own
    // message.
    ASSERT_FALSE(golden.isEmpty());
    // The export must match the golden file byte for byte, header included.
    EXPECT_EQ(ReadBytes(r.outputPath), golden);
}

} // namespace
} // namespace zelmor::test
