// The QSL window with every other window around it, offscreen: the fill
// from the settings dialog's filters, marks and cards, the call search and
// the received marking through its keys, and the pie.
#include "app/allwindows.h"
#include "common/refrecords.h"
#include "logbook/glawnf.h"
#include "logbook/qsoartwork.h"
#include "logbook/reference.h"
#include "logbook/stationprofile.h"
#include "logtools/dxcc9b.h"
#include "logtools/statist.h"
#include "platform/help.h"
#include "platform/keyboardlayout.h"
#include "platform/printer.h"
#include "qsl/qsl.h"
#include "qsl/qsl_edit.h"
#include "station/nastroy.h"
#include "tests/qsl/qslfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zelmor;
using namespace zelmor::test;

namespace {

// Polls the predicate every 10 ms. QTest::qWait runs the event loop meanwhile, so timers such as
// Timer3 can fire. Returns false once ms have passed without success.
bool WaitFor(const std::function<bool()> &done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

CountryRecord Country(const char *prefix, const char *country) {
    CountryRecord r;
    r.prefix = prefix;
    // The same text fills both prefix fields, and dxcc is "*".
    r.commonPrefix = prefix;
    r.country = country;
    r.dxcc = "*";
    return r;
}

class QslWindowTest : public QslLogTest {
protected:
    void SetUp() override {
        QslLogTest::SetUp();
        QDir(dir_->path()).mkpath("dx");
        // The windows are built for every test. Stopping glawnf's Timer6 keeps its ticks from
        // running while WaitFor spins the event loop.
        CreateAllWindows();
        glawnf->Timer6->stop();
        StationProfile = {};
        StationProfile.call = "QQ0ZZZ";
        StationProfile.country = "European Russia";
        StationProfile.email = "qq0zzz@example.org";
        // All filter boxes start unchecked, so each test checks only the filters it means to use.
        for (QCheckBox *b : {Nastroy->qso1, Nastroy->qso_2, Nastroy->qsl3, Nastroy->qsobanda1, Nastroy->No_qso, Nastroy->n9})
            b->setChecked(false);
        Nastroy->n15->setChecked(false);
        // edit20 caps a card at two QSOs, which is the grouping seen when QSL4 links rows 2 and 3.
        Nastroy->edit20->setText("2");
    }
    void TearDown() override {
        // The windows are destroyed before the profile is reset and the base fixture tears down
        // its folder.
        DestroyAllWindows();
        StationProfile = {};
        QslLogTest::TearDown();
    }
    // The log of the window tests; Japan is confirmed on SSB only.
    void writeJapanLog() {
        WriteAllRecords<CountryRecord>(path("dx/world.dat"), {Country("JA", "Japan"), Country("DL", "Fed. Rep. of Germany"),
                                                              Country("UA", "European Russia")});
        DxccCountryList = {"Japan", "Fed. Rep. of Germany", "European Russia"};
        // JA1B is the only received card for Japan, on 14 in SSB. DL1A on 7.0 is already sent, and
        // the other four are still to send.
        writeLog({Qso("JA1A", QslToSend, "Japan", "14  Mhz", "CW"), Qso("JA1B", QslReceived, "Japan", "14  Mhz", "SSB"),
                  Qso("DL1A", QslToSend, "Fed. Rep. of Germany", "14  Mhz", "CW"),
                  Qso("UA3A", QslToSend, "European Russia", "7.0 Mhz", "CW"),
                  Qso("JA1A", QslToSend, "Japan", "21  Mhz", "CW"), Qso("DL1A", QslSent, "Fed. Rep. of Germany", "7.0 Mhz")});
        // The calls that writing the log logged to the dialog fake are cleared, so tests see only
        // their own.
        test::Dialogs().calls.clear();
    }
    void fill() {
        // N11 starts Timer3. The fill counts as done only when the timer has stopped and the gauge
        // is hidden, since both happen at its end.
        QSL->N11->trigger();
        ASSERT_TRUE(QSL->Timer3->isActive());
        ASSERT_TRUE(WaitFor([] { return !QSL->Timer3->isActive() && QSL->Gauge1->isHidden(); }));
    }
    std::vector<QString> calls() const {
        std::vector<QString> out;
        // The calls are read from the listed rows, starting at row 1.
        for (int r = 1; r <= QSL->qslTable->listedRows(); ++r) out.push_back(QSL->qslTable->cell(QslColCall, r));
        return out;
    }
    void key(QWidget *w, int k) {
        // Only a key press is sent, with no release. The handlers under test react to the press.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
};

} // namespace

TEST_F(QslWindowTest, ShowsItsControlsAndActivationFillsTheSettingsSample) {
    EXPECT_EQ(QSL->windowTitle(), "Распечатка QSL карточек");
    EXPECT_EQ(QSL->N11->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(QSL->QSL4->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(QSL->QSL6->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(QSL->QSL2->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(QSL->N13->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(QSL->strqsl->cell(0, 0), "№ QSO");
    EXPECT_EQ(QSL->strqsl2->cell(1, 0), "Страна");
    // Column 3 of strqsl3 is kept at width 0.
    EXPECT_EQ(QSL->strqsl3->colWidth(3), 0);
    EXPECT_EQ(QSL->Timer2->interval(), 55);
    EXPECT_EQ(QSL->Timer10->interval(), 55);
    EXPECT_EQ(QSL->call->maxLength(), 12);

    writeJapanLog();
    bool printed = false, activated = false;
    // The hooks stand in for printing and activation, so the test sees that they are called
    // without printing anything.
    QslHook.PrintMarkedCards = [&] { printed = true; };
    QslHook.FormActivate = [&] { activated = true; };
    QSL->show();
    EXPECT_TRUE(activated);
    EXPECT_EQ(Nastroy->Edit11->text(), "qq0zzz@example.org");
    EXPECT_FALSE(QSL->mask().isEmpty());
    // The pie fills after the window is shown, so the test waits for it. The title counts all six
    // QSOs.
    ASSERT_TRUE(WaitFor([] { return !QSL->Series1.empty(); }));
    EXPECT_EQ(QSL->ChartTitle, "Количество проведенных QSO 6");
    QTest::mouseClick(QSL->Image4, Qt::LeftButton);
    EXPECT_TRUE(printed);

    FakeHelp help;
    // The fake help receives Image15's call and is uninstalled before checking, so later clicks
    // cannot reach it.
    platform::install(&help);
    QTest::mouseClick(QSL->Image15, Qt::LeftButton);
    platform::install(static_cast<Help *>(nullptr));
    ASSERT_EQ(help.calls.size(), 1u);
    EXPECT_EQ(help.calls[0].command, 15);
    QTest::mouseClick(QSL->Image12, Qt::LeftButton);
    EXPECT_TRUE(qsl_edit->isVisible());

    // The call field types the US layout and asks for a call.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(QSL->call, &in);
    EXPECT_EQ(platform::keyboardLayout().active(), LayoutUs);
    QTest::mouseClick(QSL->call, Qt::LeftButton);
    EXPECT_EQ(QSL->StripMessage, "Укажите Call");
    QTest::keyClicks(QSL->call, "ua1abc");
    EXPECT_EQ(QSL->call->text(), "UA1ABC");
}

TEST_F(QslWindowTest, FillsFromTheSettingsFiltersAndGroupsTheMarkedRows) {
    writeJapanLog();
    Nastroy->qsl3->setChecked(true);
    Nastroy->n9->setChecked(true);
    fill();
    // With qsl3 and n9 checked, the fill keeps DL1A on 14 and both JA1A QSOs.
    EXPECT_EQ(calls(), (std::vector<QString>{"DL1A", "JA1A", "JA1A"}));
    EXPECT_EQ(QSL->strqsl2->cell(1, 1), "Fed. Rep. of Germany");
    EXPECT_EQ(QSL->strqsl2->cell(2, 2), "2");
    EXPECT_TRUE(test::Dialogs().messages().empty());

    // Marks by country, then cards of up to edit20 QSOs.
    QSL->strqsl2Click(2);
    EXPECT_EQ(Statist->windowTitle(), "Japan");
    EXPECT_EQ(QSL->Panel1->text(), "2");
    EXPECT_EQ(QSL->Panel2->text(), "1");
    QSL->QSL4->trigger();
    // QSL4 links row 2 to row 3, and row 3 ends with "0". Unmarking row 2 through strqslClick
    // clears its link and drops Panel1 to one.
    EXPECT_EQ(QSL->qslTable->cell(QslColLink, 2), "3");
    EXPECT_EQ(QSL->qslTable->cell(QslColLink, 3), "0");
    QSL->strqslClick(2);
    EXPECT_EQ(QSL->qslTable->cell(QslColLink, 2), "");
    EXPECT_EQ(QSL->Panel1->text(), "1");
    QSL->QSL7->trigger();
    EXPECT_EQ(QSL->qslTable->cell(QslColMark, 3), "");

    // The DXCC window's chosen mode does not matter: Japan is confirmed on
    // SSB, so "not confirmed" takes Germany and European Russia only.
    DXcc9b->activdxcc();
    DXcc9b->FillDxccTable();
    DXcc9b->CountDxccByMode("CW");
    ASSERT_EQ(DXcc9b->str2->cell(12, 1), ""); // Japan on 14 in CW: not confirmed
    Nastroy->qsl3->setChecked(false);
    Nastroy->n9->setChecked(false);
    Nastroy->No_qso->setChecked(true);
    // Japan has a received card, so "not confirmed" keeps only the German and Russian QSOs that
    // are still to send.
    fill();
    EXPECT_EQ(calls(), (std::vector<QString>{"DL1A", "DL1A", "UA3A"}));

    // Without an own call nothing is filled.
    StationProfile.call.clear();
    // With the own call cleared, N11 starts no timer and the table stays empty.
    QSL->N11->trigger();
    EXPECT_FALSE(QSL->Timer3->isActive());
    EXPECT_EQ(QSL->qslTable->listedRows(), 0);
}

TEST_F(QslWindowTest, TheBandBoxAndItsCheckBoxRebuildTheUnconfirmedCountries) {
    writeJapanLog();
    UnconfirmedBandCountries.clear();
    // Choosing 14 rebuilds the set. Japan is out because JA1B is received on 14, while Russia is
    // in although it has no 14 QSO at all.
    Nastroy->bandbox1->setCurrentText("14  Mhz");
    EXPECT_EQ(UnconfirmedBandCountries, (QSet<QString>{"Fed. Rep. of Germany", "European Russia"}));
    UnconfirmedBandCountries.clear();
    // Clicking the check box rebuilds the set from the current band as well.
    Nastroy->qsobanda1->click();
    EXPECT_EQ(UnconfirmedBandCountries.size(), 2);
    Nastroy->qsobanda1->setChecked(true);
    // Of the unsent QSOs on 14, only DL1A belongs to a country in the set. JA1A is dropped because
    // Japan is confirmed there.
    fill();
    EXPECT_EQ(calls(), (std::vector<QString>{"DL1A"}));
}

TEST_F(QslWindowTest, EnterFindsTheCallsQsosAndEnterInTheGridMarksACardReceived) {
    writeJapanLog();
    QSL->show();
    ASSERT_TRUE(WaitFor([] { return !QSL->Series1.empty(); }));
    QSL->call->setText("JA1A");
    // Return in the call field searches. Column 0 of strnayti then lists the QSO numbers 1 and 5,
    // and the country goes to SearchCountry and Statist.
    key(QSL->call, Qt::Key_Return);
    EXPECT_EQ(QSL->SearchCountry(), "Japan");
    EXPECT_EQ(QSL->strnayti->cell(0, 0), "1");
    EXPECT_EQ(QSL->strnayti->cell(0, 1), "5");
    EXPECT_EQ(Statist->windowTitle(), "Japan");

    // Japan is confirmed on 14 already (JA1B): a second card there.
    QSL->strnayti->setRow(0);
    // Return on a grid row marks that QSO as received in the log and in the grid's column 4. The
    // strip tells whether the band was already confirmed.
    key(QSL->strnayti, Qt::Key_Return);
    EXPECT_EQ(record(0).qslState, QslReceived);
    EXPECT_EQ(QSL->strnayti->cell(4, 0), QslReceived);
    EXPECT_EQ(QSL->StripMessage, "Повторное подтверждение на 14  Mhz");
    EXPECT_EQ(QSL->Series1[3].value, 2); // Получено
    // 21 MHz is new.
    QSL->strnayti->setRow(1);
    key(QSL->strnayti, Qt::Key_Return);
    EXPECT_EQ(QSL->StripMessage, "Новая подтвержденная страна на 21  Mhz");
    EXPECT_EQ(record(4).qslState, QslReceived);
    // The strip text is drawn on Image21 only after a few ticks, so the test waits for
    // StripCounter to pass 3.
    ASSERT_TRUE(WaitFor([] { return QSL->StripCounter > 3; }));
    EXPECT_EQ(QSL->Image21->lastDrawText(), "Новая подтвержденная страна на 21  Mhz");

    // The button marks without the strip; an empty call field marks nothing.
    QsoRecord back = record(4);
    // The record is set back to sent on disk. Image6Click then turns a sent QSO into
    // sent-and-received, with no strip.
    back.qslState = QslSent;
    WriteRecord(path("test.log"), 4, back);
    OpenLog();
    test::Dialogs().calls.clear(); // the name and club lists this folder lacks
    QSL->Image6Click();
    EXPECT_EQ(record(4).qslState, QslSentAndReceived);
    QSL->call->clear();
    QSL->strnayti->setRow(0);
    // With the call field empty, Return on the grid must leave the log bytes as they were, and any
    // message box fails the test.
    const QByteArray before = logBytes();
    key(QSL->strnayti, Qt::Key_Return);
    EXPECT_EQ(logBytes(), before);
    for (const auto &m : test::Dialogs().messages()) ADD_FAILURE() << m.text.toStdString();
}

// Every cell of the search grid is readable whole: each column is at least
// as wide as its widest cell needs, whatever state word a marking puts in.
TEST_F(QslWindowTest, TheSearchGridShowsEveryCellWhole) {
    std::vector<QsoRecord> log;
    for (const QString &state : {QslSentAndReceived, QslNotToSend, QslSent}) {
        QsoRecord r = Qso("UA9ABC/P", state, "Asiatic Russia", "1.8 Mhz", "SSB");
        r.time = "10:05";
        r.date = "24.12.2001";
        log.push_back(r);
    }
    writeLog(log);
    // Each of the six columns must be at least as wide as the view's size hint for its contents.
    const auto expectWhole = [](const char *when) {
        const QAbstractItemView *view = QSL->strnayti;
        for (int c = 0; c < 6; ++c)
            EXPECT_GE(QSL->strnayti->columnWidth(c), view->sizeHintForColumn(c)) << when << ", column " << c;
    };
    QSL->call->setText("UA9ABC/P");
    QSL->FindQsosByCall();
    ASSERT_EQ(QSL->strnayti->cell(4, 0), QslSentAndReceived);
    expectWhole("after the search");
    for (const QString &word : {QslSentAndReceived, QslNotToSend, QslReceived}) {
        // A marking writes a new state word into the cell without a new search. The column still
        // has to fit that word.
        QSL->strnayti->setCell(4, 1, word); // as a marking writes it, with no new search
        expectWhole(qPrintable(word));
    }
    // The horizontal scroll bar is not forced off, so a width over the view can still be reached.
    EXPECT_NE(QSL->strnayti->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}
