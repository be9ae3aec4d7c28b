// The search window driven through its controls and handlers, offscreen.
#include "app/allwindows.h"
#include "logbook/form1.h"
#include "logbook/glawnf.h"
#include "logbook/startup.h"
#include "logbook/settingsstore.h"
#include "logbook/reference.h"
#include "logtools/award.h"
#include "logtools/logsearch.h"
#include "logtools/otchet.h"
#include "logtools/poisk.h"
#include "logtools/searchgrid.h"
#include "platform/paths.h"
#include "tests/logtools/searchfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace zelmor;
using namespace zelmor::test;

namespace {
class PoiskTest : public SearchLogTest {
protected:
    void SetUp() override {
        SearchLogTest::SetUp();
        CreateAllWindows();
        // Stopped so the main window's timer cannot fire while a test runs. That window exists
        // only after CreateAllWindows, which is why this comes after it.
        glawnf->Timer6->stop();
        StartupHook = {};
        OpenLog();
        w_ = poisk;
        // Loaded after OpenLog, so before each test the grid lists the whole fixture log.
        w_->LoadLogIntoLists();
        refreshed_ = 0;
        // Replaces the real refresh with a counter. SavingAnEditedCell expects exactly one refresh
        // from one confirmed save.
        RefreshLogGrid = [this] { ++refreshed_; };
    }
    void TearDown() override {
        // Cleared before the windows are destroyed, so no hook is left holding a lambda that
        // captures this fixture.
        RefreshLogGrid = nullptr;
        DestroyAllWindows();
        SearchLogTest::TearDown();
    }
    // The model index takes (row, column), while Str->cell and setCell take (column, row). So
    // select(2, 14) and cell(14, 2) name the same cell.
    void select(int row, int col) { w_->Str->setCurrentIndex(w_->StrRows->index(row, col)); }
    std::vector<int> listed() const {
        std::vector<int> out;
        // Row 0 is the heading row, so listed rows run from 1 to listedCount. Column 0 holds each
        // row's QSO number.
        for (int r = 1; r <= w_->StrRows->listedCount(); ++r) out.push_back(w_->Str->cell(0, r).toInt());
        return out;
    }
    void search() {
        // Clears the recorded dialogs so that messages() afterwards holds only what this search
        // showed.
        test::Dialogs().calls.clear();
        w_->RunSearch();
    }
    Tpoisk *w_ = nullptr;
    int refreshed_ = 0;
};
} // namespace

TEST_F(PoiskTest, ListsTheWholeLogAndDeletedRowsGreyed) {
    // Ten QSOs plus the heading row and one blank row after them give 12 rows. Column 22 holds the
    // deletion mark, and only the marked row gets a foreground colour.
    EXPECT_EQ(w_->Str->rowCount(), 12);
    EXPECT_EQ(w_->Str->cell(1, 1), "UA3ABC");
    EXPECT_EQ(w_->Str->cell(22, 7), "Delet");
    EXPECT_TRUE(w_->StrRows->data(w_->StrRows->index(7, 1), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(w_->StrRows->data(w_->StrRows->index(6, 1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(w_->Str->cell(1, 11), ""); // the blank row after the last
    EXPECT_EQ(w_->Str->cell(0, 0), "№ QSO");
}

TEST_F(PoiskTest, SearchByTheControls) {
    search();
    // With no criteria set, nothing is listed; only the heading and the blank row remain.
    EXPECT_EQ(w_->Str->rowCount(), 2);
    EXPECT_EQ(w_->Str->cell(1, 1), "");

    w_->wordp1->setText("Germany");
    // The country list may hold a duplicate entry; the result is still the three QSOs 1, 5 and 7.
    w_->Lworx1->addItems({"Japan", "Germany", "Japan"});
    w_->cbm->setEditText("SSB");
    search();
    EXPECT_EQ(listed(), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(w_->FoundCount, 3);
    // Three listed rows plus the heading and the blank row give 5.
    EXPECT_EQ(w_->Str->rowCount(), 5);

    // N10Click empties the country list. The next search then goes by the call patterns in Memo1,
    // one per line, and the end date.
    w_->N10Click();
    EXPECT_EQ(w_->Lworx1->count(), 0);
    w_->Memo1->setPlainText("UA3***\nW1**");
    w_->mdata2->setText("01.01.2000");
    search();
    EXPECT_EQ(listed(), (std::vector<int>{1, 2}));
}

TEST_F(PoiskTest, DateProblemsAreReported) {
    // An impossible start date stops the search with one message quoting it, and nothing is
    // listed.
    w_->mdata1->setText("31.02.2024");
    search();
    EXPECT_EQ(w_->StrRows->listedCount(), 0);
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_TRUE(test::Dialogs().messages()[0].text.contains("31.02.2024"));

    auto qsos = TenQsos();
    // QSO 3 gets the empty date mask. A date-bounded search leaves it out, and one message gives
    // the count 1 and the record's number.
    qsos[2].date = "  .  .    ";
    WriteAllRecords(log_, qsos);
    w_->mdata1->setText("01.01.2000");
    search();
    EXPECT_EQ(listed(), (std::vector<int>{1, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_TRUE(test::Dialogs().messages()[0].text.contains(": 1 "));
    EXPECT_TRUE(test::Dialogs().messages()[0].text.contains("№ 3"));
}

TEST_F(PoiskTest, SortListsTheWholeLogAfterASearch) {
    w_->mEdit1->setText("9");
    search();
    ASSERT_EQ(listed(), (std::vector<int>{9, 10}));
    // With column 1 selected, N23Click lists all ten QSOs in a new order rather than only the two
    // found, and the grid is back to 12 rows.
    select(1, 1);
    w_->N23Click();
    EXPECT_EQ(listed(), (std::vector<int>{7, 6, 8, 5, 2, 1, 3, 4, 9, 10}));
    EXPECT_EQ(w_->Str->rowCount(), 12);
}

TEST_F(PoiskTest, EditModeCaptionsAndEditor) {
    auto qsos = TenQsos();
    // Two more QSOs are added so that row 12 holds a real record, and the listing is reloaded to
    // include them.
    qsos.push_back(Qso(11, "R1A", "Japan"));
    qsos.push_back(Qso(12, "R2A", "Japan"));
    WriteAllRecords(log_, qsos);
    w_->LoadLogIntoLists();
    // Shown first, since isVisible is only true for widgets whose window is shown.
    w_->show();
    w_->N24->setChecked(true);
    // Setting the check and then calling the handler enters edit mode: Timer3 starts and the save
    // item N27 appears.
    w_->N24Click();
    EXPECT_TRUE(w_->Timer3->isActive());
    EXPECT_TRUE(w_->N27->isVisible());
    select(12, 2);
    // Clicking a cell names its QSO and column in the captions of N27, N26 and Label2. Only that
    // column's editor, search_name for column 2, is shown.
    w_->StrClick();
    EXPECT_EQ(w_->N27->text(), "Сохранить QSO № 12 колонка: Name");
    EXPECT_EQ(w_->N26->text(), "Заполнить ячейку: QSO № 12 колонка: Name");
    EXPECT_EQ(w_->Label2->text(), "Редактируем QSO №12 колон.:Name");
    EXPECT_TRUE(w_->search_name->isVisible());
    EXPECT_FALSE(w_->search_call->isVisible());
    w_->N24->setChecked(false);
    w_->N24Click();
    EXPECT_FALSE(w_->search_name->isVisible());
    EXPECT_FALSE(w_->Timer3->isActive());
}

TEST_F(PoiskTest, SavingAnEditedCell) {
    select(2, 2);
    w_->search_name->setText("Пётр");
    // FillRow copies the editor's text into the selected grid cell only; the log file changes only
    // on SaveEditedCell.
    w_->FillRow();
    EXPECT_EQ(w_->Str->cell(2, 2), "Пётр");

    const QByteArray before = bytes();
    // SaveEditedCell asks first; answering No leaves the file byte for byte as it was.
    test::Dialogs().answers = {MbNo};
    w_->SaveEditedCell();
    EXPECT_EQ(bytes(), before);

    test::Dialogs().answers = {MbYes};
    w_->SaveEditedCell();
    // Grid row 2 is record index 1, because row 0 is the heading.
    EXPECT_EQ(record(1).name, "Пётр");
    EXPECT_EQ(refreshed_, 1);

    // A country edit reaches LogColumns.
    select(2, 14);
    // Column 14 is the country. Saving it also updates the in-memory LogCountries entry for that
    // record.
    w_->Str->setCell(14, 2, "France");
    test::Dialogs().answers = {MbYes};
    w_->SaveEditedCell();
    EXPECT_EQ(LogCountries[1], "France");

    // The blank date mask does not fill the cell; an impossible date is not written.
    select(2, 4);
    // An empty date editor does not overwrite the cell, so the record's existing date stays.
    w_->search_date->clear();
    w_->FillRow();
    EXPECT_EQ(w_->Str->cell(4, 2), "31.12.99");
    // The impossible date does reach the cell. The save asks its question, is then refused, and
    // the file stays unchanged.
    w_->search_date->setText("31.02.2024");
    w_->FillRow();
    const QByteArray beforeDate = bytes();
    test::Dialogs().calls.clear();
    test::Dialogs().answers = {MbYes};
    w_->SaveEditedCell();
    EXPECT_EQ(bytes(), beforeDate);
    EXPECT_EQ(test::Dialogs().messages().size(), 2u); // the question, then the refusal
}

TEST_F(PoiskTest, AnEditOfARecordNoLongerInTheLogWritesNothing) {
    auto qsos = TenQsos();
    qsos.resize(5);
    WriteAllRecords(log_, qsos); // the log shrank after the listing
    const QByteArray before = bytes();
    select(8, 2);
    // The listing still has ten rows after the file was cut to five, so row 8 points past the
    // records left. The save writes nothing and reports ERROR.
    w_->Str->setCell(2, 8, "X");
    test::Dialogs().answers = {MbYes};
    w_->SaveEditedCell();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(test::Dialogs().messages().back().caption, "ERROR");
}

TEST_F(PoiskTest, SaveTheListingAsALog) {
    // The listing is records 6, 1 and 8 in that order. Saving renumbers them 1 to 3 and keeps
    // every other field, the deletion mark included.
    w_->StrRows->setListing(LogFilePath(), {6, 1, 8});
    // An edit made in the grid but never saved to the log is still carried into the new file.
    w_->Str->setCell(2, 2, "Edited");
    // A name without the .log ending gets log.dat appended, so "abc" becomes abclog.dat.
    test::Dialogs().fileAnswers = {path("abc")};
    w_->N3Click();
    const auto saved = ReadAllRecords<QsoRecord>(path("abclog.dat"));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].number, "1");
    EXPECT_EQ(saved[1].number, "2");
    EXPECT_EQ(saved[2].number, "3");
    EXPECT_EQ(saved[0].call, "DL1AB");
    EXPECT_EQ(saved[0].deleteMark, "Delet");
    EXPECT_EQ(saved[1].name, "Edited");
    EXPECT_EQ(saved[2].call, "W1AW");
    // After saving, the working directory is the program folder.
    EXPECT_EQ(QDir::currentPath(), ProgramDir);

    // "abc" again: the derived file exists; Yes replaces it with exactly the rows.
    WriteAllRecords(path("abclog.dat"), TenQsos());
    test::Dialogs().calls.clear();
    test::Dialogs().fileAnswers = {path("abc")};
    test::Dialogs().answers = {MbYes};
    w_->N3Click();
    EXPECT_EQ(RecordIO::Count(path("abclog.dat"), QsoRecord::Size), 3);
    // One question, naming the file the listing replaces.
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_EQ(test::Dialogs().messages()[0].text, QStringLiteral("Файл \"%1\" уже есть. Заменить его?").arg(path("abclog.dat")));
    // No keeps the file.
    WriteAllRecords(path("abc.log"), TenQsos());
    // A name ending in .log is used as given. No keeps its ten records, and no abc.loglog.dat is
    // created.
    test::Dialogs().fileAnswers = {path("abc.log")};
    test::Dialogs().answers = {MbNo};
    w_->N3Click();
    EXPECT_EQ(RecordIO::Count(path("abc.log"), QsoRecord::Size), 10);
    EXPECT_FALSE(QFile::exists(path("abc.loglog.dat")));

    // The current log is refused and stays as it was.
    const QByteArray before = bytes();
    test::Dialogs().calls.clear();
    // Choosing the open log itself is refused with ERROR, and LogColumns keeps its ten entries.
    test::Dialogs().fileAnswers = {log_};
    w_->N3Click();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(test::Dialogs().messages().back().caption, "ERROR");
    EXPECT_EQ(LogColumns.size(), 10);

    // An unwritable target: the system's reason, and no file.
    RecordIO::Touch(path("plainfile"));
    test::Dialogs().calls.clear();
    test::Dialogs().fileAnswers = {path("plainfile/abc")};
    w_->N3Click();
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_TRUE(test::Dialogs().messages()[0].text.contains("plainfile/abclog.dat"));
    EXPECT_FALSE(QFile::exists(path("plainfile/abclog.dat")));

    // An empty listing writes no file.
    w_->StrRows->setListing(LogFilePath(), {});
    test::Dialogs().calls.clear();
    test::Dialogs().fileAnswers = {path("empty")};
    w_->N3Click();
    EXPECT_FALSE(QFile::exists(path("emptylog.dat")));
    EXPECT_EQ(test::Dialogs().calls.size(), 1u); // a message, no save dialog
}

TEST_F(PoiskTest, OnlyTheCheckedFormatPrints) {
    WriteDefaultSettings();
    // Each print job is named after its format. After N13Click, N31 is unchecked and only listing1
    // prints; after N12Click, only the application form prints.
    w_->N31Click();
    w_->N13Click();
    EXPECT_FALSE(w_->N31->isChecked());
    w_->PrintSearchResult();
    EXPECT_EQ(test::Printer().jobs, (std::vector<QString>{"listing1"}));
    test::Printer().clear();
    w_->N12Click();
    w_->PrintSearchResult();
    EXPECT_EQ(test::Printer().jobs, (std::vector<QString>{"application"}));
}

TEST_F(PoiskTest, FontDialogsWriteTheReportFonts) {
    WriteDefaultSettings();
    FontChoice red;
    red.name = "times new roman";
    red.size = 12;
    red.colour = 255;
    test::Dialogs().fontAnswers = {red};
    // The report font is stored in settings under zelmor\отчет, with size and colour kept as text.
    w_->N6Click();
    EXPECT_EQ(RegReadString("zelmor\\отчет", "fontnam"), "times new roman");
    EXPECT_EQ(RegReadString("zelmor\\отчет", "fontsiz"), "12");
    EXPECT_EQ(RegReadString("zelmor\\отчет", "fontcol"), "255");
    test::Dialogs().fontAnswers = {std::nullopt};
    w_->N6Click(); // cancelled: nothing changes
    EXPECT_EQ(RegReadString("zelmor\\отчет", "fontsiz"), "12");

    FontChoice face;
    face.name = "arial";
    test::Dialogs().fontAnswers = {face};
    // The report window's N4Click writes only the face name, under font2.
    otchet->N4Click();
    EXPECT_EQ(RegReadString("zelmor\\отчет", "font2"), "arial");
}

TEST_F(PoiskTest, ReloadsOnShowAndFromAnotherWindowButNotAfterABox) {
    // A one-record listing stands in for a stale grid; showing the window reloads all ten rows.
    // Activation is asynchronous offscreen, hence the QTRY waits.
    w_->StrRows->setListing(LogFilePath(), {0});
    w_->show();
    QTRY_COMPARE_WITH_TIMEOUT(w_->StrRows->listedCount(), 10, 10000);

    QWidget other(nullptr, Qt::Window);
    other.show();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 10000);
    w_->StrRows->setListing(LogFilePath(), {0});
    // Returning from another top-level window reloads the listing again.
    w_->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(w_->isActiveWindow(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(w_->StrRows->listedCount(), 10, 10000);

    // This dialog is owned by the search window. Returning from it must not reload, so the one-row
    // listing has to survive.
    QDialog box(w_);
    box.show();
    box.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(box.isActiveWindow(), 10000);
    w_->StrRows->setListing(LogFilePath(), {0});
    box.hide();
    w_->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(w_->isActiveWindow(), 10000);
    // The activation has been handled by now: no reload is pending, and none
    // comes later.
    EXPECT_FALSE(w_->Timer2->isActive());
    // The wait gives any delayed reload time to run before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(w_->StrRows->listedCount(), 1);
}

TEST_F(PoiskTest, TheAwardWindowsGridPrintsAsItsApplication) {
    WriteDefaultSettings();
    award->Edit3->setText("R3AA Petrov");
    // Row 1 of Str3 is a QSO and row 2 the totals. awardred prints the grid as one award job, and
    // the signature line ends in Edit3's text.
    award->Str3->setRowCount(4);
    const QStringList row1 = {"1", "UA3ABC", "01.01.2000", "10:00", "14  Mhz", "59", "10", ""};
    for (int c = 0; c < 8; ++c) award->Str3->setCell(c, 1, row1[c]);
    award->Str3->setCell(0, 2, "Итого:");
    award->Str3->setCell(6, 2, "10");
    ASSERT_TRUE(otchet->awardred());
    ASSERT_EQ(test::Printer().jobs, (std::vector<QString>{"award"}));
    const RecordingCanvas &c = *test::Printer().last();
    EXPECT_NE(c.findText("Подпись :  ........................R3AA Petrov"), nullptr);
    const auto *points = c.findText("10");
    ASSERT_NE(points, nullptr);
    // Row 1 prints at y 810, the first row of the application form. The points column is 1900 to
    // the right of the number column at x 140.
    EXPECT_EQ(points->x1, 140 + 1900); // column 6, under "Очки"
    EXPECT_EQ(points->y1, 810);
    EXPECT_NE(c.findText("Итого:"), nullptr);
}

TEST_F(PoiskTest, CountryCompletionFillsTheCountryList) {
    // Two entries start with "Ja", so typing it shows List1 with both.
    DxccCountryList = QStringList{"Japan", "Jan Mayen", "Germany"};
    auto key = [](QWidget *w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    w_->wordp1->setText("Ja");
    EXPECT_FALSE(w_->List1->isHidden());
    ASSERT_EQ(w_->List1->count(), 2);
    // Down moves into the list on its first row. Return copies that entry into wordp1, adds it to
    // Lworx1 and hides the list.
    key(w_->wordp1, Qt::Key_Down);
    EXPECT_EQ(w_->List1->currentRow(), 0);
    key(w_->List1, Qt::Key_Return);
    EXPECT_EQ(w_->wordp1->text(), "Japan");
    ASSERT_EQ(w_->Lworx1->count(), 1);
    EXPECT_EQ(w_->Lworx1->item(0)->text(), "Japan");
    EXPECT_TRUE(w_->List1->isHidden());
    // Text with no match hides the list; N14Click then empties Lworx1.
    w_->wordp1->setText("Xyz");
    EXPECT_TRUE(w_->List1->isHidden());
    w_->N14Click();
    EXPECT_EQ(w_->Lworx1->count(), 0);
}
