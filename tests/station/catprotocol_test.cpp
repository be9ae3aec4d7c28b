// The CAT bytes: commands as the rigs (and Hamlib) expect them, replies
// decoded into frequency texts, band and mode.
#include "station/catcommands.h"
#include "station/catdecode.h"
#include "tests/testsupport.h"

#include <gtest/gtest.h>

using namespace zelmor;

namespace {

// Spaces are stripped first, so tables can write bytes as "00 25 40 01 0A" and get the five raw
// bytes back.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }
// Shows bytes both as hex and as text. A failed comparison then shows which byte differs in the
// binary Yaesu blocks and reads plainly for the Kenwood ASCII commands.
std::string Show(const QByteArray &b) { return b.toHex(' ').toStdString() + " \"" + b.toStdString() + "\""; }

// The Yaesu models that every command row must encode identically; the status request and the
// decoders are where they differ.
const RadioModel Yaesus[] = {RadioModel::ft840, RadioModel::ft890, RadioModel::ft990, RadioModel::ft990_2,
                             RadioModel::ft920, RadioModel::ft1000mp};

// Each row builds one command for every Yaesu in the list and for kenwood1. The Yaesu form is a
// fixed five-byte block: the frequency rows carry the digits as packed BCD, lowest pair first
// (1402500 becomes 00 25 40 01), followed by the row's command byte. The Kenwood form is the ASCII
// text.
TEST(CatCommands, EveryMenuRowIsAWholeBlockOnEveryYaesuAndTheKenwoodText) {
    struct Row {
        const char *name;
        std::function<QByteArray(RadioModel)> build;
        const char *yaesu;
        const char *kenwood;
    };
    // "14025" and "1402500" give the same block, so a short entry counts as kHz padded with two
    // zeros. Surrounding blanks are trimmed, and digits past the seventh are dropped. An empty
    // Kenwood string means the command sends nothing on that rig.
    const Row rows[] = {
        {"set 1402500", [](RadioModel m) { return *SetFrequencyCommand(m, "1402500"); }, "00 25 40 01 0A", "FA00014025000;"},
        {"set 14025", [](RadioModel m) { return *SetFrequencyCommand(m, "14025"); }, "00 25 40 01 0A", "FA00014025000;"},
        {"set 14235", [](RadioModel m) { return *SetFrequencyCommand(m, " 14235 "); }, "00 35 42 01 0A", "FA00014235000;"},
        {"set 0704510", [](RadioModel m) { return *SetFrequencyCommand(m, "0704510"); }, "10 45 70 00 0A", "FA00007045100;"},
        {"set, 8th digit ignored", [](RadioModel m) { return *SetFrequencyCommand(m, "14025009"); }, "00 25 40 01 0A",
         "FA00014025000;"},
        {"VFO-a", [](RadioModel m) { return VfoCommand(m, false); }, "00 00 00 00 05", "FR0;"},
        {"VFO-b", [](RadioModel m) { return VfoCommand(m, true); }, "00 00 00 01 05", "FR1;"},
        {"LSB", [](RadioModel m) { return ModeCommand(m, CatMode::Lsb); }, "00 00 00 00 0C", "MD1;"},
        {"USB", [](RadioModel m) { return ModeCommand(m, CatMode::Usb); }, "00 00 00 01 0C", "MD2;"},
        {"CW", [](RadioModel m) { return ModeCommand(m, CatMode::Cw); }, "00 00 00 02 0C", "MD3;"},
        {"SPLIT on", [](RadioModel m) { return SplitCommand(m, true); }, "00 00 00 01 01", "FR0;FT1;"},
        {"SPLIT off", [](RadioModel m) { return SplitCommand(m, false); }, "00 00 00 00 01", "FR0;"},
        {"PTT on", [](RadioModel m) { return PttCommand(m, true); }, "00 00 00 01 0F", "TX;"},
        {"PTT off", [](RadioModel m) { return PttCommand(m, false); }, "00 00 00 00 0F", "RX;"},
        {"Lock on", [](RadioModel m) { return LockCommand(m, true); }, "00 00 00 01 04", "LK1;"},
        {"Lock off", [](RadioModel m) { return LockCommand(m, false); }, "00 00 00 00 04", "LK0;"},
        {"A=B", EqualizeVfosCommand, "00 00 00 00 85", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The same expected bytes are checked on every Yaesu model, so any model-specific branch
        // in a builder would fail here.
        for (RadioModel m : Yaesus) EXPECT_EQ(Show(r.build(m)), Show(Hex(r.yaesu)));
        EXPECT_EQ(Show(r.build(RadioModel::kenwood1)), Show(QByteArray(r.kenwood)));
    }
}

// Two request forms exist: the FT-840, FT-890 and second FT-990 entry use one, and FT-990, FT-920
// and FT-1000MP use the other. The Kenwood poll cycles by index through VFO A, VFO B and mode.
TEST(CatCommands, StatusRequestsAndKenwoodRotation) {
    for (RadioModel m : {RadioModel::ft840, RadioModel::ft890, RadioModel::ft990_2})
        EXPECT_EQ(Show(StatusRequest(m)), Show(Hex("00 00 00 02 10")));
    for (RadioModel m : {RadioModel::ft990, RadioModel::ft920, RadioModel::ft1000mp})
        EXPECT_EQ(Show(StatusRequest(m)), Show(Hex("00 00 00 03 10")));
    EXPECT_EQ(KenwoodPoll(0), "FA;");
    EXPECT_EQ(KenwoodPoll(1), "FB;");
    EXPECT_EQ(KenwoodPoll(2), "MD;");
}

// Only "1402500x" is expected to build a command. Its first seven digits are valid, and the extra
// character falls beyond the seventh digit, which is ignored. Every other string fails on both
// protocols.
TEST(CatCommands, ATypedFrequencyMustBeDecimalDigits) {
    // A-F would pass as hexadecimal and reach the rig as a frequency no band has.
    for (const char *bad : {"", "   ", "14A25", "1402B00", "14.025", "UA3ABC", "-14025", "1402500x"}) {
        SCOPED_TRACE(bad);
        const bool digitsFirst = QString(bad).startsWith("1402500");
        EXPECT_EQ(SetFrequencyCommand(RadioModel::ft890, bad).has_value(), digitsFirst);
        EXPECT_EQ(SetFrequencyCommand(RadioModel::kenwood1, bad).has_value(), digitsFirst);
    }
}

// The argument is in 10 Hz units for TenHz and in hertz for OneHz. The MHz part gets no leading
// zero but at least one digit (47500 gives "0.475.00"), and the last group is always two digits:
// OneHz drops the final hertz digit, so 14235320 gives "14.235.32".
TEST(CatFrequencyText, DotsAndZeros) {
    EXPECT_EQ(TenHzFrequencyText(1423500), "14.235.00");
    EXPECT_EQ(TenHzFrequencyText(704500), "7.045.00");
    EXPECT_EQ(TenHzFrequencyText(47500), "0.475.00");
    EXPECT_EQ(TenHzFrequencyText(0), "0.000.00");
    EXPECT_EQ(OneHzFrequencyText(14235320), "14.235.32");
    EXPECT_EQ(OneHzFrequencyText(475000), "0.475.00");
    EXPECT_EQ(OneHzFrequencyText(144300000), "144.300.00");
}

// The expected decode for one reply. An empty vfob string skips its check, "-" for vfoa requires
// it to be absent, and -1 for a chart band requires that band to be absent.
struct Decoded {
    const char *vfob;
    const char *vfoa; // "-": none
    int chartB;       // -1: none
    int chartA;
    const char *mode;
};

void Expect(const CatStatus &s, const Decoded &d) {
    ASSERT_TRUE(s.answered);
    // The assert comes first because the next lines dereference s.vfob.
    ASSERT_TRUE(s.vfob.has_value() || !*d.vfob);
    if (*d.vfob) {
        EXPECT_EQ(*s.vfob, d.vfob);
    }
    // Compared as bytes so the sentinel test does not depend on pointer identity.
    if (QByteArray(d.vfoa) == "-") {
        EXPECT_FALSE(s.vfoa.has_value());
    } else {
        // value_or("?") turns a missing vfoa into a visible mismatch instead of a crash.
        EXPECT_EQ(s.vfoa.value_or("?"), d.vfoa);
    }
    EXPECT_EQ(s.chartB.value_or(-1), d.chartB);
    EXPECT_EQ(s.chartA.value_or(-1), d.chartA);
    EXPECT_EQ(s.mode, d.mode);
}

// A reply of `size` bytes with `bytes` from `at`, and the mode byte.
QByteArray Reply(int size, int at, const char *bytes, int modeAt, quint8 mode, int at2 = -1, const char *bytes2 = "") {
    // Starts zero-filled so every byte the test does not set reads as zero. The mode byte is
    // written last, so it wins if it overlaps either frequency run.
    QByteArray r(size, '\0');
    const QByteArray b = Hex(bytes);
    r.replace(at, b.size(), b);
    if (at2 >= 0) r.replace(at2, Hex(bytes2).size(), Hex(bytes2));
    r[modeAt] = char(mode);
    return r;
}

TEST(CatDecode, YaesuRepliesByModel) {
    // A 19-byte FT-890 block. VFO B's 1423500 tens of Hz (0x15B88C) sits at offset 2, and VFO A's
    // 14025.00 kHz sits at offset 11.
    const QByteArray ft890 = Hex("00 00 15 B8 8C 00 00 01 00 00 00 15 66 84 00 00 01 00 00");
    Expect(DecodeFt890Status(ft890), {"14.235.00", "14.025.00", 14235, 14025, "USB"});
    // One byte short: nothing at all.
    EXPECT_FALSE(DecodeFt890Status(ft890.left(18)).answered);
    EXPECT_FALSE(DecodeFt890Status(ft890.left(18)).vfob.has_value());

    // FT-920 carries 4-byte frequencies in whole hertz (0x00D936B8 = 14235320 Hz, hence
    // "14.235.32").
    Expect(DecodeFt920Status(Reply(21, 1, "00 D9 36 B8", 7, 0x04, 15, "00 6A CF C0")),
           {"14.235.32", "7.000.00", 14235, 7000, "LSB"});
    EXPECT_FALSE(DecodeFt920Status(QByteArray(20, '\0')).answered);
    // FT-1000MP values are hertz times 1.6: 0x015B88C0 = 22776000, and 22776000 × 5 / 8 = 14235000
    // Hz.
    Expect(DecodeFt1000mpStatus(Reply(31, 1, "01 5B 88 C0", 7, 0x05, 17, "00 AA E6 00")),
           {"14.235.00", "7.000.00", -1, -1, "RTTY"});
    EXPECT_FALSE(DecodeFt1000mpStatus(QByteArray(30, '\0')).answered);
    // FT-990 uses 3-byte tens-of-Hz fields at offsets 1 and 17; 31 bytes is enough for an answer
    // and 30 is not.
    Expect(DecodeFt990Status(Reply(31, 1, "0A BF F4", 7, 0x02, 17, "15 B8 8C")), {"7.045.00", "14.235.00", 7045, 14235, "CW"});
    EXPECT_FALSE(DecodeFt990Status(QByteArray(30, '\0')).answered);
    // The second FT-990 layout places the fields further in (21, 37, mode at 27). 0x26 keeps only
    // its low bits, code 6, which is PKT.
    Expect(DecodeFt990Mode2Status(Reply(53, 21, "0A BF F4", 27, 0x26, 37, "0A BF F4")), {"7.045.00", "7.045.00", 7045, 7045, "PKT"});
    EXPECT_FALSE(DecodeFt990Mode2Status(QByteArray(52, '\0')).answered);
    // The mode byte's high bits are masked off.
    EXPECT_EQ(DecodeFt890Status(Reply(19, 2, "15 B8 8C", 7, 0xE2, 11, "15 B8 8C")).mode, "CW");
    // 0x08 reduces to code 0, which the FT-920 table names SSB.
    EXPECT_EQ(DecodeFt920Status(Reply(21, 1, "00 D9 36 B8", 7, 0x08, 15, "00 D9 36 B8")).mode, "SSB");
}

// The status block of a model with its two frequencies (in hertz) and mode
// code, at the places the decoders read.
QByteArray Status(RadioModel m, qint64 mainHz, qint64 otherHz, quint8 mode) {
    struct Place {
        int size, main, other, bytes, modeAt;
    };
    // Defaults are the FT-840/FT-890 layout: 19 bytes, frequencies at 2 and 11, 3 bytes each, mode
    // at 7, values in tens of Hz.
    Place p{19, 2, 11, 3, 7};
    // Integer division drops any units digit, so the 30.000.01 and 99.99 kHz cases land exactly on
    // tens of Hz.
    quint64 a = quint64(mainHz / 10), b = quint64(otherHz / 10);
    switch (m) {
    case RadioModel::ft990: p = {32, 1, 17, 3, 7}; break;
    case RadioModel::ft990_2: p = {94, 21, 37, 3, 27}; break;
    case RadioModel::ft920:
        p = {28, 1, 15, 4, 7};
        // The FT-920 stores whole hertz, so no scaling.
        a = quint64(mainHz), b = quint64(otherHz);
        break;
    case RadioModel::ft1000mp:
        p = {32, 1, 17, 4, 7};
        // Multiplying before dividing keeps this exact; 30 MHz gives 48000000.
        a = quint64(mainHz) * 8 / 5, b = quint64(otherHz) * 8 / 5;
        break;
    default: break;
    }
    QByteArray r(p.size, '\0');
    // Fills from the last byte backwards, shifting 8 bits per step, so each field is big-endian.
    // For example, 1423500 becomes 15 B8 8C.
    for (int i = p.bytes - 1; i >= 0; --i, a >>= 8, b >>= 8) {
        r[p.main + i] = char(a & 0xFF);
        r[p.other + i] = char(b & 0xFF);
    }
    r[p.modeAt] = char(mode);
    return r;
}

// A reply counts as an answer only if every check passes. A rejected reply must leave every field
// empty, so a caller never sees a half-decoded state.
TEST(CatDecode, OnlyAWellFormedBlockWithFrequenciesTheRigCanTuneAndAModeItHasIsAnAnswer) {
    using enum RadioModel;
    struct Case {
        const char *what;
        RadioModel model;
        QByteArray reply;
        bool answer;
    };
    const Case cases[] = {
        // Yaesu HF rigs: general coverage 100 kHz to 30 MHz, both VFOs.
        {"FT-890 100 kHz", ft890, Status(ft890, 100000, 7000000, 0), true},
        {"FT-890 99.99 kHz", ft890, Status(ft890, 99990, 7000000, 0), false},
        {"FT-890 30 MHz", ft890, Status(ft890, 30000000, 7000000, 0), true},
        {"FT-890 30.000.01", ft890, Status(ft890, 30000010, 7000000, 0), false},
        {"FT-890 122.328.69", ft890, Status(ft890, 122328690, 7000000, 0), false},
        {"FT-890 second VFO 0 Hz", ft890, Status(ft890, 7000000, 0, 0), false},
        {"FT-890 mode 4 (FM)", ft890, Status(ft890, 29600000, 29600000, 4), true},
        {"FT-890 mode 5", ft890, Status(ft890, 7000000, 7000000, 5), false},
        {"FT-840 second VFO 50 MHz", ft840, Status(ft840, 7000000, 50000000, 0), false},
        {"FT-990 mode 6 (PKT)", ft990, Status(ft990, 14070000, 14070000, 6), true},
        {"FT-990 mode 7", ft990, Status(ft990, 14070000, 14070000, 7), false},
        {"FT-990 (2) 21.300.00", ft990_2, Status(ft990_2, 21300000, 7000000, 1), true},
        {"FT-990 (2) 0 Hz", ft990_2, Status(ft990_2, 0, 7000000, 1), false},
        // The FT-920 adds 48 to 56 MHz.
        {"FT-920 50.125.00", ft920, Status(ft920, 50125000, 7000000, 5), true},
        {"FT-920 48 MHz", ft920, Status(ft920, 48000000, 56000000, 5), true},
        {"FT-920 47.999.999", ft920, Status(ft920, 47999999, 7000000, 5), false},
        {"FT-920 56.000.001", ft920, Status(ft920, 56000001, 7000000, 5), false},
        {"FT-920 40 MHz", ft920, Status(ft920, 40000000, 7000000, 5), false},
        {"FT-920 mode 7", ft920, Status(ft920, 7000000, 7000000, 7), false},
        {"FT-1000MP 30 MHz", ft1000mp, Status(ft1000mp, 30000000, 100000, 0), true},
        {"FT-1000MP 50 MHz", ft1000mp, Status(ft1000mp, 50125000, 7000000, 0), false},
        {"FT-1000MP mode 7", ft1000mp, Status(ft1000mp, 7000000, 7000000, 7), false},
        // Kenwood: 30 kHz to 70 MHz, 2 m, 70 cm and 23 cm; eleven digits
        // and the terminator; a mode digit 1-9.
        {"Kenwood 30 kHz", kenwood1, "FA00000030000;", true},
        {"Kenwood 29.99 kHz", kenwood1, "FA00000029990;", false},
        {"Kenwood 70 MHz", kenwood1, "FB00070000000;", true},
        {"Kenwood 70.000.01", kenwood1, "FB00070000010;", false},
        {"Kenwood 500 MHz", kenwood1, "FA00500000000;", false},
        {"Kenwood 1300 MHz", kenwood1, "FA01300000000;", true},
        {"Kenwood 12.3 GHz", kenwood1, "FA12345678901;", false},
        {"Kenwood a letter", kenwood1, "FA0001423500O;", false},
        {"Kenwood no terminator", kenwood1, "FA00014235000", false},
        {"Kenwood line noise first", kenwood1, "\xF3" "FA00014235000;", false},
        {"Kenwood MD9 (FSK-R)", kenwood1, "MD9;", true},
        {"Kenwood MD0", kenwood1, "MD0;", false},
        {"Kenwood MDA", kenwood1, "MDA;", false},
    };
    // DecodeStatus dispatches on the model, so each row also checks that the right per-model
    // decoder and its range limits are chosen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CatStatus s = DecodeStatus(c.model, c.reply);
        EXPECT_EQ(s.answered, c.answer);
        if (!c.answer) {
            // Rejection must clear both frequencies, both band indices and the mode, not just the
            // answered flag.
            EXPECT_FALSE(s.vfob || s.vfoa || s.chartB || s.chartA);
            EXPECT_TRUE(s.mode.isEmpty());
        }
    }
}

TEST(CatDecode, ModeTables) {
    // Codes with no name map to an empty string; the FT-890 has no codes 5 and 6.
    const char *ft890[] = {"LSB", "USB", "CW", "AM", "FM", "", ""};
    const char *ft990[] = {"LSB", "USB", "CW", "AM", "FM", "RTTY", "PKT"};
    // The FT-920 reuses "FM" at code 6, so a name does not identify a unique code.
    const char *ft920[] = {"SSB", "CW", "AM", "FM", "LSB", "USB", "FM"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(YaesuModeName(RadioModel::ft840, c), ft890[c]);
        EXPECT_EQ(YaesuModeName(RadioModel::ft890, c), ft890[c]);
        EXPECT_EQ(YaesuModeName(RadioModel::ft990, c), ft990[c]);
        EXPECT_EQ(YaesuModeName(RadioModel::ft990_2, c), ft990[c]);
        EXPECT_EQ(YaesuModeName(RadioModel::ft1000mp, c), ft990[c]);
        EXPECT_EQ(YaesuModeName(RadioModel::ft920, c), ft920[c]);
    }
    // Code 7 is past every table and gives an empty name, not a crash or a stale value.
    EXPECT_EQ(YaesuModeName(RadioModel::ft990, 7), "");
}

TEST(CatDecode, KenwoodReplies) {
    // Below 100 MHz the Kenwood text keeps a two-digit MHz field, so 7 MHz reads "07.045.00". An
    // FA reply fills vfob and the B band only.
    Expect(DecodeKenwoodReply("FA00007045000;"), {"07.045.00", "-", 7045, -1, ""});
    // Only the first reply in the buffer is decoded; the trailing FB is ignored.
    Expect(DecodeKenwoodReply("FA00014250000;FB00007000000;"), {"14.250.00", "-", 14250, -1, ""});
    // From 100 MHz up every digit counts.
    Expect(DecodeKenwoodReply("FA00144300000;"), {"144.300.00", "-", 144300, -1, ""});
    Expect(DecodeKenwoodReply("FA01296000000;"), {"1296.000.00", "-", 1296000, -1, ""});
    // An FB reply goes to vfoa instead, and no band is derived from it.
    const CatStatus fb = DecodeKenwoodReply("FB00014250000;");
    EXPECT_FALSE(fb.vfob.has_value());
    EXPECT_EQ(fb.vfoa.value_or(""), "14.250.00");
    EXPECT_FALSE(fb.chartA.has_value());
    for (const char *mode : {"MD1;", "MD2;", "MD3;", "MD4;", "MD5;", "MD7;"}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(DecodeKenwoodReply(mode).answered);
    }
    EXPECT_EQ(DecodeKenwoodReply("MD1;").mode, "LSB");
    EXPECT_EQ(DecodeKenwoodReply("MD2;").mode, "USB");
    EXPECT_EQ(DecodeKenwoodReply("MD7;").mode, "CW");
    EXPECT_EQ(DecodeKenwoodReply("MD5;").mode, "AM");
    // MD6 still answers, but with an empty mode name.
    EXPECT_EQ(DecodeKenwoodReply("MD6;").mode, "");
    // Garbled, short or foreign answers decode to nothing.
    for (const char *bad : {"", "FA;", "FA0001402X000;", "FA00014025000", "FA0001402500;", "FA000140250000;", "?;",
                            "MD;", "MD12;", "ID019;", "\x15\xB8;"}) {
        SCOPED_TRACE(bad);
        const CatStatus s = DecodeKenwoodReply(bad);
        EXPECT_FALSE(s.answered);
        EXPECT_FALSE(s.vfob || s.vfoa);
        EXPECT_TRUE(s.mode.isEmpty());
    }
}

// The band comes from the number before the first dot, so "07" and "7" agree. HF bands get chart
// indices 0 to 8, and 29.6 MHz still maps to the 28 MHz band. Bands above 30 MHz keep their name
// but have no chart index.
TEST(CatDecode, BandByTheWholeMegahertzNumber) {
    struct Case {
        const char *text;
        int chart;
        const char *name;
    };
    const Case cases[] = {
        {"1.830.00", 0, "1.8 Mhz"},   {"3.650.00", 1, "3.6 Mhz"},   {"7.045.00", 2, "7.0 Mhz"},
        {"07.045.00", 2, "7.0 Mhz"},  {"10.120.00", 3, "10  Mhz"},  {"14.235.00", 4, "14  Mhz"},
        {"18.100.00", 5, "18  Mhz"},  {"21.300.00", 6, "21  Mhz"},  {"24.950.00", 7, "24  Mhz"},
        {"28.500.00", 8, "28  Mhz"},  {"29.600.00", 8, "28  Mhz"},  {"50.125.00", -1, "50  Mhz"},
        {"144.300.00", -1, "144Mhz"}, {"432.100.00", -1, "430Mhz"}, {"1296.000.00", -1, "1.2 Ghz"},
        // Not an amateur band: no band at all, none left from before.
        {"11.700.00", -1, ""},        {"0.475.00", -1, ""},         {"5.000.00", -1, ""},
        {"17.000.00", -1, ""},        {"", -1, ""},                 {"abc", -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const DetectedBand b = DetectBandFromFrequency(c.text);
        EXPECT_EQ(b.chartBand, c.chart);
        EXPECT_EQ(b.name, c.name);
    }
}

} // namespace
