// The poll cycle stepped by hand: what each tick decodes and shows, what the
// pacer sends and in which order, the call memory, and the link's failures.
#include "station/catengine.h"
#include "tests/testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zelmor;

namespace {

// Spaces are removed, so byte strings can be written in readable groups.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }
// Shows the bytes as hex and as text. Comparing two Show strings gives a failure message that
// lists both.
std::string Show(const QByteArray &b) { return b.toHex(' ').toStdString() + " \"" + b.toStdString() + "\""; }

// Records every call the engine makes on its view. The query methods return the flags, so a test
// can switch the engine's behaviour by setting a field.
class RecordingView : public CatView {
public:
    // band and modeField start as "14  Mhz" and "SSB", so a test can tell whether a reply changed
    // those fields or left them alone.
    QString vfobText, vfoaText, band = "14  Mhz", modeLabel, modeField = "SSB", call, status;
    BandPointChart chart;
    int charts = 0, cwStarts = 0, cwStops = 0;
    std::vector<QString> errors;
    bool tcb2 = false, edit = false, cwSsb = false, rxtx1 = false, rxtxCall = false;

    QString vfob() const override { return vfobText; }
    void setVfob(const QString &t) override { vfobText = t; }
    void setVfoa(const QString &t) override { vfoaText = t; }
    void setBandField(const QString &t) override { band = t; }
    void setModeLabel(const QString &t) override { modeLabel = t; }
    void setModeField(const QString &t) override { modeField = t; }
    // The chart is kept and the calls are counted, so a test can see that nothing was drawn.
    void chartChanged(const BandPointChart &c) override { chart = c, ++charts; }
    QString callText() const override { return call; }
    void setCallText(const QString &t) override { call = t; }
    void setStatusText(const QString &t) override { status = t; }
    void showError(const QString &t) override { errors.push_back(t); }
    void startCwWork() override { ++cwStarts; }
    void stopCwWork() override { ++cwStops; }
    bool bandFieldKept() const override { return tcb2; }
    bool editMode() const override { return edit; }
    bool cwFollowsMode() const override { return cwSsb; }
    bool pollOnCommand() const override { return rxtx1; }
    bool pollWhileTyping() const override { return rxtxCall; }
};

class CatEngineTest : public ::testing::Test {
protected:
    CatEngineTest() : engine(&view) {
        // The default port accepts every byte. A test replaces this to make the port refuse bytes.
        engine.sendByte = [this](char c) {
            sent.append(c);
            return true;
        };
    }
    // One poll period: the rig's reply arrives, the tick runs, the pacer
    // sends the whole block. Returns the bytes sent in the period.
    QByteArray period(const QByteArray &reply = {}) {
        // The reply arrives before the tick, so the tick decodes it. sent is cleared after this,
        // so it holds only what this period sends.
        if (!reply.isEmpty()) engine.onReceive(reply.constData(), int(reply.size()));
        sent.clear();
        engine.onPollTick();
        // Keeps calling the pacer until it reports that it has nothing more to send.
        while (engine.onPacerTick()) {}
        return sent;
    }
    void select(RadioModel m) {
        engine.model = m;
        // reset runs after the model is set, so the engine starts afresh for that model.
        engine.reset();
    }
    RecordingView view;
    CatEngine engine;
    QByteArray sent;
};

const QByteArray Ft890Reply = Hex("00 00 15 B8 8C 00 00 01 00 00 00 15 66 84 00 00 01 00 00");

// A status of `size` bytes: the main frequency's `bytes` at `at`, the same
// for the second one at `at2` (7.000.00 by default), and the mode byte.
QByteArray Reply(int size, int at, const char *bytes, int modeAt, quint8 mode, int at2,
                 const char *bytes2 = nullptr) {
    QByteArray r(size, '\0');
    const QByteArray b = Hex(bytes);
    r.replace(at, b.size(), b);
    // The default for the second frequency depends on the width of the first: three bytes or four.
    const QByteArray b2 = Hex(bytes2 ? bytes2 : b.size() == 3 ? "0A AE 60" : "00 6A CF C0");
    r.replace(at2, b2.size(), b2);
    r[modeAt] = char(mode);
    return r;
}

TEST_F(CatEngineTest, Ft890StatusFillsTheQsoWindowAndTheBandChart) {
    select(RadioModel::ft890);
    // The first period, with nothing received, sends this five-byte block. Later tests call it the
    // status request.
    EXPECT_EQ(Show(period()), Show(Hex("00 00 00 02 10")));
    // 18 bytes are not a status: nothing changes.
    period(Ft890Reply.left(18));
    EXPECT_EQ(view.vfobText, "");
    EXPECT_EQ(view.charts, 0);

    period(Ft890Reply);
    EXPECT_EQ(view.vfobText, "14.235.00");
    EXPECT_EQ(view.vfoaText, "14.025.00");
    EXPECT_EQ(view.band, "14  Mhz");
    EXPECT_EQ(view.modeLabel, "USB");
    EXPECT_EQ(view.modeField, "SSB");
    EXPECT_EQ(view.chart.axisMin, 14000);
    // The chart axis and points are in kHz. The points have y 0.
    EXPECT_EQ(view.chart.axisMax, 14350);
    ASSERT_EQ(view.chart.series5.size(), 1u);
    EXPECT_EQ(view.chart.series5[0], QPointF(14235, 0));
    ASSERT_EQ(view.chart.series6.size(), 1u);
    EXPECT_EQ(view.chart.series6[0], QPointF(14025, 0));
    EXPECT_EQ(engine.CurrentBandIndex, 4);
    // CurrentFrequency is the display's digits, so 14.235.00 gives 1423500.
    EXPECT_EQ(engine.CurrentFrequency, 1423500);
}

TEST_F(CatEngineTest, EachModelsReplyAndTheBandsOffTheChart) {
    struct Case {
        const char *name;
        RadioModel model;
        QByteArray reply;
        const char *vfob, *band, *modeLabel, *modeField;
        // The x in kHz of the single point expected in series5.
        int redPoint; // -1: none
    };
    const Case cases[] = {
        {"FT-920", RadioModel::ft920, Reply(21, 1, "00 D9 36 B8", 7, 4, 15), "14.235.32", "14  Mhz", "LSB", "SSB", 14235},
        {"FT-1000MP", RadioModel::ft1000mp, Reply(31, 1, "01 5B 88 C0", 7, 5, 17, "00 AA E6 00"), "14.235.00", "14  Mhz", "RTTY", "RTTY", -1},
        {"FT-990", RadioModel::ft990, Reply(31, 1, "0A BF F4", 7, 2, 17), "7.045.00", "7.0 Mhz", "CW", "CW", 7045},
        {"Kenwood FA", RadioModel::kenwood1, "FA00007045000;", "07.045.00", "7.0 Mhz", "", "SSB", 7045},
        {"Kenwood MD2", RadioModel::kenwood1, "MD2;", "", "14  Mhz", "USB", "SSB", -1},
        // Off the nine chart bands: named if the log has the band, never plotted.
        {"FT-990 11.700.00", RadioModel::ft990, Reply(31, 1, "11 DA 50", 7, 0, 17), "11.700.00", "", "LSB", "SSB", -1},
        {"FT-920 50.125.00", RadioModel::ft920, Reply(21, 1, "02 FC D8 C8", 7, 5, 15), "50.125.00", "50  Mhz", "USB", "SSB", -1},
        {"Kenwood 144.300.00", RadioModel::kenwood1, "FA00144300000;", "144.300.00", "144Mhz", "", "SSB", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view = RecordingView{};
        // The last red point is seeded in both the view and the engine. A case that plots nothing
        // must clear it, not leave it there.
        view.chart.series5 = {QPointF(14235, 1)}; // what was shown before
        select(c.model);
        engine.chart.series5 = {QPointF(14235, 1)};
        // The first period only sends the opening poll. The reply decoded is the one given to the
        // second period.
        period();
        period(c.reply);
        EXPECT_EQ(view.vfobText, c.vfob);
        EXPECT_EQ(view.band, c.band);
        EXPECT_EQ(view.modeLabel, c.modeLabel);
        EXPECT_EQ(view.modeField, c.modeField);
        if (c.redPoint < 0) {
            // Cases with no frequency, such as the MD2 reply, decode no frequency, so their chart
            // is not checked.
            if (*c.vfob) {
                EXPECT_TRUE(view.chart.series5.empty());
            }
        } else {
            ASSERT_EQ(view.chart.series5.size(), 1u);
            EXPECT_EQ(view.chart.series5[0].x(), c.redPoint);
        }
        EXPECT_TRUE(view.errors.empty());
    }
}

TEST_F(CatEngineTest, KenwoodSecondVfoGarbledAndUnknownRepliesChangeNothing) {
    select(RadioModel::kenwood1);
    period();
    period("FA00014235000;");
    // The first reply sets only the second VFO. The rest are an unknown mode, garbled digits, an
    // empty reply and junk. None of them may touch the main frequency, the band or the mode, or
    // raise an error.
    for (const char *reply : {"FB00014250000;", "MD6;", "FA0001402X000;", "FA;", "?;", "garbage"}) {
        SCOPED_TRACE(reply);
        const QString band = view.band, mode = view.modeField;
        period(reply);
        EXPECT_EQ(view.vfobText, "14.235.00");
        EXPECT_EQ(view.band, band);
        EXPECT_EQ(view.modeField, mode);
        EXPECT_TRUE(view.errors.empty());
    }
    // The FB reply, the first in the list, is the one that set the second VFO.
    EXPECT_EQ(view.vfoaText, "14.250.00");
}

TEST_F(CatEngineTest, KenwoodPollsRotateAndFormActivateStartsAgain) {
    select(RadioModel::kenwood1);
    // Kenwood polls rotate through FA, FB and MD, one per period.
    EXPECT_EQ(period(), "FA;");
    EXPECT_EQ(period("FA00014235000;"), "FB;");
    EXPECT_EQ(period("FB00014235000;"), "MD;");
    EXPECT_EQ(period("MD2;"), "FA;");
    EXPECT_EQ(period("FA00014235000;"), "FB;");
    engine.FormActivate();
    // FormActivate sends the rotation back to FA, even though FB was due next.
    EXPECT_EQ(period("FB00014235000;"), "FA;");
}

TEST_F(CatEngineTest, CwWorkFollowsAChangeOfTheRigsModeOnly) {
    select(RadioModel::ft990);
    view.cwSsb = true;
    const QByteArray cw = Reply(31, 1, "0A BF F4", 7, 2, 17), usb = Reply(31, 1, "0A BF F4", 7, 1, 17);
    period();
    // Three CW replies in a row start CW work once. Only a change of the rig's mode counts, not
    // each reply.
    for (int i = 0; i < 3; ++i) period(cw);
    EXPECT_EQ(view.cwStarts, 1);
    EXPECT_EQ(view.cwStops, 0);
    period(usb);
    period(usb);
    EXPECT_EQ(view.cwStops, 1);
    period(cw);
    EXPECT_EQ(view.cwStarts, 2);
    // Without cw_ssb the keyer is left alone.
    view.cwSsb = false;
    // With cwSsb off, the changes to USB and back to CW start and stop nothing.
    period(usb);
    period(cw);
    EXPECT_EQ(view.cwStarts, 2);
    EXPECT_EQ(view.cwStops, 1);
}

TEST_F(CatEngineTest, EditModeAndTheBandSwitchKeepTheEntryFields) {
    select(RadioModel::ft890);
    period();
    view.edit = true;
    view.call = "QQ1AX";
    engine.memoryCalls = {"DL1ABC"};
    engine.memoryFrequencies = {"1423500"};
    // The memory holds DL1ABC at exactly this frequency, yet it is not recalled in edit mode.
    period(Ft890Reply);
    EXPECT_EQ(view.vfobText, "14.235.00"); // the rig's own display still follows
    EXPECT_EQ(view.band, "14  Mhz");
    // In edit mode the mode label is left empty, while the display and the band still follow the
    // rig.
    EXPECT_EQ(view.modeLabel, "");
    EXPECT_EQ(view.call, "QQ1AX");         // no recall while a QSO is edited
    view = RecordingView{};
    view.tcb2 = true;
    view.band = "21  Mhz";
    view.modeField = "CW";
    // With tcb2 set, the band and mode fields keep what the operator set, but the mode label
    // follows the reply.
    period(Ft890Reply);
    EXPECT_EQ(view.band, "21  Mhz");
    EXPECT_EQ(view.modeField, "CW");
    EXPECT_EQ(view.modeLabel, "USB");
}

TEST_F(CatEngineTest, CallMemoryRecallsWithin1500HzAndForgets) {
    select(RadioModel::ft890);
    view.vfobText = "14.235.00";
    // Recall with an empty memory has nothing to recall. Remember then stores the call at this
    // display's frequency and clears the call field.
    engine.RecallCallAtFrequency();
    view.call = "QQ1AX";
    engine.RememberCallAtFrequency();
    EXPECT_EQ(view.call, "");
    ASSERT_EQ(engine.memoryFrequencies, QStringList{"1423500"});

    struct Step {
        const char *vfob;
        const char *callAfter;
    };
    const Step steps[] = {
        {"14.236.40", "QQ1AX"}, // 140 apart: recalled
        {"14.236.30", "QQ1AX"}, // still there, not set again
        {"14.236.50", ""},      // 150 apart: gone, and the recalled call cleared
        {"14.233.60", "QQ1AX"},
        {"not a number", "QQ1AX"}, // no frequency: no recall, nothing cleared
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.vfob);
        view.vfobText = s.vfob;
        engine.RecallCallAtFrequency();
        EXPECT_EQ(view.call, s.callAfter);
    }
    // The last text did not parse, so the current frequency is 0.
    EXPECT_EQ(engine.CurrentFrequency, 0);
    // A call the operator typed over the recalled one stays.
    view.vfobText = "14.235.00";
    engine.RecallCallAtFrequency();
    view.call = "UA3ABC";
    view.vfobText = "7.000.00";
    // The field no longer holds the recalled call, so moving away leaves the operator's UA3ABC in
    // place.
    engine.RecallCallAtFrequency();
    EXPECT_EQ(view.call, "UA3ABC");

    // The newest of two near pairs wins; a 21st pair drops the oldest.
    engine.ClearCallMemory();
    // Pairs go in 10 kHz apart, from 7.000.00 up. Each remember clears the call field.
    for (int i = 0; i < 21; ++i) {
        view.vfobText = TenHzFrequencyText(700000 + 1000 * i);
        engine.RecallCallAtFrequency();
        view.call = QString("CALL%1").arg(i);
        engine.RememberCallAtFrequency();
    }
    // The memory holds twenty pairs. CALL0 was dropped to make room for CALL20.
    EXPECT_EQ(engine.memoryCalls.size(), 20);
    EXPECT_EQ(engine.memoryCalls.front(), "CALL1");
    EXPECT_EQ(engine.memoryCalls.back(), "CALL20");
    view.vfobText = "7.000.00";
    // 7.000.00 was CALL0's frequency. CALL1 is 1000 units (10 kHz) away, so nothing is recalled.
    engine.RecallCallAtFrequency();
    EXPECT_EQ(view.call, "");
    engine.memoryCalls << "NEWER";
    // 720050 is 50 units from CALL20's 720000. Both pairs are near, and the later one in the list
    // wins.
    engine.memoryFrequencies << "720050";
    view.vfobText = "7.200.00";
    engine.RecallCallAtFrequency();
    EXPECT_EQ(view.call, "NEWER");
}

TEST_F(CatEngineTest, MenuCommandsQueueAndEachPollSendsTheOldestWhole) {
    select(RadioModel::ft890);
    period();
    view.call = "14025";
    // The call field's text is taken as the frequency, and the field is cleared once the command
    // is queued.
    engine.N50Click();
    EXPECT_EQ(view.call, "");
    engine.AB2Click();
    EXPECT_EQ(engine.CatCommandPending, 1);
    // Each period sends the oldest queued block in place of the status request. Polling resumes
    // only once CatCommandPending is 0.
    EXPECT_EQ(Show(period(Ft890Reply)), Show(Hex("00 25 40 01 0A")));
    EXPECT_EQ(engine.CatCommandPending, 1);
    EXPECT_EQ(Show(period()), Show(Hex("00 00 00 01 05")));
    EXPECT_EQ(engine.CatCommandPending, 0);
    EXPECT_EQ(Show(period()), Show(Hex("00 00 00 02 10")));

    // +100 Hz and -100 Hz from the rig's display.
    view.vfobText = "7.045.00";
    // The two clicks step the display's frequency up and down by 100 Hz, as the test's heading
    // comment says.
    engine.F100Hz1Click();
    EXPECT_EQ(Show(period()), Show(Hex("10 45 70 00 0A")));
    engine.F100Hz2Click();
    EXPECT_EQ(Show(period()), Show(Hex("90 44 70 00 0A")));
    select(RadioModel::kenwood1);
    view.vfobText = "07.045.00";
    engine.F100Hz1Click();
    // On a Kenwood, +100 Hz from 07.045.00 is sent as a single FA command.
    EXPECT_EQ(period(), "FA00007045100;");
    engine.AB3Click();
    // AB3Click has no Kenwood command, so it only sets the status text and queues nothing.
    EXPECT_EQ(view.status, KenwoodNoAeqBText);
    EXPECT_TRUE(engine.queue().empty());
    engine.USB1Click();
    // USB1Click on a Kenwood sends two commands in one block.
    EXPECT_EQ(period(), "FR0;FT1;");
}

TEST_F(CatEngineTest, TypedFrequencyIsCheckedBeforeAnythingIsQueued) {
    select(RadioModel::ft890);
    for (const char *bad : {"14A25", "1402B", "UA3ABC"}) {
        SCOPED_TRACE(bad);
        view.errors.clear();
        view.call = bad;
        engine.N50Click();
        ASSERT_EQ(view.errors.size(), 1u);
        // Each bad text is reported with the text appended, and it stays in the call field for
        // correction.
        EXPECT_EQ(view.errors[0], QString("Неверная частота: ") + bad);
        EXPECT_EQ(view.call, bad);
        EXPECT_TRUE(engine.queue().empty());
    }
    view.errors.clear();
    view.call = "  ";
    // A blank field is ignored silently: there is no error and nothing is queued.
    engine.N50Click();
    EXPECT_TRUE(view.errors.empty());
    EXPECT_TRUE(engine.queue().empty());
    EXPECT_EQ(engine.CatCommandPending, 0);
}

TEST_F(CatEngineTest, ABlockInProgressFinishesBeforeTheNextStarts) {
    select(RadioModel::ft890);
    sent.clear();
    engine.onPollTick();
    // Only three bytes of the first block are sent here.
    for (int i = 0; i < 3; ++i) engine.onPacerTick();
    EXPECT_EQ(Show(sent), Show(Hex("00 00 00")));
    // Lock pressed, then a poll tick comes early: the status request ends first.
    engine.Lock1Click();
    EXPECT_TRUE(engine.lockOn);
    engine.onPollTick();
    while (engine.onPacerTick()) {}
    // The rest of the status request comes first, and only then the block for the lock.
    EXPECT_EQ(Show(sent), Show(Hex("00 00 00 02 10 00 00 00 01 04")));
}

TEST_F(CatEngineTest, AByteThePortRefusesGoesAgainAtTheNextTick) {
    select(RadioModel::ft890);
    int refusals = 0;
    engine.sendByte = [&](char c) {
        // The third byte (sent already holds two) is refused three times. It is retried on later
        // pacer ticks, and the block still arrives whole and in order.
        if (sent.size() == 2 && refusals < 3) return ++refusals, false;
        sent.append(c);
        return true;
    };
    EXPECT_EQ(Show(period()), Show(Hex("00 00 00 02 10")));
    EXPECT_EQ(refusals, 3);
}

TEST_F(CatEngineTest, OnDemandPollingGivesTwoTicks) {
    select(RadioModel::ft890);
    view.rxtx1 = true;
    // With rxtx1 set, each demand gives two ticks: a tick returning 1000, then one returning 0.
    EXPECT_EQ(engine.onPollTick(), 1000);
    EXPECT_EQ(engine.onPollTick(), 0);
    EXPECT_EQ(engine.onPollTick(), 1000);
    EXPECT_EQ(engine.onPollTick(), 0);
    select(RadioModel::ft990_2);
    view.rxtx1 = false;
    view.rxtxCall = true;
    // With rxtxCall set, the FT-990 (2) returns 5000, then 0.
    EXPECT_EQ(engine.onPollTick(), 5000);
    EXPECT_EQ(engine.onPollTick(), 0);
    // Timer2's second decode: only the FT-990 (2) reads the reply again.
    const QByteArray r = Reply(53, 21, "15 B8 8C", 27, 0, 37);
    engine.onReceive(r.constData(), int(r.size()));
    engine.onSecondDecode();
    EXPECT_EQ(view.vfobText, "14.235.00");
}

TEST_F(CatEngineTest, ThreeUnansweredStatusRequestsMeanTheRigIsSilent) {
    select(RadioModel::ft890);
    QSignalSpy silent(&engine, &CatEngine::rigSilent);
    period();
    // Each tick whose status request went out whole and got no reply adds one to the count.
    period();           // one unanswered
    period(Ft890Reply); // an answer starts the count again
    period();           // one
    engine.PTT1Click();
    period();           // two; PTT goes out
    // The PTT block expects no reply, so the tick after it does not add to the count.
    period();           // PTT gets no reply and does not count
    EXPECT_EQ(silent.count(), 0);
    engine.onPollTick(); // three
    EXPECT_EQ(silent.count(), 1);
    // Once the rig is reported silent, the pacer has nothing queued.
    EXPECT_FALSE(engine.pacerBusy()); // nothing more is asked of a silent rig
}

TEST_F(CatEngineTest, ARequestStillGoingOutAtATickIsNotYetUnanswered) {
    select(RadioModel::ft890);
    QSignalSpy silent(&engine, &CatEngine::rigSilent);
    sent.clear();
    engine.onPollTick();
    for (int i = 0; i < 3; ++i) engine.onPacerTick();
    // A busy machine: the pacer stalls over several poll periods.
    for (int i = 0; i < 5; ++i) engine.onPollTick();
    EXPECT_EQ(engine.silentPolls, 0);
    EXPECT_EQ(silent.count(), 0);
    while (engine.onPacerTick()) {}
    // The first request whole, then the latest one.
    EXPECT_EQ(Show(sent), Show(Hex("00 00 00 02 10 00 00 00 02 10")));
    engine.onPollTick(); // now one is due and had no answer
    EXPECT_EQ(engine.silentPolls, 1);
}

TEST_F(CatEngineTest, AFloodNeverGrowsTheReplyPast4KiB) {
    select(RadioModel::kenwood1);
    const QByteArray chunk(1000, 'F');
    // 10,000 bytes arrive with no tick between them, yet the reply buffer stops at ReplyLimit.
    for (int i = 0; i < 10; ++i) engine.onReceive(chunk.constData(), int(chunk.size()));
    EXPECT_EQ(engine.CatReply.size(), CatEngine::ReplyLimit);
    period();
    // A tick empties the buffer.
    EXPECT_TRUE(engine.CatReply.isEmpty());
}

TEST_F(CatEngineTest, ClosingLetsTheBlockFinishAndSwitchesTransmitOff) {
    select(RadioModel::ft890);
    period();
    engine.PTT1Click();
    engine.AB1Click();
    sent.clear();
    engine.onPollTick(); // PTT on starts
    engine.onPacerTick();
    engine.onPacerTick();
    // prepareClose turns PTT off at once in the engine, while the block already started keeps
    // going out.
    engine.prepareClose();
    EXPECT_FALSE(engine.pttOn);
    while (engine.onPacerTick()) {}
    // The rest of PTT on, then PTT off; the queued VFO-a is dropped.
    EXPECT_EQ(Show(sent), Show(Hex("00 00 00 01 0F 00 00 00 00 0F")));

    // At shut-down the rest comes at once.
    period();
    engine.PTT1Click();
    sent.clear();
    engine.onPollTick();
    engine.onPacerTick();
    // takeRemaining returns the unsent rest of the block straight away, without waiting for pacer
    // ticks.
    EXPECT_EQ(Show(sent + engine.takeRemaining()), Show(Hex("00 00 00 01 0F 00 00 00 00 0F")));
    EXPECT_FALSE(engine.pacerBusy());
    // Link on again: the first block is a status request.
    engine.Lock1Click();
    // reset drops the queued lock command, so the first block after it is the status request.
    engine.reset();
    EXPECT_EQ(Show(period()), Show(Hex("00 00 00 02 10")));
}

TEST_F(CatEngineTest, FrequencyChannels) {
    select(RadioModel::ft890);
    // With no channels stored, N13Click returns false and reports that the channels are empty.
    EXPECT_FALSE(engine.N13Click());
    EXPECT_EQ(view.status, "Каналы памяти пусты");
    view.vfobText = "14.235.00";
    engine.N54Click();
    view.vfobText = "7.045.00";
    engine.N54Click();
    // Two stores leave the current channel at 1, the later of the two.
    EXPECT_EQ(engine.currentChannel, 1);
    EXPECT_TRUE(engine.N13Click());
    engine.SelectChannel(0);
    EXPECT_EQ(view.status, "Канал памяти № 0 частота 14.235.00");
    engine.N56Click();
    // N56Click queues a block for the selected channel. The block differs for channel 1 below.
    EXPECT_EQ(Show(period()), Show(Hex("00 35 42 01 0A")));
    engine.SelectChannel(1);
    engine.N56Click();
    EXPECT_EQ(Show(period()), Show(Hex("00 45 70 00 0A")));
}

} // namespace
