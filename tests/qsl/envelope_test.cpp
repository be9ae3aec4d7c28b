// Envelopes: where every part is drawn, in which style, how far a text may
// reach, and the sender and recipient taken from their files.
#include "common/recordfile.h"
#include "common/refrecords.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "qsl/envelope.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <stdexcept>

using namespace zelmor;
using namespace zelmor::test;

namespace {

using Op = RecordingCanvas::Op;

// Content for every field, with one recipient line more than the form prints, a font name that
// every text must carry unchanged, and a 40 by 30 picture so that an image gets drawn.
EnvelopeContent Filled(EnvelopeForm form = EnvelopeForm::Russian) {
    EnvelopeContent c;
    c.form = form;
    c.senderName = QStringLiteral("Иван QQ0ZZZ");
    c.senderPostcode = QStringLiteral("123456");
    c.senderLines = {QStringLiteral("Москва"), QStringLiteral("ул. Ленина 1")};
    c.recipientName = QStringLiteral("Petr UA3ABC");
    c.recipientPostcode = QStringLiteral("125009");
    c.recipientLines = {QStringLiteral("Москва"), QStringLiteral("Тверская 7"), QStringLiteral("кв. 3"),
                        QStringLiteral("fourth line is never printed")};
    c.fontName = QStringLiteral("time new roman");
    c.picture = QImage(40, 30, QImage::Format_RGB32);
    return c;
}

// Throws instead of returning null, so a missing text ends the test with its name through gtest's
// exception report rather than a null dereference.
const Op &TextOp(const RecordingCanvas &r, const QString &t) {
    const Op *op = r.findText(t);
    if (!op) throw std::runtime_error(("no text " + t).toStdString());
    return *op;
}

// Copies the ops of one kind in the order they were drawn; tests index into the result, so that
// order matters.
std::vector<Op> OpsOf(const RecordingCanvas &r, Op::Kind k) {
    std::vector<Op> out;
    for (const Op &op : r.ops)
        if (op.kind == k) out.push_back(op);
    return out;
}

// Matches exact end points in the given direction and the pen width; a line drawn the other way
// round does not count.
bool HasLine(const RecordingCanvas &r, int x1, int y1, int x2, int y2, int width) {
    for (const Op &op : OpsOf(r, Op::Line))
        if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2 && op.pen.width == width) return true;
    return false;
}

} // namespace

TEST(Envelope, TheUnfoldedRussianFormDrawsEachPartWhereAndHowItBelongs) {
    // At 360 dpi the recording canvas takes the layout's units as they are; at other resolutions
    // they are scaled, as the next test shows.
    RecordingCanvas r(360, 360);
    PrintEnvelopeTemplate(Filled(), r);

    const auto rects = OpsOf(r, Op::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].x1, 200);
    EXPECT_EQ(rects[0].y1, 400);
    EXPECT_EQ(rects[0].x2, 2700);
    EXPECT_EQ(rects[0].y2, 1950);
    EXPECT_EQ(rects[0].pen.style, PenStyle::DashDot);
    EXPECT_EQ(rects[0].pen.width, 1);
    // The flaps: 11 segments from (0, 450) and the one closing the left flap.
    const auto lines = OpsOf(r, Op::Line);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0].x1, 0);
    EXPECT_EQ(lines[0].y1, 450);
    EXPECT_EQ(lines[0].x2, 200);
    EXPECT_EQ(lines[10].x2, 0);
    EXPECT_EQ(lines[10].y2, 1900);
    EXPECT_TRUE(HasLine(r, 0, 1900, 0, 450, 1));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[size_t(i)].pen.style, PenStyle::DashDot) << i;

    // Two-unit lines: a corner at the top right and four rules 100 units apart, from y 1300 to
    // 1600 and from x 1300 to 2300.
    EXPECT_TRUE(HasLine(r, 2100, 500, 2300, 500, 2));
    EXPECT_TRUE(HasLine(r, 2300, 500, 2300, 700, 2));
    for (int y : {1300, 1400, 1500, 1600}) EXPECT_TRUE(HasLine(r, 1300, y, 2300, y, 2)) << y;

    struct Expect {
        QString text;
        int x, y;
        double size;
        bool bold, italic;
    };
    const Expect expected[] = {
        {QStringLiteral("От кого"), 300, 520, 8, false, false},
        {QStringLiteral("От куда"), 300, 620, 8, false, false},
        {QStringLiteral("Иван QQ0ZZZ"), 560, 520, 12, true, true},
        {QStringLiteral("123456"), 600, 820, 16, true, true},
        {QStringLiteral("Москва"), 540, 620, 11, false, true},
        {QStringLiteral("ул. Ленина 1"), 540, 680, 11, false, true},
        {QStringLiteral("кому: "), 1140, 1230, 11, false, false},
        {QStringLiteral("индекс: "), 1140, 1630, 11, false, false},
        {QStringLiteral("125009"), 1430, 1630, 16, true, false},
        {QStringLiteral("Petr UA3ABC"), 1400, 1200, 16, true, false},
        {QStringLiteral("Тверская 7"), 1400, 1420, 11, false, false},
        {QStringLiteral("кв. 3"), 1400, 1520, 11, false, false},
        {QStringLiteral("Radio amateurs program ZELMOR"), 290, 1710, 9, false, false},
    };
    for (const Expect &e : expected) {
        const Op &op = TextOp(r, e.text);
        EXPECT_EQ(op.x1, e.x) << e.text.toStdString();
        EXPECT_EQ(op.y1, e.y) << e.text.toStdString();
        EXPECT_EQ(op.font.size, e.size) << e.text.toStdString();
        EXPECT_EQ(op.font.bold, e.bold) << e.text.toStdString();
        EXPECT_EQ(op.font.italic, e.italic) << e.text.toStdString();
        EXPECT_EQ(op.font.name, QStringLiteral("time new roman"));
    }
    // The recipient's town is its first line (the sender has a "Москва" too).
    int recipientTown = 0;
    for (const Op &op : r.texts())
        if (op.text == u"Москва" && op.x1 == 1400 && op.y1 == 1320) ++recipientTown;
    EXPECT_EQ(recipientTown, 1);
    EXPECT_EQ(r.findText(QStringLiteral("fourth line is never printed")), nullptr);
    EXPECT_EQ(TextOp(r, QStringLiteral("Radio amateurs program ZELMOR")).font.colour, 0xFF0000u);

    // The postcode box uses a 6-unit pen inside its frame and a clear brush, around the recipient
    // postcode at (1430, 1630).
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].x1, 1400);
    EXPECT_EQ(rects[1].y1, 1620);
    EXPECT_EQ(rects[1].x2, 1840);
    EXPECT_EQ(rects[1].y2, 1760);
    EXPECT_EQ(rects[1].pen.width, 6);
    EXPECT_TRUE(rects[1].pen.insideFrame);
    EXPECT_EQ(rects[1].brush.style, BrushStyle::Clear);

    // The 40 by 30 picture is stretched to the fixed box from (260, 1100) to (1100, 1700); its own
    // size does not count.
    const auto images = OpsOf(r, Op::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(std::vector<int>({images[0].x1, images[0].y1, images[0].x2, images[0].y2}),
              std::vector<int>({260, 1100, 1100, 1700}));
}

TEST(Envelope, FormsLabelTheirOwnWayAndAReadyEnvelopeIsShiftedWithoutOutline) {
    RecordingCanvas ua(360, 360);
    // The Ukrainian form prints its own capital labels at 6 points in place of the Russian ones;
    // the general form prints none of the labels looked for.
    PrintEnvelopeTemplate(Filled(EnvelopeForm::Ukrainian), ua);
    const Op &sender = TextOp(ua, QStringLiteral("ВIДПРАВНИКА"));
    EXPECT_EQ(sender.text[1], QChar(0x49)); // the Latin capital I
    EXPECT_EQ(sender.font.size, 6);
    EXPECT_EQ(std::pair(sender.x1, sender.y1), std::pair(250, 580));
    EXPECT_NE(ua.findText(QStringLiteral("АДРЕСА ОДЕРЖУВАЧА")), nullptr);
    EXPECT_EQ(ua.findText(QStringLiteral("От кого")), nullptr);

    RecordingCanvas general(360, 360);
    PrintEnvelopeTemplate(Filled(EnvelopeForm::General), general);
    for (const char *label : {"От кого", "кому: ", "АДРЕСА", "IНДЕКС"})
        EXPECT_EQ(general.findText(QString::fromUtf8(label)), nullptr) << label;

    RecordingCanvas ready(360, 360);
    // The offsets 4, 4 shift the corner line by 40 units in x and y, from (2100, 500) to (2140,
    // 540), and the outline is left out.
    PrintEnvelopeWithOffsets(Filled(), ready, 4, 4);
    EXPECT_TRUE(OpsOf(ready, Op::Rectangle).size() == 1u); // the postcode box only
    EXPECT_TRUE(HasLine(ready, 2140, 540, 2340, 540, 2));

    // At 600 dpi each unit is scaled by 600/360: 2140 gives 3566.67, rounded to 3567, and the
    // 2-unit pen gives 3.33, drawn as 3; the template's footer at (290, 1710) lands at (483,
    // 2850).
    RecordingCanvas fine(600, 600);
    PrintEnvelopeWithOffsets(Filled(), fine, 4, 4);
    EXPECT_TRUE(HasLine(fine, 3567, 900, 3900, 900, 3)); // 2140 x 600/360 rounded; the 2-unit pen 3 px
    RecordingCanvas fineTemplate(600, 600);
    PrintEnvelopeTemplate(Filled(), fineTemplate);
    const Op &footer = TextOp(fineTemplate, QStringLiteral("Radio amateurs program ZELMOR"));
    EXPECT_EQ(std::pair(footer.x1, footer.y1), std::pair(483, 2850));
}

// The returned list names the three cut texts in this order: sender name, recipient postcode,
// recipient address.
TEST(Envelope, TextsEndWhereTheEnvelopeEndsThemAndOnlyTheLinesTheFormHasPrint) {
    EnvelopeContent c = Filled();
    c.recipientLines = {QString(120, u'x')};
    c.senderName = QString(80, u'Ж');
    c.recipientPostcode = QStringLiteral("12345678901");
    c.letterLines = {QStringLiteral("Dear OM,"), QStringLiteral("73!")};
    RecordingCanvas r(360, 360);
    EXPECT_EQ(PrintEnvelopeTemplate(c, r),
              (QStringList{"имя отправителя", "индекс получателя", "адрес получателя"}));
    // 11 points at 360 dpi: 27.5 units a character, 900 units to x 2300.
    bool line = false, name = false;
    for (const Op &op : r.texts()) {
        if (op.text.startsWith(u'x')) {
            line = true;
            // 32 characters take 880 units; a 33rd would make 907.5, past 900.
            EXPECT_EQ(op.text.size(), 32);
        }
        // The name has no blank to cut at, so its type is reduced: at 10 points 61 characters take
        // 1525 units of the 1540 from x 560 to 2100, and 62 would need 1550.
        if (op.text.startsWith(u'Ж')) {
            name = true;
            EXPECT_EQ(op.text.size(), 61); // one word: type down to 10 points, 25 units each, 1540 to 2100
            EXPECT_EQ(op.font.size, 10);
        }
        if (op.text.startsWith(u'1') && op.x1 == 1430) {
            // 10 digits take 400 units of the 404 the box allows, so the 11th is dropped.
            EXPECT_EQ(op.text.size(), 10); // 40 units each, 404 in the box
        }
    }
    EXPECT_TRUE(line && name);
    const Op &first = TextOp(r, QStringLiteral("Dear OM,"));
    const Op &second = TextOp(r, QStringLiteral("73!"));
    // The letter lines print at x 30 from y 3500, 60 units apart, and nothing else of the envelope
    // lies that low.
    EXPECT_EQ(std::pair(first.x1, first.y1), std::pair(30, 3500));
    EXPECT_EQ(std::pair(second.x1, second.y1), std::pair(30, 3560));
    int letter = 0;
    for (const Op &op : r.texts())
        if (op.y1 >= 3500) ++letter;
    EXPECT_EQ(letter, 2);

    // On a real canvas the text fits and one more character would not.
    ImageCanvas image(360);
    // On an ImageCanvas real font metrics replace the recording canvas's fixed widths; FitText
    // must return the longest prefix within 900, which is shown by one more character going over.
    DrawEnvelope(c, image, 0, 0);
    image.setFont({QStringLiteral("time new roman"), 11});
    const QString long120(120, u'x');
    const QString fitted = FitText(image, long120, 900);
    EXPECT_LE(image.textWidth(fitted), 900);
    EXPECT_GT(image.textWidth(long120.left(fitted.size() + 1)), 900);
}

// The recipient's "name + call" keeps the call whole: the type gets smaller
// first, then the name is cut, and the cut is reported. 16 points at 360 dpi
// are 40 units a character on the recording canvas, 900 units to x 2300.
TEST(Envelope, TheRecipientsCallIsNeverCutItsNameIs) {
    // Each case gives the name, the text drawn at (1400, 1200), the final point size and whether a
    // cut is reported. The first name, 17 characters, takes 680 units at 16 points. The second, 27
    // characters, needs 1080 at 16 points; at 13 points a character takes 32.5 units, 877.5 in
    // all, while 14 points would need 945. The third misses even at 12 points, 30 units a
    // character, so its name is cut to leave 30 characters, 900 units, with the call whole;
    // trailing blanks are dropped before measuring.
    struct Case {
        const char *name;
        const char *shown;
        double size;
        bool cut;
    };
    const Case cases[] = {
        {"Петров П.П. UA3AB", "Петров П.П. UA3AB", 16, false},                // 680 units
        {"Петров-Водкин Пётр П. UA3AB", "Петров-Водкин Пётр П. UA3AB", 13, false}, // 27 characters fit at 13 points
        {"Константинопольский Александр Петрович UA3ABC", "Константинопольский Але UA3ABC", 12, true},
        {"Константинопольский Александр Петрович UA3ABC  ", "Константинопольский Але UA3ABC", 12, true}, // trailing blanks
        {"UA3ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "UA3ABCDEFGHIJKLMNOPQRSTUVWXYZ0", 12, true}, // one word: cut at 30 characters
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EnvelopeContent c = Filled();
        c.recipientName = QString::fromUtf8(k.name);
        RecordingCanvas r(360, 360);
        const QStringList cuts = DrawEnvelope(c, r, 0, 0);
        std::optional<Op> drawn;
        for (const Op &op : r.texts())
            if (op.x1 == 1400 && op.y1 == 1200) drawn = op;
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->text, QString::fromUtf8(k.shown));
        EXPECT_EQ(drawn->font.size, k.size);
        EXPECT_TRUE(drawn->font.bold);
        // The width is measured in the canvas's current font and scaled to the drawn size, so the
        // check holds for the point size actually used.
        EXPECT_LE(r.textWidth(drawn->text) * k.size / r.font().size, 900);
        // Only a shortened name is reported; smaller type alone is not a cut.
        EXPECT_EQ(cuts.filter("имя получателя").size(), k.cut ? 1 : 0) << cuts.join("; ").toStdString();
    }
    // No cuts give an empty text; otherwise the names follow a fixed lead-in.
    EXPECT_EQ(EnvelopeCutsText({}), "");
    EXPECT_EQ(EnvelopeCutsText({"имя получателя (позывной целиком)"}),
              "Не поместилось на конверте и напечатано не полностью: имя получателя (позывной целиком)");
}

// A real printer whose PDF folder is forced to a temporary one, with fake dialogs; the test is
// skipped without pdftotext, and pdfinfo is only used when it runs and succeeds.
TEST(Envelope, AnEnvelopeToPdfIsOnePageWithItsFooter) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext missing";
    QTemporaryDir out;
    SystemPrinter real;
    real.forcePdfFolder(out.path());
    platform::install(&real);
    FakeDialogs dialogs;
    platform::install(&dialogs);
    const bool printed = PrintEnvelope(Filled(), true, 0, 0);
    // The fakes go back before any ASSERT, because a failing ASSERT returns at once and would
    // leave the real printer installed for later tests.
    platform::install(static_cast<zelmor::Printer *>(nullptr));
    InstallFakes();
    ASSERT_TRUE(printed);
    const QString pdf = QDir(out.path()).filePath("envelope-1.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Radio amateurs program ZELMOR"));
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (info.waitForFinished(20000) && info.exitCode() == 0) {
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
    }
}

// An envelope whose PDF the disk cannot hold is not printed: the reason with
// the file's name, no file, no "written" box.
TEST(Envelope, AnEnvelopeTheDiskCannotHoldFailsAndLeavesNoFile) {
    QTemporaryDir out;
    // Each nonzero code from the lambda names a different failure: printed anyway, not exactly one
    // message, or a message without the caption ERROR and the file's name.
    const int rc = PrintInChildOnFullDisk(out.path(), 3000, [] {
        if (PrintEnvelope(Filled(), true, 0, 0)) return 1;
        const auto boxes = test::Dialogs().messages();
        if (boxes.size() != 1) return 2;
        return boxes[0].caption == "ERROR" && boxes[0].text.contains("envelope-1.pdf") ? 0 : 3;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(FilesIn(out.path()), QStringList());
}

// --- sender and recipient

TEST(EnvelopeSender, TheOwnAddressSplitsAtItsCommas) {
    // The first field is the postcode and each later field a line; a field is only taken when a
    // comma ends it, so without the final comma the street is dropped. Name and call are joined
    // with a blank.
    const SenderFields f = FillEnvelopeSender(QStringLiteral("123456,Москва,ул. Ленина 1,"), QStringLiteral("Иван"),
                                              QStringLiteral("QQ0ZZZ"));
    EXPECT_EQ(f.postcode, QStringLiteral("123456"));
    EXPECT_EQ(f.lines, QStringList({QStringLiteral("Москва"), QStringLiteral("ул. Ленина 1")}));
    EXPECT_EQ(f.name, QStringLiteral("Иван QQ0ZZZ"));
    EXPECT_EQ(FillEnvelopeSender(QStringLiteral("123456,Москва,ул. Ленина 1"), "", "").lines,
              QStringList({QStringLiteral("Москва")}));
}

// Every test starts with the mail folder and an empty mail.dat; bytes() reads the whole file, or
// gives empty bytes when it cannot be opened.
class SenderFileTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QDir(dir_->path()).mkpath("mail");
        file_ = path("mail/mail.dat");
        RecordIO::Touch(file_);
    }
    QByteArray bytes() const {
        QFile f(file_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString file_;
};

TEST_F(SenderFileTest, SavingTwiceKeepsOneEntryAndDeletingKeepsItsSlot) {
    const SenderFields dacha{QStringLiteral("Иван"), QStringLiteral("140000"), {QStringLiteral("Дачная 1"), QStringLiteral("Дом 2")}};
    // The first save of a name returns true and the second false, while the file keeps a single
    // 619-byte record: the entry is written over, not added.
    EXPECT_TRUE(SaveSenderEntry(file_, QStringLiteral("Дача"), dacha));
    EXPECT_FALSE(SaveSenderEntry(file_, QStringLiteral("Дача"), dacha));
    EXPECT_EQ(bytes().size(), 619);
    EXPECT_EQ(SenderEntryNames(file_), QStringList({QStringLiteral("Дача")}));
    const auto found = FindSenderEntry(file_, QStringLiteral("Дача"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lines, dacha.lines);
    EXPECT_EQ(bytes().mid(363 + 1, 10), QByteArray("\xC4\xE0\xF7\xED\xE0\xFF 1\r\n"));

    // A name that is not in the file returns false and leaves the first byte at 4.
    EXPECT_FALSE(DeleteSenderEntry(file_, QStringLiteral("Работа"), dacha)); // no such entry: nothing written
    EXPECT_EQ(bytes()[0], char(4));
    // Deleting keeps the file's size and sets the first byte to 0, so the slot stays while the
    // name list becomes empty.
    EXPECT_TRUE(DeleteSenderEntry(file_, QStringLiteral("Дача"), dacha));
    EXPECT_EQ(bytes().size(), 619);
    EXPECT_EQ(bytes()[0], char(0));
    EXPECT_TRUE(SenderEntryNames(file_).isEmpty());
    // An empty list text is the deleted slot's name: it is filled again.
    EXPECT_FALSE(SaveSenderEntry(file_, QString(), dacha));
    // The slot is reused, so the file does not grow past one record.
    EXPECT_EQ(bytes().size(), 619);
}

TEST_F(SenderFileTest, BadInputWritesNothingAndAPartialRecordIsNoEntry) {
    SaveSenderEntry(file_, QStringLiteral("Дача"), {});
    const QByteArray before = bytes();
    // The IoError comes before any write: the file's bytes are the same afterwards.
    EXPECT_THROW(SaveSenderEntry(file_, QStringLiteral("Дача"), {QStringLiteral("名"), "", {}}), IoError);
    EXPECT_EQ(bytes(), before);
    {
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // 100 bytes, fewer than a whole record, are appended; the reader still lists only the one
        // entry.
        f.write(QByteArray(100, '\x05'));
    }
    EXPECT_EQ(SenderEntryNames(file_), QStringList({QStringLiteral("Дача")}));
    // With the file gone, FindSenderEntry throws IoError whose text is MissingFileText of the
    // file's name with a leading blank.
    QFile::remove(file_);
    try {
        FindSenderEntry(file_, QStringLiteral("Дача"));
        FAIL();
    } catch (const IoError &e) {
        EXPECT_EQ(e.text(), MissingFileText(QStringLiteral(" mail.dat")));
    }
    EXPECT_TRUE(SaveSenderEntry(file_, QStringLiteral("Дача"), {})); // a save creates it again
    EXPECT_EQ(bytes().size(), 619);
}

// Two records share the call and the first wins, so "Other" is never taken. The address is split
// at CR LF, with the first line becoming the postcode and the rest the lines; "Berlin" is no
// postcode and stays a line. An unknown call gives an empty result.
TEST_F(SenderFileTest, TheRecipientIsTheAddressBooksFirstRecordWithTheCall) {
    const QString book = path("mail/adrbox.dat");
    WriteAllRecords<AddressBookRecord>(book, {{"DL1AA", "Hans", "Berlin"},
                                              {"UA3ABC", "Petr", QStringLiteral("125009\r\nМосква\r\nТверская 7")},
                                              {"UA3ABC", "Other", "1"}});
    const auto f = RecipientFromAddressBook(book, "UA3ABC");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, QStringLiteral("Petr UA3ABC"));
    EXPECT_EQ(f->postcode, QStringLiteral("125009"));
    EXPECT_EQ(f->lines, QStringList({QStringLiteral("Москва"), QStringLiteral("Тверская 7")}));
    const auto berlin = RecipientFromAddressBook(book, "DL1AA");
    ASSERT_TRUE(berlin);
    EXPECT_TRUE(berlin->postcode.isEmpty()); // not 5 or 6 digits: it stays a line
    EXPECT_EQ(berlin->lines, QStringList({QStringLiteral("Berlin")}));
    EXPECT_FALSE(RecipientFromAddressBook(book, "UA9ZZZ"));
}
