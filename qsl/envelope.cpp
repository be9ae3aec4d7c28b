/*
 * Draws envelopes on a PrintCanvas and manages the sender address file and the recipient lookup
 * behind them. DrawEnvelope creates an EnvelopePainter, which maps envelope units through
 * PrinterScale, draws the fixed lines, labels and fields, and collects the names of the fields it
 * had to cut. PrintEnvelopeTemplate first adds the unfolded outline, PrintEnvelopeWithOffsets
 * shifts the origin, and PrintEnvelope runs either one inside a single printer job. The sender
 * functions read and rewrite fixed-size records in mail.dat by entry name, and
 * RecipientFromAddressBook scans adrbox.dat for a call.
 */
#include "qsl/envelope.h"

#include "common/printunits.h"
#include "common/recordfile.h"
#include "common/text.h"
#include "logbook/settingscatalogue.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/printer.h"

#include <QTextBoundaryFinder>
#include <iterator>

namespace zelmor {

// --- drawing

QString FitText(const PrintCanvas &canvas, const QString &s, int width) {
    // A room of zero or less gives an empty text, so a field that starts past its end prints
    // nothing.
    if (width <= 0) return QString();
    // In the common case the whole text fits and no grapheme scan is made.
    if (canvas.textWidth(s) <= width) return s;
    // Whole characters only: a cut never splits a surrogate pair or takes a
    // letter from its accent.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    // Each grapheme boundary is tried in turn, and the longest prefix that still fits is kept. The
    // scan stops at the first prefix that is too wide. When even the first character is too wide,
    // fits stays 0 and the result is empty.
    qsizetype fits = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (canvas.textWidth(s.left(at)) > width) break;
        fits = at;
    }
    return s.left(fits);
}

namespace {

constexpr unsigned Blue = 0xFF0000;

// Where the envelope's texts must end, in units from the envelope's corner.
constexpr int SenderEnd = 2100;           // the stamp corner
constexpr int RecipientEnd = 2300;        // the end of the address lines
// Ends inside the postcode box drawn from 1400 to 1840, so the code never reaches the box's right
// side.
constexpr int RecipientPostcodeEnd = 1834; // inside the postcode box
constexpr int LetterEnd = 2900;           // the outline's edge

// Wraps a canvas with the envelope's origin and printer scale, so every drawing call takes
// envelope units. It also records the name of each field it drew shorter than given.
class EnvelopePainter {
public:
    // Keeps references to the content and the canvas, so both must outlive the painter;
    // DrawEnvelope keeps it local.
    EnvelopePainter(const EnvelopeContent &c, PrintCanvas &canvas, int x0, int y0)
        : c_(c), canvas_(canvas), scale_(PrinterScale::FromDpi(canvas.dpiX(), canvas.dpiY())), x0_(x0), y0_(y0) {}

    // Sets the whole font at once. Later only the size changes on its own, when nameAndCall calls
    // setFontSize.
    void font(double size, bool bold, bool italic, unsigned colour) {
        PrintFont f;
        f.name = c_.fontName;
        f.size = size;
        f.bold = bold;
        f.italic = italic;
        f.colour = colour;
        canvas_.setFont(f);
    }
    void font(double size, bool bold, bool italic) { font(size, bold, italic, c_.colour); }
    // The width is given in envelope units and scaled to device pixels, with at least one pixel so
    // a thin line never disappears at low resolution.
    void pen(int widthUnits) { canvas_.setPen({qMax(1, scale_.x(widthUnits)), PenStyle::Solid, c_.colour, true}); }
    void pixelPen() { canvas_.setPen({1, PenStyle::Solid, c_.colour, false}); }

    // A label of the form: never cut.
    void label(int x, int y, const QString &t) { canvas_.text(px(x), py(y), t); }
    // A field: cut where the envelope ends it; `what` is noted when cut.
    void field(int x, int y, const QString &t, int endUnits, const QString &what) {
        // An empty field draws nothing and is never reported as cut.
        if (t.isEmpty()) return;
        const QString shown = FitText(canvas_, t, room(x, endUnits));
        canvas_.text(px(x), py(y), shown);
        // FitText always returns a prefix, so any shorter result means something was dropped.
        if (shown.size() < t.size()) cuts_ << what;
    }
    // A name followed by a call sign (its last word), in the current style
    // at `size`. The call matters most on a card's envelope: the type gets
    // smaller, down to `minSize`, before anything is cut, and then the name
    // is cut, never the call.
    void nameAndCall(int x, int y, const QString &text, int endUnits, double size, double minSize, const QString &what) {
        // The text is trimmed first, so trailing blanks cannot make the call, which is the last
        // word, empty.
        const QString t = Trim(text);
        if (t.isEmpty()) return;
        const int width = room(x, endUnits);
        // The size steps down one point at a time. For example, the recipient tries 16, 15, 14, 13
        // and 12 and draws at the first size that fits. The font stays at the last size tried, so
        // callers reset it afterwards.
        for (double s = size; s >= minSize; s -= 1) {
            canvas_.setFontSize(s);
            if (canvas_.textWidth(t) <= width) {
                canvas_.text(px(x), py(y), t);
                return;
            }
        }
        // Nothing fitted even at minSize. The call is the text after the last blank: "A B CALL"
        // gives the call "CALL" and the name "A B".
        const qsizetype blank = t.lastIndexOf(u' ');
        const QString call = t.mid(blank + 1);
        const QString afterName = blank < 0 ? QString() : QStringLiteral(" ") + call;
        // The name gets whatever width is left after a blank and the whole call.
        const int nameRoom = width - canvas_.textWidth(afterName);
        // With no blank there is no name to give up, and when the call alone fills the room the
        // text is cut plainly. Either way it is noted without the call remark.
        if (blank < 0 || nameRoom <= 0) {
            canvas_.text(px(x), py(y), FitText(canvas_, t, width));
        } else {
            // TrimRight keeps a cut that ends on a blank from showing two blanks before the call.
            canvas_.text(px(x), py(y), TrimRight(FitText(canvas_, t.left(blank), nameRoom)) + afterName);
            cuts_ << what + QStringLiteral(" (позывной целиком)");
            return;
        }
        cuts_ << what;
    }
    const QStringList &cuts() const { return cuts_; }
    void line(int xa, int ya, int xb, int yb) { canvas_.line(px(xa), py(ya), px(xb), py(yb)); }
    void rect(int l, int t, int r, int b) { canvas_.rectangle(px(l), py(t), px(r), py(b)); }
    void image(int l, int t, int r, int b, const QImage &i) { canvas_.image(px(l), py(t), px(r), py(b), i); }

private:
    // Pixels from x to the nearer of the field's end and the page's width. The result is negative
    // when x already lies past that point, and FitText turns a negative room into an empty text.
    int room(int x, int endUnits) const { return qMin(px(endUnits), canvas_.pageWidth()) - px(x); }
    // The origin is added before scaling, so x0 and y0 are in envelope units as well.
    int px(int u) const { return scale_.x(x0_ + u); }
    int py(int u) const { return scale_.y(y0_ + u); }
    const EnvelopeContent &c_;
    PrintCanvas &canvas_;
    PrinterScale scale_;
    int x0_, y0_;
    QStringList cuts_;
};

} // namespace

// Draws in a fixed order: the stamp corner and the address rules, the sender block, the recipient
// block, the letter lines, the credit line and finally the picture. The picture is drawn over
// anything already in its rectangle.
QStringList DrawEnvelope(const EnvelopeContent &c, PrintCanvas &canvas, int x0, int y0) {
    EnvelopePainter p(c, canvas, x0, y0);
    // A clear brush leaves the postcode rectangle as an outline.
    canvas.setBrush({BrushStyle::Clear, 0xFFFFFF});
    p.pen(2);
    // The stamp corner's two sides come first, then four rules under the recipient's address at
    // 1300 to 1600, 100 units apart.
    p.line(2100, 500, 2300, 500);
    p.line(2300, 500, 2300, 700);
    for (int y = 1300; y <= 1600; y += 100) p.line(1300, y, 2300, y);

    // The General form prints no labels, only the fields.
    if (c.form == EnvelopeForm::Russian) {
        p.font(8, false, false);
        p.label(300, 520, QStringLiteral("От кого"));
        p.label(300, 620, QStringLiteral("От куда"));
    } else if (c.form == EnvelopeForm::Ukrainian) {
        p.font(6, false, false);
        p.label(250, 520, QStringLiteral("АДРЕСА"));
        p.label(250, 580, QStringLiteral("ВIДПРАВНИКА"));
    }
    p.font(16, true, true);
    p.field(600, 820, c.senderPostcode, SenderEnd, QStringLiteral("индекс отправителя"));
    // field does not set a font, and nameAndCall changes only the size, so bold italic is set
    // here. The sender's name then tries 12, 11 and 10 points.
    p.font(12, true, true);
    p.nameAndCall(560, 520, c.senderName, SenderEnd, 12, 10, QStringLiteral("имя отправителя"));
    // Reset after nameAndCall, which may have left the size at 10.
    p.font(11, false, true);
    // Only the first three lines print, each 60 units below the last. Lines beyond those are
    // neither printed nor reported as cut.
    for (int i = 0; i < 3 && i < c.senderLines.size(); ++i)
        p.field(540, 620 + 60 * i, c.senderLines[i], SenderEnd, QStringLiteral("адрес отправителя"));

    if (c.form == EnvelopeForm::Russian) {
        p.font(11, false, false);
        p.label(1140, 1230, QStringLiteral("кому: "));
        p.label(1140, 1330, QStringLiteral("куда: "));
        p.label(1140, 1630, QStringLiteral("индекс: "));
    } else if (c.form == EnvelopeForm::Ukrainian) {
        p.font(6, false, false);
        p.label(1140, 1130, QStringLiteral("АДРЕСА ОДЕРЖУВАЧА"));
        p.label(1140, 1630, QStringLiteral("IНДЕКС"));
    }
    p.font(16, true, false);
    // A 6-unit pen for the postcode box drawn next.
    p.pen(6);
    p.rect(1400, 1620, 1840, 1760);
    p.field(1430, 1630, c.recipientPostcode, RecipientPostcodeEnd, QStringLiteral("индекс получателя"));
    // Drawn after the postcode so it starts from the 16-point bold font. It may shrink to 12
    // points, which is why the font is set again below.
    p.nameAndCall(1400, 1200, c.recipientName, RecipientEnd, 16, 12, QStringLiteral("имя получателя"));
    p.font(11, false, false);
    for (int i = 0; i < 3 && i < c.recipientLines.size(); ++i)
        p.field(1400, 1320 + 100 * i, c.recipientLines[i], RecipientEnd, QStringLiteral("адрес получателя"));

    p.pixelPen();
    // Up to eight letter lines, 60 units apart from y 3500, below the envelope face, in the
    // 11-point font left by the recipient's lines.
    for (int i = 0; i < 8 && i < c.letterLines.size(); ++i)
        p.field(30, 3500 + 60 * i, c.letterLines[i], LetterEnd, QStringLiteral("письмо"));

    p.font(9, false, false, Blue);
    p.label(290, 1710, QStringLiteral("Radio amateurs program ZELMOR"));
    if (!c.picture.isNull()) p.image(260, 1100, 1100, 1700, c.picture);
    QStringList cuts = p.cuts();
    // One entry per field: three cut recipient lines give a single "адрес получателя".
    cuts.removeDuplicates();
    return cuts;
}

// Prints from the page's corner: the face as a dashed rectangle, the flap outline joined point to
// point, then the envelope with no offset.
QStringList PrintEnvelopeTemplate(const EnvelopeContent &c, PrintCanvas &canvas) {
    const PrinterScale s = PrinterScale::FromDpi(canvas.dpiX(), canvas.dpiY());
    canvas.setBrush({BrushStyle::Clear, 0xFFFFFF});
    canvas.setPen({1, PenStyle::DashDot, c.colour});
    canvas.rectangle(s.x(200), s.y(400), s.x(2700), s.y(1950));
    static constexpr int Flaps[][2] = {{0, 450},     {200, 400},   {250, 0},     {2650, 0},
                                       {2700, 400},  {2900, 450},  {2900, 1900}, {2700, 1950},
                                       {2650, 3450}, {250, 3450},  {200, 1950},  {0, 1900},
                                       {0, 450}}; // the left flap closed as the right one is
    // Each point is joined to the one before it. The last point repeats the first, which closes
    // the outline.
    for (size_t i = 1; i < std::size(Flaps); ++i)
        canvas.line(s.x(Flaps[i - 1][0]), s.y(Flaps[i - 1][1]), s.x(Flaps[i][0]), s.y(Flaps[i][1]));
    return DrawEnvelope(c, canvas, 0, 0);
}

QStringList PrintEnvelopeWithOffsets(const EnvelopeContent &c, PrintCanvas &canvas, int left, int top) {
    // Each offset step is 10 envelope units: left 3 and top 2 move everything by 30 and 20 units.
    return DrawEnvelope(c, canvas, left * 10, top * 10);
}

bool PrintEnvelope(const EnvelopeContent &c, bool unfolded, int left, int top, QStringList *cuts) {
    // With no margins, unit 0 is the sheet's own corner.
    auto canvas = platform::printer().startJob(QStringLiteral("envelope"), PageOrientation::Portrait, PageMargins::None);
    if (!canvas) return false;
    const QStringList cut = unfolded ? PrintEnvelopeTemplate(c, *canvas) : PrintEnvelopeWithOffsets(c, *canvas, left, top);
    // The cuts are handed back even when writing the job's output then fails.
    if (cuts) *cuts = cut;
    // A failed end is shown to the operator here, so callers only see false.
    if (!canvas->end()) {
        ShowErrorBox(canvas->errorText());
        return false;
    }
    return true;
}

QString EnvelopeCutsText(const QStringList &cuts) {
    if (cuts.isEmpty()) return QString();
    return QStringLiteral("Не поместилось на конверте и напечатано не полностью: ") + cuts.join(QStringLiteral(", "));
}

// --- senders

SenderFields FillEnvelopeSender(const QString &address, const QString &nameCyrillic, const QString &call) {
    // Splits on each comma. The first closed part becomes the postcode and later ones become
    // address lines: "A,B,C" gives the postcode "A" and the line "B", and "C" is dropped. Parts
    // keep their blanks.
    SenderFields f;
    QString part;
    bool first = true;
    for (QChar ch : address) {
        if (ch != u',') {
            part += ch;
            continue;
        }
        if (first) f.postcode = part;
        else f.lines << part;
        first = false;
        part.clear();
    }
    // The blank is added even when the name is empty, so the result can start with a blank.
    // nameAndCall trims before drawing.
    f.name = nameCyrillic + u' ' + call;
    return f;
}

QStringList AddressLines(const QString &text) {
    // An empty text gives no lines, not one empty line.
    if (text.isEmpty()) return {};
    return WithLineBreaks(text, u"\n").split(u'\n');
}

QString SenderAddressPath(const QString &programDir) { return ResolvePath(QStringLiteral("mail/mail.dat"), programDir); }

namespace {

void RequireFile(const QString &path, const QString &shown) {
    // MissingFileText receives the file name with a leading blank.
    if (!RecordIO::Exists(path)) throw IoError(MissingFileText(u' ' + shown));
}

SenderFields FieldsOf(const SenderAddressRecord &r) { return {r.name, r.postcode, AddressLines(r.address)}; }

// Each text is cut to its field's capacity in the file: 100, 250, 10 and 255 characters. The lines
// are joined with CR LF, which AddressLines splits back.
SenderAddressRecord RecordOf(const QString &entry, const SenderFields &f) {
    return {CutToCapacity(entry, 100), CutToCapacity(f.name, 250), CutToCapacity(f.postcode, 10),
            CutToCapacity(f.lines.join(QStringLiteral("\r\n")), 255)};
}

// The first record whose stored entry name equals what `entry` stores as.
qint64 FindEntry(const std::vector<SenderAddressRecord> &all, const QString &entry) {
    // The entry is cut the same way before comparing, so a name longer than 100 characters still
    // finds the record it was saved as.
    const QString stored = CutToCapacity(entry, 100);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].entry == stored) return qint64(i);
    return -1;
}

} // namespace

QStringList SenderEntryNames(const QString &path) {
    RequireFile(path, QStringLiteral("mail.dat"));
    QStringList names;
    for (const SenderAddressRecord &r : ReadAllRecords<SenderAddressRecord>(path))
        if (!r.entry.isEmpty()) names << r.entry;
    return names;
}

std::optional<SenderFields> FindSenderEntry(const QString &path, const QString &entry) {
    RequireFile(path, QStringLiteral("mail.dat"));
    const auto all = ReadAllRecords<SenderAddressRecord>(path);
    const qint64 at = FindEntry(all, entry);
    if (at < 0) return std::nullopt;
    return FieldsOf(all[size_t(at)]);
}

bool SaveSenderEntry(const QString &path, const QString &entry, const SenderFields &fields) {
    // Every text is checked before the file is touched, so a bad character leaves it unchanged.
    const SenderAddressRecord r = RecordOf(entry, fields);
    for (const QString *t : {&r.entry, &r.name, &r.postcode, &r.address}) {
        QChar bad;
        if (!FitsCp1251(*t, &bad))
            throw IoError(QStringLiteral("Символ \"%1\" нельзя записать в файл mail.dat").arg(bad));
    }
    // A missing file counts as empty, so the first save appends and thereby creates it.
    const std::vector<SenderAddressRecord> all =
        RecordIO::Exists(path) ? ReadAllRecords<SenderAddressRecord>(path) : std::vector<SenderAddressRecord>();
    const qint64 at = FindEntry(all, entry);
    if (at >= 0) {
        // Overwritten in place, so the record keeps its position and the file keeps its size.
        WriteRecord(path, at, r);
        return false;
    }
    AppendRecord(path, r);
    return true;
}

bool DeleteSenderEntry(const QString &path, const QString &entry, const SenderFields &fields) {
    RequireFile(path, QStringLiteral("mail.dat"));
    const qint64 at = FindEntry(ReadAllRecords<SenderAddressRecord>(path), entry);
    if (at < 0) return false;
    // An empty entry name marks the slot deleted: SenderEntryNames skips it, and a later save
    // under an empty entry reuses it.
    SenderAddressRecord r = RecordOf(QString(), fields);
    for (QString *t : {&r.name, &r.postcode, &r.address})
        if (!FitsCp1251(*t)) t->clear(); // the slot is what matters here
    WriteRecord(path, at, r);
    return true;
}

// --- recipient

std::optional<RecipientFields> RecipientFromAddressBook(const QString &path, const QString &call) {
    // The file is checked before the call, so a missing address book is reported even for a blank
    // call.
    RequireFile(path, QStringLiteral("adrbox.dat"));
    const QString wanted = Trim(call);
    if (wanted.isEmpty()) return std::nullopt;
    std::optional<RecipientFields> found;
    RecordIO::ForEach(path, AddressBookRecord::Size, [&](qint64, const char *bytes) {
        // ForEach still visits every record, but once one matches the rest are skipped, so the
        // first match wins.
        if (found) return;
        const auto r = DecodeRecord<AddressBookRecord>(bytes);
        // Both calls are trimmed, so padding in the stored field does not stop a match. The
        // comparison is case-sensitive.
        if (Trim(r.call) != wanted) return;
        RecipientFields f;
        f.name = Trim(r.name) + u' ' + Trim(r.call);
        f.lines = AddressLines(r.address);
        if (!f.lines.isEmpty()) {
            const QString first = Trim(f.lines.first());
            // After trimming, the first line counts as a postcode only when it is exactly 5 or 6
            // ASCII digits: "12345" is taken, while "1234" or "12 345" stay address lines.
            bool digits = first.size() == 5 || first.size() == 6;
            for (QChar ch : first) digits = digits && ch >= u'0' && ch <= u'9';
            if (digits) {
                f.postcode = first;
                f.lines.removeFirst();
            }
        }
        found = f;
    });
    return found;
}

} // namespace zelmor
