/*
 * Tests key handling on three fronts: Qt key events mapped to virtual-key and shortcut codes, the
 * THotKey control, and characters translated between the US and Russian layouts by key position.
 * TranslateForLayout is checked both as a pure function and, through the filter that
 * installKeyboardLayoutFilter sets up, on real QLineEdit fields. MainBlock is the shared table of
 * X11 key codes with four characters per key; TypeKeys replays it as press and release events. The
 * active layout is reached through platform::keyboardLayout(), so each filter test calls reset()
 * at its end.
 */
#include "platform/hotkeyedit.h"
#include "platform/keyboardlayout.h"
#include "platform/keycodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <vector>

using namespace zelmor;

TEST(ShortcutCodes, MapQtKeysBothWays) {
    QKeyEvent f1(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    // F1 maps to 112 with no modifier; Ctrl adds ShortcutCtrl to that, while VirtualKeyOf drops
    // the modifier and gives 112 for Ctrl+F1.
    EXPECT_EQ(ShortcutCodeOf(&f1), 112);
    QKeyEvent ctrlF1(QEvent::KeyRelease, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(ShortcutCodeOf(&ctrlF1), 112 + ShortcutCtrl);
    EXPECT_EQ(VirtualKeyOf(&ctrlF1), 112);
    QKeyEvent cyr(QEvent::KeyPress, 0x0418 /* И */, Qt::NoModifier, "И");
    // The Cyrillic И lies on the B key, so its virtual key is 'B' (66): the code follows the key's
    // position, not its character.
    EXPECT_EQ(VirtualKeyOf(&cyr), 'B');
    const std::pair<int, int> keys[] = {{Qt::Key_Return, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Up, 38},
                                        {Qt::Key_Down, 40},   {Qt::Key_Delete, 46}, {Qt::Key_A, 65},
                                        {Qt::Key_F12, 123},   {Qt::Key_5, 53}};
    for (auto [qt, vk] : keys) EXPECT_EQ(VirtualKeyFromQtKey(qt), vk);
    const int code = 'S' + ShortcutCtrl + ShortcutShift;
    // 'S' (83) plus the Ctrl and Shift flags goes to a QKeySequence and back to the same number.
    EXPECT_EQ(ShortcutCodeFromKeySequence(KeySequenceFromShortcutCode(code)), code);
    EXPECT_EQ(ShortcutText(112), "F1");
}

// With no key the control says so in Russian, also once it was emptied again.
TEST(HotKey, HoldsOneCodeAndReadsNoKeyAsNet) {
    THotKey key;
    // The placeholder is read from the QLineEdit that THotKey holds as a child.
    auto placeholder = [&] { return key.findChild<QLineEdit *>()->placeholderText(); };
    EXPECT_EQ(placeholder(), "Нет");
    key.setShortcutCode(0x4044);
    EXPECT_EQ(key.shortcutCode(), 0x4044);
    key.clear();
    EXPECT_EQ(key.shortcutCode(), 0);
    EXPECT_EQ(placeholder(), "Нет");
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // A key press sent to the control sets its code: F2 gives 113, one above F1.
    QApplication::sendEvent(&key, &f2);
    EXPECT_EQ(key.shortcutCode(), 113);
    // A control made afterwards shows the same placeholder.
    THotKey later;
    EXPECT_EQ(later.findChild<QLineEdit *>()->placeholderText(), "Нет");
}

TEST(KeyboardLayout, TranslatesByKeyPosition) {
    EXPECT_EQ(TranslateForLayout("B", LayoutRussian), "И");
    EXPECT_EQ(TranslateForLayout("d", LayoutRussian), "в");
    EXPECT_EQ(TranslateForLayout("[", LayoutRussian), "х");
    EXPECT_EQ(TranslateForLayout(".", LayoutRussian), "."); // typed on both layouts: left alone without a key code
    EXPECT_EQ(TranslateForLayout("ц", LayoutUs), "w");
    EXPECT_EQ(TranslateForLayout("Ё", LayoutUs), "~");
    EXPECT_EQ(TranslateForLayout("5", LayoutRussian), "5");
    // With the X11 key code the position is exact: the "/" key on a Russian desktop types "."
    EXPECT_EQ(TranslateForLayout(".", LayoutUs, 61), "/");
    // The reverse holds: key 61 in a field with the Russian layout gives ".", whatever character
    // the desktop sent.
    EXPECT_EQ(TranslateForLayout("/", LayoutRussian, 61), ".");
}

// The main block as the keyboards are labelled, row by row: each key's X11
// key code, and the characters of the US and the Russian (ЙЦУКЕН) layout
// without and with Shift. The last row is the extra key left of Z.
struct KeyRow {
    // One X11 key code per character position; each of the four strings must have exactly as many
    // characters as there are codes.
    std::vector<quint32> codes;
    QString us, usShift, ru, ruShift;
};
std::vector<KeyRow> MainBlock() {
    // Expands inclusive spans: {10, 21} gives the 12 codes 10 to 21, so with 49 first the top row
    // has 13 codes.
    auto codes = [](std::initializer_list<std::pair<quint32, quint32>> spans) {
        std::vector<quint32> v;
        for (auto [from, to] : spans)
            for (quint32 c = from; c <= to; ++c) v.push_back(c);
        return v;
    };
    return {
        {codes({{49, 49}, {10, 21}}), "`1234567890-=", "~!@#$%^&*()_+", "ё1234567890-=", "Ё!\"№;%:?*()_+"},
        {codes({{24, 35}, {51, 51}}), "qwertyuiop[]\\", "QWERTYUIOP{}|", "йцукенгшщзхъ\\", "ЙЦУКЕНГШЩЗХЪ/"},
        {codes({{38, 48}}), "asdfghjkl;'", "ASDFGHJKL:\"", "фывапролджэ", "ФЫВАПРОЛДЖЭ"},
        {codes({{52, 61}}), "zxcvbnm,./", "ZXCVBNM<>?", "ячсмитьбю.", "ЯЧСМИТЬБЮ,"},
        {codes({{94, 94}}), "<", ">", "/", "|"},
    };
}

TEST(KeyboardLayout, EveryKeyOfTheMainBlockTypesWhatTheLayoutsKeyboardGives) {
    int keys = 0;
    for (const KeyRow &row : MainBlock()) {
        // The sizes are asserted first so the index loop below cannot read past any string.
        ASSERT_EQ(row.us.size(), qsizetype(row.codes.size()));
        for (const QString *t : {&row.usShift, &row.ru, &row.ruShift}) ASSERT_EQ(t->size(), row.us.size());
        for (size_t i = 0; i < row.codes.size(); ++i, ++keys) {
            const quint32 code = row.codes[i];
            for (const bool shift : {false, true}) {
                const QString us = (shift ? row.usShift : row.us).mid(qsizetype(i), 1);
                const QString ru = (shift ? row.ruShift : row.ru).mid(qsizetype(i), 1);
                // Whichever layout the desktop has, the field's layout decides.
                for (const QString &desktop : {us, ru}) {
                    SCOPED_TRACE("key " + std::to_string(code) + (shift ? " with Shift" : "") + ", the desktop typed " +
                                 desktop.toStdString());
                    // Both characters the key can give on a desktop must come out as the field
                    // layout's character for that key and Shift state.
                    EXPECT_EQ(TranslateForLayout(desktop, LayoutUs, code, shift).toStdString(), us.toStdString());
                    EXPECT_EQ(TranslateForLayout(desktop, LayoutRussian, code, shift).toStdString(), ru.toStdString());
                }
            }
        }
    }
    // 13 + 13 + 11 + 10 + 1 keys in the table.
    EXPECT_EQ(keys, 48);
    // Caps Lock turns letters only, and Shift turns them back.
    struct Caps {
        quint32 code;
        bool shift;
        const char *desktop, *us, *ru;
    };
    // Key 59 is Б on the Russian layout: with Caps Lock it gives Б, and with Caps Lock and Shift
    // it gives б. Punctuation such as "#" to "№" on key 12, and "." on key 61, is left as Shift
    // alone gives it.
    for (const Caps &c : {Caps{59, false, ",", ",", "Б"}, Caps{59, true, "<", "<", "б"}, Caps{47, false, ";", ";", "Ж"},
                          Caps{12, true, "#", "#", "№"}, Caps{61, false, "/", "/", "."}}) {
        SCOPED_TRACE(std::to_string(c.code) + (c.shift ? " with Shift" : ""));
        EXPECT_EQ(TranslateForLayout(c.desktop, LayoutUs, c.code, c.shift, true).toStdString(), c.us);
        EXPECT_EQ(TranslateForLayout(c.desktop, LayoutRussian, c.code, c.shift, true).toStdString(), c.ru);
    }
}

// What the window system sends for a key of the main block: its X11 key
// code, Shift, and the desktop's character.
void TypeKeys(QWidget *w, const QString &usText, bool desktopRussian) {
    const std::vector<KeyRow> rows = MainBlock();
    for (const QChar c : usText) {
        const KeyRow *row = nullptr;
        qsizetype i = -1;
        bool shift = false;
        for (const KeyRow &r : rows) {
            // Searches the unshifted string first and only then the shifted one, so shift becomes
            // true only when the character is found among the shifted ones.
            if ((i = r.us.indexOf(c)) >= 0 || (shift = (i = r.usShift.indexOf(c)) >= 0)) {
                row = &r;
                break;
            }
        }
        // Space is not in the table; it is sent with X11 key code 65 and the same text on either
        // desktop.
        if (c == u' ') {
            for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, " ");
                QApplication::sendEvent(w, &e);
            }
            continue;
        }
        ASSERT_TRUE(row) << "no key for " << c.toLatin1();
        // The character the desktop's own layout gives for that key position and Shift state.
        const QString text = (desktopRussian ? (shift ? row->ruShift : row->ru) : (shift ? row->usShift : row->us)).mid(i, 1);
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The Qt key comes from the upper-cased desktop character, as for a letter key; the
            // translation needs the native key code as well.
            QKeyEvent e(type, text[0].toUpper().unicode(), shift ? Qt::ShiftModifier : Qt::NoModifier,
                        row->codes[size_t(i)], 0, 0, text);
            QApplication::sendEvent(w, &e);
        }
    }
}

TEST(KeyboardLayout, ACommaTypesAsTheFieldsLayoutHasIt) {
    platform::installKeyboardLayoutFilter();
    QLineEdit field;
    for (const bool desktopRussian : {false, true}) {
        SCOPED_TRACE(desktopRussian ? "Russian desktop" : "US desktop");
        platform::keyboardLayout().activate(LayoutUs, &field);
        field.clear();
        TypeKeys(&field, "Bonn, NRW", desktopRussian);
        EXPECT_EQ(field.text().toStdString(), "Bonn, NRW");
        platform::keyboardLayout().activate(LayoutRussian, &field);
        field.clear();
        // The keys of "Москва, обл." on a Russian keyboard.
        TypeKeys(&field, "Vjcrdf? j,k/", desktopRussian);
        EXPECT_EQ(field.text().toStdString(), "Москва, обл.");
    }
    platform::keyboardLayout().reset();
}

TEST(KeyboardLayout, OnlyTheFieldThatAskedTypesInItsLayoutUntilItLosesTheFocus) {
    platform::installKeyboardLayoutFilter();
    QLineEdit asking, other;
    auto type = [](QLineEdit &edit, const QString &s) {
        edit.clear();
        for (QChar c : s) {
            // These events carry no X11 key code, so the translation goes by the character alone.
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &press);
        }
        return edit.text();
    };
    platform::keyboardLayout().activate(LayoutRussian, &asking);
    EXPECT_EQ(type(asking, "Bdfy"), "Иван");
    // The second field never asked for a layout, so its text passes through as typed.
    EXPECT_EQ(type(other, "Bdfy"), "Bdfy");
    EXPECT_EQ(platform::keyboardLayout().active(), LayoutRussian);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // When the asking field loses focus the layout is dropped: active() becomes empty and typing
    // is no longer translated.
    QApplication::sendEvent(&asking, &out);
    EXPECT_EQ(platform::keyboardLayout().active(), "");
    EXPECT_EQ(type(asking, "Bdfy"), "Bdfy");

    platform::keyboardLayout().activate(LayoutUs, &asking);
    // The other direction: Russian г and ф sit on the U and A keys.
    EXPECT_EQ(type(asking, "гф"), "ua");
    EXPECT_EQ(type(other, "гф"), "гф");
    platform::keyboardLayout().reset();
}
