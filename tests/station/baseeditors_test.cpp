// The "Базы" sections of the settings dialog over the real windows
// (offscreen): their buttons, finds and counts, and what the QSO window and
// the award tables see right after a write.
#include "station/baseeditors.h"

#include "tests/logbook/qsowindow_fixture.h"

#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

using namespace zelmor;

namespace {

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file
// compares equal to an empty one. The tests use it to check that a refused write left every byte
// as it was.
QByteArray Bytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Builds on the QSO window fixture, so each test has the QSO window (form1) and the settings
// dialog (Nastroy) built. bases is the dialog's "Базы" editors, which every test drives through
// their buttons and fields.
class BaseEditorsTest : public test::QsoWindowTest {
protected:
    void SetUp() override {
        QsoWindowTest::SetUp();
        bases = Nastroy->baseEditors;
        // An ASSERT in SetUp ends the test before its body runs, so no test dereferences a null
        // bases.
        ASSERT_NE(bases, nullptr);
    }
    void TearDown() override {
        // Clears the hooks before the base teardown. Several tests install lambdas that capture
        // test-body locals by reference, and these would dangle if the hooks outlived the test.
        StartupHook = {};
        QsoWindowTest::TearDown();
    }
    // The dialog shown at a section, so its grids have a viewport to scroll.
    void showAt(const char *section) {
        // A fixed size large enough that the section's grid gets a real viewport, so that topRow
        // and the scroll bars mean something.
        Nastroy->resize(1000, 900);
        Nastroy->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Nastroy));
        // Both captions go through fromUtf8 so that Cyrillic section names compare as text. An
        // unknown caption leaves the scroll position where it was.
        for (const SettingsPage &p : SettingsPageTable)
            if (p.caption && QString::fromUtf8(p.caption) == QString::fromUtf8(section))
                Nastroy->nast_data->verticalScrollBar()->setValue(p.position);
        // Lets the dialog lay out after the scroll, before the test reads any geometry.
        QApplication::processEvents();
    }
    std::vector<QString> messages() const {
        // Only the texts, in the order the dialog stub recorded them, so a test can compare the
        // whole sequence with one EXPECT.
        std::vector<QString> out;
        for (const auto &m : test::Dialogs().messages()) out.push_back(m.text);
        return out;
    }
    TBaseEditors *bases = nullptr;
};

} // namespace

TEST_F(BaseEditorsTest, ACountryWrittenIsFoundByTheQsoWindowAtOnce) {
    // Six records with a blank one at index 3, and a ninth field on 3Y. The editor has to read
    // past the blank and the extra field.
    WriteAllRecords<CountryRecord>(path("dx/world.dat"), {
        test::Country("DL", "Fed. Rep. of Germany", "14", "28", "51,0", "10,0", "-1", "EU"),
        test::Country("3Y", "Antarctica", "13", "67", "-90,0", "0,0", "", "SA", "4,5,"),
        test::Country("SV", "Greece", "20", "28", "39,0", "22,0", "-2", "EU"),
        CountryRecord{},
        test::Country("3Y0C", "Bouvet", "38", "67", "-54,4", "3,4", "-1", "AF"),
        test::Country("3Y0X", "Peter 1 Island", "12", "72", "-68,8", "-90,6", "", "SA"),
    });
    // The QSO window's own country list is loaded first, so the end of the test can see it
    // refreshed by the write.
    ASSERT_TRUE(LoadCountryTable(&form1->strw->model()));
    int headings = 0, refreshed = 0;
    // The hooks count calls. The failed write below must leave both at zero, and the good write
    // must run each exactly once.
    StartupHook.activdxcc = [&] { ++headings; };
    StartupHook.RefreshDxccTables = [&] { ++refreshed; };

    bases->dxccRead->click();
    TStringGrid *g = bases->strdxcc;
    EXPECT_TRUE(g->isColumnHidden(CountryTableEditor::IndexColumn));
    EXPECT_EQ(g->rowCount(), 26);

    // A bad cell becomes current; nothing is written or reloaded.
    g->setCell(2, 3, "4a");
    bases->dxccWrite->click();
    EXPECT_EQ(messages(), std::vector<QString>({"Строка 3, \"WAZ\": \"4a\" — нужно число от 1 до 40"}));
    // model().index takes the row first, so (3, 2) is the same cell that setCell(2, 3) wrote.
    EXPECT_EQ(g->currentIndex(), g->model().index(3, 2));
    EXPECT_EQ(headings + refreshed, 0);
    // Makes the cell valid again, so the next write fails only on its own content.
    g->setCell(2, 3, "20");

    // The ninth column, DL, is the common prefix that analyse reports below. The new row reuses
    // Germany's data under the prefix DM.
    const QStringList dm = {"DM", "Fed. Rep. of Germany", "14", "28", "51,0", "10,0", "-1", "EU", "DL", "*"};
    // Row 6 is the first row past the file's six records.
    for (int c = 0; c < dm.size(); ++c) g->setCell(c, 6, dm[c]);
    bases->dxccWrite->click();
    EXPECT_EQ(Bytes(path("dx/world.dat")).size(), 1260);
    EXPECT_EQ(std::pair(headings, refreshed), std::pair(1, 1));
    EXPECT_EQ(PrefixList.size(), 7);
    // Resolving a DM call to Germany shows that the country tables were reloaded by the write
    // alone, with no separate load.
    analyse("DM1ABC");
    EXPECT_EQ(DxCountry, "Fed. Rep. of Germany");
    EXPECT_EQ(DxCommonPrefix, "DL");
    bool listed = false;
    // Column 0 of each row of the QSO window's country list is scanned for the new prefix.
    for (int r = 0; r < form1->strw->rowCount(); ++r) listed |= form1->strw->cell(0, r) == "DM";
    EXPECT_TRUE(listed) << "the QSO window's country list";
}

TEST_F(BaseEditorsTest, FindsOnTheShippedCountryTable) {
    // QFile::copy does not overwrite an existing file, so the fixture's file is removed first.
    QFile::remove(path("dx/world.dat"));
    ASSERT_TRUE(QFile::copy(test::SourceDir() + "/data/dx/world.dat", path("dx/world.dat")));
    // The number of whole records in the shipped file, taken from its size.
    const qint64 records = QFileInfo(path("dx/world.dat")).size() / CountryRecord::Size;
    // The dialog is shown first, so that a find can scroll the grid and topRow reflects it.
    showAt("DXCC");
    bases->dxccRead->click();
    QApplication::processEvents();
    TStringGrid *g = bases->strdxcc;
    EXPECT_EQ(g->rowCount(), records + 21) << "more rows than the design's 2500";

    // Lower-case typing shows upper case in the field. The find runs on each key, and the grid
    // ends with the UA9 row on top.
    QTest::keyClicks(bases->dxccpf, "ua9");
    EXPECT_EQ(bases->dxccpf->text(), "UA9");
    EXPECT_EQ(StatusText, "Префикс UA9 в базе есть");
    EXPECT_EQ(g->cell(0, g->topRow()), "UA9");
    // Cleared first, so that the field holds exactly "QQ" when the miss is reported.
    bases->dxccpf->clear();
    QTest::keyClicks(bases->dxccpf, "QQ");
    EXPECT_EQ(StatusText, "Префикса QQ в базе нет");

    // Mixed-case countries are found by the upper-case field: the last
    // country beginning "Bel" is Belize.
    QTest::keyClicks(bases->dxccwor, "bel");
    EXPECT_EQ(bases->dxccwor->text(), "BEL");
    // Only the first two columns are compared: the prefix and the country name.
    EXPECT_EQ(g->model().rowTexts(g->topRow()).mid(0, 2), QStringList({"V3", "Belize"}));
}

TEST_F(BaseEditorsTest, AClubWriteReachesTheQsoWindowsLookUp) {
    std::vector<ClubMemberRecord> members;
    for (int i = 1; i <= 60; ++i)
        members.push_back({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                           QStringLiteral("UA1A%1%2").arg(QChar(u'A' + i % 26)).arg(i), ""});
    // Member 49 takes number 0012, which member 11 already holds, so the number find meets a
    // duplicate.
    members[49].number = "0012"; // a second "0012"
    WriteAllRecords(path("dig.dat"), members);
    // The other club files are touched so that ReloadLogLists runs over the full set, not just
    // dig.dat.
    for (const char *f : {"vet.dat", "agb.dat", "kdr.dat", "hfc.dat", "rcc.dat", "srvs.dat"}) RecordIO::Touch(path(f));
    ReloadLogLists();
    // DIG checked, so that analyse tags DIG members in form1->info.
    Nastroy->cdig->setChecked(true);
    showAt("DIG");

    bases->club(Club::Dig).readButton->click();
    QApplication::processEvents(); // the grid lays out its new rows, as before any typing
    EXPECT_EQ(bases->Panel23->text(), "60");
    // 70 rows for 60 records. Row 0 holds the headings, so member i sits at row i + 1.
    EXPECT_EQ(bases->Strdig->rowCount(), 70);
    // By number: at four digits, the first of two.
    QTest::keyClicks(bases->ndig, "001");
    // After three digits the grid has not moved: a number find acts only at four digits.
    EXPECT_EQ(bases->Strdig->topRow(), 0);
    QTest::keyClicks(bases->ndig, "2");
    // "0012" lands on member 11, at row 12. That is the first of the two 0012 records, not member
    // 49.
    EXPECT_EQ(bases->Strdig->topRow(), 12);
    // The call is typed in lower case and still finds member 40, at row 41.
    QTest::keyClicks(bases->calldig, members[40].call.toLower());
    EXPECT_EQ(bases->Strdig->topRow(), 41);

    // The third member deleted: his record goes blank, the list follows, and
    // the QSO window tags him no more.
    const QString gone = members[2].call, kept = members[3].call;
    // Row 3 is members[2]. Blanking its three cells is how a member is deleted.
    for (int c = 0; c < 3; ++c) bases->Strdig->setCell(c, 3, QString());
    bases->club(Club::Dig).writeButton->click();
    EXPECT_TRUE(messages().empty());
    // The file keeps its sixty 39-byte records, with the deleted one blanked in place rather than
    // removed.
    EXPECT_EQ(QFileInfo(path("dig.dat")).size(), 60 * 39);
    EXPECT_EQ(ClubCallLists.of(Club::Dig).size(), 60);
    // The call list keeps the blank entry at index 2, so its positions still line up with the
    // file's records.
    EXPECT_EQ(ClubCallLists.of(Club::Dig)[2], "");
    analyse(gone);
    EXPECT_FALSE(form1->info->text().contains("DIG")) << form1->info->text().toStdString();
    analyse(kept);
    // The neighbour is still tagged with his own number, 0004, so the blank did not shift the
    // numbers.
    EXPECT_EQ(form1->info->text(), " DIG-№0004");
}

TEST_F(BaseEditorsTest, IslandsMergeAndDeleteRefillTheAwardTable) {
    const QString iota = path("dx/iota.dat");
    WriteAllRecords<IslandRecord>(
        iota, {{"EU005", "G", "Great Britain"}, {}, {"AF001", "3B6", "Agalega Islands"}, {}, {"AS007", "JA", "Honshu"}});
    int refills = 0;
    StartupHook.FillIotaTable = [&] { ++refills; };
    bases->iotaRead->click();
    EXPECT_EQ(bases->Panel19->text(), "4");
    // Row 1 of striota is read-only. Edits are made in Striota1 and merged by the write.
    EXPECT_FALSE(bases->striota->model().flags(bases->striota->model().index(1, 0)) & Qt::ItemIsEditable)
        << "new and changed islands go in Striota1";

    bases->Striota1->setCell(0, 1, "EU005");
    // The prefix is typed with a space. The row shown after the write has "GW", so the space is
    // dropped.
    bases->Striota1->setCell(1, 1, "G W");
    bases->Striota1->setCell(2, 1, "Isle+Wight");
    bases->iotaWrite->click();
    EXPECT_EQ(refills, 1);
    EXPECT_FALSE(bases->Gauge2->isVisible());
    // EU005 already existed, and the file still has five records afterwards.
    EXPECT_EQ(ReadAllRecords<IslandRecord>(iota).size(), 5u);
    EXPECT_EQ(bases->striota->model().rowTexts(3), QStringList({"EU005", "GW", "Isle+Wight"})) << "the list shown is the file's";

    // Deleting asks first; No changes nothing.
    bases->striota->setRow(1);
    ASSERT_EQ(bases->striota->cell(0, 1), "AF001");
    const QByteArray before = Bytes(iota);
    // The dialog stub answers the next question with No.
    test::Dialogs().answers = {MbNo};
    bases->iotaDelete->click();
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_EQ(test::Dialogs().messages()[0].caption, "Удаление острова");
    EXPECT_EQ(test::Dialogs().messages()[0].text, "Вы действительно хотите удалить выделенный остров AF001");
    EXPECT_EQ(Bytes(iota), before);
    test::Dialogs().answers = {MbYes};
    bases->iotaDelete->click();
    // Bytes 164 to 327 read as zeros, and the length check below shows that nothing later moved
    // up.
    EXPECT_EQ(Bytes(iota).mid(164, 164), QByteArray(164, '\0')) << "blanked in place";
    EXPECT_EQ(Bytes(iota).size(), before.size());
    // The list shown follows the file, so the deleted island's row stays, empty.
    EXPECT_EQ(bases->striota->model().rowTexts(1), QStringList({"", "", ""}));
    EXPECT_EQ(refills, 2);

    QTest::keyClicks(bases->eiota, "as007");
    EXPECT_EQ(StatusText, "Остров AS007 в базе есть");
    bases->eiota->clear();
    // AF001 was just deleted, so the find now reports it missing.
    QTest::keyClicks(bases->eiota, "AF001");
    EXPECT_EQ(StatusText, "Острова AF001 в базе нет");
}

TEST_F(BaseEditorsTest, ANameDeletedLeavesEveryListAtOnce) {
    // Four records: a duplicate Иван at indexes 0 and 3, and a blank at index 1.
    WriteAllRecords<NameListRecord>(path("name/name.bas"), {{"Иван"}, {""}, {"Пётр"}, {"Иван"}});
    LoadNameBase();
    bases->nameRead->click();
    QStringList shown;
    for (int i = 0; i < bases->mname->count(); ++i) shown << bases->mname->item(i)->text();
    // The list is sorted, keeps the duplicate and leaves out the blank record. The count beside it
    // is 3.
    EXPECT_EQ(shown, QStringList({"Иван", "Иван", "Пётр"}));
    EXPECT_EQ(bases->Panel18->text(), "3");

    const QByteArray before = Bytes(path("name/name.bas"));
    // Cleared so the check below proves that this click set the text.
    StatusText.clear();
    bases->nameDelete->click();
    EXPECT_EQ(StatusText, "Обходимо выделить имя для удаления");
    // With no selection nothing is asked, and the file is unchanged.
    EXPECT_TRUE(test::Dialogs().calls.empty());
    EXPECT_EQ(Bytes(path("name/name.bas")), before);
    bases->qthDelete->click();
    EXPECT_EQ(StatusText, "Необходимо выделить QTH для удаления");

    // Row 0 is the first Иван.
    bases->mname->setCurrentRow(0);
    bases->nameDelete->click();
    const auto records = ReadAllRecords<NameListRecord>(path("name/name.bas"));
    ASSERT_EQ(records.size(), 4u);
    // Both Иван records are blanked, not just the selected one. The file still has four records.
    EXPECT_EQ(EncodeRecord(records[0]), QByteArray(21, '\0'));
    EXPECT_EQ(EncodeRecord(records[3]), QByteArray(21, '\0'));
    EXPECT_EQ(FirstNameList, QStringList({"Пётр"}));
    // The list keeps its three rows, and the deleted name's row is left empty.
    EXPECT_EQ(bases->mname->item(0)->text(), "");
    EXPECT_EQ(bases->mname->count(), 3);
}

TEST_F(BaseEditorsTest, ShowingTheDialogReadsNothingAndAWriteNeedsARead) {
    WriteAllRecords<VeteranRecord>(path("vet.dat"), {{"1", "UA3AA", "Иван", "10"}, {"2", "RA9BB", "Пётр", "5"}});
    const QByteArray vet = Bytes(path("vet.dat"));
    // Text typed before the dialog is shown must survive the showing.
    bases->strvet->setCell(1, 1, "TYPED");
    Nastroy->show();
    Nastroy->hide();
    EXPECT_EQ(bases->strvet->cell(1, 1), "TYPED") << "a showing keeps what was typed";
    // An empty count shows that showing and hiding the dialog did not read the file.
    EXPECT_EQ(bases->Panel24->text(), "");

    // Not read yet: "Запись" says so and writes nothing, here and in Россия.
    bases->club(Club::Veteran).writeButton->click();
    bases->rusWrite->click();
    EXPECT_EQ(messages(), std::vector<QString>(2, NotReadText()));
    EXPECT_EQ(Bytes(path("vet.dat")), vet);
    // The Россия file still has its six records, so the refused write did not touch it either.
    EXPECT_EQ(Bytes(path("russia22.dat")).size(), 6 * RegionRecord::Size);

    bases->club(Club::Veteran).readButton->click();
    EXPECT_EQ(bases->Panel24->text(), "2");
    // Two records give twelve rows. Column 0 holds the number, so the call is in column 1.
    EXPECT_EQ(bases->strvet->rowCount(), 12);
    EXPECT_EQ(bases->strvet->cell(1, 1), "UA3AA");
    bases->strvet->setCell(1, 2, "RA9BC");
    bases->club(Club::Veteran).writeButton->click();
    // Record 1 is the second veteran, whose call was changed in row 2 of the grid.
    EXPECT_EQ(ReadRecord<VeteranRecord>(path("vet.dat"), 1).call, "RA9BC");
    EXPECT_EQ(ClubCallLists.of(Club::Veteran), QStringList({"UA3AA", "RA9BC"}));
    // Россия was never read in this test, so its heading row still shows the headings it had
    // before any read.
    EXPECT_EQ(bases->Str_rus->model().rowTexts(0),
              QStringList({"Префикс", "Название", "WAZ", "ITU", "Долгота", "Щирота", "Номер", "OBL", "UTC"}));
}

// At the dialog's own size every heading of every "Базы" grid reads whole;
// a grid whose columns are wider together than its section scrolls sideways
// instead of widening the dialog.
TEST_F(BaseEditorsTest, EveryHeadingIsWholeAtTheDialogsSize) {
    // The dialog's own size, smaller than the 1000 by 900 that showAt sets. Each showAt below
    // resizes it again.
    Nastroy->resize(798, 566);
    struct Section {
        const char *caption;
        std::vector<TStringGrid *> grids;
    };
    const Section sections[] = {
        {"IOTA", {bases->striota, bases->Striota1}},
        {"DXCC", {bases->strdxcc}},
        {"Россия", {bases->Str_rus}},
        {"DIG", {bases->Strdig}},
        {"Ветеран", {bases->strvet}},
        {"AGB", {bases->Stragb}},
        {"KDR", {bases->Strkdr}},
        {"HFC", {bases->Strhfc}},
        {"RCC", {bases->StrRCC}},
        {"СРВС", {bases->Strsrvs}},
    };
    const auto headingsWhole = [](TStringGrid *g, const char *where) {
        QFont bold = g->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The text and the margins a cell keeps on either side of it.
        const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        for (int c = 0; c < g->colCount(); ++c) {
            const QString heading = g->cell(c, 0);
            // Hidden columns and empty headings are not checked.
            if (g->isColumnHidden(c) || heading.isEmpty()) continue;
            // The heading is measured in bold, since the width must hold the text as the heading
            // is drawn.
            EXPECT_GE(g->columnWidth(c), metrics.horizontalAdvance(heading) + margins)
                << where << " " << g->objectName().toStdString() << " \"" << heading.toStdString() << "\"";
        }
    };
    for (const Section &s : sections) {
        showAt(s.caption);
        for (TStringGrid *g : s.grids) headingsWhole(g, "shown");
    }
    // The read rewrites the Россия headings; they stay whole, and the cells
    // read are as wide as their texts.
    bases->rusReadClick();
    QApplication::processEvents();
    // The read writes new headings, so they are checked again, under the label "read".
    headingsWhole(bases->Str_rus, "read");
    const QFontMetrics plain(bases->Str_rus->font());
    for (int r = 1; r <= 6; ++r)
        EXPECT_GE(bases->Str_rus->columnWidth(1), plain.horizontalAdvance(bases->Str_rus->cell(1, r)) + 6) << r;

    showAt("DXCC");
    TStringGrid *dxcc = bases->strdxcc;
    int sum = 0;
    // The width of the visible columns only, since a hidden column takes no room.
    for (int c = 0; c < dxcc->colCount(); ++c) sum += dxcc->isColumnHidden(c) ? 0 : dxcc->columnWidth(c);
    // The sideways-scroll check below only means something if the columns really overflow.
    ASSERT_GT(sum, dxcc->viewport()->width());
    EXPECT_GT(dxcc->horizontalScrollBar()->maximum(), 0);
    // The grid stays within the viewport of the dialog's scroll area, so the overflow goes into
    // its own scroll bar.
    EXPECT_LE(dxcc->width(), Nastroy->nast_data->viewport()->width());
}
