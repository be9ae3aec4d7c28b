// The listings and applications on a recording canvas at 360 dpi, where
// pixels are the printing units, and one real PDF.
#include "common/recordfile.h"
#include "logbook/settingsstore.h"
#include "logtools/reportprint.h"
#include "logtools/searchsettings.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace zelmor;
using namespace zelmor::test;

namespace {
using Op = RecordingCanvas::Op;

// A search grid of `rows` QSOs: number, call "C<n>", country "Japan".
struct Grid {
    std::vector<QStringList> rows; // row 1 = rows[0]
    // The returned function captures this, so the Grid must outlive the print call. Rows outside
    // 1..size, and missing columns via QStringList::value, read as empty strings.
    GridCell cell() const {
        return [this](int col, int row) {
            if (row < 1 || row > int(rows.size())) return QString();
            return rows[size_t(row - 1)].value(col);
        };
    }
    // Fills the 24 columns of one QSO with fixed values, except number n, call C<n>, points n *
    // 10, mode and country; column 11 stays empty. For example, the third call gives "3", "C3" and
    // "30". It returns the stored row so a test can set one more column, such as 0, 11 or 22.
    QStringList &add(const QString &mode = "SSB", const QString &country = "Japan") {
        QStringList r(24);
        const int n = int(rows.size()) + 1;
        r[0] = QString::number(n);
        r[1] = QStringLiteral("C%1").arg(n);
        r[2] = "Ivan";
        r[3] = "Moscow";
        r[4] = "15.04.2003";
        r[5] = "12:00";
        r[6] = "14  Mhz";
        r[7] = mode;
        r[8] = "59";
        r[9] = "57";
        r[10] = QString::number(n * 10);
        r[12] = "25";
        r[13] = "45";
        r[14] = country;
        rows.push_back(r);
        return rows.back();
    }
};

class ReportPrintTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Size and colour are written as text; AFontThatIsNotANumberStopsBeforeTheJob covers
        // values that are not numbers.
        WriteReportFont("arial", "9", "0");
        head_.ownCall = "UA3ABC";
        head_.nameLatin = "Ivan";
        head_.logPath = "test.log";
        head_.launcherCaption = "ZELMOR 5.02";
        head_.awardName = "Award";
        head_.certifier = "R3AA";
    }
    // The canvas of the most recent job sent to the test printer.
    const RecordingCanvas &last() const { return *test::Printer().last(); }
    // A null op, which findText gives when no text matches, fails the check instead of being
    // dereferenced.
    static bool At(const Op *op, int page, int x, int y) { return op && op->page == page && op->x1 == x && op->y1 == y; }
    ReportHead head_;
};
} // namespace

TEST_F(ReportPrintTest, Listing2PageHead) {
    Grid g;
    g.add();
    ASSERT_TRUE(PrintQsoListing2(g.cell(), head_));
    ASSERT_EQ(test::Printer().jobs.size(), 1u);
    const RecordingCanvas &c = last();
    EXPECT_TRUE(c.ended);
    EXPECT_EQ(c.pages, 1);

    // Lines with equal x ends count as column separators, and lines with equal y ends as row
    // lines.
    std::vector<int> verticals;
    std::vector<std::pair<int, PenStyle>> rowLines;
    bool frame = false;
    for (const Op &op : c.ops) {
        if (op.kind == Op::Rectangle && op.x1 == 100 && op.y1 == 200 && op.x2 == 2800 && op.y2 == 3900) frame = true;
        if (op.kind == Op::Line && op.x1 == op.x2) verticals.push_back(op.x1);
        if (op.kind == Op::Line && op.y1 == op.y2) rowLines.push_back({op.y1, op.pen.style});
    }
    EXPECT_TRUE(frame);
    EXPECT_EQ(verticals, (std::vector<int>{250, 480, 850, 1150, 1450, 1650, 1850, 2200, 2600, 2800}));
    ASSERT_EQ(rowLines.size(), 50u);
    EXPECT_EQ(rowLines[0], std::make_pair(400, PenStyle::Solid));
    EXPECT_EQ(rowLines[1], std::make_pair(470, PenStyle::Dot));
    EXPECT_EQ(rowLines[49], std::make_pair(3830, PenStyle::Dot));

    EXPECT_TRUE(At(c.findText("UTC"), 0, 270, 210));
    EXPECT_TRUE(At(c.findText("Очки"), 0, 2620, 210));
    EXPECT_EQ(c.findText("UTC")->font.size, 11);
    const Op *title = c.findText("Распечатка QSOs р.с.UA3ABC Файл-test.log");
    ASSERT_TRUE(At(title, 0, 150, 50));
    EXPECT_EQ(title->font.size, 14);
    EXPECT_EQ(title->font.name, "arial");
    const Op *footer = c.findText("Print: \"ZELMOR 5.02\"");
    ASSERT_TRUE(At(footer, 0, 100, 3920));
    EXPECT_EQ(footer->font.size, 6);
    // The row in the report font.
    const Op *call = c.findText("C1");
    // Row text sits 8 below its line, so the heading line at 400 puts the first row at 408.
    ASSERT_TRUE(At(call, 0, 500, 408));
    EXPECT_EQ(call->font.size, 9);
    EXPECT_TRUE(At(c.findText("15.04.2003"), 0, 870, 408));
}

TEST_F(ReportPrintTest, ListingPageBreaks) {
    Grid g;
    for (int i = 0; i < 51; ++i) g.add();
    ASSERT_TRUE(PrintQsoListing2(g.cell(), head_));
    EXPECT_EQ(last().pages, 2);
    // Fifty rows fit a page: C50 is at 408 + 49 * 70 = 3838. C51 opens page index 1, which repeats
    // the heading.
    EXPECT_TRUE(At(last().findText("C50"), 0, 500, 3838));
    EXPECT_TRUE(At(last().findText("C51"), 1, 500, 408));
    EXPECT_EQ(last().texts(1).front().text, "№"); // page 2 has its head

    Grid three;
    // Listing3 rows take 140, two lines of 70, so 25 fit a page. Every row's column 11 holds a CR
    // LF.
    for (int i = 0; i < 26; ++i) three.add()[11] = "a\r\nb";
    ASSERT_TRUE(PrintQsoListing3(three.cell(), head_));
    EXPECT_TRUE(At(last().findText("C25"), 0, 500, 408 + 24 * 140));
    EXPECT_TRUE(At(last().findText("C26"), 1, 500, 408));
    const auto page2 = last().texts(1);
    EXPECT_TRUE(std::any_of(page2.begin(), page2.end(), [](const Op &op) {
        // The column 11 text prints on the row's second line, 408 + 70 = 478, with CR and LF each
        // replaced by a space.
        return op.text == "a  b" && op.x1 == 120 && op.y1 == 478;
    }));
}

TEST_F(ReportPrintTest, Listing1Groups) {
    Grid g;
    g.add("SSB");
    g.add("SSB");
    g.add("CW");
    ASSERT_TRUE(PrintQsoListing1(g.cell(), head_));
    const RecordingCanvas &c = last();
    // Listing1 prints a bold heading at x 1000 whenever date, band and mode change, then that
    // group's rows 70 apart. Here: SSB at 408, C1 at 478, C2 at 548, CW at 618, C3 at 688.
    const Op *ssb = c.findText("15.04.2003 --- 14  Mhz --- SSB");
    ASSERT_TRUE(At(ssb, 0, 1000, 408));
    EXPECT_TRUE(ssb->font.bold);
    EXPECT_TRUE(At(c.findText("15.04.2003 --- 14  Mhz --- CW"), 0, 1000, 618));
    EXPECT_TRUE(std::any_of(c.ops.begin(), c.ops.end(), [](const Op &op) {
        // Each heading is boxed from 10 above its text to 60 below it.
        return op.kind == Op::Rectangle && op.x1 == 100 && op.y1 == 398 && op.x2 == 2800 && op.y2 == 468;
    }));
    std::vector<int> countryRows;
    for (const Op &op : c.texts())
        if (op.text == "Japan") {
            EXPECT_EQ(op.x1, 1870);
            EXPECT_FALSE(op.font.bold);
            countryRows.push_back(op.y1);
        }
    EXPECT_EQ(countryRows, (std::vector<int>{478, 688}));
    EXPECT_TRUE(At(c.findText("10"), 0, 2620, 478)); // the points under "Очки"

    // A group heading that would start below 3820 moves to the next page with its row.
    Grid full;
    // The SSB heading and 48 SSB rows fill the page down to 408 + 48 * 70 = 3768, so the CW
    // heading would start at 3838.
    for (int i = 0; i < 48; ++i) full.add("SSB");
    full.add("CW");
    ASSERT_TRUE(PrintQsoListing1(full.cell(), head_));
    EXPECT_EQ(last().pages, 2);
    EXPECT_TRUE(At(last().findText("15.04.2003 --- 14  Mhz --- CW"), 1, 1000, 408));
    EXPECT_TRUE(At(last().findText("C49"), 1, 500, 478));
}

TEST_F(ReportPrintTest, DeletedRowsAreNotPrintedNorCounted) {
    Grid g;
    g.add();
    // Setting column 22 to Delet marks the row deleted. Its slot is not used, so C3 moves up to
    // 478.
    g.add()[22] = "Delet";
    g.add();
    ASSERT_TRUE(PrintQsoListing2(g.cell(), head_));
    EXPECT_EQ(last().findText("C2"), nullptr);
    EXPECT_TRUE(At(last().findText("C3"), 0, 500, 478));

    ASSERT_TRUE(PrintApplicationForm(g.cell(), head_));
    EXPECT_EQ(last().findText("C2"), nullptr);
    EXPECT_TRUE(At(last().findText("C3"), 0, 340, 880));
    EXPECT_TRUE(At(last().findText("2"), 0, 140, 880)); // the second printed row is number 2
    // The count stops at 2 with the deleted row skipped, so no "3" is printed anywhere.
    EXPECT_EQ(last().findText("3"), nullptr);
}

TEST_F(ReportPrintTest, ApplicationForm) {
    Grid g;
    for (int i = 0; i < 41; ++i) g.add();
    ASSERT_TRUE(PrintApplicationForm(g.cell(), head_));
    const RecordingCanvas &c = last();
    EXPECT_EQ(c.pages, 2);
    // Forty rows fit a form page, from 810 in steps of 70: C40 is at 810 + 39 * 70 = 3540, and C41
    // begins page index 1.
    EXPECT_TRUE(At(c.findText("41"), 1, 140, 810));
    EXPECT_TRUE(At(c.findText("C41"), 1, 340, 810));
    EXPECT_TRUE(At(c.findText("C40"), 0, 340, 810 + 39 * 70));
    const Op *name = c.findText(" \"Award\" ");
    ASSERT_TRUE(At(name, 0, 800, 200));
    EXPECT_EQ(name->font.size, 21);
    EXPECT_TRUE(name->font.bold);
    EXPECT_TRUE(At(c.findText("APPLICATION"), 0, 1200, 100));
    EXPECT_TRUE(At(c.findText("UA3ABC        Ivan"), 0, 500, 370));
    EXPECT_TRUE(At(c.findText("  ........................  R3AA"), 0, 300, 3800));
    EXPECT_TRUE(std::any_of(c.ops.begin(), c.ops.end(), [](const Op &op) {
        return op.kind == Op::Rectangle && op.x1 == 100 && op.y1 == 600 && op.x2 == 2800 && op.y2 == 3600;
    }));
}

TEST_F(ReportPrintTest, AwardApplicationIncludesTheTotalsRow) {
    Grid g;
    for (int i = 0; i < 41; ++i) g.add();
    // A last row with Итого: in column 0 is the totals row. awardred prints it after C41 on the
    // second page, in the number column at x 140.
    g.add()[0] = "Итого:";
    head_.applicationFont = "times new roman";
    ASSERT_TRUE(awardred(g.cell(), head_, 7));
    const RecordingCanvas &c = last();
    EXPECT_EQ(c.pages, 2);
    EXPECT_TRUE(At(c.findText("C40"), 0, 340, 3540));
    EXPECT_TRUE(At(c.findText("C41"), 1, 340, 810));
    EXPECT_TRUE(At(c.findText("Итого:"), 1, 140, 880));
    const Op *title = c.findText("Заявка на диплом.");
    ASSERT_TRUE(At(title, 0, 1200, 100));
    // head_.applicationFont sets the title's face, printed at size 16.
    EXPECT_EQ(title->font.name, "times new roman");
    EXPECT_EQ(title->font.size, 16);
    // awardred quotes the award name with the spaces inside the quotes, where PrintApplicationForm
    // puts them outside.
    EXPECT_TRUE(At(c.findText("\" Award \""), 0, 800, 200));
    EXPECT_EQ(c.findText("C41")->font.size, 9);
    EXPECT_EQ(c.findText("C41")->font.name, "arial"); // the frame left the report font
}

TEST_F(ReportPrintTest, AFontThatIsNotANumberStopsBeforeTheJob) {
    Grid g;
    g.add();
    // A size and a colour that are not numbers each end the call with false and one message before
    // any job reaches the printer.
    for (auto [size, colour] : {std::pair{"nine", "0"}, std::pair{"9", "red"}}) {
        test::Dialogs().calls.clear();
        WriteReportFont("arial", size, colour);
        EXPECT_FALSE(PrintQsoListing2(g.cell(), head_));
        EXPECT_TRUE(test::Printer().jobs.empty());
        ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    }
}

TEST_F(ReportPrintTest, PrintsAtThePrintersResolution) {
    // Positions are laid out at 360 dpi and scaled per axis; 500 * 600 / 360 = 833.33 is truncated
    // to 833.
    test::Printer().dpiX = 600;
    test::Printer().dpiY = 300;
    Grid g;
    g.add();
    ASSERT_TRUE(PrintQsoListing2(g.cell(), head_));
    EXPECT_TRUE(At(last().findText("C1"), 0, 833, 340)); // (500, 408) * (600, 300) / 360
}

TEST_F(ReportPrintTest, RealPdf) {
    SystemPrinter real;
    real.forcePdfFolder(path("print"));
    // The real printer writes PDFs into the forced folder. It is swapped back before the
    // assertions below, so a failure cannot leave this local printer installed.
    platform::install(&real);
    Grid g;
    for (int i = 0; i < 51; ++i) g.add();
    ASSERT_TRUE(PrintQsoListing2(g.cell(), head_));
    // A second identical job gets the next number in its file name instead of overwriting the
    // first.
    ASSERT_TRUE(PrintQsoListing2(g.cell(), head_));
    platform::install(&test::Printer());
    const QString pdf = path("print/listing2-1.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QFile::exists(path("print/listing2-2.pdf"))); // never overwritten
    EXPECT_FALSE(QFile::exists(pdf + ".part"));
    const auto boxes = test::Dialogs().messages();
    // Each written PDF is announced in one box, and the first box names its file.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.contains("listing2-1.pdf"));

    QProcess info;
    // Needs pdfinfo and pdftotext on the path; the 51 rows take 2 pages, as in ListingPageBreaks.
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\b")));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Распечатка QSOs р.с.UA3ABC")) << out.left(300).toStdString();
    EXPECT_TRUE(out.contains("C1"));
    EXPECT_TRUE(out.contains("C51"));
}

// A listing whose PDF the disk cannot hold is not printed: the reason with
// the file's name, no file, no "written" box.
TEST_F(ReportPrintTest, AListingTheDiskCannotHoldFailsAndLeavesNoFile) {
    Grid g;
    for (int i = 0; i < 51; ++i) g.add();
    // The check runs inside PrintInChildOnFullDisk, and only its return code comes back. 1 means
    // it printed anyway, 2 the wrong number of boxes, 3 the wrong caption or text.
    const int rc = PrintInChildOnFullDisk(path("print"), 3000, [&] {
        if (PrintQsoListing2(g.cell(), head_)) return 1;
        const auto boxes = test::Dialogs().messages();
        if (boxes.size() != 1) return 2;
        return boxes[0].caption == "ERROR" && boxes[0].text.contains("listing2-1.pdf") ? 0 : 3;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(FilesIn(path("print")), QStringList());
}

TEST_F(ReportPrintTest, UnwritablePdfFolderGivesTheReasonAndNoFile) {
    // plainfile is an ordinary file, so the PDF folder below it cannot be created.
    RecordIO::Touch(path("plainfile"));
    SystemPrinter real;
    real.forcePdfFolder(path("plainfile/print"));
    platform::install(&real);
    Grid g;
    g.add();
    EXPECT_FALSE(PrintQsoListing2(g.cell(), head_));
    // Restored before the assertions, so a failing one cannot leave the local printer installed.
    platform::install(&test::Printer());
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_TRUE(test::Dialogs().messages()[0].text.contains("plainfile"));
}
