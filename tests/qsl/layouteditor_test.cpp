// The layout editor's plain parts: the data folders and the layout list,
// the preview and its rulers, the element list's notes, and stores that
// keep every other byte of a layout.
#include "common/recordfile.h"
#include "common/refrecords.h"
#include "logbook/settingscatalogue.h"
#include "logbook/stationprofile.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "qsl/datafolders.h"
#include "qsl/layouteditor.h"
#include "qsl/layoutfile.h"
#include "station/settingsglobals.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

using namespace zelmor;
using namespace zelmor::test;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one in the byte checks below.
QByteArray FileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT_TRUE leaves only this helper when the open fails; the calling test goes on, and its
// later byte comparisons then report the missing file.
void WriteBytes(const QString &path, const QByteArray &b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// x2 and y2 default to 0 for elements placed by one point, such as texts. Every element gets the
// same font name, so drawn output and stored bytes do not depend on the element's default font.
QslLayoutElement Element(qint32 kind, const char *name, int x1, int y1, int x2 = 0, int y2 = 0) {
    QslLayoutElement e;
    e.kind = kind;
    e.name = QString::fromUtf8(name);
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    e.fontName = QStringLiteral("DejaVu Sans");
    return e;
}

// Adds nothing to ProgramFolderTest; the tests use its dir_ and path() for the folder that
// PrepareDataFolders works on.
class DataFoldersTest : public ProgramFolderTest {};

} // namespace

TEST_F(DataFoldersTest, RootLayoutsAreCopiedOnlyIntoANewQslFolderAndListedUpToTheFirstGap) {
    // 564 bytes is one whole element record, as the store tests below count file sizes in
    // multiples of it.
    WriteBytes(path("1qsl.qsl"), QByteArray(564, '\x01'));
    WriteBytes(path("2QSL.qsl"), QByteArray(564, '\x02'));
    WriteBytes(path("4qsl.qsl"), QByteArray(564, '\x04'));
    WriteBytes(path("mail.dat"), QByteArray());
    WriteBytes(path("world.dat"), QByteArray("w"));
    const PreparedDataFolders prepared = PrepareDataFolders(dir_->path());
    // Numbering stops at the first missing number: 3 is absent, so 4qsl is neither listed nor
    // copied. Names are listed in upper case whatever the file's case.
    EXPECT_EQ(prepared.layouts, QStringList({"1QSL", "2QSL"}));
    EXPECT_EQ(FileBytes(path("qsl/1qsl.qsl")), QByteArray(564, '\x01'));
    // The copy takes a lower-case name even though the source file was 2QSL.qsl.
    EXPECT_EQ(FileBytes(path("qsl/2qsl.qsl")), QByteArray(564, '\x02'));
    EXPECT_FALSE(QFile::exists(path("qsl/4qsl.qsl")));
    EXPECT_TRUE(QFile::exists(path("2QSL.qsl"))); // copied, not moved
    // world.dat from the root ends up inside dx, while the empty mail.dat does not count as
    // content here.
    EXPECT_EQ(FileBytes(path("dx/world.dat")), QByteArray("w"));
    EXPECT_TRUE(QFileInfo(path("name")).isDir());
    EXPECT_TRUE(test::Dialogs().messages().empty());

    // With the folder there, a root layout stays where it is.
    WriteBytes(path("5qsl.qsl"), QByteArray(564, '\x05'));
    // 3qsl now fills the gap in the root, but because qsl already exists nothing more is copied
    // and the list is still read from the folder.
    WriteBytes(path("3qsl.qsl"), QByteArray(564, '\x03'));
    EXPECT_EQ(PrepareDataFolders(dir_->path()).layouts, QStringList({"1QSL", "2QSL"}));
    EXPECT_FALSE(QFile::exists(path("qsl/3qsl.qsl")));
}

// With no mail.dat, the sender list still starts with the own registration address, and an empty
// mail.dat is created.
TEST_F(DataFoldersTest, TheSenderListSkipsDeletedEntriesAndAMissingMailDatIsCreatedEmpty) {
    PreparedDataFolders prepared = PrepareDataFolders(dir_->path());
    EXPECT_EQ(prepared.senders, QStringList({QStringLiteral("Адрес регистрации")}));
    ASSERT_TRUE(QFileInfo(path("mail/mail.dat")).isFile());
    EXPECT_EQ(QFileInfo(path("mail/mail.dat")).size(), 0);

    // entries[1] keeps its default, empty entry; the list treats it as deleted, so only the first
    // and third records follow the registration address.
    std::vector<SenderAddressRecord> entries(3);
    entries[0].entry = QStringLiteral("Дача");
    entries[2].entry = QStringLiteral("Работа");
    WriteAllRecords(path("mail/mail.dat"), entries);
    prepared = PrepareDataFolders(dir_->path());
    EXPECT_EQ(prepared.senders, QStringList({QStringLiteral("Адрес регистрации"), QStringLiteral("Дача"), QStringLiteral("Работа")}));
}

// A plain file named qsl blocks that folder. The test expects exactly one message, naming the path
// with native separators, and no layouts, while mail, name, dx and mail.dat are still made.
TEST_F(DataFoldersTest, AFileWhereAFolderBelongsIsToldOnceAndTheOtherFoldersAreStillPrepared) {
    WriteBytes(path("qsl"), "not a folder");
    const PreparedDataFolders prepared = PrepareDataFolders(dir_->path());
    const auto messages = test::Dialogs().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(path("qsl")))) << messages[0].text.toStdString();
    EXPECT_TRUE(prepared.layouts.isEmpty());
    for (const char *folder : {"mail", "name", "dx"}) EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;
    EXPECT_TRUE(QFile::exists(path("mail/mail.dat")));
}

// 1 and 2 exist, so the first free number is 3. The new file is created with zero bytes, and
// 2QSL.qsl, with its upper-case name, is left untouched.
TEST_F(DataFoldersTest, ANewLayoutTakesTheFirstFreeNumberEmptyAndBecomesCurrent) {
    QDir(dir_->path()).mkpath("qsl");
    WriteBytes(path("qsl/1qsl.qsl"), QByteArray(564, '\x01'));
    WriteBytes(path("qsl/2QSL.qsl"), QByteArray(564, '\x02'));
    const QString name = CreateNewLayout(path("qsl"));
    EXPECT_EQ(name, QStringLiteral("3QSL"));
    EXPECT_EQ(QFileInfo(path("qsl/3qsl.qsl")).size(), 0);
    EXPECT_EQ(FileBytes(path("qsl/2QSL.qsl")), QByteArray(564, '\x02')); // never over an existing file
    EXPECT_EQ(ListLayouts(path("qsl")), QStringList({"1QSL", "2QSL", "3QSL"}));
    // ChooseLayout stores the name in the QslLayout setting. CurrentLayoutPath then resolves it to
    // the file in the qsl folder, using the file's real case.
    ChooseLayout(name);
    EXPECT_EQ(ReadSettingString(SettingId::QslLayout), QStringLiteral("3QSL"));
    EXPECT_EQ(CurrentLayoutPath(), path("qsl/3qsl.qsl"));
    ChooseLayout(QStringLiteral("2QSL"));
    EXPECT_EQ(CurrentLayoutPath(), path("qsl/2QSL.qsl")); // matched without regard to case
}

// --- preview and rulers

TEST(LayoutPreview, IsThePaintersOwnOutputOnAWhiteCard) {
    // One text, one line with pen width 3, and a filled round rectangle.
    QslLayout layout;
    QslLayoutElement text = Element(QslLayoutElement::Text, "t", 10, 10);
    text.text = QStringLiteral("CQ DX");
    QslLayoutElement line = Element(QslLayoutElement::Line, "l", 0, 45, 140, 45);
    line.penWidth = 3;
    // With the preview at 4 pixels per unit, this shape reaches 640 by 480 pixels, past the 560 by
    // 360 image.
    QslLayoutElement shape = Element(QslLayoutElement::Shape, "s", 100, 60, 160, 120); // runs off the card
    shape.shapeType = ShapeRoundRectangle;
    shape.corner = 36;
    shape.brushColour = 0x0000FF;
    layout.elements = {text, line, shape};

    // The preview must equal, pixel for pixel, the element painter run at 96 dpi with the Preview
    // mapping and empty card data. So beyond the white card it adds nothing of its own.
    const QImage preview = RenderLayoutPreview(layout);
    ASSERT_EQ(preview.size(), QSize(560, 360));
    ImageCanvas own(96, 560, 360);
    for (const auto &e : layout.elements) PrintLayoutElement(e, own, LayoutMapping::Preview(), QslCardData());
    own.end();
    EXPECT_EQ(preview, own.pages().front());
    // Pixel (500,300) is unit (125,75), inside the shape. Its brush value 0x0000FF shows as red,
    // so the low byte of a stored colour holds red.
    EXPECT_EQ(preview.pixelColor(500, 300), QColor(Qt::red)); // the shape, clipped at the card
    // The line lies at y 45, which is 180 pixels, and starts at x 0, so pixel (2,180) is on its
    // pen.
    EXPECT_EQ(preview.pixelColor(2, 180), QColor(Qt::black));

    // With every element hidden, the preview is a plain white image of the same format.
    for (auto &e : layout.elements) e.visible = 0;
    const QImage hidden = RenderLayoutPreview(layout);
    QImage white(560, 360, hidden.format());
    white.fill(Qt::white);
    EXPECT_EQ(hidden, white);
}

// Elements that print a card's data show a sample value in the preview's
// own colour, where the card would show the QSO's; other texts keep theirs.
TEST(LayoutPreview, FieldCommandsShowASampleInTheSampleColour) {
    // The global StationProfile is saved and cleared so that only nameLatin is set. It is restored
    // before the first assertion, so an ASSERT that returns early cannot leave it changed for
    // other tests.
    const StationProfileData own = StationProfile;
    StationProfile = {};
    StationProfile.nameLatin = QStringLiteral("Ivan");
    QslLayout layout;
    // Each tuple holds the element name, its y in layout units, and the text the preview is
    // expected to draw.
    const std::tuple<const char *, int, const char *> texts[] = {
        {"call", 10, "UA3ABC"}, {"date2", 20, "02.dec.2001"}, {"qsl_status", 30, "PSE QSL"},
        {"r_name_e", 40, "Ivan"}, {"r_call", 50, "<r_call>"}, // not set yet: the command's name
        {"Call", 60, "stored"},                              // no command: its own text and colour
    };
    // Every element stores "stored" in 0x0000FF, so any other text or colour that gets drawn comes
    // from the preview itself.
    for (const auto &[name, y, shown] : texts) {
        QslLayoutElement e = Element(QslLayoutElement::Text, name, 5, y);
        e.text = QStringLiteral("stored");
        e.fontColour = 0x0000FF;
        layout.elements.push_back(e);
    }
    RecordingCanvas preview(96, 96);
    DrawLayoutPreview(layout, preview);
    StationProfile = own;
    const auto drawn = preview.texts();
    ASSERT_EQ(drawn.size(), std::size(texts));
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto &[name, y, shown] = texts[i];
        EXPECT_EQ(drawn[i].text, QString::fromUtf8(shown)) << name;
        // x 5 becomes 20 and y becomes 4*y: the preview scales layout units by 4.
        EXPECT_EQ(std::pair(drawn[i].x1, drawn[i].y1), std::pair(20, 4 * y)) << name;
        // Only the last element, the capitalised "Call", is not taken for a command, so it alone
        // keeps its stored colour.
        EXPECT_EQ(drawn[i].font.colour, i + 1 < drawn.size() ? PreviewSampleColour : 0x0000FFu) << name;
    }
}

// Line ops are keyed by x, so 141 means 141 distinct tick positions. The three lengths 8, 12 and
// 18 are the plain, middle and long ticks.
TEST(LayoutPreview, RulersTickEveryUnitAndNumberTheTens) {
    RecordingCanvas top(96, 96);
    DrawTopRuler(top);
    std::map<int, int> ticks;
    for (const auto &op : top.ops)
        if (op.kind == RecordingCanvas::Op::Line) ticks[op.x1] = op.y2 - op.y1;
    EXPECT_EQ(ticks.size(), 141u);
    EXPECT_EQ(ticks[18], 8);
    EXPECT_EQ(ticks[34], 12);
    EXPECT_EQ(ticks[54], 18);
    // The number labels are bold at size 10 and sit at y 20. Their x positions are checked
    // exactly, not worked out from a spacing.
    for (auto [text, x] : {std::pair{"0", 11}, {"5", 211}, {"10", 408}, {"14", 568}}) {
        const auto *op = top.findText(text);
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(std::pair(op->x1, op->y1), std::pair(x, 20)) << text;
        EXPECT_TRUE(op->font.bold);
        EXPECT_EQ(op->font.size, 10);
    }
    // The left ruler labels 1 to 8 at x 23. No "9" is drawn, which bounds its height.
    RecordingCanvas left(96, 96);
    DrawLeftRuler(left);
    for (auto [text, y] : {std::pair{"1", 41}, {"8", 321}}) {
        const auto *op = left.findText(text);
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(std::pair(op->x1, op->y1), std::pair(23, y)) << text;
    }
    EXPECT_EQ(left.findText("9"), nullptr);
}

// --- a layout with what the print cannot trust

class BadLayoutTest : public ProgramFolderTest {
protected:
    // The layout holds four elements, each with one problem: a text at x 150 off the card, a text
    // named "Call", an element of unknown kind 7, and a shape whose type "Круг" is not one of the
    // known types.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QDir(dir_->path()).mkpath("qsl");
        file_ = path("qsl/1qsl.qsl");
        QslLayoutElement off = Element(QslLayoutElement::Text, "far", 150, 20);
        off.text = "x";
        QslLayoutElement call = Element(QslLayoutElement::Text, "Call", 10, 10);
        QslLayoutElement seven = Element(7, "future", 10, 10);
        QslLayoutElement circle = Element(QslLayoutElement::Shape, "c", 10, 10, 20, 20);
        circle.shapeType = QStringLiteral("Круг");
        QByteArray all;
        for (const auto &e : {off, call, seven, circle}) all += EncodeRecord(e);
        // Byte 458 falls in element 0 and byte 564*2+551 in element 2, the kind-7 one. The tests
        // below check that stores keep these bytes.
        all[458] = '\x5A';        // reserved bytes of element 0 hold something
        all[564 * 2 + 551] = '\x7F';
        // 100 trailing bytes form no whole record.
        all += QByteArray(100, '\x33');
        WriteBytes(file_, all);
    }
    QString file_;
};

// Of the five notes expected, one concerns the file as a whole and one belongs to each element. An
// unknown kind is shown as "вид 7" and a shape as "рамка".
TEST_F(BadLayoutTest, EachProblemShowsInTheElementList) {
    const QslLayout layout = ReadLayout(file_);
    const auto lines = LayoutElementLines(layout);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].notes, QStringList({QStringLiteral("вне карточки")}));
    EXPECT_EQ(lines[1].notes.size(), 1);
    EXPECT_TRUE(lines[1].notes[0].contains("Call"));
    EXPECT_EQ(lines[2].kind, QStringLiteral("вид 7"));
    EXPECT_EQ(lines[2].notes.size(), 1);
    EXPECT_EQ(lines[3].kind, QStringLiteral("рамка"));
    // value(0) gives an empty string rather than failing when the notes list is empty.
    EXPECT_TRUE(lines[3].notes.value(0).contains(QStringLiteral("Круг")));
    EXPECT_EQ(LayoutFileNotes(layout).size(), 1);
    int notes = LayoutFileNotes(layout).size();
    for (const auto &l : lines) notes += l.notes.size();
    EXPECT_EQ(notes, 5);
}

TEST_F(BadLayoutTest, StoresReplaceTheFileAndKeepEveryOtherByte) {
    const QByteArray before = FileBytes(file_);
    QslLayoutElement fresh = Element(QslLayoutElement::Text, "new", 5, 5);
    fresh.text = "hello";
    // "new" is not in the file, so it is appended after the four whole elements and the 100-byte
    // tail is dropped, which gives 5 records.
    StoreLayoutElement(file_, fresh);
    QByteArray after = FileBytes(file_);
    ASSERT_EQ(after.size(), 5 * 564); // after the last whole element; the partial piece is gone
    EXPECT_EQ(after.left(4 * 564), before.left(4 * 564));

    // Overwriting in place keeps the size and the element's reserved bytes.
    const QByteArray beforeFar = FileBytes(file_);
    // "far" is element 0, so it is overwritten where it stands. Its reserved byte 458 survives, x1
    // at offset 464 becomes 1, and every later record is unchanged.
    QslLayoutElement far = Element(QslLayoutElement::Text, "far", 1, 1);
    StoreLayoutElement(file_, far);
    after = FileBytes(file_);
    EXPECT_EQ(after.size(), 5 * 564);
    EXPECT_EQ(after[458], '\x5A');
    EXPECT_EQ(ReadInt32Field(after.constData(), 464), 1);
    EXPECT_EQ(after.mid(564), beforeFar.mid(564));

    // Deleting a name that is absent still appends one record, a sixth, while the kind-7 element's
    // bytes, including offset 551, stay as read.
    DeleteLayoutElement(file_, QslLayoutElement::Line, "absent");
    after = FileBytes(file_);
    EXPECT_EQ(after.size(), 6 * 564);
    EXPECT_EQ(after.mid(2 * 564, 564), before.mid(2 * 564, 564)); // the unknown kind keeps its bytes
    // No temporary file is left beside the layout.
    EXPECT_EQ(QDir(path("qsl")).entryList(QDir::Files), QStringList({"1qsl.qsl"}));
}
