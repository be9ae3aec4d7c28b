/*
 * Provides two implementations of the dialog layer. QtDialogs shows the real Qt message boxes and
 * file, folder, font and colour dialogs, while FakeDialogs records each call and answers from
 * queued replies. Callers reach either one through platform::dialogs(), which returns the
 * installed object when one is set and otherwise a desktop QtDialogs made on first use.
 * QtFilterFromParts converts the program's "desc|pattern" filters for the real file dialogs, and
 * the error-box helpers build on messageBox.
 */
#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>

namespace zelmor {

namespace {
// Set by platform::install; null selects the desktop dialogs.
Dialogs *g_dialogs = nullptr;

// Error is shown with Qt's critical icon, and None or any unlisted value gets no icon.
QMessageBox::Icon ToQt(MsgIcon i) {
    switch (i) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// FakeDialogs gives this answer when its queue is empty, picked in the order Ok, Yes, No, Cancel.
// Yes|No gives MbYes, Ok|Cancel gives MbOk, and no buttons gives MbOk.
int FirstButton(int buttons) {
    for (int b : {MbOk, MbYes, MbNo, MbCancel})
        if (buttons & b) return b;
    return MbOk;
}
} // namespace

int QtDialogs::messageBox(const QString &caption, const QString &text, MsgIcon icon, int buttons) {
    QMessageBox box(ToQt(icon), caption, text);
    QMessageBox::StandardButtons qb;
    if (buttons & MbOk) qb |= QMessageBox::Ok;
    if (buttons & MbCancel) qb |= QMessageBox::Cancel;
    if (buttons & MbYes) qb |= QMessageBox::Yes;
    if (buttons & MbNo) qb |= QMessageBox::No;
    // A call that offers no known button still gets OK, so the box can be closed.
    if (!qb) qb = QMessageBox::Ok;
    box.setStandardButtons(qb);
    // Any result other than Cancel, Yes or No, OK included, is reported as MbOk.
    switch (box.exec()) {
    case QMessageBox::Cancel: return MbCancel;
    case QMessageBox::Yes: return MbYes;
    case QMessageBox::No: return MbNo;
    default: return MbOk;
    }
}

QString QtDialogs::openFileName(const QString &title, const QString &filter, const QString &dir) {
    return QFileDialog::getOpenFileName(nullptr, title, dir, QtFilterFromParts(filter));
}

QString QtDialogs::folderName(const QString &title, const QString &dir) {
    return QFileDialog::getExistingDirectory(nullptr, title, dir);
}

QString QtDialogs::saveFileName(const QString &title, const QString &filter, const QString &dir) {
    // The dialog's own "replace it?" would be asked before the caller knows
    // what the save will do, and wrongly where it appends: each caller asks
    // the one question that says what happens to the file it was given.
    return QFileDialog::getSaveFileName(nullptr, title, dir, QtFilterFromParts(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtDialogs::chooseFont(FontChoice &font) {
    QFont initial(font.name);
    // A size of 0 or less opens the dialog at 9 points. After the font dialog is accepted, a
    // colour dialog follows. Cancelling that colour dialog keeps the old colour, but the new font
    // still applies and the function returns true.
    initial.setPointSize(font.size > 0 ? font.size : 9);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    initial.setUnderline(font.underline);
    initial.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, nullptr, QStringLiteral("Шрифт"));
    if (!ok) return false;
    const unsigned c = font.colour;
    // The colour is packed as 0x00BBGGRR with red in the low byte, so 0x0000FF00 opens the dialog
    // on pure green.
    const QColor colour = QColorDialog::getColor(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)),
                                                 nullptr, QStringLiteral("Цвет шрифта"));
    font.name = chosen.family();
    font.size = chosen.pointSize();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    if (colour.isValid()) font.colour = unsigned(colour.red()) | unsigned(colour.green()) << 8 | unsigned(colour.blue()) << 16;
    return true;
}

bool QtDialogs::chooseColour(unsigned &c, const QString &title) {
    const QColor colour = QColorDialog::getColor(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)),
                                                 nullptr, title);
    // A cancelled dialog gives an invalid colour, and c is then left unchanged.
    if (!colour.isValid()) return false;
    c = unsigned(colour.red()) | unsigned(colour.green()) << 8 | unsigned(colour.blue()) << 16;
    return true;
}

// The call is logged with the starting colour as decimal text. An empty queue or a queued nullopt
// counts as cancel and leaves colour unchanged.
bool FakeDialogs::chooseColour(unsigned &colour, const QString &title) {
    calls.push_back({QStringLiteral("colour"), title, QString::number(colour), MsgIcon::None, 0});
    if (colourAnswers.empty()) return false;
    const std::optional<unsigned> a = colourAnswers.front();
    colourAnswers.pop_front();
    if (!a) return false;
    colour = *a;
    return true;
}

bool FakeDialogs::chooseFont(FontChoice &font) {
    calls.push_back({QStringLiteral("font"), font.name, QString::number(font.size), MsgIcon::None, 0});
    if (fontAnswers.empty()) return false;
    const std::optional<FontChoice> a = fontAnswers.front();
    fontAnswers.pop_front();
    if (!a) return false;
    font = *a;
    return true;
}

int FakeDialogs::messageBox(const QString &caption, const QString &text, MsgIcon icon, int buttons) {
    calls.push_back({QStringLiteral("message"), caption, text, icon, buttons});
    // A queued answer is returned as it stands, even when it is not among the buttons offered.
    if (answers.empty()) return FirstButton(buttons);
    const int a = answers.front();
    answers.pop_front();
    return a;
}

// The filter is logged in the program's own syntax, not converted, and the directory is not
// logged. Open, save and folder calls all take from fileAnswers, so queued answers are consumed in
// call order.
QString FakeDialogs::openFileName(const QString &title, const QString &filter, const QString &) {
    calls.push_back({QStringLiteral("open"), title, filter, MsgIcon::None, 0});
    if (fileAnswers.empty()) return QString();
    QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

QString FakeDialogs::folderName(const QString &title, const QString &dir) {
    calls.push_back({QStringLiteral("folder"), title, dir, MsgIcon::None, 0});
    if (fileAnswers.empty()) return QString();
    QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

QString FakeDialogs::saveFileName(const QString &title, const QString &filter, const QString &) {
    calls.push_back({QStringLiteral("save"), title, filter, MsgIcon::None, 0});
    if (fileAnswers.empty()) return QString();
    QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

// Only the message calls, in the order they were made.
std::vector<FakeDialogs::Call> FakeDialogs::messages() const {
    std::vector<Call> out;
    for (const auto &c : calls)
        if (c.kind == QLatin1String("message")) out.push_back(c);
    return out;
}

QString QtFilterFromParts(const QString &filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Masks match regardless of case, as on the system the logs come from:
    // "*log.dat" finds "TESTLOG.DAT" too.
    const auto anyCase = [](const QString &mask) {
        QString m;
        for (QChar c : mask) {
            // Only characters with distinct lower and upper forms are bracketed; digits, "*", "."
            // and "?" pass unchanged.
            if (c.toLower() != c.toUpper()) m += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
            else m += c;
        }
        return m;
    };
    // Parts are taken as description and pattern pairs, and an odd last part has no pattern and is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        // Masks are separated by ";" with empty ones skipped, so "Logs|*.log;*.dat" becomes "Logs
        // (*.[lL][oO][gG] *.[dD][aA][tT])".
        for (const QString &mask : parts[i + 1].split(u';', Qt::SkipEmptyParts)) masks << anyCase(mask.trimmed());
        out << parts[i] + QStringLiteral(" (") + masks.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

namespace platform {
Dialogs &dialogs() {
    // The desktop object is constructed on the first call even when a fake is installed, and it
    // lives until the program ends. An installed object takes precedence over it.
    static QtDialogs desktop;
    return g_dialogs ? *g_dialogs : desktop;
}
void install(Dialogs *d) { g_dialogs = d; }
} // namespace platform

void ShowErrorBox(const QString &text) {
    platform::dialogs().messageBox(QStringLiteral("ERROR"), text, MsgIcon::Error, MbOk);
}

QString MissingFileText(const QString &displayName) {
    return QStringLiteral("Нет файла \"") + displayName + u'"';
}

void ShowMissingFile(const QString &displayName) { ShowErrorBox(MissingFileText(displayName)); }

} // namespace zelmor
