/*
 * Builds and drives the base-editing sections of the TNastroy settings dialog: IOTA islands, DXCC
 * countries, Russian regions, the member lists of each Club, and the name and QTH lists. The
 * constructor takes each section page from the dialog by its title. It reuses grids the dialog
 * already owns where there are any, adds the rest of the controls below what each page holds, and
 * wires buttons and find fields to the handlers. Read handlers fill a grid model through an editor
 * object; write handlers write the grid back, select the first bad cell if there is one, and on
 * success refresh dependent tables through loaders or StartupHook. Member lists share one set of
 * handlers, which differ only by a per-club table of controls and find rules.
 */
#include "station/baseeditors.h"

#include "common/recordfile.h"
#include "common/text.h"
#include "logbook/form1.h"
#include "logbook/qsostate.h"
#include "logbook/startup.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/stringgrid.h"
#include "station/nastroy.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace zelmor {

namespace {

// Typed text upper-cased as it comes, within a pattern.
class UpperCaseValidator : public QRegularExpressionValidator {
public:
    using QRegularExpressionValidator::QRegularExpressionValidator;
    // Upper-cases before the pattern check, so the regular expression only ever sees upper case
    // and the field shows the upper-cased text.
    State validate(QString &input, int &pos) const override {
        input = input.toUpper();
        return QRegularExpressionValidator::validate(input, pos);
    }
};

// Returns the same pointer, so a widget can be created, named and assigned in one expression.
template <class T>
T *Named(T *w, const char *name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// Precondition: every section page's layout is a QGridLayout; the static cast does not check this.
QGridLayout *Grid(QWidget *page) { return static_cast<QGridLayout *>(page->layout()); }

// A line of controls under what the section already holds.
QHBoxLayout *ControlRow(QWidget *page) {
    // The row gets its own holder widget, added at rowCount(), which puts it below everything
    // already on the page in column 0; buttons and labels are parented to this holder.
    auto *w = new QWidget(page);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    Grid(page)->addWidget(w, Grid(page)->rowCount(), 0);
    return row;
}

QPushButton *AddButton(QHBoxLayout *row, const char *name, const char *caption) {
    auto *b = Named(new QPushButton(QString::fromUtf8(caption), row->parentWidget()), name);
    row->addWidget(b);
    return b;
}

QLabel *AddLabel(QHBoxLayout *row, const char *name, const char *caption) {
    auto *l = new QLabel(QString::fromUtf8(caption), row->parentWidget());
    // A null name leaves the label unnamed, as the captions in front of find fields are.
    if (name) l->setObjectName(QString::fromUtf8(name));
    row->addWidget(l);
    return l;
}

// A find field: at most `maxLength` characters of `pattern`, upper-cased
// when `upper`.
QLineEdit *AddFind(QHBoxLayout *row, const char *name, const char *label, int maxLength, const char *pattern, bool upper) {
    AddLabel(row, nullptr, label);
    auto *e = Named(new QLineEdit(row->parentWidget()), name);
    e->setMaxLength(maxLength);
    // The pattern is read as Latin-1; every pattern passed in this file is ASCII.
    const QRegularExpression re(QString::fromLatin1(pattern));
    // The validator is parented to the line edit, so it is deleted together with it.
    e->setValidator(upper ? new UpperCaseValidator(re, e) : new QRegularExpressionValidator(re, e));
    // Width grows with the allowed length, with a floor of 48: maxLength 5 gives 9*5+12 = 57,
    // while maxLength 3 gives 39 and so 48.
    e->setMaximumWidth(qMax(48, 9 * maxLength + 12));
    row->addWidget(e);
    return e;
}

// The column count comes from the widths list, so the list's length decides how many columns the
// grid has.
void SetUp(TStringGrid *g, std::initializer_list<int> widths, bool editable) {
    g->setColCount(int(widths.size()));
    int c = 0;
    for (int w : widths) g->setColWidth(c++, w);
    g->model().setEditable(editable);
    // Headings whole, and the cells as far as they reasonably go.
    g->fitColumnsToText();
}

// Starts with two rows, the heading row 0 and one data row, then appends the grid below what the
// page already holds.
TStringGrid *AddGrid(QWidget *page, const char *name, std::initializer_list<int> widths, int minimumHeight) {
    auto *g = Named(new TStringGrid(int(widths.size()), 2, page), name);
    g->setMinimumHeight(minimumHeight);
    SetUp(g, widths, true);
    Grid(page)->addWidget(g, Grid(page)->rowCount(), 0);
    return g;
}

// Row 0 is the heading row and data starts at row 1, which is why the IOTA delete and ShowFound
// treat row 0 as no row.
void Headers(TStringGrid *g, const QStringList &headers) {
    for (qsizetype c = 0; c < headers.size(); ++c) g->setCell(int(c), 0, headers[c]);
}

// The controls and finds of each member list, by Club.
struct ClubControls {
    // The title of the dialog section the club's controls go into.
    const char *section;
    // Pointers to the named members, so buildClub can fill, for example, Strdig or strvet from the
    // shared ClubSection.
    TStringGrid *TBaseEditors::*grid;
    QLineEdit *TBaseEditors::*number;
    QLineEdit *TBaseEditors::*call;
    // Object names of the grid, the two finds and the two buttons.
    const char *gridName, *numberName, *callName, *readName, *writeName;
    // Limit and pattern for the number find's input; callMax limits the call find.
    int numberMax;
    const char *numberPattern;
    int callMax;
    // The number find runs at this many characters (or at fewer too when
    // `numberAtMost`); the call find past `callLongerThan` characters, at
    // every change when -1.
    int numberLength;
    // numberTrimmed and numberFirst go to FindRow as its third and fourth options.
    bool numberAtMost, numberTrimmed, numberFirst;
    // callFirstRow goes to FindRow beside column 1, and callTrimmed as its third option.
    int callLongerThan, callFirstRow;
    bool callTrimmed;
};

// Worked example of the table: DIG searches numbers at exactly 4 characters and calls at every
// non-blank change; Veteran searches numbers at 3 characters and calls from 4 characters on; СРВС
// searches numbers at 1 to 3 characters, because numberAtMost is set.
const ClubControls &ControlsOf(Club c) {
    using B = TBaseEditors;
    static const std::array<ClubControls, 7> table = {{
        {"DIG", &B::Strdig, &B::ndig, &B::calldig, "Strdig", "ndig", "calldig", "digRead", "digWrite", 4, "[0-9 ]*", 15, 4,
         false, true, true, -1, 0, true},
        {"Ветеран", &B::strvet, &B::veted, &B::vcall, "strvet", "veted", "vcall", "vetRead", "vetWrite", 3, "[0-9 ]*", 12, 3,
         false, false, false, 3, 1, false},
        {"AGB", &B::Stragb, &B::nagb, &B::agbcall, "Stragb", "nagb", "agbcall", "agbRead", "agbWrite", 5, ".*", 19, 3, false,
         false, false, 3, 1, false},
        {"KDR", &B::Strkdr, &B::nkdr, &B::kdrcall, "Strkdr", "nkdr", "kdrcall", "kdrRead", "kdrWrite", 6, ".*", 15, 3, false,
         false, false, 3, 1, false},
        {"HFC", &B::Strhfc, &B::nhfc, &B::hfccall, "Strhfc", "nhfc", "hfccall", "hfcRead", "hfcWrite", 5, ".*", 15, 5, false,
         false, false, 3, 1, false},
        {"RCC", &B::StrRCC, &B::RCCn, &B::RCCcall, "StrRCC", "RCCn", "RCCcall", "rccRead", "rccWrite", 6, ".*", 15, 3, false,
         false, false, 2, 1, false},
        {"СРВС", &B::Strsrvs, &B::srvsn, &B::srvscall, "Strsrvs", "srvsn", "srvscall", "srvsRead", "srvsWrite", 6, ".*", 15, 3,
         true, false, false, 2, 1, false},
    }};
    // The table is indexed by Club's underlying value with no range check, so entries must follow
    // the enum's order and c must be below 7.
    return table[size_t(c)];
}

// A find's match at the top of the grid, and the verdict on the status line.
void ShowFound(TStringGrid *grid, int row, const QString &found, const QString &missing) {
    // Both 0 and a negative result from FindRow leave the view where it was.
    if (row > 0) grid->setTopRow(row);
    StatusText = row > 0 ? found : missing;
}

// Both IOTA grids share these three headings; the delete handler blanks exactly three cells to
// match.
const QStringList IslandHeaders = {QStringLiteral("№ острова"), QStringLiteral("Префикс"), QStringLiteral("Название острова")};

} // namespace

// Parented to the dialog, so it is deleted with it. The Russia editor is built from RegionLayout()
// before any section exists.
TBaseEditors::TBaseEditors(TNastroy *dialog) : QObject(dialog), dialog_(dialog), russia_(RegionLayout()) {
    setObjectName(QStringLiteral("bases"));
    buildIota(dialog->section(QStringLiteral("IOTA")));
    buildDxcc(dialog->section(QStringLiteral("DXCC")));
    buildRussia(dialog->section(QStringLiteral("Россия")));
    // Each club finds its own section by the title held in the controls table.
    for (const ClubInfo &info : Clubs()) buildClub(info.club, dialog->section(QString::fromUtf8(ControlsOf(info.club).section)));
    buildNames(NameBase::Qths, dialog->section(QStringLiteral("QTH")));
    buildNames(NameBase::Names, dialog->section(QStringLiteral("Name")));
}

TBaseEditors::~TBaseEditors() = default;

// striota shows the island file read-only, while Striota1 is the editable grid whose rows get
// merged into the file on write.
void TBaseEditors::buildIota(QWidget *page) {
    striota = dialog_->striota;
    Striota1 = dialog_->Striota1;
    SetUp(striota, {90, 60, 310}, false);
    SetUp(Striota1, {90, 60, 310}, true);
    Headers(striota, IslandHeaders);
    Headers(Striota1, IslandHeaders);
    QHBoxLayout *row = ControlRow(page);
    iotaRead = AddButton(row, "iotaRead", "Чтение");
    iotaWrite = AddButton(row, "iotaWrite", "Запись");
    iotaDelete = AddButton(row, "iotaDelete", "Удалить остров");
    eiota = AddFind(row, "eiota", "Поиск", 5, "[A-Z]{0,2}[0-9]{0,3}", true);
    Panel19 = AddLabel(row, "Panel19", "Кол-во островов");
    // The progress bar stays hidden except while a write merges islands.
    Gauge2 = Named(new QProgressBar(page), "Gauge2");
    Gauge2->setTextVisible(false);
    Gauge2->hide();
    Grid(page)->addWidget(Gauge2, Grid(page)->rowCount(), 0);
    // The island find runs on key release through eventFilter, not on textChanged.
    eiota->installEventFilter(this);
    connect(iotaRead, &QPushButton::clicked, this, &TBaseEditors::iotaReadClick);
    connect(iotaWrite, &QPushButton::clicked, this, &TBaseEditors::iotaWriteClick);
    connect(iotaDelete, &QPushButton::clicked, this, &TBaseEditors::iotaDeleteClick);
}

void TBaseEditors::buildDxcc(QWidget *page) {
    strdxcc = dialog_->strdxcc;
    // The last of the thirteen columns starts at zero width, which keeps it out of view.
    SetUp(strdxcc, {60, 150, 36, 36, 56, 56, 50, 70, 64, 40, 40, 110, 0}, true);
    Headers(strdxcc, CountryLayout().headers);
    QHBoxLayout *row = ControlRow(page);
    dxccRead = AddButton(row, "dxccRead", "Чтение");
    dxccWrite = AddButton(row, "dxccWrite", "Запись");
    dxccSort = AddButton(row, "dxccSort", "Сортировать");
    // A second row for the two finds; the stretch keeps them at the left.
    QHBoxLayout *finds = ControlRow(page);
    dxccpf = AddFind(finds, "dxccpf", "Префикс", 10, ".*", true);
    dxccwor = AddFind(finds, "dxccwor", "Страна", 17, ".*", true);
    finds->addStretch();
    connect(dxccRead, &QPushButton::clicked, this, &TBaseEditors::dxccReadClick);
    connect(dxccWrite, &QPushButton::clicked, this, &TBaseEditors::dxccWriteClick);
    connect(dxccSort, &QPushButton::clicked, this, &TBaseEditors::dxccSortClick);
    connect(dxccpf, &QLineEdit::textChanged, this, &TBaseEditors::dxccpfChange);
    connect(dxccwor, &QLineEdit::textChanged, this, &TBaseEditors::dxccworChange);
}

void TBaseEditors::buildRussia(QWidget *page) {
    // Unlike the IOTA and DXCC grids, this grid is created here rather than taken from the dialog.
    Str_rus = AddGrid(page, "Str_rus", {50, 150, 36, 36, 50, 50, 44, 40, 40}, 300);
    Headers(Str_rus, RegionLayout().headers);
    QHBoxLayout *row = ControlRow(page);
    rusRead = AddButton(row, "rusRead", "Чтение");
    rusWrite = AddButton(row, "rusWrite", "Запись");
    row->addStretch();
    connect(rusRead, &QPushButton::clicked, this, &TBaseEditors::rusReadClick);
    connect(rusWrite, &QPushButton::clicked, this, &TBaseEditors::rusWriteClick);
}

// DIG and Veteran reuse the dialog's grids, and only they get a count label: DIG a new one,
// Veteran the dialog's Panel24. For every other club s.count stays null, and the handlers check
// for that.
void TBaseEditors::buildClub(Club c, QWidget *page) {
    const ClubControls &k = ControlsOf(c);
    ClubSection &s = club(c);
    // The section owns its editor through the unique_ptr.
    s.editor = std::make_unique<RecordGridEditor>(ClubLayout(c));
    if (c == Club::Dig) s.grid = dialog_->Strdig;
    else if (c == Club::Veteran) s.grid = dialog_->strvet;
    else s.grid = AddGrid(page, k.gridName, {60, 120, 120}, 300);
    // Veteran has four columns, with its own headings ending in points; every other club has
    // three, with headings from its layout.
    if (c == Club::Veteran) SetUp(s.grid, {50, 120, 120, 50}, true);
    else SetUp(s.grid, {60, 120, 120}, true);
    // Keeps the named member, such as Stragb, pointing at the same grid as the section.
    this->*k.grid = s.grid;
    Headers(s.grid, c == Club::Veteran ? QStringList{"№", "Call", "Имя", "Очки"} : ClubLayout(c).headers);
    QHBoxLayout *row = ControlRow(page);
    s.readButton = AddButton(row, k.readName, "Чтение");
    s.writeButton = AddButton(row, k.writeName, "Запись");
    s.numberFind = AddFind(row, k.numberName, "№", k.numberMax, k.numberPattern, false);
    s.callFind = AddFind(row, k.callName, "Call", k.callMax, ".*", true);
    this->*k.number = s.numberFind;
    this->*k.call = s.callFind;
    if (c == Club::Dig) {
        Panel23 = AddLabel(row, "Panel23", "");
        s.count = Panel23;
    } else if (c == Club::Veteran) {
        Panel24 = dialog_->Panel24;
        s.count = Panel24;
    }
    row->addStretch();
    // Each lambda captures the club by value, so one set of handlers serves all seven lists.
    connect(s.readButton, &QPushButton::clicked, this, [this, c] { clubReadClick(c); });
    connect(s.writeButton, &QPushButton::clicked, this, [this, c] { clubWriteClick(c); });
    connect(s.numberFind, &QLineEdit::textChanged, this, [this, c] { clubNumberChange(c); });
    connect(s.callFind, &QLineEdit::textChanged, this, [this, c] { clubCallChange(c); });
}

// One builder for both lists; `names` picks the object names, captions and the members filled in.
void TBaseEditors::buildNames(NameBase base, QWidget *page) {
    const bool names = base == NameBase::Names;
    QListWidget *list = Named(new QListWidget(page), names ? "mname" : "memo2");
    list->setMinimumHeight(200);
    Grid(page)->addWidget(list, Grid(page)->rowCount(), 0);
    QHBoxLayout *row = ControlRow(page);
    QPushButton *read = AddButton(row, names ? "nameRead" : "qthRead", "Чтение");
    QPushButton *remove = AddButton(row, names ? "nameDelete" : "qthDelete", "Удалить");
    QLabel *count = AddLabel(row, names ? "Panel18" : "Panel22", names ? "Количество " : "Количество QTH");
    row->addStretch();
    (names ? mname : memo2) = list;
    (names ? Panel18 : Panel22) = count;
    (names ? nameRead : qthRead) = read;
    (names ? nameDelete : qthDelete) = remove;
    // The base is captured by value, so the same two handlers serve both lists.
    connect(read, &QPushButton::clicked, this, [this, base] { nameReadClick(base); });
    connect(remove, &QPushButton::clicked, this, [this, base] { nameDeleteClick(base); });
}

// Nothing happens when the write reported no bad cell; otherwise that cell is selected and
// scrolled into view.
void TBaseEditors::showBadCell(TStringGrid *grid, const WriteResult &r) {
    if (!r.bad) return;
    const QModelIndex at = grid->model().index(r.bad->row, r.bad->col);
    grid->setCurrentIndex(at);
    grid->scrollTo(at);
}

// ---------------------------------------------------------------------------
// IOTA

void TBaseEditors::iotaReadClick() {
    // A negative count, meaning a failed read, leaves the label as it was.
    const int islands = iota_.read(striota->model());
    if (islands >= 0) Panel19->setText(QString::number(islands + 1));
}

void TBaseEditors::iotaWriteClick() {
    // The bar is reset before it is shown; the merge callback sets the maximum on every call,
    // since only the merge knows the total.
    Gauge2->setValue(0);
    Gauge2->show();
    const WriteResult r = iota_.merge(Striota1->model(), [this](int done, int total) {
        Gauge2->setMaximum(total);
        Gauge2->setValue(done);
    });
    Gauge2->hide();
    // The bad cell is shown even when nothing was written.
    showBadCell(Striota1, r);
    if (!r.written) return;
    // The list shown is the file's again, with the merged islands.
    iotaReadClick();
    if (StartupHook.FillIotaTable) StartupHook.FillIotaTable();
}

// The row is the read-only grid's current row and the reference is its trimmed column 0. The
// heading row and empty rows are rejected before the question is asked.
void TBaseEditors::iotaDeleteClick() {
    const int row = striota->row();
    const QString reference = Trim(striota->cell(0, row));
    if (row < 1 || reference.isEmpty()) return;
    const QString question = QStringLiteral("Вы действительно хотите удалить выделенный остров ") + reference;
    const int answer =
        platform::dialogs().messageBox(QStringLiteral("Удаление острова"), question, MsgIcon::Question, MbYes | MbNo);
    if (answer != MbYes) return;
    // Negative means the removal failed and nothing is shown; zero means the file did not hold the
    // island.
    const int removed = iota_.remove(reference);
    if (removed < 0) return;
    if (removed == 0) {
        StatusText = QStringLiteral("Острова ") + reference + QStringLiteral(" в базе нет");
        return;
    }
    // The row's cells are blanked rather than removed, so the row numbers of the grid stay as they
    // were.
    for (int c = 0; c < 3; ++c) striota->setCell(c, row, QString());
    if (StartupHook.FillIotaTable) StartupHook.FillIotaTable();
}

void TBaseEditors::eiotaKeyUp() {
    const QString text = eiota->text();
    // Searches only at the field's full five characters, such as "AB123" under the
    // [A-Z]{0,2}[0-9]{0,3} pattern.
    if (text.size() != 5) return;
    ShowFound(striota, FindRow(striota->model(), text, {0, 1, true, false}),
              QStringLiteral("Остров ") + text + QStringLiteral(" в базе есть"),
              QStringLiteral("Острова ") + text + QStringLiteral(" в базе нет"));
}

bool TBaseEditors::eventFilter(QObject *watched, QEvent *event) {
    // The filter never consumes the event, so typing still reaches the field.
    if (watched == eiota && event->type() == QEvent::KeyRelease) eiotaKeyUp();
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// DXCC

void TBaseEditors::dxccReadClick() {
    // The index column is hidden before the grid is filled.
    strdxcc->setColWidth(CountryTableEditor::IndexColumn, 0);
    dxcc_.read(strdxcc->model());
}

void TBaseEditors::dxccWriteClick() {
    const WriteResult r = dxcc_.write(strdxcc->model());
    showBadCell(strdxcc, r);
    if (!r.written) return;
    // The prefix list, the QSO window's country grid and the DXCC award
    // follow the file at once.
    LoadCountryTable(form1 ? &form1->strw->model() : nullptr);
    // Each hook runs only when it is set.
    if (StartupHook.activdxcc) StartupHook.activdxcc();
    if (StartupHook.RefreshDxccTables) StartupHook.RefreshDxccTables();
}

void TBaseEditors::dxccSortClick() {
    const QModelIndex current = strdxcc->currentIndex();
    // Sorts by the selected cell's column, or by column 0 when nothing is selected.
    CountryTableEditor::sort(strdxcc->model(), current.isValid() ? current.column() : 0);
}

void TBaseEditors::dxccpfChange() {
    const QString text = dxccpf->text();
    // An empty field leaves the view and the status line alone; any other change searches at once.
    if (text.isEmpty()) return;
    ShowFound(strdxcc, FindRow(strdxcc->model(), text, {0, 1, false, false}),
              QStringLiteral("Префикс ") + text + QStringLiteral(" в базе есть"),
              QStringLiteral("Префикса ") + text + QStringLiteral(" в базе нет"));
}

// Runs on every change, empty text included, and scrolls to whatever row FindCountryRow returns.
void TBaseEditors::dxccworChange() { strdxcc->setTopRow(FindCountryRow(strdxcc->model(), dxccwor->text())); }

// ---------------------------------------------------------------------------
// Россия

void TBaseEditors::rusReadClick() { russia_.read(Str_rus->model()); }

// Only the bad cell is acted on; success needs no refresh here.
void TBaseEditors::rusWriteClick() { showBadCell(Str_rus, russia_.write(Str_rus->model())); }

// ---------------------------------------------------------------------------
// The member lists

void TBaseEditors::clubReadClick(Club c) {
    ClubSection &s = club(c);
    int records;
    if (c == Club::Veteran) {
        // The veterans' own routine fills the grid; a missing file is
        // reported there.
        const bool present = RecordIO::Exists(DataPath(s.editor->layout().file));
        records = ShowVeteranList(s.grid->model());
        s.editor->takeRead(s.grid->model(), present ? records : -1);
    } else {
        records = s.editor->read(s.grid->model());
    }
    // Only DIG and Veteran have a count label, and a negative count leaves it unchanged.
    if (s.count && records >= 0) s.count->setText(QString::number(records));
}

void TBaseEditors::clubWriteClick(Club c) {
    ClubSection &s = club(c);
    const WriteResult r = s.editor->write(s.grid->model());
    showBadCell(s.grid, r);
    if (!r.written) return;
    // The in-memory call list is reloaded from the file, and the count shown is that list's size,
    // not the grid's row count.
    LoadMemberList(c);
    if (s.count) s.count->setText(QString::number(ClubCallLists.of(c).size()));
}

void TBaseEditors::clubNumberChange(Club c) {
    const ClubControls &k = ControlsOf(c);
    ClubSection &s = club(c);
    const QString text = s.numberFind->text();
    const qsizetype n = text.size();
    // Example for DIG, with length 4 and not at-most: "12" is skipped and "1234" searches. For
    // СРВС, with length 3 and at-most, "12" searches but "1234" does not.
    if (n == 0 || !(n == k.numberLength || (k.numberAtMost && n < k.numberLength))) return;
    const int row = FindRow(s.grid->model(), text, {0, 1, k.numberTrimmed, k.numberFirst});
    if (row >= 0) s.grid->setTopRow(row);
}

void TBaseEditors::clubCallChange(Club c) {
    const ClubControls &k = ControlsOf(c);
    ClubSection &s = club(c);
    const QString text = s.callFind->text();
    // Blank or whitespace-only text never searches. DIG's -1 lets every other change search; for
    // Veteran "UA3" is skipped and a fourth character starts the search.
    if (Trim(text).isEmpty() || text.size() <= k.callLongerThan) return;
    const int row = FindRow(s.grid->model(), text, {1, k.callFirstRow, k.callTrimmed, false});
    if (row >= 0) s.grid->setTopRow(row);
}

// ---------------------------------------------------------------------------
// Names and QTHs

void TBaseEditors::nameReadClick(NameBase base) {
    // The list is cleared first, so a failed read leaves it empty with its count label unchanged.
    QListWidget *list = base == NameBase::Names ? mname : memo2;
    list->clear();
    const auto texts = ReadNameBase(base);
    if (!texts) return;
    // Sorted already, with the program's one comparator.
    list->addItems(*texts);
    (base == NameBase::Names ? Panel18 : Panel22)->setText(QString::number(texts->size()));
}

void TBaseEditors::nameDeleteClick(NameBase base) {
    QListWidget *list = base == NameBase::Names ? mname : memo2;
    QListWidgetItem *item = list->currentItem();
    // The item must be both current and selected; otherwise the status line asks for a selection.
    if (!item || !item->isSelected()) {
        StatusText = base == NameBase::Names ? QStringLiteral("Обходимо выделить имя для удаления")
                                             : QStringLiteral("Необходимо выделить QTH для удаления");
        return;
    }
    // Deletes by the item's text. A negative result means failure and leaves the list alone.
    const int blanked = DeleteFromNameBase(base, item->text());
    if (blanked < 0) return;
    // The item is blanked rather than removed. Only a nonzero count reloads the program's
    // in-memory name or QTH base.
    item->setText(QString());
    if (blanked == 0) return;
    if (base == NameBase::Names) LoadNameBase();
    else LoadQthBase();
}

} // namespace zelmor
