/*
 * Runs the user awards window: a grid and fields that describe an award, a selector of stored
 * awards, a grid of counted QSOs and a bar chart of percent fulfilment. Choosing an award loads
 * its stored conditions into the controls. ComputeAwardFulfilment then reads the controls back
 * into an AwardDefinition, evaluates it against the log file, hands the rows to AwardResultModel
 * and appends one bar to Series1. DrawChart rebuilds the chart from Series1, and placeBarLabels
 * positions the percent labels, raising the value axis when a label needs room above a tall bar.
 * The pf edit writes into whichever condition cell was last selected.
 */
#include "logtools/award.h"

#include "common/text.h"
#include "logbook/glawnf.h"
#include "logbook/logfile.h"
#include "logbook/settingsstore.h"
#include "logtools/awardview.h"
#include "logtools/newaw.h"
#include "logtools/otchet.h"
#include "platform/dialogs.h"
#include "platform/keyboardlayout.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace zelmor {

Taward *award = nullptr;
std::function<QString()> CurrentAwardName;

// Column 6, "Очки", is the one PointsColumn names, so the totals row puts the points sum under
// this heading.
const QStringList AwardResultHeadings = {QStringLiteral("№"),    QStringLiteral("Call"), QStringLiteral("Date"),
                                         QStringLiteral("UTC"),  QStringLiteral("Band"), QStringLiteral("RST"),
                                         QStringLiteral("Очки"), QStringLiteral("Remarc")};

namespace {
// The first heading is empty because column 0 holds the row numbers 1 to 99; FormActivate starts
// at column 1 and leaves that cell alone.
const QStringList ConditionHeadings = {QString(), QStringLiteral("PF"), QStringLiteral("#"), QStringLiteral("S")};
// Condition rows below the heading row. Conditions, ShowConditions and ClearAwardConditions each
// walk rows 1 to 99, so a stored list longer than 99 entries is cut to 99.
constexpr int ConditionRows = 99;
constexpr int PointsColumn = 6;
const QString Caption = QStringLiteral("Дипломы");

// Upper case as typed, and only the characters a condition may hold.
class ConditionValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases in place, so typed "ua/p" becomes "UA/P". A single character outside A–Z, 0–9,
    // '/' and '*' makes the whole input Invalid, which refuses that keystroke. Non-Latin letters
    // stay invalid after toUpper. Empty input is Acceptable.
    State validate(QString &input, int &) const override {
        input = input.toUpper();
        for (QChar c : input) {
            const char16_t u = c.unicode();
            if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' || u == '*')) return Invalid;
        }
        return Acceptable;
    }
};

// Accepts up to five decimal digits or nothing at all. The validator is parented to the edit, so
// it is deleted with it.
QLineEdit *DigitsEdit(QWidget *parent, const char *name) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(5);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), e));
    return e;
}
// The value axis's top for a chart that must reach `value`: four equal
// steps of 1, 2, 2.5 or 5 times a power of ten, so the ticks read round.
double RoundAxisTop(double value) {
    // Worked example: value 130 gives step 32.5 and power 10. The factors 1, 2 and 2.5 fall short
    // of 32.5, and 5 gives 50, so the top is 200. It is called only with a value above the current
    // axis top, so the value is positive.
    const double step = value / 4;
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= step) return 4 * m * power;
    return 4 * 10 * power;
}

} // namespace

// --- result model ----------------------------------------------------------

AwardResultModel::AwardResultModel(const QStringList &headings, QObject *parent)
    : StringGridModel(int(headings.size()), 2, parent) {
    // Headings go into row 0 of the base grid; cell() sends row 0 to the base, so these strings
    // are what the view shows.
    for (int c = 0; c < headings.size(); ++c) StringGridModel::setCell(c, 0, headings[c]);
}

// The vector is moved in, not copied. The reset tells views that every cell changed, and a row
// count of listed + 2 covers the heading row and the totals row.
void AwardResultModel::setResult(std::vector<AwardQso> rows, bool pointsCounted, qint64 pointsTotal) {
    clearRows(1);
    beginResetModel();
    rows_ = std::move(rows);
    totals_ = true;
    pointsCounted_ = pointsCounted;
    pointsTotal_ = pointsTotal;
    endResetModel();
    setRowCount(int(rows_.size()) + 2);
}

// A moved-from vector is only valid, so clear() makes rows_ certainly empty. With totals_ false,
// row 1 no longer reads "Итого:" and the grid shows the heading and one blank row.
std::vector<AwardQso> AwardResultModel::takeResult() {
    clearRows(1);
    beginResetModel();
    std::vector<AwardQso> rows = std::move(rows_);
    rows_.clear();
    totals_ = false;
    endResetModel();
    setRowCount(2);
    return rows;
}

// Worked example with 3 QSOs listed: rows 1–3 are the QSOs, row 2 column 0 reads "2", row 4 is the
// totals row, and row 5 on comes from the base grid.
QString AwardResultModel::cell(int col, int row) const {
    if (row <= 0) return StringGridModel::cell(col, row);
    const int listed = int(rows_.size());
    if (row <= listed) {
        const AwardQso &q = rows_[size_t(row - 1)];
        switch (col) {
        case 0: return QString::number(row);
        case 1: return q.call;
        case 2: return q.date();
        case 3: return q.time();
        case 4: return q.band;
        case 5: return q.rst();
        case 6: return q.points();
        default: return QString();
        }
    }
    // The totals_ guard matters once the grid is empty: listed + 1 is then 1, and row 1 would
    // otherwise read "Итого:".
    if (row == listed + 1 && totals_) {
        if (col == 0) return QStringLiteral("Итого:");
        if (col == PointsColumn && pointsCounted_) return QString::number(pointsTotal_);
        return QString();
    }
    return StringGridModel::cell(col, row); // cells written by hand below the result
}

// --- window ----------------------------------------------------------------

Taward::Taward(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("award"));
    setWindowTitle(Caption);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N3 = MainMenu1->addMenu(QStringLiteral("Параметры"));
    N3->setObjectName(QStringLiteral("N3"));
    // Creates and names the action, then connects it to a member handler. The action pointer is
    // taken by reference, so fields N1 to N9 are set here.
    auto item = [this](QMenu *menu, QAction *&a, const char *name, const QString &text, void (Taward::*handler)()) {
        a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    item(N3, N1, "N1", QStringLiteral("Новый диплом"), &Taward::N1Click);
    item(N3, N2, "N2", QStringLiteral("Удалить диплом из списка"), &Taward::N2Click);
    item(N3, N4, "N4", QStringLiteral("Сохранить условие диплома"), &Taward::N4Click);
    N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    item(N3, N5, "N5", QStringLiteral("Отчет"), &Taward::N5Click);
    item(N3, N6, "N6", QStringLiteral("Очистить диаграмму"), &Taward::N6Click);
    item(N3, N7, "N7", QStringLiteral("Выполнение диплома"), &Taward::N7Click);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    item(PopupMenu1, N9, "N9", QStringLiteral("Очистить диаграмму"), &Taward::N9Click);
    item(PopupMenu1, N8, "N8", QStringLiteral("Выполнение диплома"), &Taward::N8Click);

    awardBox = new QComboBox(this);
    awardBox->setObjectName(QStringLiteral("awardBox"));
    awardBox->setMinimumWidth(200);
    // activated fires only on the operator's choice, so setCurrentIndex in AddNewAward and
    // LoadAwardSelector does not load or compute anything.
    connect(awardBox, &QComboBox::activated, this, &Taward::awardBoxClick);

    GroupBox1 = new QGroupBox(QStringLiteral("Условие диплома"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // One heading row plus ConditionRows editable rows.
    str1 = new TStringGrid(int(ConditionHeadings.size()), ConditionRows + 1, GroupBox1);
    str1->setObjectName(QStringLiteral("str1"));
    str1->setColWidth(0, 28);
    for (int c = 1; c < 4; ++c) str1->setColWidth(c, 40);
    for (int r = 1; r <= ConditionRows; ++r) str1->setCell(0, r, QString::number(r));
    str1->setMinimumSize(180, 180);
    str1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every move of the current cell goes to str1SelectCell, which ignores column 0 and the
    // heading row.
    connect(str1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { str1SelectCell(current.column(), current.row()); });
    pf = new QLineEdit(GroupBox1);
    pf->setObjectName(QStringLiteral("pf"));
    pf->setMaxLength(2);
    pf->setValidator(new ConditionValidator(pf));
    pf->setMaximumWidth(60);
    // The filter switches the keyboard layout when pf gains focus.
    pf->installEventFilter(this);
    // Each keystroke is written straight into the selected cell, so the grid and pf never differ
    // while the operator types.
    connect(pf, &QLineEdit::textChanged, this, &Taward::pfChange);

    edit2 = DigitsEdit(GroupBox1, "edit2");
    Edit1 = DigitsEdit(GroupBox1, "Edit1");
    podsBox = new QCheckBox(QStringLiteral("Подсчет очков"), GroupBox1);
    podsBox->setObjectName(QStringLiteral("podsBox"));
    povbox = new QCheckBox(QStringLiteral("Повт. на разных диап."), GroupBox1);
    povbox->setObjectName(QStringLiteral("povbox"));
    awdate = new QLineEdit(GroupBox1);
    awdate->setObjectName(QStringLiteral("awdate"));
    // The mask keeps two, two and four digits, with a space as the blank character.
    awdate->setInputMask(QStringLiteral("99.99.9999; "));
    awdate->setText(QStringLiteral("01.01.1999"));
    info1 = new QPlainTextEdit(GroupBox1);
    info1->setObjectName(QStringLiteral("info1"));
    info1->setMaximumHeight(60);
    Edit3 = new QLineEdit(GroupBox1);
    Edit3->setObjectName(QStringLiteral("Edit3"));

    auto *cond = new QGridLayout(GroupBox1);
    cond->addWidget(str1, 0, 0, 6, 1);
    auto *pfRow = new QHBoxLayout;
    pfRow->addWidget(new QLabel(QStringLiteral("Знаки:"), GroupBox1));
    pfRow->addWidget(pf);
    pfRow->addStretch();
    cond->addLayout(pfRow, 6, 0);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Колич. QSO"), edit2);
    form->addRow(QStringLiteral("Колич. очков"), Edit1);
    form->addRow(podsBox);
    form->addRow(povbox);
    form->addRow(QStringLiteral("Дата начала"), awdate);
    cond->addLayout(form, 0, 1, 4, 1);
    cond->addWidget(new QLabel(QStringLiteral("Адресс отправки"), GroupBox1), 4, 1);
    cond->addWidget(info1, 5, 1);
    cond->addWidget(new QLabel(QStringLiteral("Ф.И.О. ,Call - Заверяющего"), GroupBox1), 7, 0, 1, 2);
    cond->addWidget(Edit3, 8, 0, 1, 2);

    results = new AwardResultModel(AwardResultHeadings, this);
    Str3 = new TStringGrid(int(AwardResultHeadings.size()), 2, this);
    Str3->setObjectName(QStringLiteral("Str3"));
    // Str3 shows the model's cells; the 2 rows match the model's empty state.
    Str3->setGridModel(results);
    Str3->setColWidth(0, 50);
    Str3->setColWidth(1, 90);
    Str3->setColWidth(2, 80);
    // Narrow columns, but never narrower than their bold heading.
    QFont bold = Str3->font();
    bold.setBold(true);
    const QFontMetrics heading(bold);
    // Worked example: a heading 40 px wide gives 52 px, so the column stays at 56 px.
    for (int c = 3; c < 8; ++c) Str3->setColWidth(c, std::max(56, heading.horizontalAdvance(AwardResultHeadings[c]) + 12));

    tchart = new QChartView(new QChart, this);
    tchart->setObjectName(QStringLiteral("tchart"));
    tchart->chart()->setTitle(QStringLiteral("Диаграммы выполнение дипломов"));
    tchart->chart()->legend()->hide();
    tchart->setMinimumSize(300, 220);
    // The labels follow the bars whenever the chart is laid out anew.
    connect(tchart->chart(), &QChart::plotAreaChanged, this, &Taward::placeBarLabels);
    // A right click on the chart or on the condition box opens the same popup at the click point.
    for (QWidget *w : std::initializer_list<QWidget *>{tchart, GroupBox1}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { PopupMenu1->popup(w->mapToGlobal(p)); });
    }

    sbar1 = new QStatusBar(this);
    sbar1->setObjectName(QStringLiteral("sbar1"));
    sbar1->setSizeGripEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->setMenuBar(MainMenu1);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Диплом:"), this));
    top->addWidget(awardBox);
    top->addStretch();
    layout->addLayout(top, 0, 0, 1, 2);
    layout->addWidget(GroupBox1, 1, 0);
    layout->addWidget(tchart, 1, 1);
    layout->addWidget(Str3, 2, 0, 1, 2);
    layout->addWidget(sbar1, 3, 0, 1, 2);
    // The result grid takes spare height and the chart takes spare width.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    resize(820, 640);
    // Series1 is still empty, so this only leaves a blank chart with no axes.
    DrawChart();
}

void Taward::FormActivate() {
    // The log's name goes before the caption. The headings are written again on each activation
    // rather than once.
    setWindowTitle(LogFileName + QStringLiteral("  ") + Caption);
    for (int c = 1; c < ConditionHeadings.size(); ++c) str1->setCell(c, 0, ConditionHeadings[c]);
    for (int c = 0; c < AwardResultHeadings.size(); ++c) results->setCell(c, 0, AwardResultHeadings[c]);
}

void Taward::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    // Cheap and idempotent: Qt also activates the window after every box.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool Taward::eventFilter(QObject *watched, QEvent *event) {
    // Calls are Latin whatever the desktop types.
    if (watched == pf && event->type() == QEvent::FocusIn) platform::keyboardLayout().activate(LayoutUs, pf);
    return QWidget::eventFilter(watched, event);
}

void Taward::str1SelectCell(int col, int row) {
    // Only columns 1–3 below the heading row are editable. A click on a row number or heading
    // keeps the previous edit cell.
    if (col < 1 || col > 3 || row < 1) return;
    editCol_ = col;
    editRow_ = row;
    // PF takes two characters; "#" and "S" take one each.
    pf->setMaxLength(col == 1 ? 2 : 1);
    pf->setFocus();
    // Emptied for the new text without emptying the cell: a click never
    // loses an entry.
    const QSignalBlocker quiet(pf);
    pf->clear();
}

// Writes into the last selected cell, which is 1,1 until the operator picks another.
void Taward::pfChange(const QString &text) { str1->setCell(editCol_, editRow_, text); }

AwardDefinition Taward::Conditions() const {
    AwardDefinition d;
    // The name is the selector's text; every caller shown sets it again itself.
    d.name = awardBox->currentText();
    QStringList *lists[3] = {&d.prefixes, &d.thirds, &d.fourths};
    // Trailing empty cells are dropped, but gaps are kept. Column 1 holding "UA", "", "UR" gives
    // ["UA", "", "UR"]. A column with no entries gives an empty list.
    for (int c = 1; c <= 3; ++c) {
        int last = 0;
        for (int r = 1; r <= ConditionRows; ++r)
            if (!Trim(str1->cell(c, r)).isEmpty()) last = r;
        for (int r = 1; r <= last; ++r) *lists[c - 1] << Trim(str1->cell(c, r));
    }
    d.qsos = Trim(edit2->text());
    d.points = Trim(Edit1->text());
    d.countPoints = podsBox->isChecked();
    d.repeats = povbox->isChecked();
    d.startDate = awdate->text();
    d.info = info1->toPlainText();
    d.certifier = Edit3->text();
    return d;
}

void Taward::ShowConditions(const AwardDefinition &d) {
    povbox->setChecked(d.repeats);
    podsBox->setChecked(d.countPoints);
    Edit1->setText(d.points);
    edit2->setText(d.qsos);
    awdate->setText(d.startDate);
    info1->setPlainText(d.info);
    Edit3->setText(d.certifier);
    // Rows past each list's end are emptied, so nothing of the previous award lingers.
    const QStringList *lists[3] = {&d.prefixes, &d.thirds, &d.fourths};
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= ConditionRows; ++r)
            str1->setCell(c, r, r <= lists[c - 1]->size() ? (*lists[c - 1])[r - 1] : QString());
}

// The start date is left as it stands. Only the counts, text fields, boxes and the grid's columns
// 1–3 are emptied.
void Taward::ClearAwardConditions() {
    Edit1->clear();
    edit2->clear();
    Edit3->clear();
    info1->clear();
    povbox->setChecked(false);
    podsBox->setChecked(false);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= ConditionRows; ++r) str1->setCell(c, r, QString());
}

void Taward::LoadAwardDefinition(const QString &name) {
    // Clearing comes first, so an empty or unknown name leaves the window empty.
    ClearAwardConditions();
    if (name.isEmpty()) return;
    // The first slot only: the one saving writes, so two slots never mix.
    const int slot = FindAwardSlot(name);
    if (slot >= 0) ShowConditions(LoadAwardSlot(slot));
}

void Taward::awardBoxClick() {
    LoadAwardDefinition(awardBox->currentText());
    // The fulfilment is counted right after the load, against the conditions just shown.
    ComputeAwardFulfilment();
}

void Taward::ComputeAwardFulfilment() {
    const QString name = awardBox->currentText();
    // With no award chosen nothing is cleared or counted, and the previous result stays.
    if (name.isEmpty()) return;
    sbar1->clearMessage();
    // The last listing's memory is filled again: fresh pages for a hundred
    // thousand rows cost more than reading them.
    std::vector<AwardQso> reuse = results->takeResult();
    AwardDefinition def = Conditions();
    def.name = name;
    // The main window's gauge is optional; without it, progress goes nowhere.
    QProgressBar *gauge = glawnf ? glawnf->Gauge1 : nullptr;
    auto progress = [gauge](qint64 done, qint64 total) {
        if (!gauge || total <= 0) return;
        gauge->setMaximum(1000);
        // Scaled to tenths of a percent in 64 bits: 250 done of 1000 gives 250. The repaint shows
        // it while the evaluation still holds the event loop.
        gauge->setValue(int(done * 1000 / total));
        gauge->repaint();
    };
    AwardEvaluation e;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored on success and on an IoError alike, and the gauge is reset
        // in both cases.
        e = EvaluateAward(LogFilePath(), def, progress, std::move(reuse));
        QApplication::restoreOverrideCursor();
    } catch (const IoError &error) {
        QApplication::restoreOverrideCursor();
        if (gauge) gauge->setValue(0);
        ShowErrorBox(error.text());
        return;
    }
    if (gauge) gauge->setValue(0);
    sbar1->showMessage(e.message());
    // When there is a problem, the status bar already shows its message and the grid stays empty.
    if (!e.problem.isEmpty()) return;
    results->setResult(std::move(e.rows), e.pointsCounted, e.pointsTotal);
    // Without a percent, the result is listed but no bar is added.
    if (!e.percent) return;
    // Each computation appends a bar, even for the same award; DrawChart shows repeats as separate
    // categories.
    Series1.push_back(Bar{name, double(*e.percent), QColor(255, 0, 0)});
    DrawChart();
}

bool Taward::AddNewAward(const QString &name) {
    // A name that is already stored is refused, so the selector never holds the same name twice
    // through here.
    if (FindAwardSlot(name) >= 0) {
        platform::dialogs().messageBox(Caption, QStringLiteral("Диплом \"%1\" уже есть в списке. Выберите другое название.").arg(name),
                                       MsgIcon::Warning, MbOk);
        return false;
    }
    // A negative slot means every slot is taken.
    const int slot = FreeSlot();
    if (slot < 0) {
        platform::dialogs().messageBox(Caption, QStringLiteral("Нет места для нового диплома: все ячейки списка заняты."),
                                       MsgIcon::Warning, MbOk);
        return false;
    }
    AwardDefinition def = Conditions();
    def.name = name;
    // The error box appears only when the settings store reports a text; otherwise the failure is
    // silent.
    if (!SaveAwardDefinition(slot, def)) {
        if (SettingsRegistry && !SettingsRegistry->lastError().isEmpty()) ShowErrorBox(SettingsRegistry->lastError());
        return false;
    }
    awardBox->addItem(name);
    // The new entry is selected without the activated signal, so nothing is loaded or counted.
    awardBox->setCurrentIndex(awardBox->count() - 1);
    return true;
}

void Taward::N1Click() {
    // Opens the name dialog with an empty name; its OK leads to AddNewAward.
    newaw->Edit1->clear();
    // Window-modal to this window, without an event loop of its own.
    winId();
    newaw->winId();
    if (QWindow *w = newaw->windowHandle()) w->setTransientParent(windowHandle());
    newaw->setWindowModality(Qt::WindowModal);
    // Centres the dialog on this window's frame.
    newaw->move(frameGeometry().center() - newaw->rect().center());
    newaw->show();
    newaw->raise();
    newaw->activateWindow();
    newaw->Edit1->setFocus();
}

void Taward::N2Click() {
    ClearAwardConditions();
    // The selector entry is not removed here.
    DeleteAwardSlots(awardBox->currentText());
}

void Taward::N4Click() {
    const QString name = awardBox->currentText();
    if (name.isEmpty()) return;
    // Saves only over a stored slot. A name no slot holds is ignored; new awards go through N1.
    const int slot = FindAwardSlot(name);
    if (slot < 0) return;
    AwardDefinition def = Conditions();
    def.name = name;
    if (!SaveAwardDefinition(slot, def) && SettingsRegistry && !SettingsRegistry->lastError().isEmpty())
        ShowErrorBox(SettingsRegistry->lastError());
}

void Taward::N5Click() {
    // The report window may not exist, and then nothing happens.
    if (otchet) otchet->awardred();
}

void Taward::LoadAwardSelector() {
    // The blocker keeps clear and addItems from emitting. Index -1 leaves nothing chosen, so
    // nothing is loaded until the operator picks.
    const QSignalBlocker quiet(awardBox);
    awardBox->clear();
    awardBox->addItems(AwardSlotNames());
    awardBox->setCurrentIndex(-1);
}

void Taward::ClearChart() {
    Series1.clear();
    DrawChart();
}

void Taward::DrawChart() {
    QChart *c = tchart->chart();
    // Each label's parent is its backing rectangle, which owns it, so deleting the parent removes
    // both.
    for (QGraphicsSimpleTextItem *label : barLabels) delete label->parentItem();
    barLabels.clear();
    c->removeAllSeries();
    // removeAxis does not delete the axis, so each one is deleted here.
    for (QAbstractAxis *a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    // With no bars, the chart stays blank, without series or axes.
    if (Series1.empty()) return;
    // One category per bar: the same award computed twice shows twice.
    QStringList categories;
    auto *set = new QBarSet(QStringLiteral("Series1"));
    // There is one set, so the first bar's colour paints every bar.
    set->setColor(Series1.front().colour);
    // Starting at 100 makes the axis always reach at least 100 %.
    double top = 100;
    for (const Bar &b : Series1) {
        QString label = b.label;
        // Worked example: three bars named "R100" become "R100", "R100 (2)" and "R100 (3)".
        for (int n = 2; categories.contains(label); ++n) label = QStringLiteral("%1 (%2)").arg(b.label).arg(n);
        categories << label;
        *set << b.value;
        top = std::max(top, b.value);
    }
    auto *series = new QBarSeries;
    series->setObjectName(QStringLiteral("Series1"));
    series->append(set);
    // The chart's own labels are cut to their bars ("3200 %" under a
    // narrow bar reads "200 %"): the window draws them itself.
    c->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    // Rounded up to tens: a top bar of 137 gives an axis of 140.
    y->setRange(0, std::ceil(top / 10) * 10);
    y->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    for (const Bar &b : Series1) {
        // Each backing rectangle is a child of the chart, so it moves and dies with it; the labels
        // are placed later.
        auto *backing = new QGraphicsRectItem(c);
        backing->setPen(Qt::NoPen);
        backing->setZValue(1000); // over the bars and the grid
        barLabels.push_back(new QGraphicsSimpleTextItem(QString::number(b.value, 'f', 0) + QStringLiteral(" %"), backing));
    }
    placeBarLabels();
    // Again once the chart has laid out its new axes.
    QTimer::singleShot(0, this, &Taward::placeBarLabels);
}

void Taward::placeBarLabels() {
    QChart *c = tchart->chart();
    if (barLabels.empty() || c->series().isEmpty()) return;
    auto *series = static_cast<QBarSeries *>(c->series().front());
    const QRectF area = c->plotArea();
    // The pixel width of one category: the distance between its left and right edges.
    const qreal category = c->mapToPosition(QPointF(0.5, 0), series).x() - c->mapToPosition(QPointF(-0.5, 0), series).x();
    // One size for all labels: smaller while the widest is wider than a
    // category, so neighbours never run into each other; still too wide at
    // the smallest, they stand on end.
    QFont font = tchart->font();
    const auto widest = [&] {
        const QFontMetricsF metrics(font);
        qreal w = 0;
        for (const QGraphicsSimpleTextItem *t : barLabels) w = std::max(w, metrics.horizontalAdvance(t->text()));
        return w;
    };
    while (widest() + 2 > category && font.pointSize() > 6) font.setPointSize(font.pointSize() - 1);
    const bool upright = widest() + 2 > category;
    double roomTop = 0; // the axis top that gives each label room above its bar
    for (size_t i = 0; i < barLabels.size() && i < Series1.size(); ++i) {
        // The bar: its category's middle, the series' share of the
        // category's width, from the value down to 0.
        const qreal x = qreal(i);
        const QPointF from = c->mapToPosition(QPointF(x - 0.5, 0), series);
        const QPointF to = c->mapToPosition(QPointF(x + 0.5, 0), series);
        const QPointF top = c->mapToPosition(QPointF(x, Series1[i].value), series);
        // barWidth is the bar's share of the category, so half of it on each side of the middle
        // gives the bar's edges.
        const qreal middle = (from.x() + to.x()) / 2, half = (to.x() - from.x()) * series->barWidth() / 2;
        const QRectF bar = QRectF(QPointF(middle - half, top.y()), QPointF(middle + half, from.y())).normalized();
        QGraphicsSimpleTextItem *text = barLabels[i];
        text->setFont(font);
        const QSizeF size = text->boundingRect().size();
        // Turned a quarter to the left about its top left corner, the text
        // stands on that corner: moved down by its length.
        text->setRotation(upright ? -90 : 0);
        text->setPos(0, upright ? size.width() : 0);
        auto *backing = static_cast<QGraphicsRectItem *>(text->parentItem());
        // An upright label occupies its size turned a quarter, so width and height are swapped.
        const BarLabelPlace place = PlaceBarLabel(bar, upright ? size.transposed() : size, area);
        backing->setRect(QRectF(QPointF(0, 0), place.rect.size()));
        backing->setPos(place.rect.topLeft());
        // A white backing only when the label sits over the bar's top, so it stays readable
        // against both bar and grid. Inside the red bar, the text turns white.
        backing->setBrush(place.kind == BarLabelPlace::Over ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        text->setBrush(place.kind == BarLabelPlace::Inside ? Qt::white : Qt::black);
        // The label's height plus 4 px, as a share of the plot height. A bar of 300 with a share
        // of 0.1 needs a top of 333.3, so the label fits in the tenth above the bar.
        const qreal share = (place.rect.height() + 4) / area.height();
        if (place.kind == BarLabelPlace::Over && share < 0.5) roomTop = std::max(roomTop, Series1[i].value / (1 - share));
    }
    // A tall bar too narrow for its label: a higher axis leaves the label room
    // above the bar, rather than over its top. Each pass raises the top, so
    // this ends.
    const QList<QAbstractAxis *> vertical = c->axes(Qt::Vertical, series);
    auto *y = vertical.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(vertical.front());
    // Worked example: a room top of 333.3 becomes an axis top of 400. The bar then fills 75 %, and
    // the second pass finds room and stops.
    if (y && roomTop > y->max()) {
        y->setRange(0, RoundAxisTop(roomTop));
        placeBarLabels();
    }
}

} // namespace zelmor
