/*
 * Builds the on-screen pieces that the award and statistics windows share: Qt chart views redrawn
 * from worked and confirmed bar lists, the placing of a bar's value label, progress callbacks that
 * drive one or two progress bars, a styled flat button, a window frame with a title strip and a
 * close button, a rounded window mask, and a band grid. A view made by NewAwardChartView is meant
 * for DrawAwardChart, which clears the chart's series and axes and rebuilds them on every call.
 * DecorateAwardWindow and ShapeAwardWindow read the window's current size, and DecorateAwardWindow
 * also reads its object name, so both need the geometry set first.
 */
#include "logtools/awardview.h"

#include "common/text.h"
#include "logbook/glawnf.h"
#include "logbook/logfile.h"
#include "platform/activation.h"
#include "platform/windowshape.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QValueAxis>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cmath>

namespace zelmor {

// The view takes ownership of the new QChart. The legend is hidden, animation is off and
// antialiasing is off, so frequent redraws stay cheap.
QChartView *NewAwardChartView(QWidget *parent, const char *name) {
    auto *view = new QChartView(new QChart, parent);
    view->setObjectName(QLatin1String(name));
    view->chart()->legend()->hide();
    view->chart()->setAnimationOptions(QChart::NoAnimation);
    view->chart()->setMargins(QMargins(2, 2, 2, 2));
    view->setRenderHint(QPainter::Antialiasing, false);
    return view;
}

// Tries three places in turn, always centred on the bar's x. Example: a bar 10 wide with a label
// 20 wide fails the Inside test. With the bar's top at 5, a label 12 high and the area's top at 0,
// Above puts the label's bottom at 3 and its top at -9. That is above the area, so the label
// becomes Over with its top at 2.
BarLabelPlace PlaceBarLabel(const QRectF &bar, const QSizeF &label, const QRectF &area) {
    constexpr qreal Pad = 2;
    BarLabelPlace place;
    place.rect = QRectF(QPointF(bar.center().x() - label.width() / 2, 0), label);
    if (label.width() + 2 * Pad <= bar.width() && label.height() + 2 * Pad <= bar.height()) {
        place.rect.moveTop(bar.top() + Pad);
        return place;
    }
    place.kind = BarLabelPlace::Above;
    place.rect.moveBottom(bar.top() - Pad);
    if (place.rect.top() < area.top()) {
        place.kind = BarLabelPlace::Over;
        place.rect.moveTop(area.top() + Pad);
    }
    // These clamps run last and keep the rect inside `area` whenever the label is no larger than
    // the area. For a label wider than the area, the left clamp runs last and wins.
    if (place.rect.bottom() > area.bottom()) place.rect.moveBottom(area.bottom());
    if (place.rect.right() > area.right()) place.rect.moveRight(area.right());
    if (place.rect.left() < area.left()) place.rect.moveLeft(area.left());
    return place;
}

// Calls on one view replace the earlier content. removeAxis gives the axis back to the caller, so
// each axis is deleted here.
void DrawAwardChart(QChartView *view, const std::vector<Bar> &worked, const std::vector<Bar> &confirmed,
                    const QString &axisTitle, int labelPoints) {
    QChart *c = view->chart();
    c->removeAllSeries();
    for (QAbstractAxis *a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    // With no worked bars the chart is left with no series and no axes.
    if (worked.empty()) return;
    QStringList categories;
    // The axis labels are rich text: a label of two words takes two lines
    // rather than being cut under a narrow bar.
    for (const Bar &b : worked) categories << Trim(b.label).toHtmlEscaped().replace(u' ', QStringLiteral("<br>"));
    auto *series = new QBarSeries;
    // Starting at 1 keeps the value range at least 0..1 even when every value is 0.
    double top = 1;
    // Builds the worked set first, then the confirmed set. Each set gets exactly worked.size()
    // values, so confirmed bars are matched to worked ones by index. Confirmed entries past that
    // count are dropped, and missing ones count as 0.
    for (const std::vector<Bar> *bars : {&worked, &confirmed}) {
        auto *set = new QBarSet(bars == &worked ? QStringLiteral("QSO") : QStringLiteral("QSL"));
        set->setColor(bars == &worked ? AwardWorkedColour : AwardConfirmedColour);
        set->setBorderColor(set->color());
        for (size_t i = 0; i < worked.size(); ++i) {
            const double v = i < bars->size() ? (*bars)[i].value : 0;
            *set << v;
            top = std::max(top, v);
        }
        series->append(set);
    }
    c->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    // A low chart has room for fewer value labels.
    const double step = std::max(1.0, std::ceil(top / (view->height() < 120 ? 2 : 4)));
    // The top is rounded up to a whole number of steps. Example: a top of 37 in a view 200 high
    // gives a step of ceil(37/4)=10 and a range of 0..40. In a view 100 high it gives a step of
    // ceil(37/2)=19 and a range of 0..38.
    y->setRange(0, std::ceil(top / step) * step);
    y->setTickType(QValueAxis::TicksDynamic);
    // Anchoring dynamic ticks at 0 puts them on multiples of the step, so the "%d" labels stay
    // whole numbers.
    y->setTickAnchor(0);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%d"));
    if (!axisTitle.isEmpty()) y->setTitleText(axisTitle);
    // A positive size is applied to the label font of both axes, starting from the x axis's
    // current font.
    if (labelPoints > 0) {
        QFont f = x->labelsFont();
        f.setPointSize(labelPoints);
        x->setLabelsFont(f);
        y->setLabelsFont(f);
    }
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// QProgressBar takes int, so the maximum is clamped to 1..INT_MAX and the value to 0..max.
// Example: (150, 0) sets the maximum to 1 and the value to 1. The callable keeps the raw `own`
// pointer, so it must not be called after that bar is destroyed.
AwardProgress GaugeProgress(QProgressBar *own) {
    return [own](qint64 value, qint64 maximum) {
        const int max = int(std::min<qint64>(std::max<qint64>(maximum, 1), INT_MAX));
        const int v = int(std::clamp<qint64>(value, 0, max));
        // The second bar is glawnf->Gauge1, used only while StartupDone is 0 and glawnf is
        // non-null. A null `own` is skipped the same way.
        for (QProgressBar *bar : {own, StartupDone == 0 && glawnf ? glawnf->Gauge1 : nullptr}) {
            if (!bar) continue;
            bar->setMaximum(max);
            bar->setValue(v);
        }
    };
}

QPushButton *NewPictureButton(QWidget *parent, const char *name, const QString &caption, const QString &hint) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setToolTip(hint);
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #3c6aa5; border: 1px solid #9cc;"
                                    " padding: 2px 6px; } QPushButton:pressed { background: #1c3a60; }"));
    // adjustSize fits the button to its caption, so callers that never set a geometry still get a
    // usable size.
    b->adjustSize();
    return b;
}

QLabel *DecorateAwardWindow(QWidget *window, const QString &caption) {
    // The id selector limits the background to the widget with this object name, so child widgets
    // do not inherit it.
    window->setStyleSheet(QStringLiteral("#%1 { background: #dfe8f2; }").arg(window->objectName()));
    auto *strip = new QLabel(QStringLiteral("   ") + caption, window);
    strip->setObjectName(QStringLiteral("Image1"));
    // The strip is 30 pixels high and spans the window's width at call time, so a later resize
    // does not stretch it.
    strip->setGeometry(0, 0, window->width(), 30);
    strip->setStyleSheet(QStringLiteral("background: #2a4d7a; color: white; font-weight: bold;"));
    new WindowDrag(strip);
    auto *close = NewPictureButton(window, "ImageClose", QStringLiteral("×"), QStringLiteral("Закрыть"));
    // The close button is placed from the right edge of the window's current width.
    close->setGeometry(window->width() - 36, 3, 26, 24);
    // Clicking hides the window rather than destroying it, so it can be shown again.
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::hide);
    return strip;
}

void ShapeAwardWindow(QWidget *window) {
    // The mask uses the size at call time with 24-pixel corners, so it must be applied again after
    // a resize.
    SetWindowMask(window, WindowRegion(RoundRectRegion(0, 0, window->width(), window->height(), 24, 24)));
}

QProgressBar *NewAwardGauge(QWidget *parent, const QRect &place) {
    auto *gauge = new QProgressBar(parent);
    gauge->setObjectName(QStringLiteral("Gauge1"));
    gauge->setTextVisible(false);
    // The gauge turns vertical only when `place` is taller than it is wide; a square place stays
    // horizontal.
    if (place.height() > place.width()) gauge->setOrientation(Qt::Vertical);
    gauge->setGeometry(place);
    return gauge;
}

// Column 0 holds the names. Band k uses column 1+2k for its count (30 wide) and column 2+2k for
// its "Y" (20 wide), and row 0 carries their headers. Example: band 0 takes columns 1 and 2, band
// 1 takes columns 3 and 4.
TStringGrid *NewBandGrid(QWidget *parent, const char *name, int rows, int nameWidth, const QRect &place) {
    auto *grid = new TStringGrid(1 + 2 * AwardBandCount, rows, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->setMinimumSectionSize(12); // the narrow "Y" columns
    grid->setGeometry(place);
    grid->setColWidth(0, nameWidth);
    StringGridModel &g = grid->model();
    for (int k = 0; k < AwardBandCount; ++k) {
        grid->setColWidth(1 + 2 * k, 30);
        grid->setColWidth(2 + 2 * k, 20);
        g.setCell(1 + 2 * k, 0, AwardBandLabels[size_t(k)]);
        g.setCell(2 + 2 * k, 0, QStringLiteral("Y"));
    }
    return grid;
}

} // namespace zelmor
