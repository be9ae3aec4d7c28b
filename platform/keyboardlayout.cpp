#include "platform/keyboardlayout.h"

#include <QApplication>
#include <QKeyEvent>

namespace zelmor {

namespace {
// The 48 keys of the main block that type characters, as a US and a Russian
// (ЙЦУКЕН) keyboard label them, without and with Shift, and their X11
// (evdev) key codes. The last is the extra key of 105-key keyboards, left of Z.
struct Key {
    quint8 code;
    char16_t us, usShift, ru, ruShift;
};
constexpr Key kKeys[] = {
    {49, u'`', u'~', u'ё', u'Ё'},
    {10, u'1', u'!', u'1', u'!'},   {11, u'2', u'@', u'2', u'"'},   {12, u'3', u'#', u'3', u'№'},
    {13, u'4', u'$', u'4', u';'},   {14, u'5', u'%', u'5', u'%'},   {15, u'6', u'^', u'6', u':'},
    {16, u'7', u'&', u'7', u'?'},   {17, u'8', u'*', u'8', u'*'},   {18, u'9', u'(', u'9', u'('},
    {19, u'0', u')', u'0', u')'},   {20, u'-', u'_', u'-', u'_'},   {21, u'=', u'+', u'=', u'+'},
    {24, u'q', u'Q', u'й', u'Й'},   {25, u'w', u'W', u'ц', u'Ц'},   {26, u'e', u'E', u'у', u'У'},
    {27, u'r', u'R', u'к', u'К'},   {28, u't', u'T', u'е', u'Е'},   {29, u'y', u'Y', u'н', u'Н'},
    {30, u'u', u'U', u'г', u'Г'},   {31, u'i', u'I', u'ш', u'Ш'},   {32, u'o', u'O', u'щ', u'Щ'},
    {33, u'p', u'P', u'з', u'З'},   {34, u'[', u'{', u'х', u'Х'},   {35, u']', u'}', u'ъ', u'Ъ'},
    {51, u'\\', u'|', u'\\', u'/'},
    {38, u'a', u'A', u'ф', u'Ф'},   {39, u's', u'S', u'ы', u'Ы'},   {40, u'd', u'D', u'в', u'В'},
    {41, u'f', u'F', u'а', u'А'},   {42, u'g', u'G', u'п', u'П'},   {43, u'h', u'H', u'р', u'Р'},
    {44, u'j', u'J', u'о', u'О'},   {45, u'k', u'K', u'л', u'Л'},   {46, u'l', u'L', u'д', u'Д'},
    {47, u';', u':', u'ж', u'Ж'},   {48, u'\'', u'"', u'э', u'Э'},
    {52, u'z', u'Z', u'я', u'Я'},   {53, u'x', u'X', u'ч', u'Ч'},   {54, u'c', u'C', u'с', u'С'},
    {55, u'v', u'V', u'м', u'М'},   {56, u'b', u'B', u'и', u'И'},   {57, u'n', u'N', u'т', u'Т'},
    {58, u'm', u'M', u'ь', u'Ь'},   {59, u',', u'<', u'б', u'Б'},   {60, u'.', u'>', u'ю', u'Ю'},
    {61, u'/', u'?', u'.', u','},
    {94, u'<', u'>', u'/', u'|'},
};

// Where a character lies in one layout: the key and whether Shift gives it.
const Key *Find(QChar c, bool russian, bool *shifted) {
    for (const Key &k : kKeys) {
        const char16_t plain = russian ? k.ru : k.us, shift = russian ? k.ruShift : k.usShift;
        if (c == plain || c == shift) {
            *shifted = c != plain;
            return &k;
        }
    }
    return nullptr;
}

QChar On(const Key &k, bool russian, bool shifted) {
    return QChar(russian ? (shifted ? k.ruShift : k.ru) : (shifted ? k.usShift : k.us));
}

bool InLayout(QChar c, bool russian) {
    bool shifted;
    return Find(c, russian, &shifted) != nullptr;
}
} // namespace

QChar LatinAtSamePosition(QChar c) {
    bool shifted;
    const Key *k = Find(c, true, &shifted);
    return k ? On(*k, false, shifted) : QChar();
}

QChar RussianAtSamePosition(QChar c) {
    bool shifted;
    const Key *k = Find(c, false, &shifted);
    return k ? On(*k, true, shifted) : QChar();
}

QString TranslateForLayout(const QString &typed, const QString &layoutId, quint32 scanCode, bool shift, bool capsLock) {
    if (typed.size() != 1 || (layoutId != LayoutUs && layoutId != LayoutRussian)) return typed;
    const QChar c = typed[0];
    const bool russian = layoutId == LayoutRussian;
    if (scanCode) {
        for (const Key &k : kKeys) {
            if (k.code != scanCode) continue;
            // As on the layout's own keyboard: Shift gives the upper
            // character, and Caps Lock turns the case of letters only. A
            // letter the desktop typed tells both at once.
            const QChar plain = On(k, russian, false);
            bool upper = shift;
            if (plain.isLetter()) upper = c.isUpper() || c.isLower() ? c.isUpper() : shift != capsLock;
            return QString(On(k, russian, upper));
        }
        return typed;
    }
    // Without the key's code only a character the other layout never types
    // tells where the key is.
    if (InLayout(c, russian)) return typed;
    bool shifted;
    const Key *k = Find(c, !russian, &shifted);
    return k ? QString(On(*k, russian, shifted)) : typed;
}

void KeyboardLayout::activate(const QString &id, QObject *field) {
    active_ = id;
    field_ = field;
}

void KeyboardLayout::reset() {
    active_.clear();
    field_ = nullptr;
}

bool KeyboardLayout::eventFilter(QObject *watched, QEvent *event) {
    if (!field_ || watched != field_) return false;
    // A layout holds for one stay in its field; entering it again asks again.
    if (event->type() == QEvent::FocusOut) {
        reset();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto *e = static_cast<QKeyEvent *>(event);
    if (e->text().size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    // Caps Lock is the Lock bit (1) of the X11 modifier state.
    const QString out = TranslateForLayout(e->text(), active_, e->nativeScanCode(),
                                           e->modifiers().testFlag(Qt::ShiftModifier), (e->nativeModifiers() & 0x2) != 0);
    if (out == e->text()) return false;
    // Deliver the same key with the layout's character instead.
    const int key = out[0].toUpper().unicode();
    QKeyEvent replaced(e->type(), key, e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                       e->nativeModifiers(), out, e->isAutoRepeat(), ushort(e->count()));
    QCoreApplication::sendEvent(watched, &replaced);
    return true;
}

namespace platform {
KeyboardLayout &keyboardLayout() {
    static KeyboardLayout layout;
    return layout;
}
void installKeyboardLayoutFilter() {
    static bool installed = false;
    if (installed || !qApp) return;
    qApp->installEventFilter(&keyboardLayout());
    installed = true;
}
} // namespace platform

} // namespace zelmor
