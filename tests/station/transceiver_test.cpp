// The transceiver link end to end: every window, real timers, a fake rig on a
// pseudo-terminal linked as COM2. And Hamlib's rigctl against the same fake
// rig, to show that the program's command bytes are the ones Hamlib sends.
#include "station/catsettings.h"
#include "station/rxtx.h"
#include "station/settingsbinder.h"
#include "tests/logbook/qsowindow_fixture.h"
#include "tests/station/fakerig.h"

#include "logbook/settingscatalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QScatterSeries>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>
#include <iostream>

namespace zelmor::test {
namespace {

// Spaces are removed so that blocks can be written in spaced hex in the tests.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }
std::string Show(const std::vector<QByteArray> &v) {
    std::string s;
    // Each block is shown both as hex and as raw text, so failure output is readable for both the
    // Yaesu binary blocks and the Kenwood text commands.
    for (const QByteArray &b : v) s += "[" + b.toHex(' ').toStdString() + " \"" + b.toStdString() + "\"] ";
    return s;
}
// Only a whole block that matches exactly counts.
bool Contains(const std::vector<QByteArray> &v, const QByteArray &b) { return std::find(v.begin(), v.end(), b) != v.end(); }

class TransceiverTest : public QsoWindowTest {
protected:
    void SetUp() override {
        QsoWindowTest::SetUp();
        // The fake rig needs a working pseudo-terminal. The slave is linked as com2 in
        // DosDevicesDir, so the program's COM2 opens it.
        ASSERT_TRUE(pty.ok());
        QDir().mkpath(DosDevicesDir());
        link = DosDevicesDir() + "/com2";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(pty.slavePath(), link));
        // The canonical path is what the status messages name after "COM2".
        device = QFileInfo(pty.slavePath()).canonicalFilePath();
        // COM2 and the FT-890 are selected for every test. A test that uses another model checks
        // it itself.
        Nastroy->om2->setChecked(true);
        Nastroy->ft890->setChecked(true);
        StatusText.clear();
    }
    void TearDown() override {
        rig.reset();
        QsoWindowTest::TearDown();
        QFile::remove(link);
    }
    void startRig(RadioModel m, qint64 hz, const char *mode) {
        rig = std::make_unique<FakeRig>(m, pty);
        rig->frequencyHz = hz;
        // otherHz is the frequency that vfoa shows, 14.025.00, in the first test.
        rig->otherHz = 14025000;
        rig->mode = mode;
    }
    // The same label release switches the link on or off, depending on its state.
    void radio() { glawnf->LabelRelease(glawnf->Label10); }
    bool anyBlockWithOpcode(quint8 op) const {
        // Five-byte blocks with the opcode in the last byte. Tests use 0x0F: the PTT-off block 00
        // 00 00 00 0F ends with it.
        return std::any_of(rig->commands.begin(), rig->commands.end(),
                           [op](const QByteArray &b) { return b.size() == 5 && quint8(b[4]) == op; });
    }
    PseudoTerminal pty;
    std::unique_ptr<FakeRig> rig;
    QString link, device;
};

TEST_F(TransceiverTest, RadioShowsTheRigsFrequencyBandAndModeAndTheQsoTakesIt) {
    startRig(RadioModel::ft890, 14235000, "USB");
    radio();
    EXPECT_EQ(form1->Label5->text(), "Вкл.");
    EXPECT_TRUE(form1->N48->isEnabled());
    QElapsedTimer shown;
    shown.start();
    // About 1.7 s on an idle machine: the first request at 700 ms, its reply
    // decoded a second later.
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    std::cout << "link on to frequency shown: " << shown.elapsed() << " ms\n";
    EXPECT_EQ(form1->vfoa->text(), "14.025.00");
    EXPECT_EQ(form1->cb1->text(), "14  Mhz");
    EXPECT_EQ(form1->cb2->text(), "SSB");
    EXPECT_EQ(form1->lsb->text(), "USB");
    ASSERT_EQ(form1->chart2.series5.size(), 1u);
    // The chart takes the frequency in kHz.
    EXPECT_EQ(form1->chart2.series5[0], QPointF(14235, 0));
    EXPECT_EQ(form1->Series5->count(), 1);
    EXPECT_EQ(form1->Series6->count(), 1);
    // The first block sent is the status request, 00 00 00 02 10.
    EXPECT_EQ(rig->commands.front(), Hex("00 00 00 02 10")); // the link starts with a status request
    analyse("UA3ABC");
    EXPECT_EQ(form1->pFreq->text(), "14.235.00");
    EXPECT_TRUE(Dialogs().calls.empty());
}

TEST_F(TransceiverTest, MenuCommandsReachTheRigAndTransmitEndsBeforeTheLinkCloses) {
    startRig(RadioModel::ft890, 14235000, "USB");
    radio();
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    form1->call->setText("14025");
    // The call field's digits are taken as the frequency in kHz and the field is emptied. The
    // block for 14025 must then reach the rig, and the next poll shows it.
    rxtx->N50Click();
    EXPECT_EQ(form1->call->text(), "");
    QTRY_VERIFY_WITH_TIMEOUT(Contains(rig->commands, Hex("00 25 40 01 0A")), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.025.00"), 20000);

    rxtx->PTT1Click();
    EXPECT_FALSE(rxtx->Label1->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(rig->ptt, 20000);
    radio(); // link off while transmitting
    EXPECT_EQ(form1->Label5->text(), "Выкл.");
    // The transmit label is hidden at once, while the port closes only afterwards, asynchronously.
    EXPECT_TRUE(rxtx->Label1->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!rxtx->port1->IsComPortOpen(), 20000);
    // What went out before the port closed reaches the rig in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(!rig->ptt, 20000);
    QTest::qWait(200);
    EXPECT_EQ(rig->commands.back(), Hex("00 00 00 00 0F"));
    // Whatever the timing of the close, the rig gets whole five-byte blocks only.
    EXPECT_EQ(rig->received.size() % 5, 0); // never half a block
}

TEST_F(TransceiverTest, ShutDownWhileTransmittingSendsPttOffAtOnce) {
    startRig(RadioModel::ft890, 14235000, "USB");
    radio();
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    rxtx->PTT1Click();
    QTRY_VERIFY_WITH_TIMEOUT(rig->ptt, 20000);
    glawnf->close();
    // The port is already closed right after close() returns, and the PTT-off block still reaches
    // the rig.
    EXPECT_FALSE(rxtx->port1->IsComPortOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!rig->ptt, 20000);
    EXPECT_EQ(rig->commands.back(), Hex("00 00 00 00 0F"));
    EXPECT_EQ(rig->received.size() % 5, 0);
}

TEST_F(TransceiverTest, ASilentRigSwitchesTheLinkOffAndTheProgramGoesOn) {
    startRig(RadioModel::ft890, 14235000, "USB");
    rig->silent = true;
    radio();
    ASSERT_EQ(form1->Label5->text(), "Вкл.");
    QTRY_COMPARE_WITH_TIMEOUT(form1->Label5->text(), QString("Выкл."), 40000);
    EXPECT_EQ(StatusText, "Трансивер не отвечает: COM2 (" + device + ")");
    EXPECT_FALSE(form1->N48->isEnabled());
    EXPECT_FALSE(rxtx->Timer3->isActive());
    // The rig never transmitted, so no PTT-off block was sent.
    EXPECT_FALSE(anyBlockWithOpcode(0x0F));
    // Three requests went out whole and unanswered; on a busy machine a
    // fourth may have been on its way and is let finish.
    EXPECT_GE(rig->commands.size(), 3u);
    EXPECT_LE(rig->commands.size(), 4u);
    // Every block sent was the status request.
    for (const QByteArray &c : rig->commands) EXPECT_EQ(c, Hex("00 00 00 02 10"));
    EXPECT_TRUE(Dialogs().calls.empty());
    analyse("UA3ABC");
    // With the link off, a QSO is still analysed and logged.
    form1->SaveQso();
    ASSERT_EQ(logRecords().size(), 1u);
    EXPECT_EQ(logRecords()[0].call, "UA3ABC");
}

// A rig whose replies are garbled: each model's status block, or Kenwood
// answer, altered so that it cannot be one.
struct Garbled {
    const char *name;
    RadioModel model;
    qint64 hz;
    const char *mode;
    const char *shown; // vfob once the rig's real reply was decoded
    std::function<QByteArray(const QByteArray &)> garble;
};

// `bytes` big-endian bytes of `value` put at `at`.
std::function<QByteArray(const QByteArray &)> Put(int at, int bytes, quint64 value) {
    return [=](const QByteArray &reply) {
        QByteArray r = reply;
        quint64 v = value;
        for (int i = bytes - 1; i >= 0 && at + i < r.size(); --i, v >>= 8) r[at + i] = char(v & 0xFF);
        return r;
    };
}
std::function<QByteArray(const QByteArray &)> Always(const char *text) {
    // Every reply becomes this text, whatever the request.
    return [text](const QByteArray &) { return QByteArray(text); };
}

// Lets gtest print the parameter by its name.
void PrintTo(const Garbled &g, std::ostream *os) { *os << g.name; }

class GarbledReplyTest : public TransceiverTest, public ::testing::WithParamInterface<Garbled> {};

TEST_P(GarbledReplyTest, ChangeNothingAndCountAsSilence) {
    const Garbled &c = GetParam();
    QRadioButton *models[] = {Nastroy->ft840, Nastroy->ft890, Nastroy->ft990, Nastroy->ft990_2,
                              Nastroy->ft920, Nastroy->ft1000mp, Nastroy->kenwood1};
    // The array is indexed by the enum's value, so its order must follow RadioModel's.
    models[int(c.model)]->setChecked(true);
    startRig(c.model, c.hz, c.mode);
    radio();
    // The FT-990 (2) polls every 5 s. (QtTest's QTRY macros only return
    // from the test when they fail; these waits fail it.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return form1->vfob->text() == c.shown && form1->lsb->text() == c.mode; }, 30000))
        << form1->vfob->text().toStdString() << " " << form1->lsb->text().toStdString();
    const QString vfob = form1->vfob->text(), vfoa = form1->vfoa->text(), band = form1->cb1->text(),
                  mode = form1->cb2->text(), label = form1->lsb->text();
    const auto point = form1->chart2.series5;

    // From here on, every reply is altered.
    rig->garble = c.garble;
    ASSERT_TRUE(QTest::qWaitFor([] { return form1->Label5->text() == "Выкл."; }, 60000)) << "the link stayed on";
    // A garbled reply counts as no reply, so the link goes off with the same message as for a
    // silent rig, and every field keeps its value.
    EXPECT_EQ(StatusText, "Трансивер не отвечает: COM2 (" + device + ")");
    EXPECT_EQ(form1->vfob->text(), vfob);
    EXPECT_EQ(form1->vfoa->text(), vfoa);
    EXPECT_EQ(form1->cb1->text(), band);
    EXPECT_EQ(form1->cb2->text(), mode);
    EXPECT_EQ(form1->lsb->text(), label);
    EXPECT_EQ(form1->chart2.series5, point);
    EXPECT_TRUE(Dialogs().calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachModel, GarbledReplyTest,
    ::testing::Values(
        // Frequencies no rig of the model can tune, in either VFO.
        Garbled{"Ft890_122MHz", RadioModel::ft890, 14235000, "USB", "14.235.00", Put(2, 3, 12232869)},
        Garbled{"Ft990_SecondVfo167MHz", RadioModel::ft990, 7045000, "CW", "7.045.00", Put(17, 3, 0xFFFFFF)},
        Garbled{"Ft990Mode2_ZeroHz", RadioModel::ft990_2, 21300000, "USB", "21.300.00", Put(21, 3, 0)},
        Garbled{"Ft920_40MHz", RadioModel::ft920, 14235000, "USB", "14.235.00", Put(1, 4, 40000000)},
        Garbled{"Ft1000mp_100MHz", RadioModel::ft1000mp, 14235000, "USB", "14.235.00", Put(1, 4, 160000000)},
        // A mode code the model does not have.
        Garbled{"Ft840_Mode7", RadioModel::ft840, 3650000, "LSB", "3.650.00", Put(7, 1, 7)},
        // Kenwood: a frequency past every Kenwood rig, a letter among the
        // digits, a digit too many before the terminator, no mode digit.
        Garbled{"Kenwood_12GHz", RadioModel::kenwood1, 7045000, "CW", "07.045.00", Always("FA12345678901;")},
        Garbled{"Kenwood_Letter", RadioModel::kenwood1, 7045000, "CW", "07.045.00", Always("FA0001423500O;")},
        Garbled{"Kenwood_Terminator", RadioModel::kenwood1, 7045000, "CW", "07.045.00", Always("FA000142350000;")},
        Garbled{"Kenwood_Mode", RadioModel::kenwood1, 7045000, "CW", "07.045.00", Always("MD0;")}),
    [](const ::testing::TestParamInfo<Garbled> &info) { return std::string(info.param.name); });

TEST_F(TransceiverTest, ARigSendingOnlyNoiseIsShownAsNoReadingAndTheLinkGoesOff) {
    startRig(RadioModel::ft890, 14235000, "USB");
    rig->silent = true;
    // 24 bytes every 50 ms, 20 times a second: 480 bytes a second.
    rig->startNoise(24, 50); // some 480 bytes a second, as a wrong speed gives
    // The preset values let the test see that the noise changes nothing shown.
    form1->vfob->setText("7.045.00");
    form1->cb1->setText("7.0 Mhz");
    const QString vfoa = form1->vfoa->text(), mode = form1->cb2->text();
    radio();
    ASSERT_TRUE(QTest::qWaitFor([] { return form1->Label5->text() == "Выкл."; }, 40000)) << "the link stayed on";
    EXPECT_EQ(StatusText, "Трансивер не отвечает: COM2 (" + device + ")");
    EXPECT_EQ(form1->vfob->text(), "7.045.00");
    EXPECT_EQ(form1->vfoa->text(), vfoa);
    EXPECT_EQ(form1->cb1->text(), "7.0 Mhz");
    EXPECT_EQ(form1->cb2->text(), mode);
    EXPECT_FALSE(rxtx->Timer3->isActive());
    EXPECT_TRUE(Dialogs().calls.empty());
    rig->stopNoise();
}

TEST_F(TransceiverTest, AnUnpluggedRigSwitchesTheLinkOffWithTheSystemsReason) {
    startRig(RadioModel::ft890, 14235000, "USB");
    radio();
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    // The fake goes first, then both ends of the pty close, as when a cable is pulled.
    rig.reset();
    pty.closeMaster();
    pty.closeSlave();
    QTRY_COMPARE_WITH_TIMEOUT(form1->Label5->text(), QString("Выкл."), 20000);
    EXPECT_TRUE(StatusText.startsWith("Порт трансивера COM2 (" + device + "): ")) << StatusText.toStdString();
    // Something must follow the prefix: the system's reason.
    EXPECT_GT(StatusText.size(), QString("Порт трансивера COM2 (" + device + "): ").size());
    EXPECT_TRUE(Dialogs().calls.empty());
}

TEST_F(TransceiverTest, AFailedOpenNamesThePortAndTheReason) {
    QFile::remove(link);
    // The link points at a path that does not exist.
    ASSERT_TRUE(QFile::link(path("gone"), link));
    radio();
    EXPECT_EQ(form1->Label5->text(), "Выкл.");
    // The message names the link's target, followed by the system's error text.
    EXPECT_EQ(StatusText, "Не удалось открыть порт трансивера COM2 (" + path("gone") + "): No such file or directory");
    EXPECT_TRUE(Dialogs().calls.empty());
}

TEST_F(TransceiverTest, KenwoodAtTheSettingsSpeed) {
    Nastroy->kenwood1->setChecked(true);
    Nastroy->skorost->setCurrentText("9600");
    startRig(RadioModel::kenwood1, 7045000, "CW");
    radio();
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("07.045.00"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(form1->lsb->text(), QString("CW"), 20000);
    EXPECT_EQ(form1->cb1->text(), "7.0 Mhz");
    // For a Kenwood, the settings' speed is used.
    EXPECT_EQ(rxtx->port1->ComPortSpeed(), br9600);
    EXPECT_EQ(rxtx->windowTitle(), "Управление трансивером KENWOOD");
    ASSERT_GE(rig->commands.size(), 3u);
    // The Kenwood link starts with FA;, FB; and MD;, in that order.
    EXPECT_EQ(rig->commands[0], "FA;");
    EXPECT_EQ(rig->commands[1], "FB;");
    EXPECT_EQ(rig->commands[2], "MD;");
}

TEST_F(TransceiverTest, PollOnCommandAndWhileTyping) {
    startRig(RadioModel::ft890, 14235000, "USB");
    // rxtx_1 polls only on request.
    Nastroy->rxtx_1->setChecked(true);
    radio();
    // Two ticks, then the poll stops until asked again.
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!rxtx->Timer3->isActive(), 20000);
    // Two ticks, two requests.
    QTRY_COMPARE_WITH_TIMEOUT(rig->commands.size(), size_t(2), 20000);
    const size_t asked = rig->commands.size();
    rig->frequencyHz = 14100000;
    rxtx->N6Click();
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.100.00"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!rxtx->Timer3->isActive(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(rig->commands.size(), asked + 2, 20000);
    QTest::qWait(1500);
    // The 1.5 s wait shows that the poll really stopped.
    EXPECT_EQ(rig->commands.size(), asked + 2); // and no more

    Nastroy->rxtx_1->setChecked(false);
    Nastroy->rxtx_call->setChecked(true);
    rig->frequencyHz = 14200000;
    // With rxtx_call, typing in the call field starts the poll timer at once.
    form1->call->setText("U");
    EXPECT_TRUE(rxtx->Timer3->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.200.00"), 20000);
}

TEST_F(TransceiverTest, ChannelsThroughTheScrollBar) {
    startRig(RadioModel::ft890, 14235000, "USB");
    radio();
    rxtx->N13Click();
    // With no channels stored, the scroll bar stays disabled.
    EXPECT_EQ(StatusText, "Каналы памяти пусты");
    EXPECT_FALSE(form1->ch12->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    // Each N54Click stores the frequency shown as a channel. Two give channels 0 and 1, so the
    // maximum is 1.
    rxtx->N54Click();
    rig->frequencyHz = 7045000;
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("7.045.00"), 20000);
    rxtx->N54Click();
    showWindow();
    rxtx->N13Click();
    EXPECT_TRUE(form1->ch12->isEnabled());
    EXPECT_EQ(form1->ch12->maximum(), 1);
    form1->ch12->setValue(1);
    // Moving to a channel shows its frequency on the status line without tuning. Return tunes,
    // Escape leaves.
    form1->ch12->setValue(0);
    EXPECT_EQ(StatusText, "Канал памяти № 0 частота 14.235.00");
    key(form1->ch12, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(form1->vfob->text(), QString("14.235.00"), 20000);
    key(form1->ch12, Qt::Key_Escape);
    EXPECT_FALSE(form1->ch12->isEnabled());
}

// Runs rigctl against the fake rig; the fake answers from the event loop.
std::vector<QByteArray> Rigctl(FakeRig &rig, const QString &device, int hamlibModel, const QStringList &command) {
    // The list is cleared, so the returned blocks are this run's only.
    rig.commands.clear();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // cache_timeout=0 makes rigctl read from the rig each time, so it sees the fake's state as it
    // changes.
    p.start("rigctl", QStringList{"-m", QString::number(hamlibModel), "-r", device, "-s", "4800", "-C",
                                  "cache_timeout=0"} + command);
    // An empty result fails every Contains check below.
    if (!p.waitForStarted(10000)) return {};
    // Waiting through qWaitFor keeps the event loop running, and with it the fake's replies. A run
    // over 60 s is killed, keeping what was sent.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) {
        p.kill();
        p.waitForFinished();
    }
    return rig.commands;
}

TEST_F(TransceiverTest, CommandBytesAreHamlibsForTheSameRig) {
    if (QStandardPaths::findExecutable("rigctl").isEmpty()) GTEST_SKIP() << "rigctl (libhamlib-utils) not installed";
    struct Model {
        RadioModel ours;
        int hamlib;
    };
    // The Hamlib model numbers are the IDs passed to rigctl with -m.
    const Model ft840{RadioModel::ft840, 1011}, ft890{RadioModel::ft890, 1015}, ft920{RadioModel::ft920, 1014},
        ft990{RadioModel::ft990, 1016}, ft1000mp{RadioModel::ft1000mp, 1024}, ts570{RadioModel::kenwood1, 2004};
    struct Row {
        const char *name;
        QStringList command;
        std::function<QByteArray(RadioModel)> ours;
        std::vector<Model> models;
    };
    const std::vector<Row> rows = {
        {"set 14.025.00", {"F", "14025000"}, [](RadioModel m) { return *SetFrequencyCommand(m, "14025"); },
         {ft840, ft890, ft920, ft990, ft1000mp, ts570}},
        {"VFO-b", {"V", "VFOB"}, [](RadioModel m) { return VfoCommand(m, true); }, {ft840, ft890, ft920, ft990, ts570}},
        {"VFO-a", {"V", "VFOA"}, [](RadioModel m) { return VfoCommand(m, false); }, {ft840, ft890, ft920, ts570}},
        // (Hamlib's FT-990 takes VFO-a for done against this fake rig; its
        // VFO-b shows the same block layout.)
        {"LSB", {"M", "LSB", "0"}, [](RadioModel m) { return ModeCommand(m, CatMode::Lsb); }, {ft920, ft990, ft1000mp, ts570}},
        {"USB", {"M", "USB", "0"}, [](RadioModel m) { return ModeCommand(m, CatMode::Usb); }, {ft920, ft990, ft1000mp, ts570}},
        {"CW", {"M", "CW", "0"}, [](RadioModel m) { return ModeCommand(m, CatMode::Cw); }, {ft840, ft890, ft920, ft990, ts570}},
        {"SPLIT on", {"S", "1", "VFOB"}, [](RadioModel m) { return SplitCommand(m, true); }, {ft840, ft890, ft920, ft1000mp, ts570}},
        {"PTT on", {"T", "1"}, [](RadioModel m) { return PttCommand(m, true); }, {ft840, ft890, ft920, ft990, ft1000mp, ts570}},
        {"PTT off", {"T", "0"}, [](RadioModel m) { return PttCommand(m, false); }, {ft840, ft890, ft920, ft990, ft1000mp, ts570}},
        {"Lock on", {"U", "LOCK", "1"}, [](RadioModel m) { return LockCommand(m, true); }, {ft990, ts570}},
        {"A=B", {"G", "CPY"}, EqualizeVfosCommand, {ft990}},
        {"status", {"f"}, StatusRequest, {ft990, ft920, ft1000mp}},
    };
    // One rigctl run per model, every command in a row: the rig's state
    // follows, so each set differs from what the rig reports before it.
    for (const Model &m : {ft840, ft890, ft920, ft990, ft1000mp, ts570}) {
        SCOPED_TRACE("Hamlib model " + std::to_string(m.hamlib));
        QStringList commands;
        for (const Row &row : rows)
            if (std::any_of(row.models.begin(), row.models.end(), [&](const Model &x) { return x.hamlib == m.hamlib; }))
                commands << row.command;
        // Somewhere else than the commands ask for: Hamlib skips a set the
        // rig already reports.
        startRig(m.ours, 7000000, "FM");
        rig->otherHz = 7000000;
        const std::vector<QByteArray> sent = Rigctl(*rig, pty.slavePath(), m.hamlib, commands);
        for (const Row &row : rows) {
            if (std::none_of(row.models.begin(), row.models.end(), [&](const Model &x) { return x.hamlib == m.hamlib; }))
                continue;
            SCOPED_TRACE(row.name);
            const QByteArray ours = row.ours(m.ours);
            // The Kenwood texts go out one command at a time.
            if (IsKenwood(m.ours)) {
                // split() also yields an empty piece after the last ';', which is skipped. Each
                // piece is matched with its ';' put back.
                for (const QByteArray &part : ours.split(';')) {
                    if (!part.isEmpty()) {
                        EXPECT_TRUE(Contains(sent, part + ';')) << Show(sent);
                    }
                }
            } else {
                // A Yaesu block must appear whole among the blocks rigctl sent.
                EXPECT_TRUE(Contains(sent, ours)) << Show(sent);
            }
        }
    }
}

TEST_F(TransceiverTest, CatSettingsAreStoredAndLoaded) {
    // Clicks before this line would not be stored.
    LoadSettings(); // the controls' writers are bound at its end
    Nastroy->om3->click();
    Nastroy->ft920->click();
    EXPECT_EQ(rxtx->windowTitle(), "Управление трансивером  FT-920");
    Nastroy->skorost->setCurrentText("19200");
    Nastroy->cw_ssb->click();
    EXPECT_TRUE(ReadSettingBool(SettingId::Com3));
    EXPECT_FALSE(ReadSettingBool(SettingId::Com2));
    EXPECT_TRUE(ReadSettingBool(SettingId::Ft920));
    EXPECT_FALSE(ReadSettingBool(SettingId::Ft890));
    EXPECT_EQ(ReadSettingString(SettingId::CatSpeed), "19200");
    EXPECT_TRUE(ReadSettingBool(SettingId::CwWithMode));

    {
        // The controls put out of step with the store, unseen by it.
        const QSignalBlocker a(Nastroy->om1), b(Nastroy->om3), c(Nastroy->cw_ssb);
        Nastroy->om1->setChecked(true);
        Nastroy->cw_ssb->setChecked(false);
    }
    LoadSettings();
    EXPECT_TRUE(Nastroy->om3->isChecked());
    EXPECT_TRUE(Nastroy->ft920->isChecked());
    EXPECT_TRUE(Nastroy->cw_ssb->isChecked());
    // A non-Kenwood model loads 4800, whatever the store holds, here 19200.
    EXPECT_EQ(Nastroy->skorost->currentText(), "4800"); // not a Kenwood
    CatLinkSettings s = ReadCatLinkSettings();
    EXPECT_EQ(s.model, RadioModel::ft920);
    EXPECT_EQ(s.comPort, 3);
    EXPECT_EQ(s.speed, br4800);

    Nastroy->kenwood1->click();
    Nastroy->skorost->setCurrentText("2400");
    LoadSettings();
    // A Kenwood keeps the stored speed.
    EXPECT_EQ(Nastroy->skorost->currentText(), "2400");
    s = ReadCatLinkSettings();
    EXPECT_EQ(s.speed, br2400);
    Nastroy->skorost->setCurrentText("300");
    // At 300, speedSet is false.
    EXPECT_FALSE(ReadCatLinkSettings().speedSet); // the driver keeps its speed
}

} // namespace
} // namespace zelmor::test
