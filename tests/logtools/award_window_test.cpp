// The user award window driven through its controls and handlers, offscreen:
// awards defined, stored, chosen, counted, charted and printed.
#include "app/allwindows.h"
#include "logbook/glawnf.h"
#include "logbook/settingscatalogue.h"
#include "logbook/settingsstore.h"
#include "logbook/startup.h"
#include "logtools/award.h"
#include "logtools/awardview.h"
#include "logtools/newaw.h"
#include "logtools/poisk.h"
#include "tests/logtools/userawardsfixture.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace zelmor;
using namespace zelmor::test;

namespace {

// The fixture opens every window over the award log set up by AwardLogTest and stops glawnf's
// Timer6 so it cannot fire inside a test. It clears StartupHook and points w_ at the global award
// window. TearDown destroys the windows before the base tears down its log and settings.
class AwardWindowTest : public AwardLogTest {
protected:
    void SetUp() override {
        AwardLogTest::SetUp();
        CreateAllWindows();
        glawnf->Timer6->stop();
        StartupHook = {};
        w_ = award;
    }
    void TearDown() override {
        DestroyAllWindows();
        AwardLogTest::TearDown();
    }
    // The conditions of "RDA" typed into the window.
    void typeRda(bool repeats, bool points) {
        // Rda builds the RDA definition with the two switches, and ShowConditions fills the
        // window's controls from it as if typed.
        w_->ShowConditions(Rda(repeats, points));
    }
    // An ASSERT failure here returns only from this helper, and the calling test goes on without
    // the award selected.
    void choose(const QString &name) {
        const int i = w_->awardBox->findText(name);
        ASSERT_GE(i, 0);
        w_->awardBox->setCurrentIndex(i);
    }
    // A new award named as the name dialog's "OK" adds it.
    void addAward(const QString &name) {
        w_->N1Click();
        newaw->Edit1->setText(name);
        newaw->SpeedButton1->click();
    }
    // The raw settings file, or empty if it cannot be opened. Tests compare it before and after an
    // action to prove nothing was written.
    QByteArray hiveBytes() const {
        QFile f(SettingsRegistry->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList row(int r) const { return w_->Str3->model().rowTexts(r); }
    std::vector<double> bars() const {
        std::vector<double> out;
        for (const Bar &b : w_->Series1) out.push_back(b.value);
        return out;
    }
    QString status() const { return w_->sbar1->currentMessage(); }
    Taward *w_ = nullptr;
};

using Op = RecordingCanvas::Op;
// Null-safe, so a text that findText did not find fails the check instead of crashing. Only the
// operation's starting point is compared.
bool At(const Op *op, int x, int y) { return op && op->x1 == x && op->y1 == y; }

} // namespace

// The same award is counted four times with the two check boxes switched. dates is indexed by the
// position of the QSO in the fixture log, so entry 0 is unused. QSO 8 is the one the status
// reports skipped for its bad date. Without repeats QSO 3 drops out, and only with points does the
// total row show a sum: 10 or 7.
TEST_F(AwardWindowTest, CountsTheChosenAwardIntoTheGridAndTheChart) {
    typeRda(true, false);
    addAward("RDA");
    const struct {
        bool repeats, points;
        std::vector<int> listed;
        QString total;
    } cases[] = {
        {true, false, {2, 3, 6, 9}, ""},
        {true, true, {2, 3, 6, 9}, "10"},
        {false, false, {2, 6, 9}, ""},
        {false, true, {2, 6, 9}, "7"},
    };
    const QStringList dates = {"", "31.12.1998", "01.01.1999", "02.01.1999", "03.01.1999", "04.01.1999",
                               "05.01.1999", "06.01.1999", "", "07.01.99"};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "repeats " << c.repeats << ", points " << c.points);
        w_->povbox->setChecked(c.repeats);
        w_->podsBox->setChecked(c.points);
        w_->N7Click();
        const int n = int(c.listed.size());
        // The grid holds a heading row, one row per listed QSO, and the total row, so n + 2 rows.
        ASSERT_EQ(w_->Str3->rowCount(), n + 2);
        for (int r = 1; r <= n; ++r) {
            EXPECT_EQ(w_->Str3->cell(0, r), QString::number(r));
            EXPECT_EQ(w_->Str3->cell(2, r), dates[c.listed[size_t(r - 1)]]);
        }
        EXPECT_EQ(row(n + 1), (QStringList{"Итого:", "", "", "", "", "", c.total, ""}));
        EXPECT_EQ(row(1), (QStringList{"1", "UA3AA", "01.01.1999", "12:00", "14  Mhz", "59", "5", ""}));
        EXPECT_EQ(status(), "QSO с неверной датой пропущено: 1, первое № 8");
    }
    // One bar per computation, in order, all red and named.
    EXPECT_EQ(bars(), (std::vector<double>{57, 50, 42, 35}));
    for (const Bar &b : w_->Series1) {
        EXPECT_EQ(b.label, "RDA");
        EXPECT_EQ(b.colour, QColor(255, 0, 0));
    }
    // N9Click empties the chart's series.
    w_->N9Click();
    EXPECT_TRUE(w_->Series1.empty());
}

// One good count leaves one bar. An impossible start date then leaves only the heading and one
// blank row of eight cells, with its status text and no new bar. A required count of 0 still lists
// the six rows but warns and adds no bar. The settings file must not change through any of this.
TEST_F(AwardWindowTest, BadConditionsListNothingWriteNothingAndAddNoBar) {
    typeRda(true, false);
    addAward("RDA");
    w_->N7Click();
    ASSERT_EQ(bars().size(), 1u);
    const QByteArray before = hiveBytes();
    w_->awdate->setText("31.02.1999");
    w_->N7Click();
    EXPECT_EQ(w_->Str3->rowCount(), 2);
    EXPECT_EQ(row(1), QStringList(8));
    EXPECT_EQ(status(), "Укажите дату начала в виде дд.мм.гггг");
    EXPECT_EQ(bars().size(), 1u);
    // A required count of 0: the rows, the status text, no bar.
    w_->awdate->setText("01.01.1999");
    w_->edit2->setText("0");
    w_->N7Click();
    EXPECT_EQ(w_->Str3->rowCount(), 6);
    EXPECT_TRUE(status().startsWith("Укажите в условиях количество QSO или отмените их подсчет"));
    EXPECT_EQ(bars().size(), 1u);
    EXPECT_EQ(hiveBytes(), before);
}

// The name dialog is opened and cancelled with SpeedButton2, then used to add RDA into slot 0.
// Adding the same name again shows one message, writes nothing, keeps the dialog open and the
// selector at one entry.
TEST_F(AwardWindowTest, NewSaveAndDeleteThroughTheMenu) {
    // A name dialog always on top and modal to this window.
    w_->show();
    w_->N1Click();
    EXPECT_TRUE(newaw->isVisible());
    EXPECT_EQ(newaw->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(newaw->windowFlags() & Qt::WindowStaysOnTopHint);
    newaw->SpeedButton2->click();
    EXPECT_FALSE(newaw->isVisible());

    typeRda(true, true);
    addAward("RDA");
    EXPECT_FALSE(newaw->isVisible());
    EXPECT_EQ(w_->awardBox->currentText(), "RDA");
    EXPECT_EQ(LoadAwardSlot(0), Rda(true, true));

    // The name again: a message, the settings file as it was, the dialog open.
    const QByteArray before = hiveBytes();
    test::Dialogs().calls.clear();
    addAward("RDA");
    EXPECT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_EQ(hiveBytes(), before);
    EXPECT_TRUE(newaw->isVisible());
    EXPECT_EQ(w_->awardBox->count(), 1);
    newaw->SpeedButton2Click();

    // Ctrl+U saves the edited conditions into the chosen award's slot.
    w_->edit2->setText("12");
    // N4 is the menu action behind Ctrl+U. Triggering it writes the required count into slot 0.
    w_->N4->trigger();
    EXPECT_EQ(LoadAwardSlot(0).qsos, "12");

    // N2Click deletes the award: the first prefix cell, the count field and slot 0's name become
    // empty, while the stored AwardCount stays 1.
    w_->N2Click();
    EXPECT_EQ(w_->str1->cell(1, 1), "");
    EXPECT_EQ(w_->edit2->text(), "");
    EXPECT_EQ(AwardSlotName(0), "");
    EXPECT_EQ(ReadSettingInteger(SettingId::AwardCount), 1);
    // The selector keeps the name; choosing it lists nothing.
    ASSERT_EQ(w_->awardBox->currentText(), "RDA");
    // The selector still shows the name, but the emptied slot has no prefix, so choosing it lists
    // no QSO and adds no bar.
    w_->awardBoxClick();
    EXPECT_EQ(w_->Str3->rowCount(), 2);
    EXPECT_EQ(status(), "Условие диплома: список PF пуст");
    EXPECT_TRUE(w_->Series1.empty());
}

// Two awards are saved, WAS in slot 0 with empty conditions. Then the windows and the settings
// registry are torn down and rebuilt on the same file.
TEST_F(AwardWindowTest, AnAwardComesBackAfterARestart) {
    addAward("WAS"); // slot 0, empty conditions
    typeRda(true, true);
    w_->info1->setPlainText("Box 1\nMoscow");
    w_->Edit3->setText("UA3XYZ Петров");
    addAward("RDA");
    DestroyAllWindows();
    ReleaseSettingsRegistry();
    CreateSettingsRegistry(path("registry.reg"));
    CreateAllWindows();
    // The timer is stopped again and w_ re-pointed, since CreateAllWindows made a new award
    // window.
    glawnf->Timer6->stop();
    w_ = award;
    w_->LoadAwardSelector();
    EXPECT_EQ(w_->awardBox->count(), 2);
    choose("RDA");
    // Choosing RDA restores its prefix cells, notes, signature line and both check boxes. It also
    // counts at once: with repeats and points the result is 4 listed rows plus 2, and a bar of 50
    // as in the counting test.
    w_->awardBoxClick();
    EXPECT_EQ(w_->str1->cell(1, 1), "UA");
    EXPECT_EQ(w_->str1->cell(2, 1), "3");
    EXPECT_EQ(w_->str1->cell(3, 1), "*");
    EXPECT_EQ(w_->info1->toPlainText(), "Box 1\nMoscow");
    EXPECT_EQ(w_->Edit3->text(), "UA3XYZ Петров");
    EXPECT_TRUE(w_->povbox->isChecked() && w_->podsBox->isChecked());
    EXPECT_EQ(w_->Str3->rowCount(), 6);
    EXPECT_EQ(bars(), (std::vector<double>{50}));
}

// A full disk (the hive's write seam fails): the new award is listed, no
// box stands in the way, and the next save that succeeds writes it.
TEST_F(AwardWindowTest, AnAwardAddedOnAFullDiskIsListedAndGoesWithTheNextSave) {
    // Every settings write fails with that text until the writer is reset. Adding the award must
    // neither raise a dialog nor put "RDA" into the file.
    SettingsHive::installWriter([](QFileDevice &, const QByteArray &) { return QStringLiteral("No space left on device"); });
    typeRda(true, true);
    addAward("RDA");
    SettingsHive::installWriter(nullptr);
    EXPECT_EQ(w_->awardBox->currentText(), "RDA");
    EXPECT_TRUE(test::Dialogs().messages().empty());
    EXPECT_FALSE(hiveBytes().contains("RDA"));
    // A later setting write succeeds and, after reloading the registry, the award is present in
    // slot 0 with its conditions.
    WriteSetting(SettingId::Band, "7.0 Mhz");
    ReleaseSettingsRegistry();
    CreateSettingsRegistry(path("registry.reg"));
    EXPECT_EQ(AwardSlotNames(), QStringList{"RDA"});
    EXPECT_EQ(LoadAwardSlot(0), Rda(true, true));
}

// Selecting a cell of the condition grid points editCol and editRow at it. pf starts empty without
// clearing the cell, and what is typed into pf is filtered before it lands in that cell.
TEST_F(AwardWindowTest, ConditionCellsAreEditedThroughPf) {
    w_->show();
    w_->str1->setCell(1, 2, "UB");
    w_->str1->setCurrentIndex(w_->str1->model().index(2, 1));
    EXPECT_EQ(w_->editCol(), 1);
    EXPECT_EQ(w_->editRow(), 2);
    EXPECT_EQ(w_->pf->text(), "");
    EXPECT_EQ(w_->str1->cell(1, 2), "UB"); // selecting keeps the entry
    QTest::keyClicks(w_->pf, "r-a?3");       // upper case; two characters; nothing else
    EXPECT_EQ(w_->str1->cell(1, 2), "RA");
    w_->str1->setCurrentIndex(w_->str1->model().index(1, 3));
    QTest::keyClicks(w_->pf, "*7");
    EXPECT_EQ(w_->str1->cell(3, 1), "*");
    // Cells above a blank one: the window's lists keep the gap for the check.
    const AwardDefinition d = w_->Conditions();
    EXPECT_EQ(d.prefixes, (QStringList{"", "RA"}));
    EXPECT_EQ(d.fourths, (QStringList{"*"}));
}

// Two activations must not repeat the caption suffix or clear the count: 4 listed QSOs plus 2
// rows, and the one bar stay.
TEST_F(AwardWindowTest, ActivationSetsTheCaptionOnceAndKeepsTheResults) {
    typeRda(true, false);
    addAward("RDA");
    w_->N7Click();
    w_->FormActivate();
    w_->FormActivate();
    EXPECT_EQ(w_->windowTitle(), LogFileName + "  Дипломы");
    EXPECT_EQ(w_->str1->cell(1, 0), "PF");
    EXPECT_EQ(w_->Str3->cell(6, 0), "Очки");
    EXPECT_EQ(w_->Str3->rowCount(), 6);
    EXPECT_EQ(w_->str1->cell(1, 1), "UA");
    EXPECT_EQ(bars().size(), 1u);
}

// The printed application is checked on the recording canvas. The award name in quotes is set bold
// at 22, and result lines step down 70 from 810, four QSOs and the total at 1090. Columns start at
// x 340, 840, 1740 and 2040, and the signature sits at 3800.
TEST_F(AwardWindowTest, PrintsTheApplication) {
    typeRda(true, true);
    w_->Edit3->setText("UA3XYZ Петров");
    addAward("RDA");
    w_->N7Click();
    w_->N5Click();
    ASSERT_EQ(test::Printer().jobs, (std::vector<QString>{"award"}));
    {
        const RecordingCanvas &c = *test::Printer().last();
        const Op *name = c.findText("\" RDA \"");
        ASSERT_TRUE(At(name, 800, 200));
        EXPECT_TRUE(name->font.bold);
        EXPECT_EQ(name->font.size, 22);
        std::vector<int> ys;
        for (const Op &op : c.texts())
            if (op.x1 == 140 && op.y1 >= 810 && op.y1 < 3600) ys.push_back(op.y1);
        EXPECT_EQ(ys, (std::vector<int>{810, 880, 950, 1020, 1090}));
        EXPECT_TRUE(At(c.findText("Итого:"), 140, 1090));
        EXPECT_TRUE(At(c.findText("10"), 2040, 1090));
        EXPECT_TRUE(At(c.findText("UA3AA"), 340, 810));
        EXPECT_TRUE(At(c.findText("01.01.1999"), 840, 810));
        EXPECT_TRUE(At(c.findText("59"), 1740, 810));
        EXPECT_TRUE(At(c.findText("5"), 2040, 810));
        EXPECT_TRUE(At(c.findText("Подпись :  ........................UA3XYZ Петров"), 300, 3800));
    }

    // The search window's application heads its page with the chosen award.
    poisk->N12Click();
    poisk->PrintSearchResult();
    ASSERT_EQ(test::Printer().jobs.size(), 2u);
    {
        const RecordingCanvas &c = *test::Printer().last();
        EXPECT_TRUE(At(c.findText(" \"RDA\" "), 800, 200));
        EXPECT_TRUE(At(c.findText("  ........................  UA3XYZ Петров"), 300, 3800));
    }

    // A real printer writing PDFs into the test folder prints the application once more. The test
    // printer is put back at once, and the external pdftotext tool reads the file back. Within the
    // printed text, UA3AA appears twice and UA3CC and UA3DD do not.
    SystemPrinter real;
    real.forcePdfFolder(path("print"));
    platform::install(&real);
    w_->N5Click();
    platform::install(&test::Printer());
    QProcess text;
    text.start("pdftotext", {path("print/award-1.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Заявка на диплом.")) << out.left(400).toStdString();
    EXPECT_EQ(out.count("UA3AA"), 2);
    EXPECT_TRUE(out.contains("UA3EE"));
    EXPECT_TRUE(out.contains("Итого:"));
    EXPECT_FALSE(out.contains("UA3CC"));
    EXPECT_FALSE(out.contains("UA3DD"));
}

// Each of the eight bold headings must fit its column width plus 8 pixels of margin once the
// window is activated.
TEST_F(AwardWindowTest, ResultHeadingsFitTheirColumns) {
    w_->FormActivate();
    QFont bold = w_->Str3->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int c = 0; c < 8; ++c) {
        const QString heading = w_->Str3->cell(c, 0);
        ASSERT_FALSE(heading.isEmpty()) << c;
        // The text plus the cell's margins.
        EXPECT_GE(w_->Str3->colWidth(c), metrics.horizontalAdvance(heading) + 8) << heading.toStdString();
    }
}

// Placement in a plot area from x 50 to 350 and y 20 to 220 with a 40 by 14 label. A wide, tall
// bar at 100 to 150 gets the label inside at x 125 − 20 = 105, y 100 + 2. A 30-wide bar gets it
// above at y 100 − 16 = 84. A bar reaching the top has no room above, so the label goes over it at
// y 22. Near the edges x is clamped: 42 becomes 50, and 322.5 becomes 350 − 40 = 310.
TEST(BarLabelPlaceTest, InsideWhereItFitsElseAboveElseOverTheTopOnABacking) {
    const QRectF area(50, 20, 300, 200); // bottom 220
    const QSizeF label(40, 14);
    const struct {
        const char *name;
        QRectF bar;
        BarLabelPlace::Kind kind;
        QRectF rect;
    } cases[] = {
        {"wide and tall", QRectF(100, 100, 50, 120), BarLabelPlace::Inside, QRectF(105, 102, 40, 14)},
        {"too narrow", QRectF(100, 100, 30, 120), BarLabelPlace::Above, QRectF(95, 84, 40, 14)},
        {"too low", QRectF(100, 210, 50, 10), BarLabelPlace::Above, QRectF(105, 194, 40, 14)},
        {"zero", QRectF(100, 220, 50, 0), BarLabelPlace::Above, QRectF(105, 204, 40, 14)},
        {"narrow to the top", QRectF(100, 20, 30, 200), BarLabelPlace::Over, QRectF(95, 22, 40, 14)},
        {"at the left edge", QRectF(52, 100, 20, 120), BarLabelPlace::Above, QRectF(50, 84, 40, 14)},
        {"at the right edge", QRectF(335, 100, 15, 120), BarLabelPlace::Above, QRectF(310, 84, 40, 14)},
    };
    for (const auto &c : cases) {
        const BarLabelPlace p = PlaceBarLabel(c.bar, label, area);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_EQ(p.rect, c.rect) << c.name;
        EXPECT_TRUE(area.contains(p.rect)) << c.name;
    }
}

// Every percent label of the chart whole where the operator sees it: in the
// plot area, not cut by its bar or anything else, white only inside its bar,
// and clear of its neighbours.
TEST_F(AwardWindowTest, PercentLabelsAreWholeAndReadable) {
    w_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_));
    const std::vector<double> values = {3200, 70, 5, 100, 42, 0, 57, 12, 250, 100000};
    for (size_t n : {size_t(2), size_t(5), values.size()}) {
        SCOPED_TRACE(testing::Message() << n << " bars");
        w_->Series1.clear();
        for (size_t i = 0; i < n; ++i) w_->Series1.push_back(Bar{QStringLiteral("A%1").arg(i), values[i], QColor(255, 0, 0)});
        w_->DrawChart();
        QApplication::processEvents();
        QApplication::processEvents();
        QChart *chart = w_->tchart->chart();
        ASSERT_EQ(w_->barLabels.size(), n);
        // The bars as the chart draws them, left to right.
        std::vector<QRectF> bars;
        // The bars are taken as the visible red rectangles of the scene, in chart coordinates,
        // sorted left to right.
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *rect = dynamic_cast<QGraphicsRectItem *>(item);
            if (rect && rect->brush().color() == QColor(255, 0, 0) && rect->isVisible())
                bars.push_back(chart->mapRectFromScene(rect->sceneBoundingRect()));
        }
        std::sort(bars.begin(), bars.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
        std::vector<QRectF> labels;
        for (size_t i = 0; i < n; ++i) {
            QGraphicsSimpleTextItem *label = w_->barLabels[i];
            const QString text = QString::number(values[i], 'f', 0) + " %";
            EXPECT_EQ(label->text(), text);
            EXPECT_FALSE(label->isClipped()) << text.toStdString();
            const QRectF at = chart->mapRectFromScene(label->sceneBoundingRect());
            // The larger side is compared, so a label turned on its side also passes the width
            // check.
            EXPECT_GE(std::max(at.width(), at.height()), QFontMetricsF(label->font()).horizontalAdvance(text)) << text.toStdString();
            EXPECT_TRUE(chart->plotArea().contains(at)) << text.toStdString();
            labels.push_back(at);
            if (values[i] == 0) continue; // no bar to draw
            ASSERT_FALSE(bars.empty());
            // The label's bar is the one whose centre is nearest in x, since a zero value draws no
            // bar and the indexes need not line up.
            const QRectF bar = *std::min_element(bars.begin(), bars.end(), [&](const QRectF &a, const QRectF &b) {
                return std::abs(a.center().x() - at.center().x()) < std::abs(b.center().x() - at.center().x());
            });
            // White inside its bar, or dark clear of it: a tall bar too narrow
            // for its label gets room above it, so no label covers a bar.
            if (label->brush().color() == QColor(Qt::white))
                EXPECT_TRUE(bar.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at)) << text.toStdString();
            else
                EXPECT_FALSE(bar.adjusted(0.5, 0.5, -0.5, -0.5).intersects(at)) << text.toStdString();
        }
        // Labels of neighbouring bars must not overlap.
        for (size_t i = 1; i < n; ++i) EXPECT_FALSE(labels[i - 1].intersects(labels[i])) << i;
    }
}
