// The settings loader and binder over the real windows (offscreen): every
// row's target, the first start, a round trip through every control row,
// the loader's rules and the settings dialog's own handlers.
#include "app/allwindows.h"
#include "common/codepage.h"
#include "logbook/form1.h"
#include "logbook/glawnf.h"
#include "logbook/logfile.h"
#include "logbook/qsostate.h"
#include "logbook/settingscatalogue.h"
#include "logbook/settingsstore.h"
#include "logbook/shutdown.h"
#include "logbook/startup.h"
#include "logbook/stationprofile.h"
#include "logtools/award.h"
#include "logtools/poisk.h"
#include "platform/hirestimer.h"
#include "platform/hotkeyedit.h"
#include "platform/parallelport.h"
#include "platform/paths.h"
#include "station/nastroy.h"
#include "station/catsettings.h"
#include "station/cwkeys.h"
#include "station/gmtf.h"
#include "station/rxtx.h"
#include "station/settingsbinder.h"
#include "station/settingsglobals.h"
#include "station/settingsloader.h"
#include "station/time_r.h"
#include "tests/testsupport.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <map>

#include <unistd.h>

using namespace zelmor;

namespace {

// Reads a value straight from the in-memory hive, bypassing the loader, so checks see what is
// stored rather than what a control shows. It returns nullopt when the value is absent. An index
// of -1 names a single value, and any other index names a family member.
std::optional<HiveValue> Raw(SettingId id, int index = -1) {
    return SettingsRegistry->value(QStringLiteral("Software\\") + SettingSubkey(id), SettingName(id, index));
}
// A failed store fails the test, but an ASSERT only returns from this helper, so the calling test
// goes on.
void Put(SettingId id, int index, const HiveValue &v) {
    ASSERT_TRUE(SettingsRegistry->setValue(QStringLiteral("Software\\") + SettingSubkey(id), SettingName(id, index), v));
}
void Put(SettingId id, const HiveValue &v) { Put(id, -1, v); }

// The exported hive as "key|name" -> the value as the file writes it.
std::map<QString, QString> Values() {
    // Builds the expected form from exported text, so comparisons see exactly what a file write
    // would hold. Section and value names are lower-cased so case differences do not count.
    std::map<QString, QString> out;
    QString key;
    static const QRegularExpression value(QStringLiteral("^\"((?:[^\"\\\\]|\\\\.)*)\"=(.*)$"));
    for (const QString &line : SettingsRegistry->exportText().split(u'\n')) {
        const QString l = line.trimmed();
        // A "[...]" line sets the section for the value lines below it. The pattern takes a quoted
        // name, honouring backslash escapes, then keeps everything after '=' verbatim, for example
        // "dword:0000001e" or "\"9600\"".
        if (l.startsWith(u'[')) key = l.mid(1, l.size() - 2).toLower();
        else if (const auto m = value.match(l); m.hasMatch()) out[key + u'|' + m.captured(1).toLower()] = m.captured(2);
    }
    return out;
}
// Uses the same lower-cased "section|name" form that Values() produces, with the
// HKEY_LOCAL_MACHINE prefix the exported headers carry.
QString KeyOf(SettingId id, int index = -1) {
    return (QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\") + SettingSubkey(id) + u'|' + SettingName(id, index)).toLower();
}
std::map<QString, QString> Changed(const std::map<QString, QString> &before, const std::map<QString, QString> &after) {
    std::map<QString, QString> d;
    // An entry new in `after`, or with a different value, keeps its new value. An entry only in
    // `before` is marked "<gone>". Identical maps give an empty result, which is what "nothing
    // stored" checks compare against.
    for (const auto &[k, v] : after)
        if (auto it = before.find(k); it == before.end() || it->second != v) d[k] = v;
    for (const auto &[k, v] : before)
        if (!after.count(k)) d[k] = QStringLiteral("<gone>");
    return d;
}
// Negative numbers go through quint32, so -1 becomes "dword:ffffffff". For example, 30 becomes
// "dword:0000001e".
QString Dword(qint32 n) { return QStringLiteral("dword:%1").arg(quint32(n), 8, 16, QLatin1Char('0')); }

// An unreadable file gives empty bytes. Comparing whole files catches any rewrite, even one that
// changes no value.
QByteArray Bytes(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The event is sent straight to the widget, with no real focus change. Hot-key controls store
// their value on this event.
void FocusOut(QWidget *w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

class SettingsBinderTest : public test::ProgramFolderTest {
protected:
    // The fake port is installed before the windows exist. Every position in the QSL table starts
    // at 20, so a row the loader leaves alone shows as 20.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::install(&port_);
        CreateAllWindows();
        QslPositionTable.fill(20);
        // The launcher's own start-up stays out of these tests: they load
        // the settings themselves.
        StartupAttempted = true;
        // The launcher's timer is stopped so no tick runs in the middle of a test.
        glawnf->Timer6->stop();
    }
    // Tear-down undoes SetUp's globals: loader hook, windows, port and LPT addresses. Each test
    // then starts from the same state.
    void TearDown() override {
        SettingsLoaderHook = {};
        DestroyAllWindows();
        platform::install(static_cast<ParallelPort *>(nullptr));
        LptDataPort = LptStatusPort = LptControlPort = 0;
        ProgramFolderTest::TearDown();
    }
    // Requires a hive that reads as a first start, then lets the loader create and apply the
    // defaults.
    void firstStart() {
        ASSERT_TRUE(DetectFirstStart());
        LoadSettings();
    }
    FakeParallelPort port_;
};

// The controls the binder drives, by codec.
bool Drives(SettingCodec codec, QObject *o) {
    // Maps a codec to the control classes it can drive. A menu item must be checkable, a Place
    // target must be a top-level window, and codecs not listed accept anything.
    switch (codec) {
    case SettingCodec::Check: return qobject_cast<QCheckBox *>(o);
    case SettingCodec::Radio:
    case SettingCodec::LptChoice: return qobject_cast<QRadioButton *>(o);
    case SettingCodec::MenuItem: return qobject_cast<QAction *>(o) && static_cast<QAction *>(o)->isCheckable();
    case SettingCodec::Text: return qobject_cast<QLineEdit *>(o) || qobject_cast<QLabel *>(o) || qobject_cast<QPlainTextEdit *>(o);
    case SettingCodec::Combo: return qobject_cast<QComboBox *>(o) || qobject_cast<QLineEdit *>(o);
    case SettingCodec::Position: return qobject_cast<QSpinBox *>(o) || qobject_cast<QAbstractSlider *>(o);
    case SettingCodec::HotKey: return qobject_cast<THotKey *>(o);
    case SettingCodec::Caption: return qobject_cast<QAbstractButton *>(o);
    case SettingCodec::ColumnWidth:
    case SettingCodec::ColumnShown:
    case SettingCodec::GridCell: return qobject_cast<TStringGrid *>(o);
    case SettingCodec::ListItem: return qobject_cast<QComboBox *>(o);
    case SettingCodec::Place: return qobject_cast<QWidget *>(o) && static_cast<QWidget *>(o)->isWindow();
    default: return true;
    }
}

} // namespace

// Every catalogue row bound to a control must resolve to an object of a class its codec drives.
// Rows with a Global or None codec, and "global/" targets, have no control and are skipped.
TEST_F(SettingsBinderTest, EveryRowResolvesToAControlItsCodecDrives) {
    int checked = 0;
    for (const SettingRow &r : SettingsCatalogue()) {
        const QString target = QString::fromUtf8(r.target);
        if (r.codec == SettingCodec::Global || r.codec == SettingCodec::None || target.startsWith(QLatin1String("global/"))) continue;
        // The envelope window's own bars come with the issue that builds
        // that window; it reads and writes them.
        static const QStringList notBuiltYet = {"Posta/Sleft1", "Posta/Stop1"};
        // These two targets are skipped here; the file's comment just above says another issue
        // builds their window.
        if (notBuiltYet.contains(target)) continue;
        // A non-family row runs once with index -1. A family checks at most 24 members, from first
        // to min(last, first + 23).
        const int first = IsFamily(r) ? r.first : -1, last = IsFamily(r) ? std::min(r.last, r.first + 23) : -1;
        for (int i = first; i <= last; ++i) {
            // An LPT choice lists several '|'-separated targets. Each must resolve to a radio
            // button, and the row counts once.
            if (r.codec == SettingCodec::LptChoice) {
                for (const QString &t : target.split(u'|'))
                    EXPECT_TRUE(Drives(r.codec, ResolveSettingTarget(t))) << t.toStdString();
                ++checked;
                continue;
            }
            QObject *o = SettingTargetObject(r.id, i);
            ASSERT_NE(o, nullptr) << SettingTarget(r.id, i).toStdString();
            EXPECT_TRUE(Drives(r.codec, o)) << SettingTarget(r.id, i).toStdString() << " is a " << o->metaObject()->className();
            ++checked;
        }
    }
    // The count guards against a loop that silently checked almost nothing.
    EXPECT_GT(checked, 170);
}

// A control declared twice (a page's and a stand-in's) would leave the
// loader setting one and the operator seeing the other.
TEST_F(SettingsBinderTest, EachNamedControlOfAWindowExistsOnce) {
    // Counts each non-empty object name per window, skipping Qt's internal "qt_" children. Any
    // name seen twice fails.
    for (const char *window : {"Nastroy", "form1", "fcw", "time_r", "rxtx", "award"}) {
        QWidget *w = static_cast<QWidget *>(ResolveSettingTarget(QString::fromLatin1(window)));
        ASSERT_NE(w, nullptr) << window;
        std::map<QString, int> seen;
        for (QObject *o : w->findChildren<QObject *>()) {
            const QString name = o->objectName();
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) ++seen[name];
        }
        for (const auto &[name, count] : seen) EXPECT_EQ(count, 1) << window << "/" << name.toStdString();
    }
}

TEST_F(SettingsBinderTest, AFirstStartChecksExactlyTheDefaultBoxesWhateverTheyShowedBefore) {
    // Design states are not defaults: turn every box the wrong way first.
    for (const SettingRow &r : SettingsCatalogue())
        if (r.step > 0 && r.step != 32 && (r.codec == SettingCodec::Check || r.codec == SettingCodec::Radio || r.codec == SettingCodec::MenuItem))
            for (int i = IsFamily(r) ? r.first : -1; i <= (IsFamily(r) ? r.last : -1); ++i) {
                // Each start-up box is set to the opposite of its default. Step 32 rows are the
                // mixer's, which load only with a sound card. Auto-exclusivity is switched off so
                // a radio can be left unchecked.
                QObject *o = SettingTargetObject(r.id, i);
                if (auto *b = qobject_cast<QAbstractButton *>(o)) b->setAutoExclusive(false), b->setChecked(!SettingDefaultNumber(r.id));
                if (auto *a = qobject_cast<QAction *>(o)) a->setChecked(!SettingDefaultNumber(r.id));
            }
    // The LPT choice is turned the wrong way too: LPT2 checked and LPT1 cleared, so the first
    // start must reverse both.
    Nastroy->RadioButton1->setAutoExclusive(false);
    Nastroy->RadioButton1->setChecked(false);
    Nastroy->RadioButton3->setChecked(true);
    // A stale layout path must be cleared by the first start, not left behind or turned into a
    // file name.
    QslLayoutPath = "stale";
    firstStart();
    EXPECT_EQ(QslLayoutPath, "") << "no layout is chosen yet, not a file named \".qsl\"";

    // Collects the names of every checked box, radio or action among the start-up rows. A family
    // is represented by its first member, filled into its "%1" template.
    QStringList on;
    for (const SettingRow &r : SettingsCatalogue()) {
        if (r.step == 0 || r.step == 32) continue;
        for (const QString &t : QString::fromUtf8(r.target).split(u'|')) {
            QObject *o = ResolveSettingTarget(IsFamily(r) && t.contains(QLatin1String("%1")) ? QString(t).arg(r.first) : t);
            const bool isOn = qobject_cast<QAbstractButton *>(o) && qobject_cast<QAbstractButton *>(o)->isCheckable()
                                  ? static_cast<QAbstractButton *>(o)->isChecked()
                                  : qobject_cast<QAction *>(o) && static_cast<QAction *>(o)->isChecked();
            if (isOn) on << o->objectName();
        }
    }
    on.sort();
    // The sorted comparison demands exactly this set on and every other start-up box off.
    QStringList expected = {"n24", "n26", "ru_en", "cdig", "cvet", "tname", "tqth", "glaw1", "qso2", "om2",
                            "ft840", "qsl3", "RadioButton1", "D_QSO1", "D_DXCC1"};
    expected.sort();
    EXPECT_EQ(on, expected);

    // The spin values and the texts beside them move together. Every pair in this file (30→160,
    // 50→120, 64→92, 100→20, and 37→146, 44→132 for the fast pair) fits 220 − 2 × value.
    EXPECT_EQ(Nastroy->updo->value(), 50);
    EXPECT_EQ(Nastroy->edit6->text(), "120");
    EXPECT_EQ(Nastroy->updo1->value(), 37);
    EXPECT_EQ(Nastroy->Panel26->text(), "146");
    EXPECT_EQ(Nastroy->UpDo10->value(), 100);
    EXPECT_EQ(Nastroy->Panel4->text(), "100");
    EXPECT_EQ(form1->Timer3->interval(), 100);
    EXPECT_EQ(Nastroy->sh1->pos(), QPoint(10, 12));
    EXPECT_EQ(Nastroy->vid_qso->currentText(), "Авангард");
    EXPECT_EQ(Raw(SettingId::Look)->text, "Авангард");
    EXPECT_EQ(form1->look(), QsoLook::Avangard);
    for (int n = 1; n <= 19; ++n) EXPECT_EQ(poisk->Str->colWidth(n), 80) << n;
    EXPECT_EQ(Raw(SettingId::SearchGridShown, 5)->number, 1);
    EXPECT_EQ(Nastroy->skorost->currentText(), "4800");
    // The combo shows 4800 while the stored CAT speed stays an empty string.
    EXPECT_EQ(Raw(SettingId::CatSpeed)->text, "") << "what the box shows is not stored";
    EXPECT_EQ(LptControlPort.load(), 0x37A);
    EXPECT_EQ(ReadCatLinkSettings().comPort, 2);
    EXPECT_EQ(rxtx->windowTitle(), "Управление трансивером  FT-840");
    EXPECT_EQ(Nastroy->Panel3->text(), path("test.log"));

    // A hive that holds every value the loader reads: loading it again
    // stores nothing and leaves the file as it is.
    const QString file = SettingsRegistry->filePath();
    const QByteArray bytes = Bytes(file);
    // The modification time is checked as well as the bytes, because rewriting identical content
    // would still change it.
    const QDateTime mtime = QFileInfo(file).lastModified();
    LoadSettings();
    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_EQ(QFileInfo(file).lastModified(), mtime);
}

// Every value the start-up reads exists once the first start is over, as
// the first-start table or the read that creates it left it; a reader that
// looks without creating ("кол дипломов" did) shows here.
TEST_F(SettingsBinderTest, AFirstStartCreatesEveryValueTheStartUpReads) {
    // The station profile is loaded too, since its rows count as start-up reads below.
    firstStart();
    LoadStationProfile();
    const QString file = SettingsRegistry->filePath();
    ReleaseSettingsRegistry();
    // The hive is reopened from disk, so a value created only in memory counts as missing.
    CreateSettingsRegistry(file); // what the file holds, not what memory does
    QStringList missing;
    auto check = [&](SettingId id, int index) {
        if (!Raw(id, index)) missing << SettingSubkey(id) + QStringLiteral(" \"") + SettingName(id, index) + u'"';
    };
    for (const SettingRow &r : SettingsCatalogue()) {
        // A row counts as read at start-up when it has a loading step or feeds the station
        // profile.
        const bool startUp = r.step > 0 || QString::fromUtf8(r.loadEffect) == QLatin1String("stationProfile");
        // Skip rows are read only when stored; the mixer only with a sound card.
        if (!startUp || r.missing == SettingMissing::Skip || (r.step == 32 && !Nastroy->n21->isChecked())) continue;
        if (!IsFamily(r)) {
            check(r.id, -1);
            continue;
        }
        // A counted family: its members below the count (none at a first
        // start); the grids: the columns they have, column 0 of the search
        // grid left as it is.
        int first = r.first, last = r.last;
        // A counted family checks only members 0..count-1 from its first index. A stored count of
        // 0 checks none.
        if (r.count != SettingId::Count) last = first + LoadSetting(r.count).number - 1;
        // Column 0 of the search grid is left out of both the width and the shown checks.
        if (r.id == SettingId::SearchGridWidth || r.id == SettingId::SearchGridShown) first = 1;
        for (int i = first; i <= last; ++i) check(r.id, i);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------
// Round trip through every control row.

namespace {

struct ControlCase {
    // Identifies one bound control: the setting, plus the family member, or -1 for a single value.
    SettingId id;
    int index;
};
// gtest prints each parameter as its setting name, so a failing case names the value it stored.
void PrintTo(const ControlCase &c, std::ostream *os) { *os << SettingName(c.id, c.index).toStdString(); }

// Collects the rows a control change should store: those written on click, change, exit or group,
// plus the CW and command texts. Step-0 rows count only when they live in the settings dialog.
// Window places and grid columns are left out, and each family member becomes its own case.
std::vector<ControlCase> ControlRows() {
    std::vector<ControlCase> out;
    for (const SettingRow &r : SettingsCatalogue()) {
        const QString target = QString::fromUtf8(r.target);
        if (r.codec == SettingCodec::Global || r.codec == SettingCodec::None || r.codec == SettingCodec::Place) continue;
        const bool bound = r.written == SettingWrite::Click || r.written == SettingWrite::Change ||
                           r.written == SettingWrite::Exit || r.written == SettingWrite::Group ||
                           r.id == SettingId::CwText || r.id == SettingId::CommandText;
        // The QSO window's chart switches store themselves (its own tests).
        if (!bound || (r.step == 0 && !target.startsWith(QLatin1String("Nastroy/")))) continue;
        if (r.codec == SettingCodec::ColumnWidth || r.codec == SettingCodec::ColumnShown) continue;
        if (IsFamily(r))
            for (int i = r.first; i <= r.last; ++i) out.push_back({r.id, i});
        else
            out.push_back({r.id, -1});
    }
    return out;
}

// A stored value other than the default, and the control's next value.
struct Sample {
    // Each sample is chosen so the load visibly changes the control and the later change stores a
    // value that differs again.
    HiveValue stored;
    QString shown;      // text, or the number as text
    HiveValue changed;  // what the change stores
    std::optional<HiveValue> setTo; // what the control is set to, when not `changed`
};

Sample SampleFor(SettingId id) {
    const SettingRow &r = Setting(id);
    using enum SettingId;
    switch (r.codec) {
    case SettingCodec::HotKey:
        // F2 is code 0x71, shown as "113" (the keyClick test below confirms the code), and the
        // change stores 0x2072. Other hot keys store 0x4044, shown as "16452", and change to
        // 0x8045.
        if (id == SaveKey) return {HiveValue::dword(0x71), "113", HiveValue::dword(0x2072)};
        return {HiveValue::dword(0x4044), "16452", HiveValue::dword(0x8045)};
    case SettingCodec::Position: {
        // The origin bars show the stored value / 12.
        if (id == QslOriginX || id == QslOriginY) return {HiveValue::dword(120), "10", HiveValue::dword(132), HiveValue::dword(11)};
        // Without a stored range the sample uses 0..150.
        qint32 lo = 0, hi = 150;
        if (!SettingRange(id, -1, lo, hi)) lo = 0, hi = id == QslOriginY ? 450 : 150;
        // The stored value is a third of the way up the range, or lo + 1 when that equals the
        // default, and the change stores one more. For example, 0..150 gives 50, and with a
        // default of 50 it gives 1, changing to 2.
        const qint32 a = lo + (hi - lo) / 3 == SettingDefaultNumber(id) ? lo + 1 : lo + (hi - lo) / 3;
        return {HiveValue::dword(a), QString::number(a), HiveValue::dword(a + 1)};
    }
    case SettingCodec::Check:
    case SettingCodec::MenuItem:
    case SettingCodec::Radio: {
        // A box stores the opposite of its default, so the load must flip it, and the change flips
        // it back. For example, a default of 1 stores 0 and changes to 1.
        const qint32 d = SettingDefaultNumber(id);
        return {HiveValue::dword(!d), QString::number(!d), HiveValue::dword(d)};
    }
    // A stored "2" loads as LPT2, and the change picks LPT1, which stores "1".
    case SettingCodec::LptChoice: return {HiveValue::string("2"), "2", HiveValue::string("1")};
    default: break;
    }
    // These rows take text but need values their controls accept, such as numbers, a listed look,
    // speed or band.
    if (id == QslPerCard) return {HiveValue::string("7"), "7", HiveValue::string("12")};
    if (id == QslThreshold) return {HiveValue::string("5"), "5", HiveValue::string("17")};
    if (id == Look) return {HiveValue::string("Классический"), "Классический", HiveValue::string("Windows")};
    if (id == CatSpeed) return {HiveValue::string("9600"), "9600", HiveValue::string("19200")};
    if (id == Band) return {HiveValue::string("7.0 Mhz"), "7.0 Mhz", HiveValue::string("21  Mhz")};
    // Every other text row gets an arbitrary path containing Cyrillic, which also exercises the
    // cp1251 store.
    return {HiveValue::string("/home/ivan/Журнал"), "/home/ivan/Журнал", HiveValue::string("Новый текст")};
}

QString Shown(QObject *o, SettingCodec codec) {
    // Returns a hot key as its decimal code and a checkable control as "0" or "1". A class no
    // branch covers gives "?", so an unexpected control shows up as a mismatch.
    if (auto *h = qobject_cast<THotKey *>(o)) return QString::number(h->shortcutCode());
    if (auto *b = qobject_cast<QAbstractButton *>(o)) return QString::number(int(b->isChecked()));
    if (auto *a = qobject_cast<QAction *>(o)) return QString::number(int(a->isChecked()));
    if (auto *e = qobject_cast<QLineEdit *>(o)) return e->text();
    if (auto *c = qobject_cast<QComboBox *>(o)) return c->currentText();
    if (auto *s = qobject_cast<QSpinBox *>(o)) return QString::number(s->value());
    if (auto *s = qobject_cast<QAbstractSlider *>(o)) return QString::number(s->value());
    (void)codec;
    return QStringLiteral("?");
}

void Change(QObject *o, const HiveValue &v) {
    // Applies a sample the same way Shown reads it. Numbers go to keys, checks, spins and sliders,
    // and text goes to edits and combos. A class not listed is left untouched.
    if (auto *h = qobject_cast<THotKey *>(o)) h->setShortcutCode(v.number);
    else if (auto *b = qobject_cast<QAbstractButton *>(o)) b->setChecked(v.number != 0);
    else if (auto *a = qobject_cast<QAction *>(o)) a->setChecked(v.number != 0);
    else if (auto *e = qobject_cast<QLineEdit *>(o)) e->setText(v.text);
    else if (auto *c = qobject_cast<QComboBox *>(o)) c->setCurrentText(v.text);
    else if (auto *s = qobject_cast<QSpinBox *>(o)) s->setValue(v.number);
    else if (auto *s = qobject_cast<QAbstractSlider *>(o)) s->setValue(v.number);
}

class ControlRoundTrip : public SettingsBinderTest, public ::testing::WithParamInterface<ControlCase> {};

} // namespace

TEST_P(ControlRoundTrip, AStoredValueLoadsAndAChangeStoresExactlyItsValueInItsKind) {
    const auto [id, index] = GetParam();
    const SettingRow &r = Setting(id);
    firstStart();
    const Sample s = SampleFor(id);

    // Radio groups: another member stored true, so the change checks this one.
    std::vector<SettingId> group;
    // The row's radio group is every Radio row sharing its change-effect text.
    if (r.codec == SettingCodec::Radio)
        for (const SettingRow &m : SettingsCatalogue())
            if (m.codec == SettingCodec::Radio && QString::fromUtf8(m.changeEffect) == QString::fromUtf8(r.changeEffect))
                group.push_back(m.id);
    // The origin's other axis stored too, so that only the moved one changes.
    if (id == SettingId::QslOriginX) Put(SettingId::QslOriginY, HiveValue::dword(0));
    // The X origin is stored as 0 for the same reason the comment above gives for Y.
    if (id == SettingId::QslOriginY) Put(SettingId::QslOriginX, HiveValue::dword(0));
    if (r.codec == SettingCodec::Radio) {
        // The other member is the group's first, unless this row is the first, in which case it is
        // the last.
        const SettingId other = group.front() == id ? group.back() : group.front();
        // Only the other member is stored as 1. The load then leaves this button unchecked, and
        // the click below must change exactly two values.
        for (SettingId m : group) Put(m, HiveValue::dword(m == other));
    } else {
        Put(id, index, s.stored);
    }
    // The mixer's boxes load only with a sound card.
    if (r.step == 32) Put(SettingId::SoundCard, HiveValue::dword(1));
    // The Kenwood speed box shows what is stored only for a Kenwood.
    if (id == SettingId::CatSpeed) {
        // The FT-840 flag is cleared and the Kenwood flag set, so the stored speed, not the fixed
        // 4800, is what the box shows.
        Put(SettingId::Ft840, HiveValue::dword(0));
        Put(SettingId::Kenwood, HiveValue::dword(1));
    }
    LoadSettings();

    // For the LPT choice, the control checked is the LPT2 button, which a stored "2" must check.
    QObject *o = r.codec == SettingCodec::LptChoice ? Nastroy->RadioButton3 : SettingTargetObject(id, index);
    ASSERT_NE(o, nullptr);
    // A radio was stored 0, so it loads unchecked. The LPT2 button must load checked. Every other
    // control must show the sample's value.
    if (r.codec == SettingCodec::Radio) EXPECT_EQ(Shown(o, r.codec), "0");
    else if (r.codec == SettingCodec::LptChoice) EXPECT_EQ(Shown(o, r.codec), "1") << "LPT2 loaded";
    else EXPECT_EQ(Shown(o, r.codec), s.shown);

    // The snapshot is taken after the load, so only the change's own writes can appear in the
    // diff.
    const auto before = Values();
    std::map<QString, QString> expected;
    if (r.codec == SettingCodec::Radio) {
        // Checking this radio unchecks the other, so both must be stored: this one 1 and the other
        // 0.
        static_cast<QRadioButton *>(o)->setChecked(true);
        const SettingId other = group.front() == id ? group.back() : group.front();
        expected[KeyOf(id)] = Dword(1);
        expected[KeyOf(other)] = Dword(0);
    } else if (r.codec == SettingCodec::LptChoice) {
        Nastroy->RadioButton1->setChecked(true);
        expected[KeyOf(id)] = QStringLiteral("\"1\"");
    } else {
        // `setTo` covers controls whose shown value differs from the stored one, such as an origin
        // bar set to 11 that stores 132.
        Change(o, s.setTo.value_or(s.changed));
        if (r.codec == SettingCodec::HotKey) {
            EXPECT_EQ(Values(), before) << "a hot key is stored when it loses the focus";
            FocusOut(static_cast<QWidget *>(o));
        }
        // Dword samples are expected as "dword:%08x". Strings are written quoted, as the file
        // holds them.
        expected[KeyOf(id, index)] = s.changed.kind == HiveKind::Dword ? Dword(s.changed.number)
                                                                       : u'"' + s.changed.text + u'"';
    }
    EXPECT_EQ(Changed(before, Values()), expected);
}

// Case names are "r<setting number>_<member>", with a non-family member written as 0, so each case
// can be run and named separately.
INSTANTIATE_TEST_SUITE_P(EveryControlRow, ControlRoundTrip, ::testing::ValuesIn(ControlRows()),
                         [](const ::testing::TestParamInfo<ControlCase> &p) {
                             return QStringLiteral("r%1_%2").arg(int(p.param.id)).arg(p.param.index < 0 ? 0 : p.param.index).toStdString();
                         });

// ---------------------------------------------------------------------------
// The loader's rules.

TEST_F(SettingsBinderTest, SamplesOfTheIssue) {
    firstStart();
    auto before = Values();
    // One box change must store exactly its own value, as dword 1.
    Nastroy->tfreq->setChecked(true);
    EXPECT_EQ(Changed(before, Values()), (std::map<QString, QString>{{KeyOf(SettingId::FieldFreq), "dword:00000001"}}));

    // The four COM radios are stored as a set, with only COM3 true, and the CAT link takes port 3
    // at once.
    Nastroy->om3->setChecked(true);
    EXPECT_EQ(Raw(SettingId::Com1)->number, 0);
    EXPECT_EQ(Raw(SettingId::Com2)->number, 0);
    EXPECT_EQ(Raw(SettingId::Com3)->number, 1);
    EXPECT_EQ(Raw(SettingId::Com4)->number, 0);
    EXPECT_EQ(ReadCatLinkSettings().comPort, 3);

    // 30 is stored as dword 0x1e, and the edit beside it follows the pair rule noted above.
    Nastroy->updo->setValue(30);
    EXPECT_EQ(Values()[KeyOf(SettingId::CwNormal)], "dword:0000001e");
    EXPECT_EQ(Nastroy->edit6->text(), "160");
    Nastroy->updo->setValue(100);
    EXPECT_EQ(Nastroy->edit6->text(), "20");

    // The menus issue builds CALL2; the shortcut reaches it once it exists.
    auto *call2 = new QAction(form1);
    call2->setObjectName("CALL2");
    Nastroy->delcall->setShortcutCode(0x4044);
    FocusOut(Nastroy->delcall);
    EXPECT_EQ(Values()[KeyOf(SettingId::ClearCallKey)], "dword:00004044");
    // The stored code 0x4044 is applied to the action as Ctrl+D.
    EXPECT_EQ(call2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    // The operator's way: the key typed, then the focus moved on.
    Nastroy->show();
    QApplication::setActiveWindow(Nastroy);
    Nastroy->wKey1->setFocus();
    before = Values();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // The typed F2 sets code 0x71 but stores nothing until the focus moves on.
    EXPECT_EQ(Nastroy->wKey1->shortcutCode(), 0x71);
    EXPECT_EQ(Values(), before);
    Nastroy->enterc->setFocus();
    EXPECT_EQ(Changed(before, Values()), (std::map<QString, QString>{{KeyOf(SettingId::SaveKey), "dword:00000071"}}));

    // The UTC offset at the window's OK only.
    {
        // Typing an offset stores nothing; only the window's OK button stores it.
        auto *utc = ResolveSettingTarget("gmtf/utc");
        static_cast<QLineEdit *>(utc)->setText("3");
        EXPECT_EQ(Raw(SettingId::Gmt)->text, "0");
        static_cast<QAbstractButton *>(ResolveSettingTarget("gmtf/SpeedButton1"))->click();
        EXPECT_EQ(Raw(SettingId::Gmt)->text, "3");
    }
}

// The QSL data member 19 is stored 5, yet the legacy Y origin "60" overrides it on load, and the
// new origin values are not created.
TEST_F(SettingsBinderTest, TheOriginAndGroupsLoadAsStoredAndNothingRunsWhileLoading) {
    ASSERT_TRUE(DetectFirstStart());
    Put(SettingId::QslData, 19, HiveValue::dword(5));
    Put(SettingId::QslOriginYLegacy, HiveValue::string("60"));
    LoadSettings();
    EXPECT_EQ(QslPositionTable[19], 60);
    EXPECT_FALSE(Raw(SettingId::QslOriginY)) << "the origin values are not created by the load";
    // Stored origins set table positions 19 and 20 directly. The bars show them divided by 12: 240
    // gives 20, and 120 gives 10.
    Put(SettingId::QslOriginY, HiveValue::dword(240));
    Put(SettingId::QslOriginX, HiveValue::dword(120));
    LoadSettings();
    EXPECT_EQ(QslPositionTable[19], 240);
    EXPECT_EQ(QslPositionTable[20], 120);
    EXPECT_EQ(Nastroy->sy->value(), 20);
    EXPECT_EQ(Nastroy->sx->value(), 10);

    // Two models stored true: the last loaded wins, and the caption follows.
    Put(SettingId::Ft840, HiveValue::dword(1));
    Put(SettingId::Kenwood, HiveValue::dword(1));
    // No port stored: none checked, the driver keeps its port.
    for (SettingId c : {SettingId::Com1, SettingId::Com2, SettingId::Com3, SettingId::Com4}) Put(c, HiveValue::dword(0));
    // CW work with the radio's mode, and a CW mode: loading keys nothing.
    Put(SettingId::CwWithMode, HiveValue::dword(1));
    Put(SettingId::Mode, HiveValue::string("CW"));
    Put(SettingId::CatSpeed, HiveValue::string("9600"));
    // The port's log is cleared so any keying during the load would show up as a write.
    port_.clear();
    LoadSettings();
    EXPECT_TRUE(Nastroy->kenwood1->isChecked());
    EXPECT_FALSE(Nastroy->ft840->isChecked());
    EXPECT_EQ(rxtx->windowTitle(), "Управление трансивером KENWOOD");
    EXPECT_EQ(ReadCatLinkSettings().speed, br9600);
    for (QRadioButton *b : {Nastroy->om1, Nastroy->om2, Nastroy->om3, Nastroy->om4}) EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(ReadCatLinkSettings().comPort, 0) << "the driver keeps its port";
    EXPECT_TRUE(port_.writes.empty());
    EXPECT_FALSE(glawnf->Timer1->Enabled());
    EXPECT_FALSE(glawnf->Timer3->Enabled());
    EXPECT_FALSE(form1->Timer3->isActive());
    EXPECT_EQ(form1->cb2->text(), "CW");

    // A radio other than Kenwood runs at 4800 whatever the box holds.
    Put(SettingId::Kenwood, HiveValue::dword(0));
    LoadSettings();
    EXPECT_EQ(ReadCatLinkSettings().speed, br4800);
    EXPECT_EQ(Nastroy->skorost->currentText(), "4800");
    EXPECT_EQ(Raw(SettingId::CatSpeed)->text, "9600");

    // LPT: only "1" is LPT1.
    for (const char *lpt : {"2", ""}) {
        // Both "2" and an empty text load the LPT2 addresses and check its button.
        Put(SettingId::Lpt, HiveValue::string(lpt));
        LoadSettings();
        EXPECT_EQ(LptDataPort.load(), 0x278) << lpt;
        EXPECT_EQ(LptControlPort.load(), 0x27A) << lpt;
        EXPECT_TRUE(Nastroy->RadioButton3->isChecked()) << lpt;
        EXPECT_FALSE(Nastroy->RadioButton1->isChecked()) << lpt;
    }
    // Picking LPT1 switches the addresses at once and stores "1".
    Nastroy->RadioButton1->setChecked(true);
    EXPECT_EQ(LptDataPort.load(), 0x378);
    EXPECT_EQ(Raw(SettingId::Lpt)->text, "1");

    // The look by its exact text; any other applies none.
    form1->ApplyClassicLayout();
    Put(SettingId::Look, HiveValue::string("авангард"));
    LoadSettings();
    EXPECT_EQ(form1->look(), QsoLook::Classic) << "no look applied";

    // Without a sound card nothing of the mixer is read (nor created).
    EXPECT_FALSE(Raw(SettingId::MixerLevel, 1));
    EXPECT_FALSE(Raw(SettingId::MixerLine1)->number == 0);
}

// The mixer sets each line to its level and mutes those whose box is off:
// it runs with a sound card only, once levels and boxes are loaded.
TEST_F(SettingsBinderTest, TheMixerBlockRunsWithASoundCardOnceItsLevelsAndBoxesAreLoaded) {
    ASSERT_TRUE(DetectFirstStart());
    // Level member 2 lands in MixerLevels[1], so stored members count from 1 and the array from 0.
    Put(SettingId::MixerLevel, 2, HiveValue::dword(30000));
    Put(SettingId::MixerLine2, HiveValue::dword(0));
    Put(SettingId::MixerLine4, HiveValue::dword(0));
    int runs = 0;
    std::vector<bool> boxes;
    qint32 level = 0;
    // The hook records how often the mixer step runs and what the boxes and level hold at that
    // moment. This proves they are loaded before it runs.
    SettingsLoaderHook.MixerBlock = [&] {
        ++runs;
        boxes = {form1->tlin->isChecked(), form1->tob1->isChecked(), form1->tob2->isChecked(), form1->tmc->isChecked()};
        level = MixerLevels[1];
    };
    LoadSettings();
    EXPECT_EQ(runs, 0) << "no sound card";
    Put(SettingId::SoundCard, HiveValue::dword(1));
    LoadSettings();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(level, 30000);
}

TEST_F(SettingsBinderTest, BadStoredValuesLoadTheirDefaultsAndStayStored) {
    ASSERT_TRUE(DetectFirstStart());
    // Each bad value is either the wrong kind, out of range, or an impossible key code or count.
    const struct {
        SettingId id;
        int index;
        HiveValue stored;
    } bad[] = {
        {SettingId::CwNormal, -1, HiveValue::dword(5)},
        {SettingId::CwFast, -1, HiveValue::string("fast")},
        {SettingId::Ptt, -1, HiveValue::dword(5000)},
        {SettingId::SaveKey, -1, HiveValue::dword(0x1234)},
        {SettingId::ClearCallKey, -1, HiveValue::dword(0x10044)},
        {SettingId::StickerGap, -1, HiveValue::dword(999)},
        {SettingId::QslPerCard, -1, HiveValue::string("0")},
        {SettingId::ReminderCount, -1, HiveValue::dword(5000)},
        {SettingId::AwardCount, -1, HiveValue::dword(-3)},
        {SettingId::QslData, 14, HiveValue::dword(500)},
        {SettingId::FieldFreq, -1, HiveValue::string("yes")},
    };
    // Each value is stored through the hive directly, so the loader meets it exactly as written.
    for (const auto &b : bad) Put(b.id, b.index, b.stored);
    LoadSettings();
    EXPECT_EQ(Nastroy->updo->value(), 50);
    EXPECT_EQ(Nastroy->updo1->value(), 37);
    EXPECT_EQ(Nastroy->UpDo10->value(), 100);
    EXPECT_EQ(Nastroy->wKey1->shortcutCode(), 112);
    EXPECT_EQ(Nastroy->delcall->shortcutCode(), 0);
    EXPECT_EQ(Nastroy->updown1->value(), 0);
    EXPECT_EQ(Nastroy->Edit5->text(), "0");
    EXPECT_EQ(Nastroy->edit20->text(), "1");
    EXPECT_EQ(time_r->strtimer->cell(0, 1), "") << "a corrupt count fills no rows";
    EXPECT_EQ(award->awardBox->count(), 0);
    EXPECT_EQ(QslPositionTable[14], 20);
    EXPECT_EQ(Nastroy->sh1->pos(), QPoint(10, 12));
    EXPECT_FALSE(Nastroy->tfreq->isChecked());
    // Every bad value must still be stored exactly as put there, in its kind, number and text,
    // since the load writes nothing back.
    for (const auto &b : bad) {
        const auto v = Raw(b.id, b.index);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->kind, b.stored.kind) << SettingName(b.id, b.index).toStdString();
        EXPECT_EQ(v->number, b.stored.number) << SettingName(b.id, b.index).toStdString();
        EXPECT_EQ(v->text, b.stored.text) << SettingName(b.id, b.index).toStdString();
    }
    EXPECT_TRUE(test::Dialogs().messages().empty()) << "the loader shows no message";
}

TEST_F(SettingsBinderTest, ListsGridsAndWindowsLoadAsStored) {
    ASSERT_TRUE(DetectFirstStart());
    Put(SettingId::ReminderCount, HiveValue::dword(2));
    for (int n = 0; n < 2; ++n) {
        // Members 0 and 1 get the dates "10.12.2026" and "11.12.2026".
        Put(SettingId::ReminderDate, n, HiveValue::string(QStringLiteral("1%1.12.2026").arg(n)));
        Put(SettingId::ReminderTime, n, HiveValue::string("12:00"));
        Put(SettingId::ReminderInfo, n, HiveValue::string(QStringLiteral("sked %1").arg(n)));
    }
    // The load must clear this memo's old text.
    time_r->Memo3->setPlainText("old");
    Put(SettingId::AwardCount, HiveValue::dword(3));
    Put(SettingId::AwardName, 0, HiveValue::string("RDA"));
    // Slot 1 is left unstored, yet the box still gets three entries.
    Put(SettingId::AwardName, 2, HiveValue::string("W-100-U"));
    // Column 3 is stored hidden and column 4 with width 0. The checks below expect 0 for the
    // hidden one and 80 for the zero width.
    Put(SettingId::LogGridWidth, 3, HiveValue::dword(150));
    Put(SettingId::LogGridShown, 3, HiveValue::dword(0));
    Put(SettingId::LogGridWidth, 4, HiveValue::dword(0));
    Put(SettingId::FindTop, HiveValue::dword(700));
    Put(SettingId::FindLeft, HiveValue::dword(-20));
    Put(SettingId::QsoTop, HiveValue::dword(5000));
    Put(SettingId::QsoLeft, HiveValue::dword(5000));
    Put(SettingId::AdboxTop, HiveValue::dword(40));
    Put(SettingId::AdboxLeft, HiveValue::dword(60));
    Put(SettingId::AntennaName, 3, HiveValue::string("Yagi 3el"));
    Put(SettingId::QslLayout, HiveValue::string("2QSL"));
    LoadSettings();

    // Member n fills row n + 1, with the date in column 2 and the text in column 1, so member 1's
    // date is at (0, 2).
    EXPECT_EQ(time_r->strtimer->cell(0, 2), "11.12.2026");
    EXPECT_EQ(time_r->strtimer->cell(2, 1), "sked 0");
    EXPECT_EQ(time_r->Memo3->toPlainText(), "");
    ASSERT_EQ(award->awardBox->count(), 3);
    EXPECT_EQ(award->awardBox->itemText(1), "") << "a free slot stays an empty entry";
    EXPECT_EQ(award->awardBox->itemText(2), "W-100-U");
    EXPECT_EQ(form1->str11->colWidth(3), 0);
    EXPECT_EQ(form1->str11->colWidth(4), 80);
    // The stored place 700 from the top and −20 from the left loads as (0, 0).
    EXPECT_EQ(poisk->pos(), QPoint(0, 0));
    // Left 60 and top 40 load as position (60, 40). The size stays 304×331 whatever is stored.
    EXPECT_EQ(ResolveSettingTarget("adbox")->property("pos").toPoint(), QPoint(60, 40));
    EXPECT_EQ(static_cast<QWidget *>(ResolveSettingTarget("adbox"))->size(), QSize(304, 331));
    // Stored off every screen: the primary screen's available top-left.
    EXPECT_EQ(form1->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    // Only the position falls back for an off-screen place. The size stays 770×600.
    EXPECT_EQ(form1->size(), QSize(770, 600));
    EXPECT_EQ(static_cast<QAbstractButton *>(ResolveSettingTarget("Ant/an3"))->text(), "Yagi 3el");
    // A stored layout name becomes ProgramDir/qsl/<name>.qsl.
    EXPECT_EQ(QslLayoutPath, ProgramDir + "/qsl/2QSL.qsl");
}

TEST_F(SettingsBinderTest, AHiveWithLinesItCannotParseKeepsThemThroughAToggle) {
    const QString file = SettingsRegistry->filePath();
    ReleaseSettingsRegistry();
    // These lines use value forms the parser does not model: binary, multi-string, the default
    // value and a broken dword. A rewrite must keep them byte for byte.
    const QByteArray kept[] = {
        "\"bin\"=hex:01,02,03",
        "\"multi\"=hex(7):41,00,00,00",
        "@=\"default\"",
        "\"bad\"=dword:zz",
    };
    // The file is written by hand in the exported form, with CRLF line ends.
    QByteArray text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\zelmor\\qso]\r\n";
    for (const QByteArray &k : kept) text += k + "\r\n";
    // A hex value continued onto a second line with a trailing backslash must be read as one
    // value.
    text += "\"long\"=hex(1):41,42,\\\r\n  43,00\r\n";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    CreateSettingsRegistry(file);
    // The qso key is present, so this is not a first start and no defaults are created over the
    // file.
    EXPECT_FALSE(DetectFirstStart()) << "the key exists";
    LoadSettings();
    // Toggling one box forces a full rewrite of the file.
    Nastroy->tfreq->setChecked(!Nastroy->tfreq->isChecked());
    const QByteArray after = Bytes(file);
    for (const QByteArray &k : kept) EXPECT_TRUE(after.contains(k)) << k.constData();
    const auto longValue = SettingsRegistry->value("Software\\zelmor\\qso", "long");
    ASSERT_TRUE(longValue);
    // The string bytes 41, 42, 43 with a closing 00 read as "ABC".
    EXPECT_EQ(longValue->text, "ABC") << "a continued value is read whole";
    EXPECT_EQ(Raw(SettingId::FieldFreq)->number, int(Nastroy->tfreq->isChecked()));
}

// ---------------------------------------------------------------------------
// The keyer and CAT effects.

TEST_F(SettingsBinderTest, SpeedAndDelayChangesRespectRunningTimers) {
    firstStart();
    // The load gave the keyer the stored times.
    ASSERT_NE(Keyer, nullptr);
    EXPECT_EQ(Keyer->normalElementMs(), 50);
    EXPECT_EQ(Keyer->fastElementMs(), 37);
    EXPECT_EQ(Keyer->pttMs(), 100);
    // Stopped keyer clock: the interval is set, the clock stays stopped.
    Nastroy->updo->setValue(64);
    // The keyer timer is stopped here, so only its interval changes and it stays stopped.
    EXPECT_EQ(Nastroy->edit6->text(), "92");
    EXPECT_EQ(Keyer->normalElementMs(), 64);
    EXPECT_EQ(glawnf->Timer1->Interval(), 64u);
    EXPECT_FALSE(glawnf->Timer1->Enabled());
    // Running: it runs on at the new element time.
    glawnf->Timer3->setInterval(37);
    // With the fast timer running, a new fast value must restart it at once with the new interval,
    // not stop it.
    glawnf->Timer3->setEnabled(true);
    ASSERT_TRUE(glawnf->Timer3->Enabled());
    Nastroy->updo1->setValue(44);
    EXPECT_TRUE(glawnf->Timer3->Enabled());
    EXPECT_EQ(glawnf->Timer3->Interval(), 44u);
    EXPECT_EQ(Nastroy->Panel26->text(), "132");
    glawnf->Timer3->setEnabled(false);

    // A lead or tail in progress completes with its own delay.
    form1->Timer3->start();
    // The PTT timer is running here. The keyer takes 500 at once, but the timer keeps 100 until it
    // stops, and only the next lead uses 500.
    Nastroy->UpDo10->setValue(500);
    EXPECT_EQ(Nastroy->Panel4->text(), "500");
    EXPECT_EQ(Keyer->pttMs(), 500) << "the keyer's next lead";
    EXPECT_EQ(form1->Timer3->interval(), 100);
    EXPECT_TRUE(form1->Timer3->isActive());
    EXPECT_TRUE(QTest::qWaitFor([] { return !form1->Timer3->isActive(); }, 5000));
    EXPECT_EQ(form1->Timer3->interval(), 500) << "the next lead takes the new delay";
    // With the timer stopped, the change applies straight away.
    Nastroy->UpDo10->setValue(320);
    EXPECT_EQ(form1->Timer3->interval(), 320);

    // A port chosen while the link is open waits for the next open, which
    // reads the buttons.
    Nastroy->om4->setChecked(true);
    // The COM choice reaches the link settings at once.
    EXPECT_EQ(ReadCatLinkSettings().comPort, 4);
    Nastroy->ft1000mp->setChecked(true);
    EXPECT_EQ(rxtx->windowTitle(), QString::fromUtf8("Управление трансивером  FT-1000\u041c\u0420"));
    // Picking a model stores all seven model flags, with only the chosen one true.
    for (SettingId m : {SettingId::Ft840, SettingId::Ft890, SettingId::Ft990, SettingId::Ft990_2, SettingId::Ft920,
                        SettingId::Ft1000mp, SettingId::Kenwood})
        EXPECT_EQ(Raw(m)->number, m == SettingId::Ft1000mp ? 1 : 0) << SettingName(m).toStdString();
}

// ---------------------------------------------------------------------------
// The dialog.

TEST_F(SettingsBinderTest, SectionsStandAtTheirPositionsAndTheTreeScrollsToThem) {
    firstStart();
    Nastroy->show();
    // Each section with a caption must sit at its table position and end before any later section
    // begins.
    for (const SettingsPage &p : SettingsPageTable) {
        if (!p.caption) continue;
        auto *g = static_cast<QGroupBox *>(Nastroy->section(QString::fromUtf8(p.caption)));
        ASSERT_NE(g, nullptr) << p.caption;
        EXPECT_EQ(g->y(), p.position) << p.caption;
        for (const SettingsPage &q : SettingsPageTable)
            if (q.caption && q.position > p.position) EXPECT_LE(g->y() + g->height(), q.position) << p.caption << " over " << q.caption;
    }
    auto node = [](const char *text) {
        const auto items = Nastroy->nast_menu->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    };
    QScrollBar *bar = Nastroy->nast_data->verticalScrollBar();
    // The bar starts at 300. Clicking these two nodes leaves it there, while the next two move it
    // to their own values.
    bar->setValue(300);
    Nastroy->nast_menuClick(node("Окно QSO"));
    Nastroy->nast_menuClick(node("Базы"));
    EXPECT_EQ(bar->value(), 300);
    Nastroy->nast_menuClick(node("Россия"));
    EXPECT_EQ(bar->value(), 4978);
    Nastroy->nast_menuClick(node("Своя станция"));
    EXPECT_EQ(bar->value(), 10760);
    // N1 hides the tree and N2 shows it again.
    Nastroy->N1->trigger();
    EXPECT_TRUE(Nastroy->nast_menu->isHidden());
    Nastroy->N2->trigger();
    EXPECT_FALSE(Nastroy->nast_menu->isHidden());
    Nastroy->hide();
}

TEST_F(SettingsBinderTest, ThePersonalOriginIsStoredAndDrawnAtTheNextShowing) {
    firstStart();
    Nastroy->show();
    // Each bar step is 12 stored units: X 10 is stored as 120, and Y 20 as 240.
    Nastroy->sx->setValue(10);
    Nastroy->sy->setValue(20);
    EXPECT_EQ(Raw(SettingId::QslOriginX)->number, 120);
    EXPECT_EQ(Raw(SettingId::QslOriginY)->number, 240);
    Nastroy->hide();
    {
        // The signals are blocked so the bars move back without storing. The next showing must
        // reload them from the stored values.
        const QSignalBlocker bx(Nastroy->sx), by(Nastroy->sy);
        Nastroy->sx->setValue(0);
        Nastroy->sy->setValue(0);
    }
    Nastroy->show();
    EXPECT_EQ(Nastroy->sx->value(), 10);
    EXPECT_EQ(Nastroy->sy->value(), 20);
    // The preview's white area runs from (10, 20) to (189, 129), and the probed points just
    // outside it keep the button face colour.
    const QImage img = Nastroy->Image4->pixmap().toImage();
    const QRgb face = Nastroy->palette().color(QPalette::Button).rgb();
    for (QPoint p : {QPoint(10, 20), QPoint(189, 129), QPoint(100, 70)}) EXPECT_EQ(img.pixel(p), qRgb(255, 255, 255)) << p.x() << ',' << p.y();
    for (QPoint p : {QPoint(9, 20), QPoint(10, 19), QPoint(190, 100), QPoint(100, 130), QPoint(300, 400)})
        EXPECT_EQ(img.pixel(p), face) << p.x() << ',' << p.y();
    // Moving one bar keeps the other axis.
    Nastroy->sx->setValue(11);
    // Moving only X rewrites X alone; Y keeps 240.
    EXPECT_EQ(Raw(SettingId::QslOriginY)->number, 240);
    EXPECT_EQ(Raw(SettingId::QslOriginX)->number, 132);
    Nastroy->hide();
}

TEST_F(SettingsBinderTest, TheBlockMarkerStoresOnceAndOnlyWhenADragMovedIt) {
    firstStart();
    Nastroy->show();
    const QString file = SettingsRegistry->filePath();
    // Presses, moves and releases are sent straight to Panel5, with the left button held until the
    // release.
    auto mouse = [](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, Nastroy->Panel5->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Nastroy->Panel5, &e);
    };
    QEvent enter(QEvent::Enter);
    // The Enter event on the marker comes before the drag starts.
    QCoreApplication::sendEvent(Nastroy->sh1, &enter);
    const QByteArray before = Bytes(file);
    mouse(QEvent::MouseButtonPress, {40, 30});
    // A drag in 10-pixel steps ends at (200, 150), which the coordinate panels show.
    for (int x = 40; x <= 200; x += 10) mouse(QEvent::MouseMove, {x, 150});
    EXPECT_EQ(Bytes(file), before) << "nothing is stored while the mouse moves";
    EXPECT_EQ(Nastroy->Panel7->text(), "X-200");
    EXPECT_EQ(Nastroy->Panel6->text(), "Y-150");
    mouse(QEvent::MouseButtonRelease, {200, 150});
    // Only the release stores, putting 126 in member 14 and 134 in member 15.
    EXPECT_EQ(Nastroy->sh1->pos(), QPoint(116, 126));
    EXPECT_EQ(Raw(SettingId::QslData, 14)->number, 126);
    EXPECT_EQ(Raw(SettingId::QslData, 15)->number, 134);
    // After the store, all members 0..20 exist in the hive.
    for (int n = 0; n <= 20; ++n) EXPECT_TRUE(Raw(SettingId::QslData, n)) << n;

    // A drag that leaves the marker where it was stores nothing.
    const QByteArray moved = Bytes(file);
    const QDateTime mtime = QFileInfo(file).lastModified();
    QCoreApplication::sendEvent(Nastroy->sh1, &enter);
    mouse(QEvent::MouseButtonPress, {200, 150});
    mouse(QEvent::MouseMove, {250, 170});
    mouse(QEvent::MouseButtonRelease, {250, 170});
    EXPECT_EQ(Bytes(file), moved);
    EXPECT_EQ(QFileInfo(file).lastModified(), mtime);
    Nastroy->hide();
}

TEST_F(SettingsBinderTest, PickersShowingAndShutDown) {
    firstStart();
    // A voice file for F4: stored as "F4" and shown at once.
    test::Dialogs().fileAnswers = {"/home/ivan/cq.wav"};
    // voiceButtons[2] belongs to F4, so its file is stored under member 4 and shows in Edit30.
    Nastroy->voiceButtons[2]->click();
    EXPECT_EQ(Raw(SettingId::VoiceFile, 4)->text, "/home/ivan/cq.wav");
    EXPECT_EQ(Nastroy->Edit30->text(), "/home/ivan/cq.wav");
    // Picking a file leaves the current directory at the program folder.
    EXPECT_EQ(QDir::currentPath(), ProgramDir);
    // The CD folder takes a closing separator; a root keeps its own.
    for (auto [chosen, shown] : {std::pair{"/media/cd", "/media/cd/"}, {"/", "/"}}) {
        // "/media/cd" gains a closing '/', while "/" is kept as it is.
        test::Dialogs().fileAnswers = {chosen};
        Nastroy->folderButton->click();
        EXPECT_EQ(Nastroy->Edit21->text(), shown);
        EXPECT_EQ(Raw(SettingId::CallbookCd)->text, shown);
    }
    // Giving no answer stands for a cancelled chooser.
    test::Dialogs().fileAnswers.clear();
    Nastroy->folderButton->click();
    EXPECT_EQ(Nastroy->Edit21->text(), "/") << "a cancelled chooser changes nothing";
    test::Dialogs().fileAnswers = {"/home/ivan/cb.dbf"};
    Nastroy->callbookButton->click();
    EXPECT_EQ(Raw(SettingId::CallbookFile)->text, "/home/ivan/cb.dbf");
    ASSERT_FALSE(test::Dialogs().calls.empty());
    // The last dialog call carries the callbook filter text.
    EXPECT_EQ(test::Dialogs().calls.back().text, "Colbook(.dbf)|*.dbf");

    // A path cp1251 cannot hold is not stored as "?": refused and told,
    // once while it is typed on, again once something was stored.
    test::Dialogs().clear();
    Nastroy->Edit15->setText("/home/jürgen/rpt.wav");
    EXPECT_EQ(Raw(SettingId::RepeatSound)->text, "");
    EXPECT_EQ(test::Dialogs().messages().size(), 1u);
    // Typing on with the path still unstorable adds no second message.
    Nastroy->Edit15->setText("/home/jürgen/rpt.wa");
    EXPECT_EQ(test::Dialogs().messages().size(), 1u);
    // A path that fits cp1251 stores.
    Nastroy->Edit15->setText("/home/ivan/rpt.wav");
    EXPECT_EQ(Raw(SettingId::RepeatSound)->text, "/home/ivan/rpt.wav");
    // A second unstorable path is refused and told again, and the stored path stays.
    Nastroy->Edit15->setText("/home/jürgen/rpt.wav");
    EXPECT_EQ(test::Dialogs().messages().size(), 2u);
    EXPECT_EQ(Raw(SettingId::RepeatSound)->text, "/home/ivan/rpt.wav");

    // The own station's page stores as typed and feeds the profile.
    QTest::keyClicks(Nastroy->stationEdits[0], "UA3ABC");
    // keyClicks types one character at a time, and the text stored after the last one is the whole
    // call, which also reaches the station profile.
    EXPECT_EQ(Raw(SettingId::StationCall)->text, "UA3ABC");
    EXPECT_EQ(StationProfile.call, "UA3ABC");

    // The log shown is the current one at each showing.
    LogFileName = "other.log";
    // Each showing copies the current LogFileName into Panel3. After it the names2.dat file
    // exists.
    Nastroy->show();
    EXPECT_EQ(Nastroy->Panel3->text(), "other.log");
    EXPECT_TRUE(QFileInfo::exists(ProgramDir + "/names2.dat"));
    // The UTC offset window comes up modal to the dialog, and the click
    // returns at once: no event loop of its own holds the clock and keyer.
    Nastroy->utcButton->click();
    EXPECT_TRUE(gmtf->isVisible());
    EXPECT_EQ(gmtf->windowModality(), Qt::WindowModal);
    gmtf->hide();
    Nastroy->hide();

    // Shut-down unchecks the time field's box, which stores it.
    Nastroy->tim1->setChecked(true);
    // The time box must be stored as 1 before shutting down, so the stored 0 afterwards comes from
    // the shut-down itself.
    ASSERT_EQ(Raw(SettingId::FieldTime)->number, 1);
    const QString file = SettingsRegistry->filePath();
    // ShutDown releases the hive, so it is opened again from the file to read what was written.
    ShutDown();
    CreateSettingsRegistry(file);
    EXPECT_EQ(Raw(SettingId::FieldTime)->kind, HiveKind::Dword);
    EXPECT_EQ(Raw(SettingId::FieldTime)->number, 0);
}

// ---------------------------------------------------------------------------
// The UTC offset: stored only when the dialog takes it, loaded as "0" when
// the file has none that reads.

TEST_F(SettingsBinderTest, TheUtcOffsetIsStoredOnlyWhenTheDialogAcceptsIt) {
    firstStart();
    ASSERT_TRUE(WriteSetting(SettingId::Gmt, "-3"));
    const QByteArray before = Bytes(SettingsRegistry->filePath());
    gmtf->show();
    // Each refused text keeps the window open, puts its message in the status bar, and leaves the
    // stored "-3" and the file bytes untouched.
    const struct {
        const char *text, *told;
    } refused[] = {{"", "Где-же время?"},
                   {"-", "Добавте еще цифру"},
                   {"+", "Добавте еще цифру"},
                   {"25", "от -12 ч. до 12 ч."},
                   {"abc", "от -12 ч. до 12 ч."}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.text);
        gmtf->utc->setText(QString::fromUtf8(c.text));
        gmtf->SpeedButton1->click();
        EXPECT_TRUE(gmtf->isVisible());
        EXPECT_EQ(gmtf->StBar1->currentMessage(), QString::fromUtf8(c.told));
        EXPECT_EQ(Raw(SettingId::Gmt)->text, "-3");
        EXPECT_EQ(Bytes(SettingsRegistry->filePath()), before);
    }
    // An accepted "+5" closes the window and is stored exactly as typed.
    gmtf->utc->setText("+5");
    gmtf->SpeedButton1->click();
    EXPECT_FALSE(gmtf->isVisible());
    EXPECT_EQ(Raw(SettingId::Gmt)->text, "+5");
}

TEST_F(SettingsBinderTest, AMissingOrUnreadableOffsetLoadsAsZeroToldOnceAndTheClockRuns) {
    ASSERT_TRUE(DetectFirstStart());
    const QString file = SettingsRegistry->filePath();
    const QByteArray full = Bytes(file);
    // The first start writes this exact line. Each case replaces it with its own line, or removes
    // it.
    const QByteArray line = "\"GMT\"=\"0\"\r\n";
    ASSERT_TRUE(full.contains(line));
    const struct {
        const char *what;
        QByteArray gmtLine;
    } cases[] = {{"missing", ""}, {"empty", "\"GMT\"=\"\"\r\n"}, {"a lone minus", "\"GMT\"=\"-\"\r\n"},
                 {"out of range", "\"GMT\"=\"25\"\r\n"}, {"unreadable", "\"GMT\"=hex(1):zz\r\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The caches are cleared before each load so the offset, the status text and the clock
        // fields must all come from this load.
        test::ReplaceSettingsFile(QByteArray(full).replace(line, c.gmtLine));
        gmtf->utc->setText("");
        form1->tim->clear();
        form1->data2->clear();
        StatusText.clear();
        LoadSettings();
        // Every bad or missing offset loads as "0", with a status message mentioning UTC.
        EXPECT_EQ(gmtf->utc->text(), "0");
        EXPECT_TRUE(StatusText.contains("UTC")) << StatusText.toStdString();
        // With the fake clock at 10:15 on 2024-05-01 and the loaded offset of 0, one launcher tick
        // must fill the time and date fields.
        test::Clock().time = QDateTime(QDate(2024, 5, 1), QTime(10, 15));
        LauncherHook.UpdateUtcDateTime(); // the launcher's clock ticks
        EXPECT_EQ(form1->tim->text(), "10:15");
        EXPECT_EQ(form1->data2->text(), "01.05.2024");
        // A stored text the dialog would not take stays until it is set.
        if (!c.gmtLine.isEmpty()) EXPECT_TRUE(Bytes(file).contains(c.gmtLine));
    }
}

// ---------------------------------------------------------------------------
// Settings files edited elsewhere.

// Saved as UTF-8 by a Linux editor: every Cyrillic setting loads, none is
// created again, the file is written back in cp1251 with the original
// aside, and the operator is told once.
TEST_F(SettingsBinderTest, AUtf8SettingsFileKeepsEveryCyrillicSetting) {
    ASSERT_TRUE(DetectFirstStart());
    // Values holding Cyrillic names and a non-default number are stored first, so the UTF-8 copy
    // has something to lose.
    ASSERT_TRUE(WriteSetting(SettingId::CwFast, qint32(45)));
    ASSERT_TRUE(WriteSetting(SettingId::QsoAtStart, false));
    ASSERT_TRUE(WriteSetting(SettingId::RepeatTable, false));
    ASSERT_TRUE(WriteSetting(SettingId::EnvelopeFont, "Курьер"));
    const QString file = SettingsRegistry->filePath();
    // The whole cp1251 file is converted to UTF-8 and put in place.
    const QByteArray utf8 = FromCp1251(Bytes(file)).toUtf8();
    test::Dialogs().clear();
    test::ReplaceSettingsFile(utf8);
    EXPECT_FALSE(DetectFirstStart());
    LoadSettings();
    EXPECT_EQ(Nastroy->updo1->value(), 45);
    EXPECT_FALSE(Nastroy->qso2->isChecked());
    EXPECT_FALSE(Nastroy->n24->isChecked());
    EXPECT_EQ(EnvelopeFontName, "Курьер");
    EXPECT_EQ(test::Dialogs().messages().size(), 1u);

    Nastroy->tfreq->setChecked(!Nastroy->tfreq->isChecked()); // any change writes the file
    const QString written = FromCp1251(Bytes(file));
    // Each Cyrillic value name must appear once in the rewritten file. 45 is written as dword
    // 0x2d.
    EXPECT_EQ(written.count(QStringLiteral("\"cw ускоренно\"=")), 1);
    EXPECT_EQ(written.count(QStringLiteral("\"qso окно\"=")), 1);
    EXPECT_TRUE(written.contains(QStringLiteral("\"cw ускоренно\"=dword:0000002d")));
    // The UTF-8 original is kept beside the file under a "registry.reg.utf8-" name. Rewriting it
    // adds no second message.
    const QStringList aside = QDir(path("")).entryList({"registry.reg.utf8-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(Bytes(path(aside[0])), utf8);
    EXPECT_EQ(test::Dialogs().messages().size(), 1u);
}

// `"cw ускоренно"=dword:` (no digits): the control gets the row's default,
// stderr names the value, and the line stays byte for byte until the
// operator changes that setting.
TEST_F(SettingsBinderTest, AValueTheFileCannotReadLoadsTheDefaultAndItsLineStaysUntilChanged) {
    firstStart();
    const QString file = SettingsRegistry->filePath();
    // The good line matches the first start's value 37 (0x25). The bad line keeps the name but has
    // no digits.
    const QByteArray good = ToCp1251(u"\"cw ускоренно\"=dword:00000025\r\n");
    const QByteArray bad = ToCp1251(u"\"cw ускоренно\"=dword:\r\n");
    QByteArray bytes = Bytes(file);
    ASSERT_TRUE(bytes.contains(good));
    bytes.replace(good, bad);
    test::ReplaceSettingsFile(bytes);
    {
        // Signals are blocked so 80 sits in the control without being stored. The load must then
        // set the default over it.
        const QSignalBlocker quiet(Nastroy->updo1);
        Nastroy->updo1->setValue(80);
    }
    // The loader reports the unreadable value on stderr, so the output is captured to look for its
    // name.
    testing::internal::CaptureStderr();
    LoadSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Nastroy->updo1->value(), 37);
    EXPECT_EQ(Nastroy->Panel26->text(), "146");
    EXPECT_NE(said.find("cw ускоренно"), std::string::npos) << said;
    EXPECT_EQ(Bytes(file), bytes) << "the load writes nothing";

    // A change to another setting rewrites the file but leaves the bad line as it was.
    Nastroy->tfreq->setChecked(!Nastroy->tfreq->isChecked());
    EXPECT_TRUE(Bytes(file).contains(bad)) << "another change leaves the line as it was";
    // Storing 40 replaces the bad line with dword 0x28.
    Nastroy->updo1->setValue(40);
    EXPECT_FALSE(Bytes(file).contains(bad));
    EXPECT_TRUE(Bytes(file).contains(ToCp1251(u"\"cw ускоренно\"=dword:00000028\r\n")));
}

// A read-only settings file (as an unprivileged user in a child when the
// tests run as root): a picked voice file shows and is held, and the
// operator was told once, at the start.
TEST_F(SettingsBinderTest, WithAReadOnlySettingsFileAPickedVoiceFileShows) {
    ASSERT_TRUE(DetectFirstStart());
    const QString file = SettingsRegistry->filePath();
    ReleaseSettingsRegistry();
    const QByteArray before = Bytes(file);
    // The file is made read-only, and the folder readable and searchable but not writable, so no
    // file can be created there either.
    const auto read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(file, read);
    QFile::setPermissions(path(""), read | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const int rc = test::RunInChild([&] {
        // Root ignores file permissions, so the child drops to user 65534 first and returns 9 if
        // that fails. Each other return code marks the step that failed.
        if (geteuid() == 0 && setuid(65534) != 0) return 9;
        StatusText.clear();
        CreateSettingsRegistry(file);
        // Opening a read-only hive must say that changes will not be saved, and only then, at the
        // start.
        if (!StatusText.contains("не будут сохранены")) return 1;
        LoadSettings();
        StatusText.clear();
        test::Dialogs().fileAnswers = {"/home/ivan/cq.wav"};
        Nastroy->voiceButtons[2]->click();
        if (Nastroy->Edit30->text() != "/home/ivan/cq.wav") return 2;
        if (!StatusText.isEmpty()) return 3;
        test::Dialogs().fileAnswers = {"/home/ivan/qrz.wav"};
        Nastroy->voiceButtons[3]->click();
        if (Nastroy->Edit31->text() != "/home/ivan/qrz.wav" || Nastroy->Edit30->text() != "/home/ivan/cq.wav") return 4;
        if (!StatusText.isEmpty()) return 5;
        return 0;
    });
    // The owner's permissions are restored before the checks so the fixture can remove the folder.
    // The hive is then reopened for TearDown.
    QFile::setPermissions(path(""), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Bytes(file), before);
    CreateSettingsRegistry(file);
}
