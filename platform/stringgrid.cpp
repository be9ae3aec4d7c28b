/*
 * Keeps a grid of strings in a table model and shows it in a table view whose column widths can
 * follow the text. Texts live in sparse rows that grow on demand, apart from the visible row and
 * column counts, so shrinking the grid hides cells without losing them. The view keeps a set width
 * per column and, once fitColumnsToText is called, a measured width that only grows; the wider of
 * the two is shown, and a set width of zero hides the column. Measuring follows the model's
 * dataChanged and modelReset signals, so each setCell remeasures only its own cell.
 */
#include "platform/stringgrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace zelmor {

StringGridModel::StringGridModel(int cols, int rows, QObject *parent)
    : QAbstractTableModel(parent), cols_(cols), rows_(rows) {}

void StringGridModel::setColCount(int n) {
    beginResetModel();
    cols_ = n;
    endResetModel();
}

// An unchanged count skips the reset, which would otherwise drop the view's selection and trigger
// a full remeasure.
void StringGridModel::setRowCount(int n) {
    if (n == rows_) return;
    beginResetModel();
    rows_ = n < 0 ? 0 : n;
    endResetModel();
}

// Grows only the one row to reach col, so rows keep different lengths and cells never written take
// no room.
void StringGridModel::ensure(int col, int row) {
    if (row >= int(cells_.size())) cells_.resize(row + 1);
    auto &r = cells_[row];
    if (col >= int(r.size())) r.resize(col + 1);
}

QString StringGridModel::cell(int col, int row) const {
    if (row < 0 || row >= int(cells_.size())) return QString();
    const auto &r = cells_[row];
    if (col < 0 || col >= int(r.size())) return QString();
    return r[col];
}

void StringGridModel::setCell(int col, int row, const QString &text) {
    if (col < 0 || row < 0) return;
    // Comparing first means an empty text written to an unstored cell grows no storage and emits
    // no signal.
    if (cell(col, row) == text) return;
    ensure(col, row);
    cells_[row][col] = text;
    // Cells beyond the visible counts are stored silently and appear once the counts grow.
    if (row < rows_ && col < cols_) emit dataChanged(index(row, col), index(row, col));
}

// Texts are emptied but storage stays; the signal covers only the visible part, e.g. rows_ 10 and
// firstRow 4 gives rows 4..9.
void StringGridModel::clearRows(int firstRow) {
    for (int r = firstRow; r < int(cells_.size()); ++r)
        for (auto &c : cells_[r]) c.clear();
    if (rows_ > firstRow && cols_ > 0) emit dataChanged(index(firstRow, 0), index(rows_ - 1, cols_ - 1));
}

QStringList StringGridModel::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < cols_; ++c) out << cell(c, row);
    return out;
}

int StringGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }
int StringGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : cols_; }

QVariant StringGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return cell(index.column(), index.row());
    // Fixed rows are the headings: shown bold and, by flags below, never editable.
    if (role == Qt::FontRole && index.row() < fixedRows_) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    setCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.row() >= fixedRows_) f |= Qt::ItemIsEditable;
    return f;
}

TStringGrid::TStringGrid(int cols, int rows, QWidget *parent)
    : QTableView(parent), model_(new StringGridModel(cols, rows, this)), widths_(cols, 64) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < cols; ++c) setColumnWidth(c, widths_[c]);
}

void TStringGrid::setGridModel(StringGridModel *m) {
    model_ = m;
    setModel(m);
    watchModel();
    // Reapplies the kept widths because setModel resets the view's column sizes.
    for (int c = 0; c < int(widths_.size()); ++c) setColWidth(c, widths_[c]);
}

void TStringGrid::setColCount(int n) {
    model_->setColCount(n);
    widths_.resize(n, 64);
    // The measured widths start again from zero for the new columns, then are measured from every
    // row when fitting is on.
    needed_.assign(n, 0);
    if (fitWidest_ > 0) measure(0, model_->rowCountValue() - 1, 0, n - 1);
    for (int c = 0; c < n; ++c) setColWidth(c, widths_[c]);
}

// A set width of 0 hides the column whatever its text needs; otherwise the wider of set and
// measured width wins.
int TStringGrid::colWidth(int col) const {
    if (col < 0 || col >= int(widths_.size()) || widths_[col] == 0) return 0;
    return std::max(widths_[col], col < int(needed_.size()) ? needed_[col] : 0);
}

void TStringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= int(widths_.size())) return;
    widths_[col] = width;
    applyWidth(col);
}

void TStringGrid::applyWidth(int col) {
    const int width = colWidth(col);
    setColumnHidden(col, width == 0);
    if (width > 0 && columnWidth(col) != width) setColumnWidth(col, width);
}

void TStringGrid::fitColumnsToText(int widest) {
    fitWidest_ = widest;
    watchModel();
    needed_.assign(widths_.size(), 0);
    measure(0, model_->rowCountValue() - 1, 0, model_->colCount() - 1);
}

void TStringGrid::watchModel() {
    // Drops the old connections first so a second call, or a new model, does not measure twice or
    // watch a stale model.
    disconnect(changed_);
    disconnect(reset_);
    if (fitWidest_ <= 0) return;
    changed_ = connect(model_, &QAbstractItemModel::dataChanged, this,
                       [this](const QModelIndex &tl, const QModelIndex &br) {
                           measure(tl.row(), br.row(), tl.column(), br.column());
                       });
    reset_ = connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        measure(0, model_->rowCountValue() - 1, 0, model_->colCount() - 1);
    });
}

// Headings are measured as the view draws them (bold, with the cell's
// margins); the many other cells by their text alone, which is quick.
void TStringGrid::measure(int firstRow, int lastRow, int firstCol, int lastCol) {
    // Only the body cells are capped at fitWidest_: with fitWidest_ 200, a text of 250 pixels plus
    // margins gives 200, while a heading gets its full width. Since need starts from the stored
    // value, widths never shrink when text gets shorter.
    if (fitWidest_ <= 0) return;
    lastCol = std::min(lastCol, int(widths_.size()) - 1);
    lastRow = std::min(lastRow, model_->rowCountValue() - 1);
    if (needed_.size() < widths_.size()) needed_.resize(widths_.size(), 0);
    const QFontMetrics metrics(font());
    const int margins = cellMargins();
    for (int c = std::max(0, firstCol); c <= lastCol; ++c) {
        int need = needed_[size_t(c)];
        for (int r = std::max(0, firstRow); r <= lastRow; ++r) {
            const QString text = model_->cell(c, r);
            if (text.isEmpty()) continue;
            if (r < model_->fixedRows()) {
                need = std::max(need, sizeHintForIndex(model_->index(r, c)).width() + (showGrid() ? 1 : 0));
            } else {
                need = std::max(need, std::min(fitWidest_, metrics.horizontalAdvance(text) + margins));
            }
        }
        // Only a changed column is reapplied, so a run of edits leaves the view alone.
        if (need != needed_[size_t(c)]) {
            needed_[size_t(c)] = need;
            applyWidth(c);
        }
    }
}

int TStringGrid::cellMargins() const {
    // Both sides of the cell's focus margin plus one pixel each, and one for the grid line: a
    // margin of 2 with the grid shown gives 2*(2+1)+1 = 7.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
}

int TStringGrid::cellWidthFor(const QString &text) const { return fontMetrics().horizontalAdvance(text) + cellMargins(); }

int TStringGrid::row() const {
    const QModelIndex i = currentIndex();
    // No current cell reads as row 0, the same as the first row.
    return i.isValid() ? i.row() : 0;
}

void TStringGrid::setRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    setCurrentIndex(model_->index(row, 0));
}

int TStringGrid::topRow() const {
    // rowAt gives -1 for an empty view, reported as row 0.
    const int r = rowAt(0);
    return r < 0 ? 0 : r;
}

void TStringGrid::setTopRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
}

} // namespace zelmor
