// The QPainter canvas keeps the GDI conventions the reports are written in.
#include "platform/printer.h"
#include "tests/testsupport.h"

#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace zelmor;

namespace {
// The bounding box of the non-white pixels.
QRect Ink(const QImage &img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

TEST(PainterCanvas, TextIsPlacedByItsTopLeftCorner) {
    ImageCanvas c(360, 800, 400);
    PrintFont f;
    f.name = "DejaVu Sans";
    f.size = 20;
    c.setFont(f);
    c.text(100, 100, "HHH");
    ASSERT_TRUE(c.end());
    const QRect ink = Ink(c.pages().front());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 100);                       // below the point, not above a baseline there
    EXPECT_LT(ink.top(), 100 + c.textHeight() / 3);  // and not far below it
    EXPECT_GE(ink.left(), 100);
    EXPECT_LT(ink.left(), 100 + c.textHeight() / 4);
}

TEST(PainterCanvas, RectanglesLeaveOutTheirRightAndBottomEdge) {
    ImageCanvas c(96, 100, 100);
    PrintPen pen;
    pen.width = 1;
    c.setPen(pen);
    c.rectangle(20, 30, 40, 60);
    ASSERT_TRUE(c.end());
    EXPECT_EQ(Ink(c.pages().front()), QRect(QPoint(20, 30), QPoint(39, 59)));
}

TEST(PainterCanvas, NewPageAddsAPage) {
    ImageCanvas c(96, 50, 50);
    c.line(0, 0, 10, 10);
    c.newPage();
    c.newPage();
    ASSERT_TRUE(c.end());
    ASSERT_EQ(c.pages().size(), 3u);
    EXPECT_FALSE(Ink(c.pages()[0]).isNull());
    EXPECT_TRUE(Ink(c.pages()[2]).isNull());
    EXPECT_EQ(c.dpiX(), 96);
}

// The background mode follows the brush, as the layouts' text elements
// expect: their background colour shows behind the text.
TEST(PainterCanvas, TextStandsOnTheBrushColourUnlessTheBrushIsClear) {
    for (const BrushStyle style : {BrushStyle::Solid, BrushStyle::Clear}) {
        ImageCanvas c(96, 200, 60);
        PrintFont f;
        f.name = "DejaVu Sans";
        f.size = 14;
        c.setFont(f);
        c.setBrush({style, 0x0000FF}); // red
        c.text(10, 10, "_");
        ASSERT_TRUE(c.end());
        const QRgb ground = c.pages().front().pixel(11, 11); // above the underscore, inside its cell
        EXPECT_EQ(ground == qRgb(255, 0, 0), style == BrushStyle::Solid);
        EXPECT_EQ(c.pages().front().pixel(11, 5), qRgb(255, 255, 255)); // above the cell
    }
}

// The forward diagonal runs down from left to right, as the Windows hatch of
// that name; the backward one up.
TEST(PainterCanvas, DiagonalHatchesRunAsWindowsDrawsThem) {
    auto hatch = [](BrushStyle style) {
        ImageCanvas c(96, 8, 8);
        c.setPen({1, PenStyle::None, 0});
        c.setBrush({style, 0});
        c.rectangle(0, 0, 8, 8);
        EXPECT_TRUE(c.end());
        return c.pages().front();
    };
    const QImage forward = hatch(BrushStyle::FDiagonal), backward = hatch(BrushStyle::BDiagonal);
    EXPECT_LT(qGray(forward.pixel(2, 2)), 128);
    EXPECT_LT(qGray(forward.pixel(3, 3)), 128);
    EXPECT_GT(qGray(forward.pixel(3, 2)), 128);
    EXPECT_LT(qGray(backward.pixel(5, 2)), 128);
    EXPECT_LT(qGray(backward.pixel(4, 3)), 128);
    EXPECT_GT(qGray(backward.pixel(3, 3)), 128);
}

// A PDF job the disk cannot hold, whether it fills up before the first byte
// or part-way through, ends false with the file's name in the reason, and
// leaves neither the PDF nor its part file behind; the seam's "written" box
// is not shown. The same job with room is one whole file.
TEST(PdfJob, AJobTheDiskCannotHoldFailsAndLeavesNoFile) {
    QTemporaryDir dir;
    // 1: started, 2: ended well, 3: the reason lacks the file, 4: a box shown
    const auto job = [](bool expectOk) {
        return [expectOk] {
            auto canvas = platform::printer().startJob(QStringLiteral("listing"));
            if (!canvas) return 1;
            for (int page = 0; page < 3; ++page) {
                if (page) canvas->newPage();
                for (int i = 0; i < 60; ++i)
                    canvas->text(100, 100 + 60 * i, QStringLiteral("Строка %1 страницы %2: UA3ABC 14 MHz").arg(i).arg(page));
            }
            if (canvas->end() != expectOk) return 2;
            if (!expectOk && !canvas->errorText().contains(QStringLiteral("listing-1.pdf"))) return 3;
            if (int(test::Dialogs().messages().size()) != (expectOk ? 1 : 0)) return 4;
            return 0;
        };
    };
    const long long limits[] = {0, 1500, 6000};
    for (const long long limit : limits) {
        EXPECT_EQ(test::PrintInChildOnFullDisk(dir.path(), limit, job(false)), 0) << limit;
        EXPECT_EQ(test::FilesIn(dir.path()), QStringList()) << limit;
    }
    EXPECT_EQ(test::PrintInChildOnFullDisk(dir.path(), -1, job(true)), 0);
    EXPECT_EQ(test::FilesIn(dir.path()), QStringList{QStringLiteral("listing-1.pdf")});
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("listing-1.pdf"))).size(), limits[2]); // the limits cut it short
}

// The disk is full for one write and has room again for the rest (another
// program freed some): the file would have a hole where that write went, so
// the job still fails and leaves no file.
TEST(PdfJob, OneFailedWriteFailsTheJobEvenWhenLaterWritesSucceed) {
    QTemporaryDir dir;
    const int rc = test::PrintInChildOnFullDisk(dir.path(), -1, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const auto limitFiles = [](rlim_t soft) {
            const struct rlimit lim{soft, RLIM_INFINITY};
            return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
        };
        auto canvas = platform::printer().startJob(QStringLiteral("listing"));
        if (!canvas) return 1;
        // A picture the PDF takes in at once, larger than any write buffer:
        // noise, so that compression cannot shrink it.
        QImage noise(160, 160, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, QRandomGenerator::global()->generate());
        if (!limitFiles(4000)) return 2;
        canvas->image(100, 100, 1000, 1000, noise);
        canvas->newPage();
        if (!limitFiles(RLIM_INFINITY)) return 3;
        canvas->text(100, 100, QStringLiteral("UA3ABC"));
        if (canvas->end()) return 4;
        return canvas->errorText().contains(QStringLiteral("listing-1.pdf")) ? 0 : 5;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(test::FilesIn(dir.path()), QStringList());
}
