// The QSO window's sound panel: the mixer sliders and boxes, the loader's
// mixer block, the oscilloscope, and the recording, playback and voice keys
// through the media player. Fakes for the mixer, the player and the input.
#include "logbook/settingscatalogue.h"
#include "logbook/settingsstore.h"
#include "logbook/shutdown.h"
#include "logbook/statusticker.h"
#include "platform/mixer.h"
#include "platform/waverecorder.h"
#include "station/oscilloscope.h"
#include "station/settingsbinder.h"
#include "station/settingsglobals.h"
#include "station/soundpanel.h"
#include "tests/logbook/qsowindow_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QtEndian>

namespace zelmor::test {
namespace {

// Fixture for the sound panel tests. Its mixer factory reads `devices` and `lines` each time the
// panel asks for a mixer, not when SetUp runs, so a test can change either field before the panel
// creates its mixer. It also keeps a non-owning pointer to the last mixer built in `mixer`.
class SoundPanelTest : public QsoWindowTest {
protected:
    void SetUp() override {
        QsoWindowTest::SetUp();
        StatusText.clear();
        MixerLevels = {};
        // The returned unique_ptr hands ownership to the caller, so `mixer` stays valid only while
        // the panel keeps that mixer.
        platform::setMixerFactory([this] {
            auto m = std::make_unique<FakeMixer>();
            m->devices = devices;
            m->lines = lines;
            mixer = m.get();
            return std::unique_ptr<Mixer>(std::move(m));
        });
        // The tests read back through stored() what drags and clicks wrote, so the setting writers
        // must be in place before any test acts.
        ConnectSettingWriters();
    }
    void TearDown() override {
        // The factory lambda captures `this`, so it must be cleared before this fixture is
        // destroyed.
        platform::setMixerFactory(nullptr);
        MixerLevels = {};
        QsoWindowTest::TearDown();
    }
    // The button state is LeftButton for press and move, so a move reads as a drag. It is NoButton
    // on release, because the button has just gone up. The y of 10 is the same for every event.
    static void mouse(QWidget *w, QEvent::Type type, int x) {
        const QPointF at(x, 10);
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A drag on the slider picture from x = 10 to `x`.
    static void drag(QLabel *image, int x) {
        // Every drag presses at x = 10, whatever its target, so only the end x varies between
        // cases.
        mouse(image, QEvent::MouseButtonPress, 10);
        mouse(image, QEvent::MouseMove, x);
        mouse(image, QEvent::MouseButtonRelease, x);
    }
    static int knobOffset(QFrame *knob, QLabel *image) {
        // Both corners are mapped into form1's coordinates, so the difference is the knob's left
        // edge measured from the picture's, whatever parents lie between. Both widgets must be
        // descendants of form1.
        return knob->mapTo(form1, QPoint(0, 0)).x() - image->mapTo(form1, QPoint(0, 0)).x();
    }
    static qint32 stored(SettingId id, int index = -1) {
        // The key is "Software\" plus the setting's subkey, and the value name carries the index,
        // so each slider's level has its own entry.
        const auto v = SettingsRegistry->value(QStringLiteral("Software\\") + SettingSubkey(id), SettingName(id, index));
        // -1 means that nothing is stored under that name.
        return v ? v->number : -1;
    }
    QByteArray wave() const {
        QFile f(path("Текущий.wav"));
        // A missing file reads as empty, so a size or content check also fails when no file was
        // written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeOldWave() const {
        QFile f(path("Текущий.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A three-byte marker that no recording can produce, so a test can tell whether a
        // recording replaced the file.
        f.write("old");
    }

    int devices = 1;
    // The four keys are the lines that the loader test expects, in order, in the mixer's sets: 3,
    // -1, 0 and 4, all on mixer 0.
    std::map<std::pair<int, int>, FakeMixer::Line> lines = {
        {{0, 3}, {0, 0, 0}}, {{0, -1}, {0, 0, 0}}, {{0, 0}, {0, 0, 0}}, {{0, 4}, {0, -1, 0}}};
    FakeMixer *mixer = nullptr;
};

TEST_F(SoundPanelTest, ASliderDragSetsItsLevelKnobAndLineWithinRange) {
    soundPanel->CreateAudioMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->MixerID(), 0);
    const struct {
        int x;
        int level;   // -1: ignored, the level before stays
        int offset;  // the knob's left from the picture's
    } cases[] = {{4, 0, 0}, {60, 30072, 56}, {126, 65514, 122}, {140, 65514, 122}, {157, -1, 122}, {2, -1, 122}};
    int last = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        mixer->sets.clear();
        drag(form1->panel14, c.x);
        EXPECT_FALSE(soundPanel->dragging);
        // For an ignored drag, `last` carries the level from the case before, so the check is that
        // nothing moved.
        const int level = c.level < 0 ? last : c.level;
        EXPECT_EQ(MixerLevels[0], level);
        EXPECT_EQ(knobOffset(form1->Panel15, form1->panel14), c.offset);
        EXPECT_EQ(stored(SettingId::MixerLevel, 1), level);
        if (c.level < 0) EXPECT_TRUE(mixer->sets.empty());
        else EXPECT_EQ(mixer->sets, (std::vector<FakeMixer::Set>{{0, 3, level, -1, 0}}));
        last = level;
    }
    // A move without a press moves nothing; the CW panel ends a drag.
    mouse(form1->panel10, QEvent::MouseMove, 60);
    EXPECT_EQ(MixerLevels[1], 0);
    mouse(form1->panel10, QEvent::MouseButtonPress, 10);
    // A move over Panel7 between the press and the next move ends the drag, so the move that
    // follows changes nothing.
    mouse(form1->Panel7, QEvent::MouseMove, 5);
    mouse(form1->panel10, QEvent::MouseMove, 60);
    EXPECT_EQ(MixerLevels[1], 0);
}

TEST_F(SoundPanelTest, WithoutAMixerTheSlidersAndBoxesStillMoveAndStore) {
    // No CreateAudioMixer call comes first, so the drag runs with no mixer at all.
    drag(form1->panel91, 60);
    EXPECT_EQ(soundPanel->Mixer1, nullptr);
    // The same x = 60 as in the first test gives the same offset 56 and level 30072 on a different
    // slider (level index 4).
    EXPECT_EQ(knobOffset(form1->Panel20, form1->panel91), 56);
    EXPECT_EQ(stored(SettingId::MixerLevel, 4), 30072);
    form1->tmc->click();
    // The box starts checked, so one click turns it off and stores 0.
    EXPECT_EQ(stored(SettingId::MixerLine4), 0);

    // A sound card checked but no mixer found: said once, at the first
    // activation; the sliders go on.
    devices = 0;
    Nastroy->n21->setChecked(true);
    form1->FormActivate();
    EXPECT_EQ(StatusText, NoMixerText);
    StatusText.clear();
    // The second activation and the loader both stay quiet: the missing mixer is reported once
    // only.
    form1->FormActivate();
    soundPanel->LoadMixerBlock();
    EXPECT_EQ(StatusText, "");
    drag(form1->panel12, 126);
    EXPECT_EQ(stored(SettingId::MixerLevel, 3), 65514);
    // A mixer object exists after the loader ran, but with ID -1. The drag before this line still
    // stored its level.
    EXPECT_EQ(soundPanel->Mixer1->MixerID(), -1);
}

// The boxes' captions on the panel's navy: light text, whatever the look.
TEST_F(SoundPanelTest, TheBoxCaptionsAreLightOnTheDarkPanel) {
    showWindow();
    form1->TogglePanel30();
    ASSERT_TRUE(form1->Panel30->isVisible());
    // The panel is grabbed once and each box's parts are measured in that image, so what is
    // checked is the colour as drawn over the panel.
    const QImage panel = form1->Panel30->grab().toImage();
    for (QCheckBox *box : {form1->tlin, form1->tob1, form1->tmc}) {
        SCOPED_TRACE(box->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The style's own rectangle for a part of the box is moved into Panel30's coordinates and
        // clipped to the image, so the pixel loops never read outside it.
        const auto inPanel = [&](QStyle::SubElement part) {
            return box->style()->subElementRect(part, &option, box)
                .translated(box->mapTo(form1->Panel30, QPoint(0, 0)))
                .intersected(panel.rect());
        };
        // Returns the lightest and the darkest lightness found in the rectangle. QRect's right and
        // bottom edges are inclusive, hence <=.
        const auto lightness = [&](const QRect &r) {
            int lightest = 0, darkest = 255;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const int l = panel.pixelColor(x, y).lightness();
                    lightest = std::max(lightest, l);
                    darkest = std::min(darkest, l);
                }
            return std::pair{lightest, darkest};
        };
        const QRect text = inPanel(QStyle::SE_CheckBoxContents), mark = inPanel(QStyle::SE_CheckBoxIndicator);
        ASSERT_FALSE(text.isEmpty());
        // A caption counts as light if at least one pixel of its area is lighter than 180 on the
        // 0–255 scale.
        EXPECT_GT(lightness(text).first, 180) << "the caption's lightest pixel";
        // The check mark stays dark in its light box.
        ASSERT_TRUE(box->isChecked());
        EXPECT_LT(lightness(mark).second, 80) << "the check mark's darkest pixel";
    }
    form1->TogglePanel30();
}

TEST_F(SoundPanelTest, ABoxSetsItsLineWithTheLastLevelAndIsStored) {
    soundPanel->CreateAudioMixer();
    drag(form1->panel14, 60);
    mixer->sets.clear();
    form1->tlin->click();
    // The box going off sends the same line and level with the last field 1, that is, muted, and
    // it stores 0.
    EXPECT_EQ(mixer->sets, (std::vector<FakeMixer::Set>{{0, 3, 30072, -1, 1}}));
    EXPECT_EQ(stored(SettingId::MixerLine1), 0);
    form1->tlin->click();
    EXPECT_EQ(mixer->sets.back(), (FakeMixer::Set{0, 3, 30072, -1, 0}));
    EXPECT_EQ(stored(SettingId::MixerLine1), 1);
}

TEST_F(SoundPanelTest, TheLoaderTakesEachLinesLevelFromTheDeviceOrKeepsTheStoredOne) {
    // The box shows in the general settings and is off at the first start.
    EXPECT_FALSE(Nastroy->n21->isHidden());
    EXPECT_EQ(SettingDefaultNumber(SettingId::SoundCard), 0);

    lines = {{{0, 3}, {29596, -1, 0}}, {{0, 0}, {100, 100, 1}}}; // the output line is missing
    WriteSetting(SettingId::SoundCard, true);
    // Level index 1 feeds MixerLevels[0]. The 1000 stored there loses to the 29596 that the device
    // reports. Index 2 feeds MixerLevels[1] and keeps its 20000.
    WriteSetting(SettingId::MixerLevel, qint32(1000), 1);
    WriteSetting(SettingId::MixerLevel, qint32(20000), 2);
    for (SettingId box : {SettingId::MixerLine1, SettingId::MixerLine3, SettingId::MixerLine4}) WriteSetting(box, true);
    WriteSetting(SettingId::MixerLine2, false);
    LoadSettings();
    ASSERT_NE(mixer, nullptr);

    EXPECT_EQ(MixerLevels[0], 29596);
    // 29596 / 537 = 55.1, which rounds to offset 55.
    EXPECT_EQ(knobOffset(form1->Panel15, form1->panel14), 55); // x = 59
    EXPECT_EQ(MixerLevels[1], 20000);
    // 20000 / 537 = 37.2, which rounds to offset 37. The knob's x is 4 more, 41.
    EXPECT_EQ(knobOffset(form1->Panel11, form1->panel10), 37); // 4 + round(20000 / 537)
    EXPECT_EQ(MixerLevels[2], 100);
    EXPECT_FALSE(form1->tob1->isChecked());
    // Each line set to its level, muted where its box is off, after the boxes loaded.
    EXPECT_EQ(mixer->sets, (std::vector<FakeMixer::Set>{
                               {0, 3, 29596, -1, 0}, {0, -1, 20000, -1, 1}, {0, 0, 100, -1, 0}, {0, 4, 0, -1, 0}}));
    // Activation makes no second mixer.
    FakeMixer *first = mixer;
    form1->FormActivate();
    EXPECT_EQ(mixer, first);
    EXPECT_EQ(soundPanel->Mixer1, first);
}

TEST(Oscilloscope, SamplesStayOnThePicture) {
    const struct {
        int s, y;
    } cases[] = {{0, 0}, {67, 0}, {68, 0}, {100, 32}, {128, 60}, {188, 120}, {207, 139}, {255, 139}};
    for (const auto &c : cases) EXPECT_EQ(ScopeY(c.s), c.y) << c.s;
    // A 16-bit sample becomes its high byte plus 128. For example, 0x3C00 gives 60 + 128 = 188,
    // and -0x2000 gives -32 + 128 = 96.
    EXPECT_EQ(ScopeSample(0), 128);
    EXPECT_EQ(ScopeSample(-32768), 0);
    EXPECT_EQ(ScopeSample(32767), 255);
    // The trace starts at the previous frame's last sample; missing samples
    // are the middle, in front of those that came.
    const OscilloscopeFrame f = BuildOscilloscopeFrame({qint16(0x3C00), qint16(-0x2000)}, 100);
    EXPECT_EQ(f.samples[0], 128);
    EXPECT_EQ(f.samples[129], 188);
    EXPECT_EQ(f.samples[130], 96);
    const auto p = TracePoints(f);
    // p[0] is the previous sample (ScopeY(100) = 32), so every later point is one index behind its
    // sample: p[130] is sample 129 at x = 129.
    EXPECT_EQ(p[0], QPoint(0, 32));
    EXPECT_EQ(p[1], QPoint(0, 60));
    EXPECT_EQ(p[130], QPoint(129, 120));
    // 96 - 68 = 28.
    EXPECT_EQ(p[131], QPoint(130, 28));
}

TEST(Oscilloscope, AFlatFrameIsGreenOverABlueGridInARedOutline) {
    QImage image(ScopeSize, ScopeSize, QImage::Format_RGB32);
    OscilloscopeFrame f;
    // 128 is the middle, so the trace is a flat line at y = 60.
    f.samples.fill(128);
    PaintOscilloscope(image, f);
    const struct {
        int x, y;
        QColor colour;
    } cases[] = {{70, 60, Qt::green}, {139, 70, Qt::red}, {70, 139, Qt::red}, {15, 70, Qt::blue},
                 {70, 15, Qt::blue},  {7, 7, Qt::black},  {135, 7, Qt::blue},  {131, 60, Qt::blue}};
    for (const auto &c : cases)
        EXPECT_EQ(image.pixelColor(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(SoundPanelTest, TheOscilloscopeDrawsTheInputAndShutDownStopsIt) {
    // The button starts both the scope's timer and its hold on the input.
    form1->SpeedButton1->click();
    EXPECT_TRUE(form1->Timer5->isActive());
    EXPECT_TRUE(Input().heldBy(SoundInput::Scope));
    // Each sample maps to 188, which is y = 120. Drawing by hand below avoids waiting for Timer5.
    Input().feedSamples(std::vector<qint16>(200, qint16(0x3C00))); // 188: y = 120
    QsoHook.DrawOscillogram();
    QImage shown = form1->Image49->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(140, 140));
    EXPECT_EQ(shown.pixelColor(70, 120), QColor(Qt::green));
    EXPECT_NE(shown.pixelColor(70, 60), QColor(Qt::green));

    // Shutdown must stop both the timer and the input that the scope held.
    ShutDownSound();
    EXPECT_FALSE(form1->Timer5->isActive());
    EXPECT_FALSE(Input().running());

    // No input device: said once, and a flat trace.
    Input().device = false;
    form1->SpeedButton1->click();
    EXPECT_EQ(StatusText, NoInputText);
    QsoHook.DrawOscillogram();
    shown = form1->Image49->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(70, 60), QColor(Qt::green));
    EXPECT_NE(shown.pixelColor(70, 120), QColor(Qt::green));
    // The timer is stopped here by hand because this test started it.
    form1->Timer5->stop();
}

class RecordingTest : public SoundPanelTest {
protected:
    void SetUp() override {
        SoundPanelTest::SetUp();
        // The window is shown and the call field focused so that the Ctrl shortcuts sent to it are
        // handled. processEvents lets the show and the focus settle first.
        showWindow();
        form1->call->setFocus();
        QApplication::processEvents();
    }
    static void ctrl(int key) { QsoWindowTest::key(form1->call, key, Qt::ControlModifier); }
};

TEST_F(RecordingTest, CtrlEThenSamplesThenCtrlYGivesTheFile) {
    writeOldWave();
    ctrl(Qt::Key_E);
    EXPECT_EQ(Player().state(), MediaPlayer::State::Recording);
    // The old file stays until the recording finishes.
    EXPECT_EQ(wave(), "old") << "replaced when finished";
    Input().feedSamples({100, -100, 200});
    ctrl(Qt::Key_Y);
    EXPECT_EQ(Player().state(), MediaPlayer::State::Stopped);
    const QByteArray w = wave();
    // A 44-byte WAV header, then 2 bytes for each of the three samples.
    ASSERT_EQ(w.size(), 44 + 6);
    EXPECT_EQ(w.left(4), "RIFF");
    // Byte 24 of the header holds the sample rate.
    EXPECT_EQ(qFromLittleEndian<quint32>(w.constData() + 24), 22050u);
    // The data starts at byte 44, so byte 46 is the second sample.
    EXPECT_EQ(qFromLittleEndian<qint16>(w.constData() + 46), -100);
    EXPECT_FALSE(Input().running());
    // Stop with nothing running does nothing.
    ctrl(Qt::Key_Y);
    // The second Ctrl+Y finds nothing to stop, leaves the file as it was and writes no status.
    EXPECT_EQ(wave(), w);
    EXPECT_EQ(StatusText, "");
}

TEST_F(RecordingTest, ARecordingThatCannotStartKeepsTheOldFileAndSaysWhy) {
    writeOldWave();
    struct Case {
        const char *what;
        std::function<void()> arrange;
        QString status;
    };
    const Case cases[] = {
        {"no input device", [] { Input().device = false; }, NoInputText},
        {"the device refuses", [] { Input().refusal = "Устройство занято"; }, "Устройство занято"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StatusText.clear();
        // Both fakes are reset at each turn, so only this case's arrange is in effect.
        Input().device = true;
        Input().refusal.clear();
        c.arrange();
        ctrl(Qt::Key_E);
        EXPECT_EQ(StatusText, c.status);
        EXPECT_EQ(Player().state(), MediaPlayer::State::Stopped);
        EXPECT_EQ(wave(), "old");
        // A failed start leaves no part file behind next to the current one.
        EXPECT_FALSE(QFile::exists(WaveRecorder::PartPath(path("Текущий.wav"))));
    }
}

TEST_F(RecordingTest, PlayFinishesARecordingFirstAndSaysWhatKeepsItFromPlaying) {
    ctrl(Qt::Key_E);
    Input().feedSamples({1, 2});
    ctrl(Qt::Key_P);
    // Two samples give 44 + 4 bytes, so the recording was closed before playback began.
    EXPECT_EQ(wave().size(), 44 + 4) << "the recording was finished first";
    EXPECT_EQ(Player().played, std::vector<QString>{path("Текущий.wav")});
    EXPECT_EQ(Player().state(), MediaPlayer::State::Playing);
    // A recording started while playing ends the playback.
    ctrl(Qt::Key_E);
    EXPECT_FALSE(Player().isPlaying);
    // This ends the recording that the Ctrl+E above started.
    ctrl(Qt::Key_Y);

    struct Case {
        const char *what;
        std::function<void()> arrange;
        QString status;
    };
    // The cases are not reset between them. "No output" runs with the rejection still set, and "no
    // file" runs with both still set. So the file check comes before the output check, and the
    // output check before the player's verdict.
    const Case cases[] = {
        {"a file the player rejects", [] { Player().rejection = "Формат не поддерживается"; },
         "Не удалось воспроизвести Текущий.wav: Формат не поддерживается"},
        {"no output device", [] { Player().output = false; }, NoOutputText},
        {"no file", [this] { QFile::remove(path("Текущий.wav")); }, MissingFileText(" Текущий.wav")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StatusText.clear();
        c.arrange();
        ctrl(Qt::Key_P);
        EXPECT_EQ(StatusText, c.status);
        EXPECT_FALSE(Player().isPlaying);
    }

    // The player giving up later says so too.
    Player().output = true;
    Player().rejection.clear();
    writeOldWave();
    ctrl(Qt::Key_P);
    // end() stands for the player failing after playback has started.
    Player().end("Ошибка декодера");
    EXPECT_EQ(StatusText, "Не удалось воспроизвести Текущий.wav: Ошибка декодера");
}

TEST_F(RecordingTest, VoiceKeysPlayThroughThePlayerSoStopEndsThemAndAlertsEndNothing) {
    RecordIO::Touch(path("voice4.wav"));
    Nastroy->Edit30->setText("voice4.wav");
    key(form1->call, Qt::Key_F4);
    // The voice key plays the name as entered in the settings field, not a full path.
    EXPECT_EQ(Player().played, std::vector<QString>{"voice4.wav"});
    EXPECT_TRUE(Player().isPlaying);
    ctrl(Qt::Key_Y);
    EXPECT_FALSE(Player().isPlaying);
    // Ctrl+P plays the current file again, not the voice message.
    writeOldWave();
    ctrl(Qt::Key_P);
    EXPECT_EQ(Player().played.back(), path("Текущий.wav"));

    // An alert is a sound of its own: the recording goes on.
    ctrl(Qt::Key_E);
    form1->PlayAlertSound(path("whoosh.wav"));
    // The alert goes through Sound(), not the player, so the player stays in Recording.
    EXPECT_EQ(Sound().count("whoosh.wav"), 1);
    EXPECT_EQ(Player().state(), MediaPlayer::State::Recording);
    // The input breaking ends the recording; the status line says why.
    Input().feedSamples({5});
    Input().fail("устройство отключено");
    EXPECT_EQ(StatusText, "Запись прервана: устройство отключено");
    // The one sample fed before the failure was kept: 44 + 2 bytes.
    EXPECT_EQ(wave().size(), 44 + 2);
}

} // namespace
} // namespace zelmor::test
