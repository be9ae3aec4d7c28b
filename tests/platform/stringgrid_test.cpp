// The string grid's columns fitted to their texts, offscreen.
#include "platform/stringgrid.h"
#include "tests/testsupport.h"

#include <QFontMetrics>
#include <QStyle>

namespace zelmor {
namespace {

TEST(StringGridTest, ColumnsFitTheirHeadingsWholeAndTheirCellsUpToALimit) {
    TStringGrid g(4, 3);
    g.setColWidth(0, 30);
    g.setColWidth(1, 200);
    g.setColWidth(2, 30);
    g.setColWidth(3, 0); // hidden
    for (int c = 0; c < 4; ++c) g.setCell(c, 0, QStringLiteral("Континент"));
    g.fitColumnsToText(120);
    QFont bold = g.font();
    bold.setBold(true);
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    const int heading = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Континент")) + margins;
    ASSERT_LT(heading, 120);
    EXPECT_GE(g.columnWidth(0), heading);
    EXPECT_EQ(g.colWidth(0), g.columnWidth(0));
    EXPECT_EQ(g.columnWidth(1), 200); // never narrower than set
    EXPECT_TRUE(g.isColumnHidden(3));
    EXPECT_EQ(g.colWidth(3), 0);

    // Cells that come later widen their column, a long one only up to the
    // limit; the rows past the row count are not shown and not measured.
    const QString longText(80, u'W');
    g.setCell(2, 1, longText);
    EXPECT_EQ(g.columnWidth(2), 120);
    g.setCell(0, 5, longText);
    EXPECT_LT(g.columnWidth(0), 120);
    g.setRowCount(6);
    EXPECT_EQ(g.columnWidth(0), 120);

    // A new set of columns keeps fitting; a width set later is a floor.
    g.setColCount(2);
    g.setCell(1, 0, QStringLiteral("Континент"));
    g.setColWidth(1, 10);
    EXPECT_GE(g.columnWidth(1), heading);
}

} // namespace
} // namespace zelmor
