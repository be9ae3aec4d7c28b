// The QSO window's context menu with its shortcuts, the picture buttons, the
// status ticker, the call memory, the pick lists, the chart switches, the
// window drag, the record and play buttons and the small field handlers.
#include "logbook/form1.h"

#include "common/bands.h"
#include "common/text.h"
#include "logbook/callmemory.h"
#include "logbook/cwhooks.h"
#include "logbook/loggrid.h"
#include "logbook/psk.h"
#include "logbook/qsoartwork.h"
#include "logbook/qsostate.h"
#include "logbook/settingscatalogue.h"
#include "logbook/settingsstore.h"
#include "logbook/statusticker.h"
#include "platform/hints.h"
#include "platform/keycodes.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "station/nastroy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace zelmor {

QsoWindowHooks QsoHook;
int MediaBusyWithAlert = 0;

QString CurrentWavePath() { return DataPath(QStringLiteral("Текущий.wav")); }

namespace {
// Virtual key codes that the event filter compares with VirtualKeyOf: Enter 13, Escape 27, Up 38,
// Down 40 and Delete 46.
constexpr int KeyEnter = 13, KeyEscape = 27, KeyUp = 38, KeyDown = 40, KeyDelete = 46;
// Modifier bits that are OR-ed onto a key code to form the one-number shortcut codes in the menu
// tables, for example Alt | Vk('F').
constexpr int Shift = ShortcutShift, Ctrl = ShortcutCtrl, Alt = ShortcutAlt;
constexpr int VkF1 = 112, VkPgUp = 33, VkPgDn = 34, VkHome = 36, VkIns = 45, VkDel = 46;
// Maps an F-key number to its virtual key code: VkF(6) is 112 + 6 − 1 = 117.
constexpr int VkF(int n) { return VkF1 + n - 1; }
constexpr int Vk(char letter) { return letter; }

// A null box counts as unchecked, so a settings box can be tested without a separate null check.
bool Checked(const QCheckBox *b) { return b && b->isChecked(); }

void CaretToEnd(QLineEdit *e) { e->setCursorPosition(int(e->text().size())); }

// An empty hook is skipped. A menu item whose hook was never assigned does nothing when it is
// triggered.
void Call(const std::function<void()> &hook) {
    if (hook) hook();
}

// A text field takes the letters typed into it: Shift with a letter is
// typing there, never a shortcut.
bool IsTextField(const QObject *o) {
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o) ||
           qobject_cast<const QTextEdit *>(o);
}

bool TypesText(const QKeyEvent *e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString t = e->text();
    return !t.isEmpty() && t.front().isPrint();
}

bool HasShortcut(const QAction *a, int code) {
    // Compares in the same numeric code form the menu was built with. An item without a shortcut
    // never matches, not even code 0.
    return !a->shortcut().isEmpty() && ShortcutCodeFromKeySequence(a->shortcut()) == code;
}

// Whether any item of the menu, enabled or not, has the code.
bool MenuHasShortcut(const QMenu *menu, int code) {
    for (const QAction *a : menu->actions())
        if (a->menu() ? MenuHasShortcut(a->menu(), code) : HasShortcut(a, code)) return true;
    return false;
}

// The first enabled item of the menu, in menu order, whose shortcut is the
// code; the items of a disabled submenu do not count. A submenu holding the
// code first runs its opening handler, as a click on it would: its items'
// states follow the grid row the key is pressed on, not the row the menu
// was last opened on.
QAction *FindShortcut(QMenu *menu, int code) {
    for (QAction *a : menu->actions()) {
        // Separators never match. A disabled item is skipped, and with it, for a submenu, every
        // item inside.
        if (a->isSeparator() || !a->isEnabled()) continue;
        if (QMenu *sub = a->menu()) {
            // Submenus without the code are passed over, so their opening handlers do not run on
            // every key press.
            if (!MenuHasShortcut(sub, code)) continue;
            emit sub->aboutToShow();
            // If the refreshed submenu has no enabled match, the search goes on with the parent
            // menu's later items.
            if (QAction *hit = FindShortcut(sub, code)) return hit;
            continue;
        }
        if (HasShortcut(a, code)) return a;
    }
    return nullptr;
}

void SetShortcutsToWidgetContext(const QMenu *menu) {
    for (QAction *a : menu->actions()) {
        // The window dispatches its keys itself (DispatchShortcut): Qt's own
        // shortcut map would let the fields' Home, Del, Ctrl+A … win, and
        // would silence both items of a key two items share.
        a->setShortcutContext(Qt::WidgetShortcut);
        // Every nested submenu is switched as well, so no item anywhere in the menu tree is left
        // to Qt's shortcut map.
        if (a->menu()) SetShortcutsToWidgetContext(a->menu());
    }
}

PicturePair::Painter Glyph(PictureGlyph g) {
    // The glyph kind is captured by value, so the painter stays valid after this call returns.
    return [g](QPainter &p, const QRect &r, bool pressed) { PaintPictureGlyph(p, r, pressed, g); };
}
} // namespace

// ---- the menu ----

QAction *Tform1::menuItem(QMenu *menu, const char *name, const QString &caption, int shortcutCode) {
    // A zero shortcutCode leaves the item without a shortcut. The Latin-1 object name lets the
    // item be looked up by name.
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (shortcutCode) a->setShortcut(KeySequenceFromShortcutCode(shortcutCode));
    return a;
}

void Tform1::buildMenus() {
    // The popup must exist before buildEditMenu and buildChartMenu add to it, and before
    // SetShortcutsToWidgetContext walks it at the end.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    buildEditMenu();

    QMenu *trx = PopupMenu2->addMenu(QStringLiteral("Управление трансивером"));
    N48 = trx->menuAction();
    N48->setObjectName(QStringLiteral("N48"));
    // The whole transceiver submenu starts disabled. FindShortcut skips every item of a disabled
    // submenu, so these Alt shortcuts do nothing until N48 is enabled.
    N48->setEnabled(false);
    struct TrxItem {
        const char *name, *caption;
        int code;
        // A pointer to a member of QsoWindowHooks. The item reads QsoHook's member at trigger
        // time, so a hook assigned after the menus are built is still called.
        std::function<void()> QsoWindowHooks::*hook;
    };
    // The fifteen rows fill TransceiverItems in order. The last row has code 0 and so gets no
    // shortcut.
    const TrxItem trxItems[15] = {
        {"n50", "Установка частоты", Alt | Vk('F'), &QsoWindowHooks::n50},
        {"Lock1", "Lock", Alt | Vk('L'), &QsoWindowHooks::Lock1},
        {"ab1", "VFO-a", Alt | Vk('A'), &QsoWindowHooks::ab1},
        {"ab2", "VFO-b", Alt | Vk('B'), &QsoWindowHooks::ab2},
        {"usb1", "SPLIT", Alt | Vk('S'), &QsoWindowHooks::usb1},
        {"LSB1", "LSB", Alt | Vk('M'), &QsoWindowHooks::LSB1},
        {"cw20", "USB", Alt | Vk('N'), &QsoWindowHooks::cw20},
        {"CW21", "CW", Alt | Vk('C'), &QsoWindowHooks::CW21},
        {"AB3", "A=B", Alt | Vk('W'), &QsoWindowHooks::AB3},
        {"pTT1", "PTT прием/передача", Alt | Vk('T'), &QsoWindowHooks::pTT1},
        {"f100hz1", "Увеличение F на 100 hz", Alt | VkPgUp, &QsoWindowHooks::f100hz1},
        {"F100hz2", "Уменьшение F на 100 hz", Alt | VkPgDn, &QsoWindowHooks::F100hz2},
        {"n13", "Листать каналы памяти", Alt | Vk('H'), &QsoWindowHooks::n13},
        {"n54", "Запись частоты трансивера в память", Alt | Vk('G'), &QsoWindowHooks::n54},
        {"n56", "Вывести частоту из памяти", 0, &QsoWindowHooks::n56},
    };
    for (int i = 0; i < 15; ++i) {
        const TrxItem &t = trxItems[i];
        TransceiverItems[size_t(i)] = menuItem(trx, t.name, QString::fromUtf8(t.caption), t.code);
        // The lambda captures the member pointer, not the function it points to, so a later
        // reassignment of the hook is picked up.
        connect(TransceiverItems[size_t(i)], &QAction::triggered, this, [hook = t.hook] { Call(QsoHook.*hook); });
    }
    N6 = menuItem(trx, "N6", QStringLiteral("Включить разовый опрос трансивера"), Alt | Vk('Q'));
    connect(N6, &QAction::triggered, this, [] { Call(QsoHook.N6); });

    QMenu *settingsMenu = PopupMenu2->addMenu(QStringLiteral("Настройка"));
    N59 = settingsMenu->menuAction();
    N59->setObjectName(QStringLiteral("N59"));
    // The column items go into the settings submenu before n61 and N23.
    buildColumnMenu(settingsMenu);
    n61 = menuItem(settingsMenu, "n61", QStringLiteral("Настройка путей к звуковым файлам"));
    // Hidden from the menu. Its handler is N61Click, which toggles the sound panel.
    n61->setVisible(false);
    connect(n61, &QAction::triggered, this, &Tform1::N61Click);
    N23 = menuItem(settingsMenu, "N23", QStringLiteral("Настройка полей ввода"));
    N23->setVisible(false);
    PopupMenu2->addSeparator();

    n58 = menuItem(PopupMenu2, "n58", QStringLiteral("Дополнительная статистика"), Ctrl | Vk('B'));
    connect(n58, &QAction::triggered, this, [] { Call(QsoHook.ShowStatistics); });
    QSL1 = menuItem(PopupMenu2, "QSL1", QStringLiteral("Определение QSL менеджера"), Ctrl | Vk('Q'));
    connect(QSL1, &QAction::triggered, this, &Tform1::LookupQslManager);
    n62 = menuItem(PopupMenu2, "n62", QStringLiteral("Поиск адреса"), Ctrl | Vk('A'));
    connect(n62, &QAction::triggered, this, [] { Call(QsoHook.n62); });
    CDcallbook1 = menuItem(PopupMenu2, "CDcallbook1", QStringLiteral("Поиск адреса на CD (callbook)"), Ctrl | Vk('D'));
    connect(CDcallbook1, &QAction::triggered, this, [] { Call(QsoHook.CDcallbook1); });
    n33 = menuItem(PopupMenu2, "n33", QStringLiteral("Поиск страны"), Shift | VkF(6));
    connect(n33, &QAction::triggered, this, [] { Call(QsoHook.n33); });
    n4 = menuItem(PopupMenu2, "n4", QStringLiteral("Если после \"/ '' префикс"), Shift | VkF(9));
    connect(n4, &QAction::triggered, this, [] { Call(QsoHook.n4); });
    PopupMenu2->addSeparator();

    QMenu *memory = PopupMenu2->addMenu(QStringLiteral("Память"));
    N86 = memory->menuAction();
    N86->setObjectName(QStringLiteral("N86"));
    // Ins with no modifier. Since it yields no printable text, it reaches the menu even from
    // inside a text field.
    n66 = menuItem(memory, "n66", QStringLiteral("Память позывных"), VkIns);
    connect(n66, &QAction::triggered, this, &Tform1::N66Click);
    n68 = menuItem(memory, "n68", QStringLiteral("Память предыдущей записи строк Call,name,qth"), Alt | Vk('X'));
    connect(n68, &QAction::triggered, this, &Tform1::N68Click);
    n67 = menuItem(memory, "n67", QStringLiteral("Память позывных и частот"));
    connect(n67, &QAction::triggered, this, [] { Call(QsoHook.n67); });
    n64 = menuItem(memory, "n64", QStringLiteral("Стереть память позывных и частот"));
    connect(n64, &QAction::triggered, this, [] { Call(QsoHook.n64); });
    // Home alone. Because the window dispatches keys itself, Home in a field opens or leaves INFO
    // instead of moving the caret.
    INFO3 = menuItem(PopupMenu2, "INFO3", QStringLiteral("Зайти и выдти из окна INFO"), VkHome);
    connect(INFO3, &QAction::triggered, this, &Tform1::INFO3Click);
    n5 = menuItem(PopupMenu2, "n5", QStringLiteral("Адресная книга"));
    connect(n5, &QAction::triggered, this, [] { Call(QsoHook.ShowAddressBook); });
    N7 = menuItem(PopupMenu2, "N7", QStringLiteral("Открыть\\Закрыть черновик"), Ctrl | Vk('T'));
    connect(N7, &QAction::triggered, this, &Tform1::N7Click);
    n20 = menuItem(PopupMenu2, "n20", QStringLiteral("Показать и спрятать подсказку"));
    connect(n20, &QAction::triggered, this, &Tform1::N20Click);
    PopupMenu2->addSeparator();

    QMenu *cw = PopupMenu2->addMenu(QStringLiteral("CW / Звук"));
    CW2_1 = cw->menuAction();
    CW2_1->setObjectName(QStringLiteral("CW2_1"));
    ssbcw1 = menuItem(cw, "ssbcw1", QStringLiteral("Работа CW"), Shift | VkF(8));
    // Qt flips a checkable item's tick before it emits triggered.
    ssbcw1->setCheckable(true); // the keyer ticks it while CW work is on
    connect(ssbcw1, &QAction::triggered, this, [this] {
        // The tick is the keyer's to set (CheckCwWork): a click alone does
        // not change it.
        ssbcw1->setChecked(!ssbcw1->isChecked());
        Call(CwMenu.ssbcw1);
    });
    // Installed here so the CW side can set the tick. It must be assigned after ssbcw1 exists,
    // because it dereferences it.
    CwMenu.CheckCwWork = [this](bool on) { ssbcw1->setChecked(on); };
    CW1 = menuItem(cw, "CW1", QStringLiteral("Работа CW с клавиатуры"), Shift | Vk('I'));
    connect(CW1, &QAction::triggered, this, [] { Call(CwMenu.CW1); });
    stopcw1 = menuItem(cw, "stopcw1", QStringLiteral("Стоп CW"), VkDel);
    connect(stopcw1, &QAction::triggered, this, [] { Call(CwMenu.stopcw1); });
    cw22 = menuItem(cw, "cw22", QStringLiteral("CW панель"), Shift | VkF(7));
    cw22->setCheckable(true);
    connect(cw22, &QAction::triggered, this, [this] {
        // By now Qt has already flipped the check, so the hook receives the new shown-or-hidden
        // state.
        if (QsoHook.ShowCwPanel) QsoHook.ShowCwPanel(cw22->isChecked());
    });
    QMenu *cells = cw->addMenu(QStringLiteral("Ячейки памяти  CW и Звука"));
    N9 = cells->menuAction();
    N9->setObjectName(QStringLiteral("N9"));
    {
        // Object names for the 22 memory cells, in cell order. Index i is cell i + 1.
        const char *names[22] = {"cqrus11", "cqrus21", "cqrus31", "cqlat11", "cqlat21", "cqlat31", "cwf31", "cwf21",
                                 "cwf42",   "cwf41",   "cwf61",   "N11",     "N25",     "N31",     "N41",   "N52",
                                 "N63",     "N71",     "N81",     "N91",     "N101",    "cwf71"};
        // Shortcut codes in the same order. Index 0, cell 1, is F2 (VkF(2) = 113); index 11, cell
        // 12, is Alt+F2.
        const int codes[22] = {VkF(2),       VkF(3),       VkF(4),       VkF(5),      VkF(6),       VkF(7),
                               VkF(8),       VkF(9),       VkF(10),      VkF(11),     VkF(12),      Alt | VkF(2),
                               Alt | VkF(3), Alt | VkF(4), Alt | VkF(5), Ctrl | VkF(6), Alt | VkF(7), Alt | VkF(8),
                               Alt | VkF(9), Alt | VkF(10), Alt | VkF(11), Alt | VkF(12)};
        for (int i = 0; i < 22; ++i) {
            const int cell = i + 1;
            // Cells 1 to 6 get the caption that names both a sound and a CW command line; cells 7
            // to 22 name only the CW command line.
            const QString caption = cell <= 6 ? QStringLiteral("Звук%1 / Командная строка CW %1").arg(cell)
                                              : QStringLiteral("Командная строка CW %1").arg(cell);
            CwCells[size_t(i)] = menuItem(cells, names[i], caption, codes[i]);
            // The cell number is captured by value, so the hook receives 1 to 22 matching the
            // item.
            connect(CwCells[size_t(i)], &QAction::triggered, this, [cell] {
                if (QsoHook.CwMemoryCell) QsoHook.CwMemoryCell(cell);
            });
        }
    }
    // PgDn and PgUp without a modifier are codes distinct from the Alt+PgUp and Alt+PgDn of the
    // transceiver items, so both pairs can coexist.
    cw23 = menuItem(cw, "cw23", QStringLiteral("Увеличение скорости CW"), VkPgDn);
    connect(cw23, &QAction::triggered, this, [] { Call(CwMenu.cw23); });
    cw33 = menuItem(cw, "cw33", QStringLiteral("Уменьшение скорости CW"), VkPgUp);
    connect(cw33, &QAction::triggered, this, [] { Call(CwMenu.cw33); });
    // Shift+Del is a different code from the plain Del of stopcw1.
    Cw2 = menuItem(cw, "Cw2", QStringLiteral("Очистить оперативное окно CW"), Shift | VkDel);
    connect(Cw2, &QAction::triggered, this, [] { Call(CwMenu.Cw2); });
    Cw31 = menuItem(cw, "Cw31", QStringLiteral("Открыть / Закрыть оперативное окно CW"), Ctrl | Vk('Z'));
    connect(Cw31, &QAction::triggered, this, [] { Call(CwMenu.Cw31); });
    N15 = menuItem(cw, "N15", QStringLiteral("Запись звука в текущий файл (REC)"), Ctrl | Vk('E'));
    connect(N15, &QAction::triggered, this, &Tform1::RecordWave);
    PLAY1 = menuItem(cw, "PLAY1", QStringLiteral("Воспроизвести текущий файл (PLAY)"), Ctrl | Vk('P'));
    connect(PLAY1, &QAction::triggered, this, &Tform1::PlayWave);
    STOP1 = menuItem(cw, "STOP1", QStringLiteral("Остановить запись/воспроизведение текущего файла (STOP)"),
                     Ctrl | Vk('Y'));
    connect(STOP1, &QAction::triggered, this, &Tform1::StopWave);
    PopupMenu2->addSeparator();

    // Ctrl+F10 reaches the menu through DispatchShortcut even though the menu itself is closed.
    N89 = menuItem(PopupMenu2, "N89", QStringLiteral("Открыть меню"), Ctrl | VkF(10));
    connect(N89, &QAction::triggered, this, &Tform1::N89Click);
    Worldmap1 = menuItem(PopupMenu2, "Worldmap1", QStringLiteral("Карта мира"), Ctrl | Vk('L'));
    connect(Worldmap1, &QAction::triggered, this, [] { Call(QsoHook.ShowWorldMap); });
    N19 = menuItem(PopupMenu2, "N19", QStringLiteral("Закрыть"));
    connect(N19, &QAction::triggered, this, &Tform1::N19Click);
    PopupMenu2->addSeparator();
    buildChartMenu();
    N14 = menuItem(PopupMenu2, "N14", QStringLiteral("Открыть окно обмена с другими программами"));
    connect(N14, &QAction::triggered, this, &Tform1::N14Click);

    // Runs after every submenu, including those added by buildEditMenu, buildColumnMenu and
    // buildChartMenu, has been filled.
    SetShortcutsToWidgetContext(PopupMenu2);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The request point is in window coordinates. popup needs screen coordinates, hence
    // mapToGlobal.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(mapToGlobal(p)); });
}

void Tform1::buildChartMenu() {
    QMenu *charts = PopupMenu2->addMenu(QStringLiteral("Диаграмма"));
    N10 = charts->menuAction();
    N10->setObjectName(QStringLiteral("N10"));
    // The index n ties each item to the same slot in chartAction and chartPicture, so it must
    // follow their order 0 to 4.
    auto item = [&](QAction *&a, const char *name, const char *caption, bool checked, int n) {
        a = charts->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(checked);
        // triggered fires after Qt has flipped the check, so ChartSwitchClicked reads the new
        // state.
        connect(a, &QAction::triggered, this, [this, n] { ChartSwitchClicked(n); });
    };
    // These initial ticks hold only until LoadMenuSettings replaces them from the stored settings.
    item(D_QSO1, "D_QSO1", "Спрятать , показать  количество проведенных QSO", true, 0);
    item(D_QSO2, "D_QSO2", "Спрятать , показать  количество подтвержденных QSO", false, 1);
    item(D_QSL3, "D_QSL3", "Спрятать , показать  количество отправленных QSL", false, 2);
    item(D_DXCC1, "D_DXCC1", "Спрятать , показать  количество подтвержденных QSO по списку DXCC", true, 3);
    item(D_DXCC2, "D_DXCC2", "Спрятать , показать  количество проведенных QSO по списку DXCC", false, 4);
}

bool Tform1::DispatchShortcut(QObject *target, const QKeyEvent *e) {
    // Turns the key event into the same code form the menu items were given.
    const int code = ShortcutCodeOf(e);
    // A code whose low eight bits are zero is passed on to the widget without any menu lookup.
    if ((code & 0xFF) == 0) return false;
    // Typing in a field goes to the field. Only keys that yield no printable text, or keys held
    // with Ctrl or Alt, are looked up.
    if (IsTextField(target) && TypesText(e)) return false;
    QAction *hit = FindShortcut(PopupMenu2, code);
    if (!hit) return false;
    // Runs the item's triggered handlers. Returning true lets the event filter swallow the key, so
    // the focused widget never sees it.
    hit->trigger();
    return true;
}

void Tform1::LoadMenuSettings() {
    // The clear-call item's shortcut comes from the stored setting rather than from the build.
    CALL2->setShortcut(KeySequenceFromShortcutCode(LoadSetting(SettingId::ClearCallKey).number));
    // Chart1 and Chart3 to Chart6 map to chart indices 0 to 4, in the same order SaveChartFlags
    // writes them.
    const SettingId rows[5] = {SettingId::Chart1, SettingId::Chart3, SettingId::Chart4, SettingId::Chart5,
                               SettingId::Chart6};
    for (int n = 0; n < 5; ++n) {
        // setChecked does not emit triggered, so loading does not run ChartSwitchClicked or
        // re-save the flags.
        chartAction(n)->setChecked(LoadSetting(rows[n]).on());
        // Blocks the picture's signals while its pressed state is set to match the item.
        const QSignalBlocker quiet(chartPicture(n));
        chartPicture(n)->setDown(chartAction(n)->isChecked());
    }
}

// ---- items that act here ----

void Tform1::CALL2Click() { call->clear(); }

void Tform1::N61Click() { TogglePanel30(); }
void Tform1::TogglePanel30() {
    // Placement is done only when opening, because Panel40 may have moved since the last time.
    if (Panel30->isHidden()) {
        // It lies over the lists and charts, wherever the look put them.
        Panel30->adjustSize();
        // Panel40's top-left, in this window's coordinates, becomes the panel's top-left.
        Panel30->move(Panel40->mapTo(this, QPoint(0, 0)));
        Panel30->raise();
    }
    // Reads the state before changing it: shown becomes hidden and hidden becomes shown.
    Panel30->setVisible(Panel30->isHidden());
}

// The sound panel: the mixer's four sliders with their boxes, and the
// oscilloscope with its button. A slider is a groove picture with its knob
// on it; the knob lets the mouse through to the picture, which the sound
// panel's handlers watch.
void Tform1::buildSoundPanel() {
    // Built from buildPictures after SpeedButton1 exists, since that button is moved into this
    // panel at the end.
    Panel30 = new QFrame(this);
    Panel30->setObjectName(QStringLiteral("Panel30"));
    // Not in the window's layout: it lies over what is under it.
    Panel30->setStyleSheet(QStringLiteral("QFrame#Panel30 { background: #0d2445; border: 2px outset #4a6fa8; }"));
    // Starts hidden. TogglePanel30 places it and shows it.
    Panel30->hide();
    auto *grid = new QGridLayout(Panel30);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // One groove picture is drawn once and set on all four slider labels.
    QPixmap groove(SoundSliderWidth, SoundSliderHeight);
    groove.fill(QColor(0x10, 0x20, 0x40));
    {
        QPainter p(&groove);
        p.setPen(QColor(0x70, 0x90, 0xC0));
        p.drawLine(4, SoundSliderHeight / 2, SoundSliderWidth - 5, SoundSliderHeight / 2);
        // Ticks every 20 px, starting at x = 4, stopping short of the right edge by 4.
        for (int x = 4; x < SoundSliderWidth - 4; x += 20) p.drawLine(x, SoundSliderHeight / 2 - 3, x, SoundSliderHeight / 2 + 3);
    }
    QLabel **images[4] = {&panel14, &panel10, &panel12, &panel91};
    QFrame **knobs[4] = {&Panel15, &Panel11, &Panel16, &Panel20};
    const char *imageNames[4] = {"panel14", "panel10", "panel12", "panel91"};
    const char *knobNames[4] = {"Panel15", "Panel11", "Panel16", "Panel20"};
    // These boxes already exist and are only moved into the panel here.
    QCheckBox *boxes[4] = {tlin, tob1, tob2, tmc};
    for (int i = 0; i < 4; ++i) {
        auto *image = *images[i] = new QLabel(Panel30);
        image->setObjectName(QString::fromLatin1(imageNames[i]));
        image->setFixedSize(SoundSliderWidth, SoundSliderHeight);
        image->setPixmap(groove);
        // The knob is a child of its groove label, so its geometry is in label coordinates. It
        // starts at the left end.
        auto *knob = *knobs[i] = new QFrame(image);
        knob->setObjectName(QString::fromLatin1(knobNames[i]));
        knob->setFrameShape(QFrame::Panel);
        knob->setFrameShadow(QFrame::Raised);
        knob->setLineWidth(2);
        knob->setAutoFillBackground(true);
        knob->setGeometry(0, 2, SoundKnobWidth, SoundSliderHeight - 4);
        // The knob lets the mouse through, so presses and drags land on the groove label under it.
        knob->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxes[i]->setParent(Panel30);
        // The caption light on the navy, as the window's own captions; the
        // check mark stays dark in its white box.
        QPalette light = boxes[i]->palette();
        light.setColor(QPalette::WindowText, QColor(210, 230, 255));
        boxes[i]->setPalette(light);
        boxes[i]->show();
        grid->addWidget(boxes[i], i, 0);
        grid->addWidget(image, i, 1);
    }
    Image49 = new QLabel(Panel30);
    Image49->setObjectName(QStringLiteral("Image49"));
    Image49->setFixedSize(140, 140);
    QPixmap blank(140, 140);
    blank.fill(Qt::black);
    Image49->setPixmap(blank);
    // The oscilloscope picture spans rows 0 to 4 in the third column.
    grid->addWidget(Image49, 0, 2, 5, 1);
    SpeedButton1->setParent(Panel30);
    // The oscilloscope button takes the last row across the box and slider columns. Row 4's
    // stretch soaks up the spare height.
    grid->addWidget(SpeedButton1, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
}

void Tform1::INFO3Click() {
    // Focus alternates: from info it goes back to call, and from anywhere else it goes to info.
    QLineEdit *to = info->hasFocus() ? call : info;
    to->setFocus();
    CaretToEnd(to);
}

void Tform1::N66Click() {
    // An empty call does nothing, and the fields are left as they are.
    if (call->text().isEmpty()) return;
    QStringList calls;
    // Each stored item keeps its parts in UserRole. The call is part 0, so an item without parts
    // contributes an empty string.
    for (int i = 0; i < memlist->count(); ++i) calls << memlist->item(i)->data(Qt::UserRole).toStringList().value(0);
    // A negative result means the call is not yet in memory. A call already present is not added
    // twice, but call is still cleared.
    if (FindMemoryLine(calls, call->text()) < 0) {
        const CallMemoryLine line{call->text(), name1->text(), qth->text(), info->text(), pIOTA->text(), Pvia->text()};
        auto *item = new QListWidgetItem(line.text());
        item->setData(Qt::UserRole, line.parts());
        memlist->addItem(item);
    }
    call->clear();
}

void Tform1::RecallMemoryLine() {
    // Focus returns to call even when no line is selected.
    call->setFocus();
    QListWidgetItem *item = memlist->currentItem();
    if (!item) return;
    const CallMemoryLine line = CallMemoryLine::fromParts(item->data(Qt::UserRole).toStringList());
    // Raised before the fields are set, so whatever reacts to the new call text sees the recall
    // flag.
    RecalledFromMemory = 1;
    call->setText(line.call);
    name1->setText(line.name);
    qth->setText(line.qth);
    info->setText(line.info);
    pIOTA->setText(line.iota);
    Pvia->setText(line.via);
    CaretToEnd(call);
}

void Tform1::N68Click() {
    // Raised only while the three fields are being set, and lowered right after.
    EntryBarTyping = 1;
    // As a memory recall: the analysis of the call put back keeps the name
    // and QTH put back with it.
    RecalledFromMemory = 1;
    // These values come from the focus-out handling below; LastCall is kept only when it was
    // non-empty.
    call->setText(LastCall);
    name1->setText(LastName);
    qth->setText(LastQth);
    EntryBarTyping = 0;
}

void Tform1::N7Click() { Memo2->setVisible(Memo2->isHidden()); }

void Tform1::N20Click() { SetHintsShown(!HintsShown()); }

// popup takes screen coordinates, so the menu opens near the screen's top-left, not the window's.
void Tform1::N89Click() { PopupMenu2->popup(QPoint(20, 20)); }

// Hides the window rather than closing it.
void Tform1::N19Click() { hide(); }

void Tform1::N14Click() {
    // The caption always names the opposite action. Opening the exchange window also closes this
    // one.
    if (psk->isVisible()) {
        N14->setText(QStringLiteral("Открыть окно обмена с другими программами"));
        psk->close();
    } else {
        N14->setText(QStringLiteral("Закрыть окно обмена с другими программами"));
        psk->show();
        close();
    }
}

// ---- chart switches ----

QAction *Tform1::chartAction(int n) const {
    // n must be 0 to 4. The order is D_QSO1, D_QSO2, D_QSL3, D_DXCC1, D_DXCC2.
    QAction *const a[5] = {D_QSO1, D_QSO2, D_QSL3, D_DXCC1, D_DXCC2};
    return a[n];
}

PicturePair *Tform1::chartPicture(int n) const {
    // Same index order as chartAction: index 3 is Image17 and index 4 is Image18.
    PicturePair *const p[5] = {Image29, Image30, Image31, Image17, Image18};
    return p[n];
}

void Tform1::ChartSwitchClicked(int n) {
    // The menu item has flipped its check; its picture follows.
    chartPicture(n)->setDown(chartAction(n)->isChecked());
    SaveChartFlags();
}

void Tform1::ChartPictureClicked(int n) {
    // The reverse direction: the picture was clicked, so the menu item follows the picture's
    // pressed state.
    chartAction(n)->setChecked(chartPicture(n)->isDown());
    SaveChartFlags();
}

void Tform1::SaveChartFlags() {
    {
        // The five writes happen inside one SettingsBatch, whose scope closes before the chart is
        // redrawn.
        SettingsBatch batch;
        WriteSetting(SettingId::Chart1, D_QSO1->isChecked());
        WriteSetting(SettingId::Chart3, D_QSO2->isChecked());
        WriteSetting(SettingId::Chart4, D_QSL3->isChecked());
        WriteSetting(SettingId::Chart5, D_DXCC1->isChecked());
        WriteSetting(SettingId::Chart6, D_DXCC2->isChecked());
    }
    // Only the chart is drawn again, from the counters the call's check
    // left: the check itself would empty a name and QTH typed for a new
    // station, put a repeat's logged ones over what was typed, and sound its
    // alert again.
    if (call->text().isEmpty()) {
        // With no call typed, the band chart is drawn instead of a country chart.
        ShowDxccBandChart();
    } else {
        // The series are emptied before refilling, so a switched-off count does not stay on the
        // chart.
        chart.clearSeries();
        FillCountryChartSeries();
        chartChanged();
    }
}

// ---- recording, CW work, the other buttons ----

void Tform1::RecordWave() {
    // Record, play and stop all pass the same file path, so they act on one file.
    if (QsoHook.RecordCurrentWave) QsoHook.RecordCurrentWave(CurrentWavePath());
}
void Tform1::PlayWave() {
    if (QsoHook.PlayCurrentWave) QsoHook.PlayCurrentWave(CurrentWavePath());
}
void Tform1::StopWave() {
    if (QsoHook.StopCurrentWave) QsoHook.StopCurrentWave(CurrentWavePath());
}

void Tform1::Image28Click() {
    // The command line comes from the settings window's Edit7. If it is blank or only spaces,
    // nothing is started and the flag is left alone.
    const QString command = Nastroy->Edit7->text();
    if (Trim(command).isEmpty()) return;
    StartCommandLine(command);
    // Raised only after the command has been started. Nothing in this file lowers it.
    MediaBusyWithAlert = 1;
}

void Tform1::setCwWork(bool on) { Call(on ? QsoHook.StartCwWork : QsoHook.StopCwWork); }

// Receives the button's toggled state. Down turns CW work on and labels the button CW; up turns it
// off.
void Tform1::N_zvukClick(bool down) {
    if (down) {
        N_zvuk->setText(QStringLiteral("CW"));
        setCwWork(true);
    } else {
        setCwWork(false);
        N_zvuk->setText(QStringLiteral("Звук"));
    }
}

void Tform1::SpeedButton1Click() {
    // A running timer is not restarted, so repeated presses keep the same interval. The start hook
    // still runs on every press.
    if (!Timer5->isActive()) Timer5->start();
    Call(QsoHook.StartOscilloscope);
}

// ---- the ticker ----

void Tform1::Timer1Timer() {
    // Called every 50 ms. The step says whether to wipe the strip and whether, and where, to draw
    // its text.
    const TickerStep s = StepStatusTicker(StatusText, EditMode == 1, EditedQsoNumber);
    if (s.clearStrip) Image2->clearStrip();
    if (s.draw) Image2->drawTextAt(s.x, s.text);
}

// ---- pick lists ----

QLineEdit *Tform1::fieldOfPickList(const QListWidget *list) const {
    // Returns null for any list other than the four pick lists. Every caller here passes only
    // those four.
    if (list == List_band) return cb1;
    if (list == List_mode) return cb2;
    if (list == List_qsl) return cqsl;
    if (list == Listvia) return Pvia;
    return nullptr;
}

void Tform1::TogglePickList(QListWidget *list) {
    // A click on an open list's arrow closes it. An empty list is never shown.
    if (!list->isHidden() || list->count() == 0) {
        list->hide();
        return;
    }
    // The list opens over the window below its field, the layout untouched.
    QLineEdit *field = fieldOfPickList(list);
    const QPoint below = field->mapTo(this, QPoint(0, field->height()));
    // At most 14 rows. A row is at least 14 px, so with a row hint of 16 and a frame of 1, twenty
    // items give 14 × 16 + 2 = 226 px.
    const int rows = std::min(list->count(), 14);
    const int height = rows * std::max(list->sizeHintForRow(0), 14) + 2 * list->frameWidth();
    // At least 120 px wide, otherwise the field's width plus 24.
    list->setGeometry(below.x(), below.y(), std::max(field->width() + 24, 120), height);
    list->show();
    list->raise();
    const auto same = list->findItems(fieldOfPickList(list)->text(), Qt::MatchExactly);
    // Preselects the item equal to the field's text, or the first row if none matches.
    list->setCurrentRow(same.isEmpty() ? 0 : list->row(same.front()));
    list->setFocus();
}

void Tform1::TakePickListItem(QListWidget *list) {
    QLineEdit *field = fieldOfPickList(list);
    // With no current item, the field keeps its text, but the list still closes.
    if (QListWidgetItem *item = list->currentItem()) field->setText(item->text());
    list->hide();
    field->setFocus();
    // A new mode goes through the mode-click handling just like a click on it.
    if (list == List_mode) Cb2Click();
}

// ---- fields ----

void Tform1::cb1Change(const QString &text) {
    QStringList bands;
    for (int i = 0; i < List_band->count(); ++i) bands << List_band->item(i)->text();
    // Completes the typed text against the band list's entries.
    const QString done = CompleteBand(text, bands);
    if (done != text) {
        // The completed text replaces the partial text, and nothing is stored for the partial
        // text.
        cb1->setText(done);
        return;
    }
    // A recalled QSO's band is not the station's current band.
    if (EditMode == 0) WriteSetting(SettingId::Band, text);
}

void Tform1::cb2Change(const QString &text) {
    // Same completion step as the band field, using the mode rules.
    const QString done = CompleteMode(text);
    if (done != text) {
        cb2->setText(done);
        return;
    }
    // A recalled QSO's mode is neither the station's current mode nor a
    // reason to change its stored reports or the CW work.
    if (EditMode != 0) return;
    WriteSetting(SettingId::Mode, text);
    // A mode that follows a report being typed leaves that report alone.
    if (!modeFromReport_) SetDefaultRstForMode();
    // Only when the settings box is ticked does the mode drive CW work: CW turns it on and any
    // other mode turns it off.
    if (Checked(Nastroy->cw_ssb)) setCwWork(text == QLatin1String("CW"));
    if (modeFromReport_) {
        if (Checked(Nastroy->avtmode)) {
            // A mode inferred from a report resets the default pair with both sides set together:
            // 599 for CW, 59 for SSB. Other modes leave it alone.
            if (text == QLatin1String("CW")) DefaultRstPair.received = DefaultRstPair.sent = QStringLiteral("599");
            else if (text == QLatin1String("SSB")) DefaultRstPair.received = DefaultRstPair.sent = QStringLiteral("59");
        }
    } else {
        ApplyAutomaticMode();
    }
}

void Tform1::reportEdited(const QString &text) {
    // Acts only on a new QSO (EditMode 0) and only with the settings box avtmode ticked.
    if (EditMode != 0 || !Checked(Nastroy->avtmode)) return;
    const auto mode = ModeOfReport(text);
    // No mode read from the report, or the mode already shown, means no change.
    if (!mode || *mode == cb2->text()) return;
    // The flag is true only while cb2's text is being set, so a cb2Change run by that set sees it.
    modeFromReport_ = true;
    cb2->setText(*mode);
    modeFromReport_ = false;
}

// ---- pictures and buttons ----

void Tform1::buildPictures() {
    using M = PicturePair::Mode;
    using W = PicturePair::When;
    // big is used for the toolbar pictures and arrow for the pick-list buttons.
    const QSize big(26, 26), arrow(16, 22);
    auto pair = [&](PicturePair *&p, const char *upper, const char *lower, PictureGlyph g, QSize size, M mode, W when,
                    const QString &hint) {
        // Each pair is made of two named pictures, an upper and a lower one, sharing one glyph
        // painter and one hint.
        p = new PicturePair(QString::fromLatin1(upper), QString::fromLatin1(lower), Glyph(g), size, mode, when, this);
        p->setToolTip(hint);
        p->upper()->setToolTip(hint);
        p->lower()->setToolTip(hint);
        return p;
    };
    // A latch. The action on press turns CW work on, and releasing the latch turns it off.
    pair(Image6, "Image6", "Image4", PictureGlyph::CwKey, big, M::Latch, W::Press, QStringLiteral("Работа CW"));
    Image6->action = [this] { setCwWork(true); };
    Image6->releaseLatch = [this] { setCwWork(false); };
    pair(Image7, "Image7", "Image5", PictureGlyph::Settings, big, M::Momentary, W::Release,
         QStringLiteral("Пути к звуковым файлам"));
    Image7->action = [this] { TogglePanel30(); };
    const PictureGlyph charts[5] = {PictureGlyph::ChartWorked, PictureGlyph::ChartConfirmed, PictureGlyph::ChartSent,
                                    PictureGlyph::ChartDxccConfirmed, PictureGlyph::ChartDxccWorked};
    const char *chartNames[5][2] = {
        {"Image29", "Image14"}, {"Image30", "Image15"}, {"Image31", "Image16"}, {"Image17", "Image32"}, {"Image18", "Image33"}};
    PicturePair **chartPairs[5] = {&Image29, &Image30, &Image31, &Image17, &Image18};
    for (int n = 0; n < 5; ++n) {
        // The hint reuses the chart item's caption, so buildChartMenu must already have run.
        pair(*chartPairs[n], chartNames[n][0], chartNames[n][1], charts[n], big, M::Toggle, W::Press,
             chartAction(n)->text());
        (*chartPairs[n])->action = [this, n] { ChartPictureClicked(n); };
        // Blocks the pair's signals while its pressed state is set to match the item's tick, with
        // no save triggered.
        const QSignalBlocker quiet(*chartPairs[n]);
        (*chartPairs[n])->setDown(chartAction(n)->isChecked());
    }
    // Decorative only: it has no action and no hint.
    pair(Image36, "Image36", "Image35", PictureGlyph::Ornament, big, M::Momentary, W::Never, QString());
    pair(Image24, "Image24", "Image9", PictureGlyph::Record, big, M::Momentary, W::Release, QStringLiteral("REC"));
    Image24->action = [this] { RecordWave(); };
    pair(Image25, "Image25", "Image10", PictureGlyph::Play, big, M::Momentary, W::Press, QStringLiteral("PLAY"));
    Image25->action = [this] { PlayWave(); };
    pair(Image27, "Image27", "Image11", PictureGlyph::Stop, big, M::Momentary, W::Press, QStringLiteral("STOP"));
    Image27->action = [this] { StopWave(); };
    pair(Image28, "Image28", "Image12", PictureGlyph::Program, big, M::Momentary, W::Press,
         QStringLiteral("Внешняя программа"));
    Image28->action = [this] { Image28Click(); };
    pair(Image19, "Image19", "Image20", PictureGlyph::Country, big, M::Momentary, W::Release,
         QStringLiteral("Страна из списка"));
    Image19->action = [] { Call(QsoHook.Image19); };

    struct Pick {
        PicturePair **first, **second;
        const char *names[4];
        QListWidget *list;
    };
    // Each row holds two picture pairs, their four names and the pick list both open.
    const Pick picks[4] = {
        {&Image22, &Image39, {"Image22", "Image1", "Image39", "Image41"}, List_qsl},
        {&Image23, &Image43, {"Image23", "Image26", "Image43", "Image42"}, List_band},
        {&Image51, &Image45, {"Image51", "Image50", "Image45", "Image44"}, List_mode},
        {&Image13, &Image38, {"Image13", "Image21", "Image38", "Image37"}, Listvia},
    };
    for (const Pick &p : picks) {
        QListWidget *list = p.list;
        pair(*p.first, p.names[0], p.names[1], PictureGlyph::PickDown, arrow, M::Momentary, W::Press, QString());
        pair(*p.second, p.names[2], p.names[3], PictureGlyph::PickDown, arrow, M::Momentary, W::Press, QString());
        (*p.first)->action = [this, list] { TogglePickList(list); };
        (*p.second)->action = [this, list] { TogglePickList(list); };
        // The second place of each belongs to the artwork of another layout.
        (*p.second)->hide();
    }

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Осц."));
    connect(SpeedButton1, &QToolButton::clicked, this, &Tform1::SpeedButton1Click);
    // Each tick of Timer5 draws the oscillogram through the hook. SpeedButton1Click starts that
    // timer.
    connect(Timer5, &QTimer::timeout, this, [] { Call(QsoHook.DrawOscillogram); });
    connect(N_zvuk, &QToolButton::toggled, this, &Tform1::N_zvukClick);
    connect(N_nastr, &QToolButton::clicked, this, &Tform1::TogglePanel30);
    // A press on a pick list takes the item pressed.
    for (QListWidget *l : {List_band, List_mode, List_qsl, Listvia})
        connect(l, &QListWidget::itemPressed, this, [this, l] { TakePickListItem(l); });

    buildSoundPanel();
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setPlaceholderText(QStringLiteral("Черновик"));
    Memo2->hide();

    pictureStrip_ = new QWidget(this);
    pictureStrip_->setObjectName(QStringLiteral("pictureStrip"));
    auto *h = new QHBoxLayout(pictureStrip_);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(3);
    // The strip groups its buttons with 8 px gaps: CW and settings, the five charts, record, play
    // and stop, then the external program and the ornament. A stretch closes the row.
    for (QWidget *w : std::initializer_list<QWidget *>{Image6, Image7}) h->addWidget(w);
    h->addSpacing(8);
    for (PicturePair *p : {Image29, Image30, Image31, Image17, Image18}) h->addWidget(p);
    h->addSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{Image24, Image25, Image27}) h->addWidget(w);
    h->addSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{Image28, Image36}) h->addWidget(w);
    h->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 50 ms is 20 ticker steps per second.
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &Tform1::Timer1Timer);
    Timer1->start();

    // Pressing either picture starts a window drag; moving drags the window and release ends the
    // drag, the same way as Panel35.
    for (PictureButton *p : {Image40, Image34}) {
        connect(p, &PictureButton::mouseDown, this, [this](QMouseEvent *e) {
            dragging_ = true;
            // The press point is kept in window coordinates. DraggedWindowPosition subtracts it
            // from the cursor.
            dragPress_ = mapFromGlobal(e->globalPosition().toPoint());
        });
        connect(p, &PictureButton::mouseMove, this, [this](QMouseEvent *e) {
            if (dragging_) move(DraggedWindowPosition(this, e->globalPosition().toPoint(), dragPress_));
        });
        connect(p, &PictureButton::mouseUp, this, [this] { dragging_ = false; });
    }
}

QPoint DraggedWindowPosition(const QWidget *window, QPoint cursor, QPoint pressInClient) {
    // The drag's rule puts the frame at cursor − press − ClientOrigin: the
    // client area, where the press was, starts ClientOrigin inside the frame,
    // so the press point stays under the cursor. Our shaped window is that
    // client area; a framed one is moved by its real frame's offset.
    const QPoint client = cursor - pressInClient;
    // Zero for a frameless window. For a framed one, say (8,31), the result is (452,259), which is
    // a frame position that move accepts.
    const QPoint frameOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
    return client - frameOffset;
}

// ---- events ----

bool Tform1::menuEventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only this window and its descendants are handled; any other object's events pass through
    // unchanged.
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        // Shortcuts come first, even in the memory list and the pick lists.
        if (DispatchShortcut(watched, e)) return true;
        // Up on the top row, or with no row selected (−1), sends focus back to call.
        if (watched == memlist && VirtualKeyOf(e) == KeyUp && memlist->currentRow() <= 0) {
            call->setFocus();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto *e = static_cast<QKeyEvent *>(event);
        // Auto-repeat releases are skipped, so holding Delete removes only one memory line.
        if (e->isAutoRepeat()) return false;
        const int key = VirtualKeyOf(e);
        // The memory list swallows every key release, including keys it does not act on.
        if (watched == memlist) {
            if (key == KeyEscape) call->setFocus();
            else if (key == KeyDelete) delete memlist->currentItem();
            else if (key == KeyEnter) RecallMemoryLine();
            return true;
        }
        // Only these two lists take Enter and Escape here. The band and mode lists are not handled
        // in this filter.
        if (watched == List_qsl || watched == Listvia) {
            auto *list = static_cast<QListWidget *>(watched);
            if (key == KeyEnter) {
                TakePickListItem(list);
            } else if (key == KeyEscape) {
                list->hide();
                fieldOfPickList(list)->setFocus();
            }
            return true;
        }
        if (watched == Edit1 && key == KeyEscape) {
            Edit1->clear();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (watched == rsts || watched == cb1 || watched == pIOTA || watched == pFreq) {
            auto *e = static_cast<QLineEdit *>(watched);
            // After the click that focused it has placed its caret.
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        }
        return false;
    case QEvent::FocusOut:
        if (watched == call) {
            // An empty call does not overwrite the remembered one, whereas name and QTH are stored
            // even when empty.
            if (!call->text().isEmpty()) LastCall = call->text();
            Memo1->hide();
        } else if (watched == name1) {
            LastName = name1->text();
        } else if (watched == qth) {
            LastQth = qth->text();
        } else if ((watched == rst || watched == rsts) && static_cast<QLineEdit *>(watched)->text().isEmpty()) {
            // A report left empty is refilled with the mode's default, but only on a new QSO.
            if (EditMode == 0) SetDefaultRstForMode();
        } else if (watched == List_band || watched == List_mode || watched == List_qsl || watched == Listvia) {
            // Losing focus closes a pick list, so a click elsewhere dismisses it.
            widget->hide();
        }
        return false;
    case QEvent::MouseButtonRelease: {
        if (watched == Panel35) {
            // Releasing the button over Panel35 ends the drag, and the event is swallowed.
            dragging_ = false;
            return true;
        }
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (!e) return false;
        // Report, time, date and similar fields put the caret at the start; call, name, QTH and
        // via put it at the end; band, IOTA and frequency select all.
        if (e == rst || e == rsts || e == ochk || e == tim || e == data2 || e == mpf || e == mdxcc)
            e->setCursorPosition(0);
        else if (e == call || e == name1 || e == qth || e == Pvia) CaretToEnd(e);
        else if (e == cb1 || e == pIOTA || e == pFreq) e->selectAll();
        return false;
    }
    case QEvent::MouseButtonPress:
        if (watched == Panel35) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Only the left button starts a drag; other buttons pass through.
            if (e->button() != Qt::LeftButton) return false;
            dragging_ = true;
            dragPress_ = mapFromGlobal(e->globalPosition().toPoint());
            return true;
        }
        return false;
    case QEvent::MouseMove:
        // Moves only while a drag is in progress, so hovering over Panel35 does nothing.
        if (watched == Panel35 && dragging_) {
            move(DraggedWindowPosition(this, static_cast<QMouseEvent *>(event)->globalPosition().toPoint(), dragPress_));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace zelmor
