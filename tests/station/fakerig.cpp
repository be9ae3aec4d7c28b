/*
 * Emulates a transceiver on the master side of a pseudo-terminal, so the program under test talks
 * to it through the slave path. PseudoTerminal opens a raw pty pair and makes the master
 * non-blocking. FakeRig watches the master with a QSocketNotifier, drains each readable burst into
 * `received` and `pending_`, and cuts `pending_` into whole commands: ';'-ended Kenwood texts or
 * five-byte Yaesu blocks. Each command is recorded in `commands` and, unless `silent`, applied to
 * the public state fields or answered through `answer`, which may first pass the reply through
 * `garble`. Replies and timer-driven line noise go back out through the same master descriptor.
 */
#include "tests/station/fakerig.h"

#include "station/catdecode.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace zelmor::test {

// When openpty fails, both descriptors stay -1 and the path stays empty. ok() then reports false,
// and every write guarded by master() >= 0 is skipped.
PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    path_ = QString::fromLocal8Bit(name);
    // Raw mode on the slave turns off echo, line buffering and character translation, so command
    // and reply bytes pass unaltered and without waiting for a line end.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    // A non-blocking master lets readable() keep reading until read() fails with no data left,
    // instead of stalling the event loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    closeMaster();
    closeSlave();
}

// Resetting to -1 makes a second close a no-op and stops answer() and the noise timer from writing
// to a reused descriptor number.
void PseudoTerminal::closeSlave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

void PseudoTerminal::closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

FakeRig::FakeRig(RadioModel m, PseudoTerminal &pty) : model(m), pty_(pty) {
    // The notifier fires on the event loop whenever the master has bytes, so commands are handled
    // only while the test lets that loop run.
    notifier_ = std::make_unique<QSocketNotifier>(pty.master(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &FakeRig::readable);
}

// Noise stops first because its timer's lambda captures `this`. The notifier is disabled so no
// activation reaches a half-destroyed rig.
FakeRig::~FakeRig() {
    stopNoise();
    notifier_->setEnabled(false);
}

void FakeRig::readable() {
    char buf[4096];
    // The loop drains everything available now. A return of 0, or -1 with nothing left to read,
    // ends it.
    for (;;) {
        const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
        if (n <= 0) {
            // The slave side closed and nobody holds it: nothing to read until
            // it opens again; stop the busy notifier meanwhile.
            if (n < 0 && errno == EIO) notifier_->setEnabled(false);
            break;
        }
        // `received` keeps every byte ever read. `pending_` keeps only bytes not yet forming a
        // whole command, so a command split across two reads is handled once its last byte
        // arrives.
        received.append(buf, n);
        pending_.append(buf, n);
    }
    // Each ';' ends one text, and the text keeps its ';'. For example, pending "FA;MD" yields
    // "FA;" now and leaves "MD" waiting for its terminator.
    if (IsKenwood(model)) {
        qsizetype end;
        while ((end = pending_.indexOf(';')) >= 0) {
            const QByteArray text = pending_.left(end + 1);
            pending_.remove(0, end + 1);
            commands.push_back(text);
            // A silent rig still records the text but neither applies it nor answers it.
            if (!silent) kenwood(text);
        }
    } else {
        // Yaesu blocks are a fixed five bytes. For example, 12 pending bytes give two blocks and
        // leave 2 bytes for the next read.
        while (pending_.size() >= 5) {
            const QByteArray block = pending_.left(5);
            pending_.remove(0, 5);
            commands.push_back(block);
            if (!silent) yaesu(block);
        }
    }
}

void FakeRig::answer(const QByteArray &bytes) {
    const QByteArray sent = garble ? garble(bytes) : bytes;
    if (pty_.master() >= 0) (void)!::write(pty_.master(), sent.constData(), size_t(sent.size()));
}

// Any earlier noise timer is replaced. The generator state is kept across ticks and restarts, so
// one rig's noise continues its own sequence.
void FakeRig::startNoise(int bytes, int ms) {
    noise_ = std::make_unique<QTimer>();
    QObject::connect(noise_.get(), &QTimer::timeout, [this, bytes] {
        QByteArray b(bytes, '\0');
        for (char &c : b) {
            // xorshift32: the same noise on every run
            noiseState_ ^= noiseState_ << 13;
            // The three shift-xor steps advance a 32-bit xorshift generator from its fixed seed,
            // so the bytes are the same on every run.
            noiseState_ ^= noiseState_ >> 17;
            noiseState_ ^= noiseState_ << 5;
            // Forcing bit 7 keeps each noise byte in 0x80..0xFF, with the low seven bits taken
            // from the generator.
            c = char(0x80 | (noiseState_ & 0x7F));
        }
        if (pty_.master() >= 0) (void)!::write(pty_.master(), b.constData(), size_t(b.size()));
    });
    noise_->start(ms);
}

void FakeRig::stopNoise() { noise_.reset(); }

// Returns the first code 0..7 whose model-specific name equals `mode`. When no code matches, it
// answers 0.
int FakeRig::modeCode() const {
    for (int c = 0; c < 8; ++c)
        if (YaesuModeName(model, c) == mode) return c;
    return 0;
}

QByteArray FakeRig::yaesuStatus(int p4) const {
    // `put` writes `v` big-endian into `bytes` bytes starting at `from`. For example, 7000000 Hz /
    // 10 = 700000 = 0x0AAE60, so put(r, 1, 3, ...) sets r[1]=0x0A, r[2]=0xAE and r[3]=0x60.
    auto put = [](QByteArray &r, int from, int bytes, quint64 v) {
        for (int i = bytes - 1; i >= 0; --i, v >>= 8) r[from + i] = char(v & 0xFF);
    };
    const bool ft990Family = model == RadioModel::ft990 || model == RadioModel::ft990_2;
    int size = 19;
    // The reply length depends on P4 and the model. P4 == 3 gives 28 bytes for ft920, 18 for
    // ft840/ft890 and 32 otherwise. Any other P4 gives 94 for the ft990 family and 19 for every
    // other model.
    if (p4 == 3) size = model == RadioModel::ft920 ? 28 : model == RadioModel::ft840 || model == RadioModel::ft890 ? 18 : 32;
    else if (ft990Family) size = 94;
    QByteArray r(size, '\0');
    // Most models carry frequencies in 10 Hz units. ft920 and ft1000mp below scale the full hertz
    // value instead.
    const quint64 b10 = quint64(frequencyHz / 10), a10 = quint64(otherHz / 10);
    switch (model) {
    case RadioModel::ft840:
    case RadioModel::ft890:
        if (p4 == 3) { // two records of nine bytes
            put(r, 1, 3, b10);
            put(r, 10, 3, a10);
            r[7] = char(modeCode());
        } else {
            put(r, 2, 3, b10);
            put(r, 11, 3, a10);
            r[7] = char(modeCode());
        }
        break;
    case RadioModel::ft990:
    case RadioModel::ft990_2:
        if (p4 == 3) {
            put(r, 1, 3, b10);
            put(r, 17, 3, a10);
            r[7] = char(modeCode());
        } else {
            put(r, 21, 3, b10);
            put(r, 37, 3, a10);
            r[27] = char(modeCode());
            put(r, 1, 3, b10);
            r[7] = char(modeCode());
        }
        break;
    case RadioModel::ft920:
        put(r, 1, 4, quint64(frequencyHz));
        put(r, 15, 4, quint64(otherHz));
        r[7] = char(modeCode());
        break;
    case RadioModel::ft1000mp:
        // The multiply comes before the divide so no hertz are lost to integer truncation. For
        // example, 7000000 * 8 / 5 = 11200000.
        put(r, 1, 4, quint64(frequencyHz) * 8 / 5);
        put(r, 17, 4, quint64(otherHz) * 8 / 5);
        r[7] = char(modeCode());
        break;
    // kenwood1 leaves the reply all zeros, at the length chosen above.
    case RadioModel::kenwood1:
        break;
    }
    return r;
}

void FakeRig::yaesu(const QByteArray &b) {
    // A block is four parameter bytes P1..P4 followed by the opcode in the last byte.
    const quint8 p1 = quint8(b[0]), p2 = quint8(b[1]), p3 = quint8(b[2]), p4 = quint8(b[3]), op = quint8(b[4]);
    // `bcd` turns one packed-decimal byte into its value. For example, 0x25 gives 25.
    auto bcd = [](quint8 v) { return (v >> 4) * 10 + (v & 0x0F); };
    switch (op) {
    case 0x10: answer(yaesuStatus(p4)); break;
    case 0xFA: { // status flags: split, VFO B and transmit in the first byte
        QByteArray flags(5, '\0');
        flags[0] = char((split ? 0x01 : 0) | (vfoB ? 0x02 : 0) | (ptt ? 0x80 : 0));
        answer(flags);
        break;
    }
    case 0x0A:
        // P4..P1 hold BCD digit pairs, most significant first, in 10 Hz units. For example,
        // P4=0x00 P3=0x70 P2=0x00 P1=0x00 gives (70*10000)*10 = 7000000 Hz.
        frequencyHz = (qint64(bcd(p4)) * 1000000 + bcd(p3) * 10000 + bcd(p2) * 100 + bcd(p1)) * 10;
        break;
    case 0x0C: {
        static const char *modes[] = {"LSB", "USB", "CW", "CW", "AM", "AM", "FM", "FM"};
        // Codes pair up, so 2 and 3 both mean CW. A P4 of 8 or more leaves the mode unchanged.
        if (p4 < 8) mode = QString::fromLatin1(modes[p4]);
        break;
    }
    // These flags are set only by P4 == 1. Any other P4 value clears them.
    case 0x05: vfoB = p4 == 1; break;
    case 0x01: split = p4 == 1; break;
    case 0x0F: ptt = p4 == 1; break;
    case 0x04: lock = p4 == 1; break;
    // Copies the main frequency into the second VFO, which later status replies report as
    // `otherHz`.
    case 0x85: otherHz = frequencyHz; break;
    default: break;
    }
}

void FakeRig::kenwood(const QByteArray &text) {
    // The command is the first two characters and the argument is what lies between them and the
    // trailing ';'. For example, "FA00007000000;" gives arg "00007000000", and "FA;" gives an
    // empty arg, which means a read.
    const QByteArray cmd = text.left(2), arg = text.mid(2, text.size() - 3);
    // Frequencies are answered as 11 zero-padded digits. For example, 7000000 becomes
    // "00007000000".
    auto freq = [](qint64 hz) { return QByteArray::number(hz).rightJustified(11, '0'); };
    // Any mode other than LSB, USB, CW or AM, FM included, answers '4'.
    auto modeDigit = [&]() -> char {
        if (mode == QLatin1String("LSB")) return '1';
        if (mode == QLatin1String("USB")) return '2';
        if (mode == QLatin1String("CW")) return '3';
        if (mode == QLatin1String("AM")) return '5';
        return '4';
    };
    // An empty argument is a read, answered at once. The exceptions are TX and RX, which only
    // switch `ptt`.
    if (arg.isEmpty()) {
        if (cmd == "FA") answer("FA" + freq(frequencyHz) + ';');
        else if (cmd == "FB") answer("FB" + freq(otherHz) + ';');
        else if (cmd == "MD") answer(QByteArray("MD") + modeDigit() + ';');
        else if (cmd == "ID") answer("ID019;");
        else if (cmd == "PS") answer("PS1;");
        else if (cmd == "AI") answer("AI0;");
        else if (cmd == "FR") answer(vfoB ? "FR1;" : "FR0;");
        else if (cmd == "FT") answer(split ? "FT1;" : "FT0;");
        else if (cmd == "SL") answer("SL00;");
        else if (cmd == "SH") answer("SH00;");
        else if (cmd == "FW") answer("FW0000;");
        else if (cmd == "SA") answer("SA0000000;");
        else if (cmd == "IF") {
            // The IF reply is fixed-width. Only the frequency, ptt, mode digit, VFO and split
            // fields vary, and the rest are constant zeros.
            QByteArray r = "IF" + freq(frequencyHz) + "0000" + "+00000" + "0" + "0" + "0" + "00" + (ptt ? "1" : "0") +
                           modeDigit() + (vfoB ? "1" : "0") + "0" + (split ? "1" : "0") + "0" + "00" + "0" + ";";
            answer(r);
        } else if (cmd == "TX" || cmd == "RX") {
            ptt = cmd == "TX";
        } else {
            // An unknown read is answered "?;".
            answer("?;");
        }
        return;
    }
    // Set forms are applied silently. toLongLong gives 0 for text it cannot parse, and set
    // commands not listed here are only recorded.
    if (cmd == "FA") frequencyHz = arg.toLongLong();
    else if (cmd == "FB") otherHz = arg.toLongLong();
    else if (cmd == "MD") {
        // Only the first argument character counts. '3' and '7' both mean CW, and any digit not
        // listed becomes FM.
        switch (arg[0]) {
        case '1': mode = "LSB"; break;
        case '2': mode = "USB"; break;
        case '3': case '7': mode = "CW"; break;
        case '5': mode = "AM"; break;
        default: mode = "FM"; break;
        }
    } else if (cmd == "FR") vfoB = arg == "1";
    else if (cmd == "FT") split = arg == "1";
    else if (cmd == "LK") lock = arg == "1";
}

} // namespace zelmor::test
