/*
 * Draws a chart's title lines as separate text items inside the chart, so each line stays whole.
 * ChooseTitleLayout tries point sizes from largest down and takes the first that fits above the
 * bars, else beside them. ChartTitle copies the chart's title font, clears the chart's own title
 * and watches the view for resizes. Both setLines and each resize call place, which measures the
 * lines, picks a layout, sets the chart's margins to leave room for them and stacks the lines.
 */
#include "logbook/charttitle.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontInfo>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace zelmor {

// At each size Above is tried before Beside, so the largest size that fits in either place wins.
// For a 300×100 chart and a 200×40 block, Above needs 40+52+18 ≤ 100 and Beside needs 200+160+18 ≤
// 300, so neither fits and the next size is tried.
TitleLayout ChooseTitleLayout(QSizeF chart, const std::vector<qreal> &pointSizes,
                              const std::function<QSizeF(qreal)> &block) {
    const int g = TitleGap;
    TitleLayout last;
    for (qreal size : pointSizes) {
        const QSizeF b = block(size);
        if (b.width() + 2 * g <= chart.width() && b.height() + TitleMinPlot.height() + 3 * g <= chart.height())
            return {TitleLayout::Above, size, b, true};
        if (b.width() + TitleMinPlot.width() + 3 * g <= chart.width() &&
            std::max(b.height(), TitleMinPlot.height()) + 2 * g <= chart.height())
            return {TitleLayout::Beside, size, b, true};
        // With an empty size list the default layout comes back: Above, point size 0, fits true.
        last = {TitleLayout::Beside, size, b, false};
    }
    return last;
}

ChartTitle::ChartTitle(QChartView *view) : QObject(view), view_(view) {
    QChart *c = view->chart();
    font_ = c->titleFont();
    c->setTitle(QString());
    // The chart has the whole view: its lines and bars need every pixel of a
    // low chart.
    c->layout()->setContentsMargins(0, 0, 0, 0);
    c->setBackgroundRoundness(0);
    view->installEventFilter(this);
}

void ChartTitle::setLines(const QStringList &lines) {
    QChart *c = view_->chart();
    // Items are rebuilt only when the text changes, but they are always placed again.
    if (lines != lines_) {
        lines_ = lines;
        for (QGraphicsSimpleTextItem *i : items_) delete i;
        items_.clear();
        for (const QString &l : lines) {
            auto *item = new QGraphicsSimpleTextItem(l, c);
            item->setBrush(c->titleBrush());
            item->setZValue(10);
            items_.push_back(item);
        }
    }
    place(view_->size());
}

std::vector<QRectF> ChartTitle::lineRects() const {
    std::vector<QRectF> rects;
    for (const QGraphicsSimpleTextItem *i : items_)
        rects.push_back(view_->viewportTransform().mapRect(i->mapRectToScene(i->boundingRect())));
    return rects;
}

bool ChartTitle::eventFilter(QObject *o, QEvent *e) {
    // Returning false lets the view handle its own resize as well.
    if (o == view_ && e->type() == QEvent::Resize) place(static_cast<QResizeEvent *>(e)->size());
    return false;
}

void ChartTitle::place(QSizeF size) {
    QChart *c = view_->chart();
    const int g = TitleGap;
    if (items_.empty()) {
        layout_ = {};
        c->setMargins(QMargins(g, g, g, g));
        return;
    }
    auto blockAt = [this](qreal pointSize) {
        QFont f = font_;
        f.setPointSizeF(pointSize);
        QSizeF b;
        for (QGraphicsSimpleTextItem *i : items_) {
            i->setFont(f);
            const QRectF r = i->boundingRect();
            b.setWidth(std::max(b.width(), r.width()));
            b.setHeight(b.height() + r.height());
        }
        return b;
    };
    // From the chart's own size down to the smallest that still reads.
    const qreal base = QFontInfo(font_).pointSizeF();
    std::vector<qreal> sizes{base};
    // A base size of 9.5 gives the sizes 9.5, 8 and 7.
    for (qreal s = std::floor(base) - 1; s >= 7; s -= 1) sizes.push_back(s);
    layout_ = ChooseTitleLayout(size, sizes, blockAt);
    // Measuring leaves the items at the last size tried, so the chosen size is applied again here.
    blockAt(layout_.pointSize);

    // A left-aligned block: above the bars centred across the chart, beside
    // them at the left edge, centred in height.
    QPointF at;
    if (layout_.place == TitleLayout::Above) {
        at = QPointF(std::max(qreal(g), (size.width() - layout_.block.width()) / 2), g);
        c->setMargins(QMargins(g, int(std::ceil(2 * g + layout_.block.height())), g, g));
    } else {
        // Clamped at 0 when the block is taller than the view.
        at = QPointF(g, std::max(0.0, (size.height() - layout_.block.height()) / 2));
        c->setMargins(QMargins(int(std::ceil(2 * g + layout_.block.width())), g, g, g));
    }
    for (QGraphicsSimpleTextItem *i : items_) {
        i->setPos(at);
        // Each line goes one item height lower, the same sum blockAt measured.
        at.ry() += i->boundingRect().height();
    }
}

} // namespace zelmor
