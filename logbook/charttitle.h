#pragma once
// The title lines of a bar chart, drawn by the chart itself so that every
// line stays whole: above the bars where the chart is tall enough for both,
// beside them where it is wide enough, in smaller type where neither fits at
// the chart's own type size. A chart of a shaped look is wide and low; the
// framed look's is tall.
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <vector>

class QChartView;
class QGraphicsSimpleTextItem;

namespace zelmor {

struct TitleLayout {
    enum Place { Above, Beside };
    Place place = Above;
    qreal pointSize = 0;
    QSizeF block; // the lines' box at that size
    // False when no size fits: the smallest one, beside the bars.
    bool fits = true;
};

// Room the bars need with their axes and labels, and the gap around the
// lines.
inline constexpr QSizeF TitleMinPlot{160, 52};
inline constexpr int TitleGap = 6;

// The first of the sizes (largest first) at which the lines fit above the
// bars, else beside them, in a chart of `chart` size; `block` measures the
// lines at a size.
TitleLayout ChooseTitleLayout(QSizeF chart, const std::vector<qreal> &pointSizes,
                              const std::function<QSizeF(qreal)> &block);

// Draws the lines into the view's chart and keeps them placed when the view
// changes size.
class ChartTitle : public QObject {
public:
    explicit ChartTitle(QChartView *view);
    void setLines(const QStringList &lines);
    QStringList lines() const { return lines_; }
    const TitleLayout &layout() const { return layout_; }
    // Each line's box in the view's coordinates.
    std::vector<QRectF> lineRects() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void place(QSizeF size);
    QChartView *view_;
    QFont font_;
    QStringList lines_;
    std::vector<QGraphicsSimpleTextItem *> items_;
    TitleLayout layout_;
};

} // namespace zelmor
