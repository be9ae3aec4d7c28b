/*
 * Builds what the card layout editor shows: a preview of a layout drawn with a fixed sample card,
 * the two rulers marked in card units, and the element list with each element's notes. The preview
 * and the rulers draw through PrintCanvas and are rendered into images by a 96-dpi ImageCanvas.
 * The list and the file notes take their problems from CheckLayout, split by whether a problem
 * names an element.
 */
#include "qsl/layouteditor.h"

#include "common/text.h"
#include "platform/printer.h"

#include <algorithm>

namespace zelmor {

LayoutEditorValues EditorValues;

QslCardData PreviewSampleCard() {
    QslCardData card;
    card.call = QStringLiteral("UA3ABC");
    card.op = QStringLiteral("Ivan");
    card.via = QStringLiteral("UA3XYZ");
    card.status = QStringLiteral("О");
    // Eleven rows, with dates and times numbered 01 to 11, so the fields that list several
    // contacts show a full run.
    for (int i = 1; i <= 11; ++i) {
        card.dates << QStringLiteral("%1.dec.2001").arg(i, 2, 10, QLatin1Char('0'));
        card.times << QStringLiteral("12:%1").arg(i, 2, 10, QLatin1Char('0'));
        card.modes << QStringLiteral("SSB");
        card.bands << QStringLiteral("14  Mhz");
        card.rsts << QStringLiteral("59");
    }
    return card;
}

void DrawLayoutPreview(const QslLayout &layout, PrintCanvas &canvas) {
    const LayoutMapping m = LayoutMapping::Preview();
    const QslCardData sample = PreviewSampleCard();
    for (const QslLayoutElement &e : layout.elements) {
        // Only text elements are resolved as field commands. Any other element, or a text whose
        // name is not a command, prints as it would on a card.
        const std::optional<QString> value =
            e.kind == QslLayoutElement::Text ? ResolveLayoutFieldCommand(e.name, sample) : std::nullopt;
        if (!value) {
            PrintLayoutElement(e, canvas, m, sample);
            continue;
        }
        QslLayoutElement shown = e;
        shown.name.clear(); // no command: the text below prints as it is
        // An empty value shows the command's name in angle brackets, so a command named X shows as
        // "<X>" and the element stays visible.
        shown.text = value->isEmpty() ? QStringLiteral("<%1>").arg(e.name) : *value;
        // Every resolved field uses one sample colour, which sets it apart from the fixed texts.
        shown.fontColour = qint32(PreviewSampleColour);
        PrintLayoutText(shown, canvas, m, sample);
    }
}

QImage RenderLayoutPreview(const QslLayout &layout) {
    ImageCanvas canvas(96, LayoutPreviewWidth, LayoutPreviewHeight);
    DrawLayoutPreview(layout, canvas);
    canvas.end();
    return canvas.pages().front();
}

namespace {

constexpr unsigned ButtonFace = 0xC8D0D4; // 0x00BBGGRR

// Every tenth unit gets the longest tick and every fifth a middle one: unit 0 gets 18 pixels, unit
// 5 gets 12 and unit 7 gets 8.
int TickLength(int i) { return i % 10 == 0 ? 18 : i % 5 == 0 ? 12 : 8; }

void RulerGround(PrintCanvas &canvas, int w, int h) {
    canvas.setPen({1, PenStyle::None, 0});
    canvas.setBrush({BrushStyle::Solid, ButtonFace});
    canvas.rectangle(0, 0, w + 1, h + 1);
    // After the ground is filled, a solid pen and a clear brush are used for the ticks and
    // numbers.
    canvas.setPen({1, PenStyle::Solid, 0});
    canvas.setBrush({BrushStyle::Clear, ButtonFace});
    PrintFont f;
    f.name = QStringLiteral("times new roman");
    f.size = 10;
    f.bold = true;
    canvas.setFont(f);
}

QImage Render(int w, int h, void (*draw)(PrintCanvas &)) {
    ImageCanvas canvas(96, w, h);
    draw(canvas);
    canvas.end();
    return canvas.pages().front();
}

} // namespace

void DrawTopRuler(PrintCanvas &canvas) {
    RulerGround(canvas, TopRulerWidth, TopRulerHeight);
    for (int i = 0; i <= CardUnitsWide; ++i) {
        // Four pixels per card unit, counted from TopRulerStart.
        const int x = TopRulerStart + 4 * i;
        canvas.line(x, 0, x, TickLength(i));
        if (i % 10) continue;
        const int tens = i / 10;
        // A number every ten units, shifted left by about half its width: 3 pixels for one digit
        // and 6 from 10 on, so unit 100 prints "10" at x-6.
        canvas.text(x - (tens >= 10 ? 6 : 3), 20, QString::number(tens));
    }
}

void DrawLeftRuler(PrintCanvas &canvas) {
    RulerGround(canvas, LeftRulerWidth, LeftRulerHeight);
    for (int i = 0; i <= CardUnitsHigh; ++i) {
        const int y = LeftRulerStart + 4 * i;
        canvas.line(0, y, TickLength(i), y);
        // Numbers are printed only up to 8, which is unit 80.
        if (i % 10 == 0 && i / 10 <= 8) canvas.text(23, y - 7, QString::number(i / 10));
    }
}

QImage RenderTopRuler() { return Render(TopRulerWidth, TopRulerHeight, DrawTopRuler); }
QImage RenderLeftRuler() { return Render(LeftRulerWidth, LeftRulerHeight, DrawLeftRuler); }

namespace {

QString KindName(qint32 kind) {
    switch (kind) {
    case QslLayoutElement::Text: return QStringLiteral("текст");
    case QslLayoutElement::Line: return QStringLiteral("линия");
    case QslLayoutElement::Shape: return QStringLiteral("рамка");
    default: return QStringLiteral("вид %1").arg(kind);
    }
}

// Both bounds are inclusive, so a point exactly on the card's edge counts as on it.
bool OnCard(qint32 x, qint32 y) { return x >= 0 && x <= CardUnitsWide && y >= 0 && y <= CardUnitsHigh; }

// A text element is checked by its first point only. Lines and shapes also need their second point
// on the card.
bool OffCard(const QslLayoutElement &e) {
    if (!OnCard(e.x1, e.y1)) return true;
    const bool twoPoints = e.kind == QslLayoutElement::Line || e.kind == QslLayoutElement::Shape;
    return twoPoints && !OnCard(e.x2, e.y2);
}

// The problem's text without the element number the list already shows.
QString NoteOf(const LayoutProblem &p) {
    const QString t = p.text();
    const qsizetype colon = t.indexOf(QStringLiteral(": "));
    // Text up to the first ": " is dropped only when the problem names an element. Problems about
    // the file keep their full text.
    return p.element >= 0 && colon >= 0 ? t.mid(colon + 2) : t;
}

} // namespace

std::vector<LayoutElementLine> LayoutElementLines(const QslLayout &layout) {
    std::vector<LayoutElementLine> lines;
    lines.reserve(layout.elements.size());
    for (size_t i = 0; i < layout.elements.size(); ++i) {
        const QslLayoutElement &e = layout.elements[i];
        LayoutElementLine l;
        l.number = int(i) + 1;
        l.kind = KindName(e.kind);
        l.name = e.name;
        l.visible = e.visible == 1;
        // Deleted elements are never flagged as off the card.
        if (!IsDeletedLayoutElement(e) && OffCard(e)) l.notes << QStringLiteral("вне карточки");
        lines.push_back(l);
    }
    for (const LayoutProblem &p : CheckLayout(layout))
        if (p.element >= 0 && size_t(p.element) < lines.size()) lines[size_t(p.element)].notes << NoteOf(p);
    return lines;
}

QStringList LayoutFileNotes(const QslLayout &layout) {
    QStringList notes;
    for (const LayoutProblem &p : CheckLayout(layout))
        if (p.element < 0) notes << p.text();
    return notes;
}

QStringList SortedElementNames(const QslLayout &layout, qint32 kind) {
    QStringList names = LayoutElementNames(layout.elements, kind);
    names.removeDuplicates();
    // stable_sort keeps names that CompareText reports as equal in the order LayoutElementNames
    // gave them.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
    return names;
}

} // namespace zelmor
