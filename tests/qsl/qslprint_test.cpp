// QSL cards and stickers on a recording canvas at 360 dpi, where a device
// pixel is one printing unit, so positions read straight from the record.
#include "qsl/qslprint.h"
#include "qsl/qslmarking.h"
#include "tests/qsl/qslfixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace zelmor;
using namespace zelmor::test;

namespace {

using Op = RecordingCanvas::Op;

// Builds a QSO that is still to be sent, through the fixture's Qso, with the given date. The date
// text is read as day.month.year; the cards draw it with a month word, so the default comes out as
// "24.dec.2001".
QsoRecord Card(const char *call, const char *date = "24.12.2001") {
    QsoRecord r = Qso(call, QslToSend);
    r.date = QString::fromUtf8(date);
    return r;
}

// Each test fills a table of marked rows, prints it through the shared recording printer, and then
// reads the positions, fonts and counts off the recorded ops.
class QslPrintTest : public QslLogTest {
protected:
    // These settings are the source of several expected texts. The "de:" line joins ownCall and
    // email, the "73!" line ends with nameLatin, and the "Print-" footer appends caption. perCard
    // "1" gives one QSO per card until a test raises it.
    void SetUp() override {
        QslLogTest::SetUp();
        settings.ownCall = "QQ0ZZZ";
        settings.email = "a@b.c";
        settings.nameLatin = "Ivan";
        settings.waz = "16";
        settings.caption = "ZELMOR 5.02";
        settings.blockX = 20;
        settings.blockY = 30;
        settings.perCard = "1";
    }
    // The records as rows 1.., each marked; a log on disk when `onDisk`.
    void list(const std::vector<QsoRecord> &records, bool onDisk = false) {
        // With onDisk, the log is written and its path goes into the table, so that a later "Yes"
        // to marking has a file to write back to. Without it, the table lives only in memory.
        if (onDisk) {
            writeLog(records);
            FillTable(table, records, LogFilePath());
        } else {
            FillTable(table, records);
        }
        // Rows count from 1 up to listedRows. Each listed row gets the mark, so by default every
        // record is printed.
        for (int r = 1; r <= table.listedRows(); ++r) table.setCell(QslColMark, r, QslMark);
    }
    // n one-QSO cards, each of its own call.
    void cards(int n) {
        std::vector<QsoRecord> records;
        // Each call differs (UA0AA, UA1AA, …), so no two records share a card and the card count
        // equals n.
        for (int i = 0; i < n; ++i) records.push_back(Card(qPrintable(QStringLiteral("UA%1AA").arg(i))));
        list(records);
    }
    // Links each listed row to the next one, and the last row to "0". For example, chain({1, 3})
    // sets row 1's link to "3" and row 3's link to "0".
    void chain(const std::vector<int> &r) {
        for (size_t i = 0; i < r.size(); ++i)
            table.setCell(QslColLink, r[i], i + 1 < r.size() ? QString::number(r[i + 1]) : QStringLiteral("0"));
    }
    // Every run goes through the same test printer, so tests clear it first when they need a fresh
    // record.
    QslPrintResult run(QslCardFormat format) {
        settings.format = format;
        return PrintMarkedCards(table, settings, test::Printer());
    }
    // This is the canvas of the printer's last job. It is only meaningful after a run has begun a
    // document.
    const RecordingCanvas &rec() const { return *test::Printer().last(); }
    // Collects texts that match exactly, in draw order. The tests count cards by how often a
    // card's anchor text appears.
    std::vector<const Op *> all(const QString &text) const {
        std::vector<const Op *> out;
        for (const Op &op : rec().ops)
            if (op.kind == Op::Text && op.text == text) out.push_back(&op);
        return out;
    }
    std::vector<const Op *> ofKind(Op::Kind k) const {
        std::vector<const Op *> out;
        for (const Op &op : rec().ops)
            if (op.kind == k) out.push_back(&op);
        return out;
    }
    // Per text: the position it was drawn at.
    void expectAt(const QString &text, int x, int y) const {
        // findText returns the first match, so repeated texts need all(). A failed ASSERT here
        // returns only from this helper, and the test goes on.
        const Op *op = rec().findText(text);
        ASSERT_NE(op, nullptr) << text.toStdString();
        EXPECT_EQ(std::make_pair(op->x1, op->y1), std::make_pair(x, y)) << text.toStdString();
    }
    std::vector<QString> messages() const {
        std::vector<QString> out;
        // Joins caption and text with ": ", so an error box reads "ERROR: …".
        for (const auto &m : test::Dialogs().messages()) out.push_back(m.caption + ": " + m.text);
        return out;
    }
    QslTableModel table;
    QslPrintSettings settings;
};

} // namespace

// Sticker rows start at the gap and step by 370 plus the gap. With gap 0, row 10 is at 10 × 370 =
// 3700. With gap 20, row 9 is at 20 + 9 × 390 = 3530, and row 10 would be at 3920, past 3900, so a
// page holds ten rows.
TEST(QslStickerRows, OffsetsGrowByTheGapAndThePageStopsAt3900) {
    EXPECT_EQ(ComputeStickerRowOffsets(0)[10], 3700);
    const StickerRowOffsets g20 = ComputeStickerRowOffsets(20);
    EXPECT_EQ(g20[0], 20);
    EXPECT_EQ(g20[9], 3530);
    EXPECT_EQ(g20[10], 3920);
}

TEST_F(QslPrintTest, StickersFillLeftToRightThenDownAndStartAPageOnlyWhenOneIsFull) {
    struct Case {
        QslCardFormat format;
        int gap;
        int perPage;
        std::vector<int> xs;
        std::vector<int> ys; // of the rows of a page
    };
    // perPage is the number of columns times the rows that fit. Gap 0 gives 11 rows (0 to 3700),
    // so 22 or 33 stickers. Gap 420 steps by 790: 420, 1210, 2000, 2790, 3580, and the next row at
    // 4370 is too low, so 5 rows × 2 = 10.
    const Case cases[] = {
        {QslCardFormat::TwoColumns, 0, 22, {80, 1490}, {0, 370, 740, 1110, 1480, 1850, 2220, 2590, 2960, 3330, 3700}},
        {QslCardFormat::ThreeColumns, 0, 33, {70, 1000, 1950}, {0, 370, 740, 1110, 1480, 1850, 2220, 2590, 2960, 3330, 3700}},
        {QslCardFormat::TwoColumns, 20, 20, {80, 1490}, {20, 410, 800, 1190, 1580, 1970, 2360, 2750, 3140, 3530}},
        {QslCardFormat::TwoColumns, 420, 10, {80, 1490}, {420, 1210, 2000, 2790, 3580}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " columns " << c.xs.size());
        test::Printer().clear();
        // One card more than a page holds, so exactly one sticker has to move onto a second page.
        cards(c.perPage + 1);
        settings.gap = c.gap;
        const QslPrintResult done = run(c.format);
        ASSERT_TRUE(done.ok);
        EXPECT_EQ(done.cards, c.perPage + 1);
        // The two formats draw different leading texts, and that text marks where each sticker
        // starts.
        const QString anchor = c.format == QslCardFormat::TwoColumns ? "Confirming QSO with: " : "To radio: ";
        const auto stickers = all(anchor);
        ASSERT_EQ(int(stickers.size()), c.perPage + 1);
        for (int i = 0; i < c.perPage; ++i) {
            const Op &s = *stickers[size_t(i)];
            EXPECT_EQ(s.page, 0) << i;
            // Sticker i sits in column i % columns and row i / columns. For example, sticker 4
            // with three columns lands at x 1000 (column 1), y 370 (row 1).
            EXPECT_EQ(s.x1, c.xs[size_t(i) % c.xs.size()]) << i;
            EXPECT_EQ(s.y1, c.ys[size_t(i) / c.xs.size()]) << i;
        }
        const Op &next = *stickers.back();
        // The overflow sticker takes the first slot of page 1, not the slot after the last one on
        // page 0.
        EXPECT_EQ(std::make_tuple(next.page, next.x1, next.y1), std::make_tuple(1, c.xs[0], c.ys[0]));
        EXPECT_EQ(ofKind(Op::NewPage).size(), 1u); // none before the first sticker
        EXPECT_TRUE(rec().ended);
    }
}

TEST_F(QslPrintTest, TheDataBlockStandsAtTheMarkerWithItsRowsFrameAndFooter) {
    std::vector<QsoRecord> records = {Card("UA3ABC", "01.05.2003"), Card("UA3ABC", "02.05.2003")};
    records[0].name = "Petr";
    records[1].name = "Petr";
    // A received QSO turns the greeting from "PSE QSL" into "TNX QSL", as the two footers of this
    // test show.
    records[1].qslState = QslReceived; // flagged "П": the card thanks
    list(records);
    settings.perCard = "2";
    // fonts[0] styles the call. The call is drawn bold in this font's face, size and colour, while
    // the anchor keeps its own fixed font.
    settings.fonts[0] = {0x0000FF, 14, "Arial"};
    ASSERT_TRUE(run(QslCardFormat::DataBlock).ok);

    expectAt("Confirming QSO with: ", 100, 180);
    EXPECT_EQ(rec().findText("Confirming QSO with: ")->font, (PrintFont{"times new roman", 10, true}));
    expectAt("op:", 1070, 180);
    expectAt("Petr", 1140, 180);
    expectAt("de: QQ0ZZZ  a@b.c", 100, 235);
    expectAt("UA3ABC", 600, 160);
    EXPECT_EQ(rec().findText("UA3ABC")->font, (PrintFont{"Arial", 14, true, false, false, 0x0000FF}));
    // The headers stand one unit below the frame's top at 292. Their x values step by 250, like
    // the column rules.
    const std::pair<const char *, int> headers[] = {{"Date", 200}, {"UTC", 460}, {"Mode", 710}, {"Band", 960}, {"RST", 1210}};
    for (const auto &[h, x] : headers) expectAt(h, x, 293);
    // Each date appears once, one unit below its row's rule (343 and 393), in its month-word form.
    const auto dates = all("01.may.2003");
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(std::make_pair(dates[0]->x1, dates[0]->y1), std::make_pair(150, 343));
    expectAt("02.may.2003", 150, 393);
    expectAt("Print-ZELMOR 5.02", 1000, 463);
    EXPECT_EQ(rec().findText("Print-ZELMOR 5.02")->font.size, 4);
    expectAt("TNX QSL       73! Ivan", 100, 443);

    // Ops are read in draw order. The expected order is first the two horizontal rules between
    // rows (50 apart), then the four column rules from 400 to 1150.
    std::vector<std::tuple<int, int, int, int>> lines;
    for (const Op *l : ofKind(Op::Line)) lines.emplace_back(l->x1, l->y1, l->x2, l->y2);
    const std::vector<std::tuple<int, int, int, int>> expected = {
        {100, 342, 1400, 342}, {100, 392, 1400, 392}, {400, 292, 400, 442},
        {650, 292, 650, 442},  {900, 292, 900, 442},  {1150, 292, 1150, 442}};
    EXPECT_EQ(lines, expected);
    const auto frames = ofKind(Op::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    // The frame spans x 100 to 1400 and y 292 to 442. That is 150 high: a header row plus one row
    // for each of the two QSOs.
    EXPECT_EQ(std::make_tuple(frames[0]->x1, frames[0]->y1, frames[0]->x2, frames[0]->y2), std::make_tuple(100, 292, 1400, 442));
    // The frame's brush is clear, so the frame does not paint over the texts already drawn inside
    // it.
    EXPECT_EQ(frames[0]->brush.style, BrushStyle::Clear);

    // With a via the label and the manager take the operator's places.
    test::Printer().clear();
    // Only the first record gets a via. The second goes back to being unsent, so the greeting
    // returns to "PSE QSL".
    records[0].qslVia = "UA1ABC";
    records[1].qslState = QslToSend;
    list(records);
    ASSERT_TRUE(run(QslCardFormat::DataBlock).ok);
    expectAt("Via:", 1070, 180);
    expectAt("UA1ABC", 1170, 180);
    EXPECT_EQ(rec().findText("op:"), nullptr);
    EXPECT_EQ(rec().findText("Petr"), nullptr);
    expectAt("PSE QSL       73! Ivan", 100, 443);
}

TEST_F(QslPrintTest, StickersAlwaysRuleThreeRowsAndFillOnlyTheCardsQsos) {
    std::vector<QsoRecord> records = {Card("UA3ABC")};
    records[0].name = "Petr";
    records[0].qslVia = "UA1ABC";
    list(records);
    ASSERT_TRUE(run(QslCardFormat::ThreeColumns).ok);
    // The three-column sticker starts at x 70 in row y 0. The call stands 10 units above the row,
    // and "op:" and "Via:" share y 55.
    expectAt("To radio: ", 70, 0);
    expectAt("op:", 70, 55);
    expectAt("Via:", 520, 55);
    expectAt("UA3ABC", 320, -10);
    expectAt("Petr", 145, 55);
    expectAt("UA1ABC", 620, 55);
    expectAt("PSE QSL    73! Ivan", 70, 313);
    expectAt("Print-ZELMOR 5.02", 70, 373);
    // Only horizontal lines are collected. Each must run across the whole sticker width, from 70
    // to 870.
    std::vector<int> rules;
    for (const Op *l : ofKind(Op::Line))
        if (l->y1 == l->y2) {
            rules.push_back(l->y1);
            EXPECT_EQ(std::make_pair(l->x1, l->x2), std::make_pair(70, 870));
        }
    // The rules are 50 apart inside a frame from 112 to 312. That makes a header row plus three
    // QSO rows, even though the card has one QSO.
    EXPECT_EQ(rules, (std::vector<int>{162, 212, 262}));
    const Op *frame = ofKind(Op::Rectangle).at(0);
    EXPECT_EQ(std::make_tuple(frame->x1, frame->y1, frame->x2, frame->y2), std::make_tuple(70, 112, 870, 312));

    test::Printer().clear();
    // The comma operator runs list() first, then prints in the two-column format.
    ASSERT_TRUE((list(records), run(QslCardFormat::TwoColumns)).ok);
    int horizontal = 0;
    for (const Op *l : ofKind(Op::Line)) horizontal += l->y1 == l->y2;
    EXPECT_EQ(horizontal, 3);
    EXPECT_EQ(all("24.dec.2001").size(), 1u); // one filled row of the three
    const Op *frame2 = ofKind(Op::Rectangle).at(0);
    // The two-column frame keeps the same height, 112 to 312, but spans 80 to 1380.
    EXPECT_EQ(std::make_tuple(frame2->x1, frame2->y1, frame2->x2, frame2->y2), std::make_tuple(80, 112, 1380, 312));
    expectAt("Print-ZELMOR 5.02", 980, 333);
    expectAt("UA1ABC", 1130, 0); // the sticker's via stands 20 units left of the block's
}

// Club blank card positions are scaled to the device resolution and then offset by originX and
// originY. At 360 dpi the call lands at 900 + 120 and 1 + 240. At 600 dpi the same point scales to
// 1500 and 1.67, which rounds to 2, so it lands at 1620 and 242.
TEST_F(QslPrintTest, TheClubBlankAddsTheCardOriginAfterScaling) {
    std::vector<QsoRecord> records = {Card("UA3ABC"), Card("UA3ABD")};
    records[1].mode = "CW";
    list(records);
    settings.originX = 120;
    settings.originY = 240;
    ASSERT_TRUE(run(QslCardFormat::ClubBlank).ok);
    expectAt("UA3ABC", 1020, 241);
    // A star marks the QSO's mode on the blank. SSB and CW take different spots, and each card
    // goes on a page of its own.
    const auto stars = all("*");
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(std::make_tuple(stars[0]->page, stars[0]->x1, stars[0]->y1), std::make_tuple(0, 1200, 740)); // SSB
    EXPECT_EQ(std::make_tuple(stars[1]->page, stars[1]->x1, stars[1]->y1), std::make_tuple(1, 1220, 690)); // CW
    expectAt("YAESU    FT-840", 550, 900);
    expectAt("Ivan", 1070, 1040);
    expectAt("16", 490, 1150);

    test::Printer().clear();
    // Only the resolution changes, so the second run shows how the scaled part grows while the
    // origin does not.
    test::Printer().dpiX = test::Printer().dpiY = 600;
    list(records);
    ASSERT_TRUE(run(QslCardFormat::ClubBlank).ok);
    expectAt("UA3ABC", 1620, 242);
}

TEST_F(QslPrintTest, ALayoutIsReadOnceAndEachCardDrawsItsVisibleElementsOnAPageOfItsOwn) {
    QDir(dir_->path()).mkpath("qsl");
    settings.layoutPath = path("qsl/1qsl.qsl");
    // Touch creates the layout file before the elements are stored into it.
    RecordIO::Touch(settings.layoutPath);
    // An element named "call" with no text draws the card's call. An element with text draws that
    // text. All three elements share the same position.
    QslLayoutElement call;
    call.name = "call";
    call.x1 = 10;
    call.y1 = 5;
    QslLayoutElement hidden = call;
    hidden.name = "hidden";
    hidden.text = "never";
    // visible 0 keeps this element off every card, which is why each card has two texts, not
    // three.
    hidden.visible = 0;
    QslLayoutElement greeting = call;
    greeting.name = "greeting";
    greeting.text = "73!";
    for (const auto &e : {call, hidden, greeting}) StoreLayoutElement(settings.layoutPath, e);
    cards(3);
    const QslPrintResult done = run(QslCardFormat::Layout);
    ASSERT_TRUE(done.ok);
    // Three cards make two page breaks: the first card uses the page that is already open.
    EXPECT_EQ(ofKind(Op::NewPage).size(), 2u);
    const auto texts = rec().texts();
    ASSERT_EQ(texts.size(), 6u);
    for (int card = 0; card < 3; ++card) {
        EXPECT_EQ(texts[size_t(2 * card)].text, QStringLiteral("UA%1AA").arg(card));
        EXPECT_EQ(texts[size_t(2 * card)].page, card);
        EXPECT_EQ(texts[size_t(2 * card + 1)].text, "73!");
    }
}

TEST_F(QslPrintTest, ACardHoldsNoMoreQsosThanItsFormatShowsAndTheRestPrintLater) {
    // Five QSOs with the same call form one group. The dates 01 to 05 identify which QSO landed on
    // which card.
    std::vector<QsoRecord> five(5, Card("UA3ABC"));
    for (int i = 0; i < 5; ++i) five[size_t(i)].date = QStringLiteral("0%1.05.2003").arg(i + 1);
    struct Case {
        QslCardFormat format;
        const char *perCard;
        int qsos;
        std::vector<int> perCardDrawn; // dates drawn per card
    };
    // The cap is the lower of perCard and what the format can show. Two-column stickers rule three
    // QSO rows, so "5" still gives cards of 3 and 2. A club blank holds one QSO per card.
    const Case cases[] = {
        {QslCardFormat::DataBlock, "3", 5, {3, 2}},
        {QslCardFormat::TwoColumns, "5", 5, {3, 2}},
        {QslCardFormat::ClubBlank, "3", 3, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perCard);
        test::Printer().clear();
        list(std::vector<QsoRecord>(five.begin(), five.begin() + c.qsos));
        std::vector<int> rows;
        for (int r = 1; r <= c.qsos; ++r) rows.push_back(r);
        // The link chain covers every row, so splitting it into cards is left to the print run.
        chain(rows); // one chain longer than any card (grouped with a larger N before)
        settings.perCard = c.perCard;
        const QslPrintResult done = run(c.format);
        ASSERT_TRUE(done.ok);
        EXPECT_EQ(done.drawnRows, rows); // every QSO on some card, each once
        EXPECT_EQ(done.cards, int(c.perCardDrawn.size()));
        // The dates of each card, counted by the card's anchor.
        std::vector<int> counts;
        // Starts at -1 so the first call text opens card 0. Each date drawn after a call counts
        // toward that call's card.
        int card = -1;
        for (const Op &op : rec().ops) {
            if (op.kind != Op::Text) continue;
            if (op.text == "UA3ABC") {
                ++card;
                counts.push_back(0);
            } else if (op.text.contains(".may.2003")) {
                ++counts[size_t(card)];
            }
        }
        EXPECT_EQ(counts, c.perCardDrawn);
    }
}

TEST_F(QslPrintTest, AnEditedLinkThatPointsBackOrPastTheTableEndsTheChain) {
    // A link cell edited by hand must not put a QSO on a card twice (and
    // so mark it twice) nor read past the rows.
    for (const char *link : {"1", "99"}) {
        SCOPED_TRACE(link);
        test::Printer().clear();
        list({Card("UA3ABC", "01.05.2003"), Card("UA3ABC", "02.05.2003"), Card("UA3ABD", "03.05.2003")});
        // Row 1 links to row 2, and row 2's link is then pointed back at row 1 or past the end at
        // 99. Either way, row 2 ends the chain.
        table.setCell(QslColLink, 1, "2");
        table.setCell(QslColLink, 2, link);
        settings.perCard = "3";
        const QslPrintResult done = run(QslCardFormat::DataBlock);
        ASSERT_TRUE(done.ok);
        EXPECT_EQ(done.drawnRows, (std::vector<int>{1, 2, 3}));
        // Rows 1 and 2 share a card. Row 3 has a different call and gets the second card.
        EXPECT_EQ(done.cards, 2);
        EXPECT_EQ(all("01.may.2003").size(), 1u);
    }
    // Two chains edited to run into the same QSO: it goes on the first card only.
    test::Printer().clear();
    list({Card("UA3ABC", "01.05.2003"), Card("UA3ABC", "02.05.2003"), Card("UA3ABC", "03.05.2003")});
    // Both chains end at row 3. Row 3 goes on the first chain's card, after row 1, and row 2's
    // card holds row 2 alone.
    chain({1, 3});
    chain({2, 3});
    const QslPrintResult done = run(QslCardFormat::DataBlock);
    EXPECT_EQ(done.drawnRows, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(all("03.may.2003").size(), 1u);
}

TEST_F(QslPrintTest, NothingToPrintBeginsNoDocumentAsksNothingAndWritesNothing) {
    // A real log, so a wrong run could write to it. Its bytes before the run are the reference.
    writeLog({Card("UA3ABC"), Card("UA3ABD")});
    const QByteArray before = logBytes();
    const auto tryRun = [&](QslCardFormat format, const QString &caption, bool marked) {
        test::Printer().clear();
        test::Dialogs().clear();
        // The table is rebuilt from the log each time, because a run may touch marks and links.
        FillTable(table, {record(0), record(1)}, LogFilePath());
        if (marked) table.setCell(QslColMark, 1, QslMark);
        settings.formatCaption = caption;
        const QslPrintResult done = run(format);
        // With nothing drawn, OfferSentMarking returns false without adding a question to the
        // messages.
        EXPECT_FALSE(OfferSentMarking(table, done));
        EXPECT_TRUE(test::Printer().jobs.empty());
        EXPECT_EQ(messages().size(), 1u); // why, and no question
        EXPECT_EQ(logBytes(), before);
        // The row's mark survives the refused run just as it was set.
        EXPECT_EQ(table.cell(QslColMark, 1), marked ? "*" : "");
    };
    tryRun(QslCardFormat::None, "Формат QQ3CX", true); // an item that prints nothing
    // The single message names the chosen format's caption.
    EXPECT_TRUE(messages()[0].contains("Формат QQ3CX")) << messages()[0].toStdString();
    tryRun(QslCardFormat::None, "", true);             // the first start: nothing checked
    tryRun(QslCardFormat::TwoColumns, "", false);      // nothing marked
}

TEST_F(QslPrintTest, AFailedRunAsksNothingAndLeavesMarksLinksAndLogAsTheyWere) {
    writeLog({Card("UA3ABC"), Card("UA3ABC"), Card("UA3ABD")});
    const QByteArray before = logBytes();
    FillTable(table, {record(0), record(1), record(2)}, LogFilePath());
    table.setCell(QslColMark, 1, QslMark);
    table.setCell(QslColMark, 3, QslMark);
    // Rows 1 and 2 share a call, so the run chains them before it prints.
    settings.perCard = "2"; // the run chains rows 1 and 2 before it prints
    const auto marksAndLinks = [&] {
        QStringList s;
        for (int r = 1; r <= 3; ++r) s << table.cell(QslColMark, r) + "|" + table.cell(QslColLink, r);
        return s;
    };
    // This snapshot includes the links. The check below therefore also proves that the chaining
    // done during the run is undone on failure.
    const QStringList marks = marksAndLinks();

    // The printer fails when the document ends. The run had begun, so begun is true and ok is
    // false.
    test::Printer().failEndWith = "Диск заполнен";
    QslPrintResult done = run(QslCardFormat::TwoColumns);
    EXPECT_TRUE(done.begun);
    EXPECT_FALSE(done.ok);
    EXPECT_FALSE(OfferSentMarking(table, done));
    ASSERT_EQ(messages().size(), 1u);
    // The printer's text is shown behind the "ERROR: " caption, in a single message.
    EXPECT_EQ(messages()[0], "ERROR: Диск заполнен");
    EXPECT_EQ(marksAndLinks(), marks);
    EXPECT_EQ(logBytes(), before);

    test::Printer().clear();
    // Here the printer refuses to begin at all. The table must still match the snapshot.
    test::Printer().refuse = true; // no printer reachable
    done = run(QslCardFormat::TwoColumns);
    EXPECT_FALSE(done.begun);
    EXPECT_EQ(marksAndLinks(), marks);

    // Bad layouts: a missing file, one cut short, one with no visible element.
    QDir(dir_->path()).mkpath("qsl");
    settings.layoutPath = path("qsl/1qsl.qsl");
    // A null byte array means that no file exists. Otherwise, the bytes are written as the whole
    // layout file.
    const auto layoutRun = [&](const QByteArray &bytes, const char *expected) {
        test::Printer().clear();
        test::Dialogs().clear();
        QFile::remove(settings.layoutPath);
        if (!bytes.isNull()) {
            QFile f(settings.layoutPath);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        run(QslCardFormat::Layout);
        EXPECT_TRUE(test::Printer().jobs.empty());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].startsWith("ERROR: ")) << messages()[0].toStdString();
        EXPECT_TRUE(messages()[0].contains(QString::fromUtf8(expected))) << messages()[0].toStdString();
        EXPECT_EQ(marksAndLinks(), marks);
    };
    QslLayoutElement visible;
    visible.name = "call";
    QslLayoutElement hidden = visible;
    hidden.visible = 0;
    layoutRun(QByteArray(), "Нет файла");
    // The expected text is empty, and contains("") always holds. For this file only the error
    // prefix, the absence of a job and the unchanged table are checked.
    layoutRun(EncodeRecord(visible) + QByteArray(100, 'x'), "");
    layoutRun(EncodeRecord(hidden), "нет видимых");
}

TEST_F(QslPrintTest, ADoubtfulLayoutAsksFirstAndNoPrintsNothing) {
    QDir(dir_->path()).mkpath("qsl");
    settings.layoutPath = path("qsl/1qsl.qsl");
    RecordIO::Touch(settings.layoutPath);
    QslLayoutElement nearMiss;
    nearMiss.name = "Call"; // a field command in the wrong case, with no text
    StoreLayoutElement(settings.layoutPath, nearMiss);
    cards(2);
    // The queued answer "No" goes to the single Yes/No question. After that, nothing is printed
    // and the marks stay.
    test::Dialogs().answers = {MbNo};
    QslPrintResult done = run(QslCardFormat::Layout);
    EXPECT_TRUE(test::Printer().jobs.empty());
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    EXPECT_EQ(test::Dialogs().messages()[0].buttons, MbYes | MbNo);
    // The question quotes the doubtful element's name.
    EXPECT_TRUE(test::Dialogs().messages()[0].text.contains("Call"));
    EXPECT_EQ(table.cell(QslColMark, 1), "*");

    // Answering "Yes" lets the same layout print both cards.
    test::Dialogs().answers = {MbYes};
    done = run(QslCardFormat::Layout);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.cards, 2);
}

TEST_F(QslPrintTest, YesMarksExactlyTheDrawnQsosSentAndNoLeavesTheLogAlone) {
    std::vector<QsoRecord> records = {Card("UA3ABC"), Card("UA3ABD"), Card("UA3ABE"), Card("UA3ABF")};
    list(records, true);
    table.setCell(QslColMark, 2, QString()); // not marked: not printed
    // Record 3 deleted since the fill: not printed, not written.
    QsoRecord deleted = record(2);
    deleted.deleteMark = DeleteMarkText;
    WriteRecord(path("test.log"), 2, deleted);
    OpenLog();
    const QByteArray before = logBytes();

    test::Dialogs().answers = {MbNo};
    QslPrintResult done = run(QslCardFormat::DataBlock);
    // Row 2 is unmarked and row 3 is deleted, so only rows 1 and 4 are drawn.
    EXPECT_EQ(done.drawnRows, (std::vector<int>{1, 4}));
    EXPECT_EQ(all("UA3ABE").size(), 0u);
    EXPECT_FALSE(OfferSentMarking(table, done));
    EXPECT_EQ(logBytes(), before);
    ASSERT_EQ(test::Dialogs().messages().size(), 1u);
    // The "No" answer came from the question asked after the print. That question carries this
    // caption and text.
    EXPECT_EQ(test::Dialogs().messages()[0].caption, "Сохранение отметки");
    EXPECT_EQ(test::Dialogs().messages()[0].text, "Отметка необходима для статистики и исключения повторной отправки QSL");

    test::Dialogs().answers = {MbYes};
    EXPECT_TRUE(OfferSentMarking(table, done));
    const QByteArray after = logBytes();
    for (int i = 0; i < 4; ++i) {
        // Each record is split into fixed-size slices. Outside the 16 bytes at offset 349 every
        // record stays byte-identical. Inside those 16 bytes, exactly the drawn records 0 and 3
        // change.
        const QByteArray was = before.mid(i * QsoRecord::Size, QsoRecord::Size), now = after.mid(i * QsoRecord::Size, QsoRecord::Size);
        const bool drawn = i == 0 || i == 3;
        EXPECT_EQ(now.left(349) + now.mid(365), was.left(349) + was.mid(365)) << i;
        EXPECT_EQ(now.mid(349, 16) != was.mid(349, 16), drawn) << i;
        if (drawn) {
            EXPECT_EQ(record(i).qslState, QslSent) << i;
        }
    }
}

// A run answered "No" leaves the cards' chains as they were: printing again
// draws exactly the same QSOs on the same cards, and Yes after it marks
// exactly those.
TEST_F(QslPrintTest, PrintingAgainAfterNoDrawsTheSameQsos) {
    list({Card("UA3ABC", "01.01.2001"), Card("UA3ABC", "02.01.2001"), Card("UA3ABC", "03.01.2001"),
          Card("UA3ABD", "04.01.2001"), Card("UA3ABD", "05.01.2001")},
         true);
    settings.perCard = "2"; // UA3ABC: a card of two and a card of one
    const auto texts = [](const RecordingCanvas &c) {
        QStringList out;
        for (const Op &op : c.texts()) out << op.text;
        return out;
    };
    test::Dialogs().answers = {MbNo};
    const QslPrintResult first = run(QslCardFormat::DataBlock);
    // Answering "No" must leave the links the run made, so that the second run groups the same
    // way.
    EXPECT_FALSE(OfferSentMarking(table, first));
    EXPECT_EQ(first.drawnRows, (std::vector<int>{1, 2, 3, 4, 5}));
    // UA3ABC's three QSOs make a card of two and a card of one, and UA3ABD's two make one card:
    // three in all.
    EXPECT_EQ(first.cards, 3);
    const QStringList firstTexts = texts(rec());
    EXPECT_TRUE(firstTexts.contains("02.jan.2001") && firstTexts.contains("05.jan.2001"));

    const QByteArray before = logBytes();
    test::Dialogs().answers = {MbYes};
    const QslPrintResult second = run(QslCardFormat::DataBlock);
    EXPECT_EQ(second.drawnRows, first.drawnRows);
    EXPECT_EQ(second.cards, first.cards);
    // The second run draws the same texts in the same order, so the same QSOs land on the same
    // cards.
    EXPECT_EQ(texts(rec()), firstTexts);
    EXPECT_TRUE(OfferSentMarking(table, second));
    // "Yes" after the second run marks all five rows as sent, and the log bytes change.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(record(i).qslState, QslSent) << i;
    EXPECT_NE(logBytes(), before);
}

// The previews draw straight onto a bare canvas, with no printer and no page scaling.
TEST(QslSamples, TheFontSampleAndTheStickerSheetAreDrawnInPixels) {
    RecordingCanvas c;
    std::array<CardPartFont, 3> fonts;
    // Only fonts[1] is set, and it styles the sample's data cells. The other parts fall back to
    // their defaults.
    fonts[1] = {0x00FF00, 12, "Arial"};
    DrawQslFontPreview(c, fonts, "Ivan");
    const auto rects = [&] {
        std::vector<std::tuple<int, int, int, int>> out;
        for (const Op &op : c.ops)
            if (op.kind == Op::Rectangle) out.emplace_back(op.x1, op.y1, op.x2, op.y2);
        return out;
    };
    EXPECT_EQ(rects(), (std::vector<std::tuple<int, int, int, int>>{{0, 0, 400, 100}, {2, 2, 320, 62}}));
    const std::tuple<const char *, int, int> texts[] = {{"Date", 25, 3}, {"RST", 280, 3}, {"20.10.98", 15, 18},
                                                        {"57", 280, 18}, {"PSE TNX QSL    73! Ivan", 4, 64}};
    for (const auto &[t, x, y] : texts) {
        const Op *op = c.findText(t);
        ASSERT_NE(op, nullptr) << t;
        EXPECT_EQ(std::make_pair(op->x1, op->y1), std::make_pair(x, y)) << t;
    }
    EXPECT_EQ(c.findText("20.10.98")->font, (PrintFont{"Arial", 12, false, false, false, 0x00FF00}));
    EXPECT_EQ(c.findText("PSE TNX QSL    73! Ivan")->font.name, "times new roman"); // the first-start values
    // After the preview, the canvas's current font is "ms sans serif", not any font used for the
    // sample.
    EXPECT_EQ(c.font().name, "ms sans serif");

    // The sheet preview scales the gap down by 21. Its first top is 3 + gap/21, and pairs step by
    // 23 + gap/21. Gap 420 gives 3 + 20 = 23 and a step of 43, and leaves room for 10 pairs
    // instead of 18.
    for (const auto &[gap, pairs, first] : {std::tuple{0, 18, 3}, std::tuple{420, 10, 23}}) {
        RecordingCanvas s;
        const std::vector<int> tops = DrawStickerSheetPreview(s, gap);
        EXPECT_EQ(int(tops.size()), pairs) << gap;
        EXPECT_EQ(tops.at(0), first) << gap;
        EXPECT_EQ(tops.at(1) - tops.at(0), 23 + gap / 21) << gap;
    }
}

TEST_F(QslPrintTest, TwentyThreeStickersMakeATwoPagePdf) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The test needs the external pdftotext tool and is skipped where it is missing.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    cards(23);
    settings.format = QslCardFormat::TwoColumns;
    SystemPrinter printer;
    // The real system printer writes its job as a PDF into this folder, and the run's file is
    // QSL-1.pdf.
    printer.forcePdfFolder(path("pdf"));
    const QslPrintResult done = PrintMarkedCards(table, settings, printer);
    ASSERT_TRUE(done.ok);
    const QString pdf = path("pdf/QSL-1.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed. 23 stickers over two pages therefore give 23
    // anchors and 2 form feeds.
    EXPECT_EQ(text.count("Confirming QSO with:"), 23);
    EXPECT_EQ(text.count(u'\f'), 2); // a form feed ends each page
}

// The disk fills up while the run's PDF is written: the run tells why, with
// the file's name, leaves no file, asks nothing and marks nothing, and the
// table's marks and links are as before the run.
TEST_F(QslPrintTest, ARunWhosePdfTheDiskCannotHoldAsksNothingAndMarksNothing) {
    std::vector<QsoRecord> records = {Card("UA3ABC"), Card("UA3ABC"), Card("UA3ABD")};
    list(records, true); // 3 records: the log stays below the limit, so a marking could be written
    settings.perCard = "2";
    settings.format = QslCardFormat::TwoColumns;
    const QByteArray before = logBytes();
    // 1: printed, 2: asked, 3: not one box, 4: the box lacks the reason's file, 5: marks changed
    const int rc = PrintInChildOnFullDisk(path("pdf"), 2000, [&] {
        QStringList marks;
        for (int r = 1; r <= 3; ++r) marks << table.cell(QslColMark, r) + "|" + table.cell(QslColLink, r);
        // This prints through the platform printer, not the recording one, so the real PDF write
        // meets the disk limit.
        const QslPrintResult done = PrintMarkedCards(table, settings, platform::printer());
        const std::vector<QString> boxes = messages();
        const bool marked = OfferSentMarking(table, done); // as the print button does; every box says Yes
        if (done.ok) return 1;
        // Any new message after OfferSentMarking means a question was asked.
        if (marked || test::Dialogs().messages().size() != boxes.size()) return 2;
        if (boxes.size() != 1) return 3;
        if (!boxes[0].startsWith("ERROR: ") || !boxes[0].contains("QSL-1.pdf")) return 4;
        QStringList after;
        for (int r = 1; r <= 3; ++r) after << table.cell(QslColMark, r) + "|" + table.cell(QslColLink, r);
        return after == marks ? 0 : 5;
    });
    EXPECT_EQ(rc, 0);
    // The cut-short PDF is removed, so the folder is empty.
    EXPECT_EQ(FilesIn(path("pdf")), QStringList());
    EXPECT_TRUE(logBytes() == before) << "the log was marked";
}
