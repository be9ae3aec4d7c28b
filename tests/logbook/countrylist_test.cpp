// The QSO window's country list and the cycle through the countries of an
// ambiguous prefix: on the shipped country table, and on small tables that
// show the cycle and a blank record.
#include "tests/logbook/qsowindow_fixture.h"

#include "logbook/countrylist.h"
#include "platform/paths.h"

#include <QFile>
#include <QFrame>
#include <QScrollBar>

using namespace zelmor;
using test::QsoWindowTest;

namespace {

class CountryListTest : public QsoWindowTest {
protected:
    // The clock is fixed at noon so each expected local time follows from the UTC offset alone:
    // "-5,0" gives 17:00, "-1,0" gives 13:00 and "4,0" gives 8:00.
    void SetUp() override {
        QsoWindowTest::SetUp();
        test::Clock().time = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    }
    // Any old table is removed first because QFile::copy does not overwrite an existing file. A
    // failed ASSERT here returns only from this helper, not from the test.
    void useShippedTable() {
        QFile::remove(path("dx/world.dat"));
        ASSERT_TRUE(QFile::copy(test::SourceDir() + "/data/dx/world.dat", path("dx/world.dat")));
        ASSERT_TRUE(LoadCountryTable(&form1->strw->model()));
    }
    // The records replace the table file at the same path the shipped table uses, and the grid
    // model is reloaded from it.
    void useTable(const std::vector<CountryRecord> &records) {
        WriteAllRecords<CountryRecord>(path("dx/world.dat"), records);
        ASSERT_TRUE(LoadCountryTable(&form1->strw->model()));
    }
    static const StringGridModel &grid() { return form1->strw->model(); }
    static QStringList selectedRow() { return grid().rowTexts(SelectedCountryRow); }
    // Scans column 0 from the top and returns the first row holding the prefix, or -1 if none
    // does.
    static int rowOfPrefix(const QString &prefix) {
        for (int r = 0; r < grid().rowCountValue(); ++r)
            if (grid().cell(0, r) == prefix) return r;
        return -1;
    }
    // A snapshot of the global Dx fields. The defaulted == compares all eleven, so one comparison
    // shows that an action changed none of them.
    struct Values {
        QString country, waz, itu, continent, lat, lon, offset, common, local, region, regionCode;
        bool operator==(const Values &) const = default;
    };
    static Values values() {
        return {DxCountry, DxWaz, DxItu, DxContinent, DxLatitude, DxLongitude, DxUtcOffset,
                DxCommonPrefix, DxLocalTime, DxRegionName, DxRegionCode};
    }
};

TEST_F(CountryListTest, SearchesOnTheShippedTable) {
    useShippedTable();
    struct Case {
        const char *mpf, *row, *country;
    };
    // The longest leading part that is a prefix of the list.
    for (const Case &c : {Case{"UA9", "UA9", "Asiatic Russia"}, Case{"UA3", "U", "European Russia"}}) {
        form1->mpf->setText(QString::fromLatin1(c.mpf));
        EXPECT_EQ(selectedRow(), QStringList({c.row, c.country})) << c.mpf;
        // The widget's current row must follow the selected row, not only the model's selection.
        EXPECT_EQ(form1->strw->currentIndex().row(), SelectedCountryRow) << c.mpf;
    }
    // The first country whose name begins with the text, exactly as typed.
    form1->mdxcc->setText("Bel");
    EXPECT_EQ(selectedRow(), QStringList({"EU", "Belarus"}));
    // Lowercase "bel" finds nothing, as the free function's -1 below shows, so the earlier Belarus
    // selection stays in place.
    form1->FindCountryRowByText("bel", CountryListCountryColumn);
    EXPECT_EQ(selectedRow(), QStringList({"EU", "Belarus"}));
    EXPECT_EQ(FindCountryRowByText(grid(), u"bel", CountryListCountryColumn), -1);
    // The country field keeps a capital first letter.
    form1->mdxcc->clear();
    // Typing through key events, unlike setText, goes through the field's input handling, which
    // turns the first letter into a capital.
    type(form1->mdxcc, "bel");
    EXPECT_EQ(form1->mdxcc->text(), "Bel");
}

TEST_F(CountryListTest, TheChosenRowTakesItsOwnRecord) {
    useShippedTable();
    showWindow();
    // Enter on row "K": the record of "K" itself, not the last US record.
    form1->strw->setRow(rowOfPrefix("K"));
    form1->strw->setFocus();
    key(form1->strw, Qt::Key_Return);
    EXPECT_EQ(DxCountry, "United States");
    EXPECT_EQ(DxWaz, "05");
    EXPECT_EQ(DxItu, "08");
    EXPECT_EQ(DxCommonPrefix, "K");
    EXPECT_EQ(focused(), form1->call);

    // Shift+F9: the part after "/" names the country.
    form1->call->setText("UA3ABC/UN7");
    key(form1->call, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(DxCountry, "Kazakhstan");
    EXPECT_EQ(DxItu, "30");
    EXPECT_EQ(DxUtcOffset, "-5,0");
    EXPECT_EQ(DxLocalTime, "17:00");
    // A part that is no prefix, or no "/" at all: nothing changes.
    for (const char *call : {"UA3ABC/P", "UA3ABC"}) {
        // Each call is analysed first, so the snapshot holds that call's own values before
        // Shift+F9 is pressed.
        analyse(QString::fromLatin1(call));
        const Values before = values();
        const int row = SelectedCountryRow;
        key(form1->call, Qt::Key_F9, Qt::ShiftModifier);
        EXPECT_TRUE(values() == before) << call;
        EXPECT_EQ(SelectedCountryRow, row) << call;
    }
}

TEST_F(CountryListTest, ShiftF6OpensTheListAtTheCallsPrefixAndClosesIt) {
    useShippedTable();
    showWindow();
    analyse("UA9ABC");
    // An unambiguous call leaves no candidates, so Shift+F6 opens the list instead of cycling.
    ASSERT_EQ(CountryCandidates.size(), 0);
    key(form1->call, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_FALSE(form1->Panel5->isHidden());
    EXPECT_EQ(focused(), form1->strw);
    EXPECT_EQ(selectedRow(), QStringList({"UA9", "Asiatic Russia"}));
    key(form1->strw, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(form1->Panel5->isHidden());
    EXPECT_EQ(focused(), form1->call);
    // The picture takes the selected country and hides the list.
    form1->Panel5->show();
    form1->mpf->setText("DL");
    form1->Image19->press(false);
    form1->Image19->release();
    EXPECT_EQ(DxCountry, "Fed. Rep. of Germany");
    EXPECT_TRUE(form1->Panel5->isHidden());
}

TEST_F(CountryListTest, TheListShowsTenRowsAndTakesTheChoiceInEveryLook) {
    useShippedTable();
    for (const Look &look : EveryLook) {
        // Each failure is labelled with the look's name and whether it is compact.
        SCOPED_TRACE(std::string(look.text) + (look.compact ? " compact" : ""));
        showInLook(look);
        analyse("JA1ABC");
        key(form1->call, Qt::Key_F6, Qt::ShiftModifier);
        ASSERT_TRUE(form1->Panel5->isVisible());
        // Pending layout events are processed so the sizes below are final.
        QApplication::processEvents();
        // Ten whole rows at least, both columns, the rest a scroll away.
        TStringGrid *list = form1->strw;
        EXPECT_GE(list->viewport()->height(), 10 * list->rowHeight(0));
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // Inside the window's outline and over whatever lies there.
        const QRect place(form1->Panel5->mapTo(form1, QPoint(0, 0)), form1->Panel5->size());
        EXPECT_TRUE((QRegion(place) - visibleArea()).isEmpty());
        // The widget at the centre of the list's viewport must be the panel or one of its
        // children, so nothing else covers the list.
        QWidget *top = form1->childAt(list->mapTo(form1, list->viewport()->geometry().center()));
        EXPECT_TRUE(top && (top == form1->Panel5 || form1->Panel5->isAncestorOf(top)));
        // The operator's choice: a country typed, Enter in the list.
        type(form1->mdxcc, "Belarus");
        key(list, Qt::Key_Return);
        EXPECT_EQ(DxCountry, "Belarus");
        EXPECT_TRUE(form1->Panel5->isHidden());
        EXPECT_EQ(focused(), form1->call);
    }
}

TEST_F(CountryListTest, TheRegionStaysOnlyWithItsOwnCountry) {
    useShippedTable();
    // The region table holds one entry with code "12", which "UA3ABC" resolves to.
    WriteAllRecords<RegionRecord>(path("russia22.dat"), {test::Region("3A", "г.Москва", "37,62", "55,75", "12", "16", "29")});
    struct Case {
        const char *prefix, *country, *region;
    };
    for (const Case &c : {Case{"DL", "Fed. Rep. of Germany", ""}, Case{"R", "European Russia", "12"}}) {
        SCOPED_TRACE(c.prefix);
        // Each pass analyses again, because the previous pass changed the country.
        analyse("UA3ABC");
        ASSERT_EQ(DxRegionCode, "12");
        form1->mpf->setText(QString::fromLatin1(c.prefix));
        // Taking "DL" must clear the region code on save. Taking "R", also European Russia, keeps
        // "12".
        form1->ApplyCountryFromGrid();
        ASSERT_TRUE(form1->SaveQso());
        const QsoRecord r = logRecords().back();
        EXPECT_EQ(r.country, QString::fromLatin1(c.country));
        EXPECT_EQ(r.regionNumber, QString::fromLatin1(c.region));
    }
}

TEST_F(CountryListTest, ShiftF6CyclesTheCandidatesWithTheirOwnValues) {
    CountryRecord bouvet = test::Country("3Y/B", "Bouvet", "38", "67", "-54,42", "3,36", "-1,0", "AF");
    CountryRecord peter = test::Country("3Y/P", "Peter 1 Island", "12", "72", "-68,77", "-90,58", "4,0", "SA");
    // The parent "3Y" ends with "1,2,", and the candidates below are records 1 and 2, the
    // positions of Bouvet and Peter in this table.
    useTable({test::Country("3Y", "Antarctica", "13", "73", "-90,0", "0,0", "0,0", "SA", "1,2,"), bouvet, peter});
    showWindow();
    DxPrefix = "3Y";
    form1->LookupCountryByPrefix();
    EXPECT_EQ(StatusText, "Определите страну нажатием Shift+F6");
    EXPECT_EQ(CountryCandidates.record, (QList<qint64>{1, 2}));
    // Each candidate's time entry is its own UTC offset, taken from its record.
    EXPECT_EQ(CountryCandidates.time, (QStringList{"-1,0", "4,0"}));
    // A call still waiting for its analysis: the analysis runs first, so the
    // candidates are the call's own.
    analyse("UA9ABC");
    // Setting the text starts Timer4 while the earlier call's values are still in place. Shift+F6
    // must run the pending analysis first, so the cycle uses the candidates of "3Y0Y".
    form1->call->setText("3Y0Y");
    ASSERT_TRUE(form1->Timer4->isActive());
    key(form1->call, Qt::Key_F6, Qt::ShiftModifier);
    struct Step {
        const char *country, *waz, *itu, *common, *local;
    };
    // The cycle goes through two candidates and wraps around. Peter's "4,0" gives 8:00 and
    // Bouvet's "-1,0" gives 13:00.
    const Step steps[] = {{"Peter 1 Island", "12", "72", "3Y/P", "8:00"},
                          {"Bouvet", "38", "67", "3Y/B", "13:00"},
                          {"Peter 1 Island", "12", "72", "3Y/P", "8:00"}};
    bool first = true;
    for (const Step &s : steps) {
        // The first step checks the press made above, so only later steps press again.
        if (!first) key(form1->call, Qt::Key_F6, Qt::ShiftModifier);
        first = false;
        EXPECT_EQ(DxCountry, QString::fromLatin1(s.country));
        EXPECT_EQ(DxWaz, QString::fromLatin1(s.waz));
        EXPECT_EQ(DxItu, QString::fromLatin1(s.itu));
        EXPECT_EQ(DxCommonPrefix, QString::fromLatin1(s.common));
        EXPECT_EQ(DxLocalTime, QString::fromLatin1(s.local));
    }
    // Cycling never opens the list.
    EXPECT_TRUE(form1->Panel5->isHidden());
    // Saving takes the values of the last candidate in the cycle, not those of the parent "3Y".
    ASSERT_TRUE(form1->SaveQso());
    EXPECT_EQ(logRecords().back().country, "Peter 1 Island");
    EXPECT_EQ(logRecords().back().waz, "12");
}

TEST_F(CountryListTest, ABlankRecordGivesNoRowAndHidesNothing) {
    useTable({CountryRecord{}, test::Country("UA", "European Russia", "16", "29", "55,75", "37,62", "-3", "EU"),
              test::Country("DL", "Fed. Rep. of Germany", "14", "28", "51,0", "10,0", "-1", "EU")});
    // The blank record still counts among the prefixes but gets no grid row, so the first row is a
    // real one.
    EXPECT_EQ(PrefixList.size(), 3);
    ASSERT_EQ(grid().rowCountValue(), 2);
    EXPECT_FALSE(grid().cell(0, 0).isEmpty());
    form1->mdxcc->setText("Fed");
    EXPECT_EQ(selectedRow(), QStringList({"DL", "Fed. Rep. of Germany"}));
    // The blank record must not stop the analysis from resolving "DL".
    analyse("DL1ABC");
    EXPECT_EQ(DxCountry, "Fed. Rep. of Germany");
}

TEST_F(CountryListTest, TakingACountryWithoutItsTableChangesNothing) {
    useShippedTable();
    analyse("UA9ABC");
    form1->mpf->setText("DL");
    const Values before = values();
    // The table is removed after the analysis, so applying the grid's choice finds no file. It
    // shows exactly one message and leaves every value as it was.
    QFile::remove(path("dx/world.dat"));
    form1->ApplyCountryFromGrid();
    EXPECT_TRUE(values() == before);
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_EQ(test::Dialogs().messages()[0].text, "Нет файла \" World.dat\"");
}

TEST(CountryListSearch, IncrementalSearchTakesTheLastRowOfTheLongestPart) {
    // The model is 2 columns by 5 rows, and setCell takes the column first.
    StringGridModel g(2, 5);
    const char *rows[5][2] = {{"U", "European Russia"}, {"UA", "European Russia"}, {"UA9", "Asiatic Russia"},
                              {"UA9", "Asiatic Russia (2)"}, {"UB", "European Russia"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) g.setCell(c, r, QString::fromUtf8(rows[r][c]));
    // "UA9XYZ": the longest leading part with rows is "UA9", at rows 2 and 3, and the last one, 3,
    // is taken. "UA3" falls back to "UA" (row 1) and "UC" to "U" (row 0). "W" and the empty text
    // match nothing.
    EXPECT_EQ(FindCountryRowIncremental(g, u"UA9XYZ", 0), 3);
    EXPECT_EQ(FindCountryRowIncremental(g, u"UA3", 0), 1);
    EXPECT_EQ(FindCountryRowIncremental(g, u"UC", 0), 0);
    EXPECT_EQ(FindCountryRowIncremental(g, u"W", 0), -1);
    EXPECT_EQ(FindCountryRowIncremental(g, u"", 0), -1);
    // A shorter cell never matches a longer text.
    EXPECT_EQ(FindCountryRowByText(g, u"European Russias", 1), -1);
    // "Asiatic" begins rows 2 and 3, and the text search takes the first of them.
    EXPECT_EQ(FindCountryRowByText(g, u"Asiatic", 1), 2);
}

} // namespace
