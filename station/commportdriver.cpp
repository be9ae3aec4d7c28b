/*
 * Wraps a platform serial device as a polled port: opening creates the device for the port number,
 * applies the line settings, and starts a timer that calls PollComPortInput every pollingDelay_
 * ms. Input goes to OnReceiveData in raw chunks when no packet size is set, and otherwise to
 * OnReceivePacket in whole packets, with a timeout that can hand on partial ones. SendComData
 * waits for room in an output buffer of outBufSize_ bytes. A fatal device error marks the port
 * broken at once, then closes it and calls OnPortError later from the event loop. Line setters
 * reapply settings to an open port, while port number and buffer sizes change only while it is
 * closed.
 */
#include "station/commportdriver.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace zelmor {

namespace {
// Indexed by TComPortBaudRate, so the order must match the enum up to br115200.
constexpr qint32 BaudValues[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
}

// Out-of-range rates are clamped; for example, a negative value gives 110.
qint32 BaudRateValue(TComPortBaudRate rate) { return BaudValues[qBound(0, int(rate), int(br115200))]; }

// Exact matches only: 9600 gives index 6, while 100000 returns false and leaves rate untouched.
bool BaudRateFromValue(qint32 value, TComPortBaudRate &rate) {
    for (int i = 0; i <= br115200; ++i)
        if (BaudValues[i] == value) {
            rate = TComPortBaudRate(i);
            return true;
        }
    return false;
}

TCommPortDriver::TCommPortDriver(QObject *parent) : QObject(parent), poll_(new QTimer(this)) {
    poll_->setInterval(pollingDelay_);
    connect(poll_, &QTimer::timeout, this, &TCommPortDriver::PollComPortInput);
    packetClock_.start();
    reallocateBuffer();
}

TCommPortDriver::~TCommPortDriver() { CloseComPort(); }

// The buffer is left uninitialized; each read reports its byte count n, and the callbacks are
// given only those n bytes.
void TCommPortDriver::reallocateBuffer() { buffer_ = QByteArray(inBufSize_, Qt::Uninitialized); }

// Port numbers are 0-based here and 1-based for the device path: comPort_ 0 gives
// ComDevicePath(1).
QString TCommPortDriver::DevicePath() const { return ComDevicePath(int(comPort_) + 1); }

QString TCommPortDriver::PortDisplayName() const {
    return QStringLiteral("COM%1 (%2)").arg(int(comPort_) + 1).arg(device_ ? openedPath_ : DevicePath());
}

// Each open makes a fresh device and clears broken_. On failure the error text is kept and the
// device dropped, so IsComPortOpen stays false.
bool TCommPortDriver::OpenComPort() {
    if (IsComPortOpen()) return true;
    if (device_) device_->close();
    device_ = platform::makeSerialDevice();
    broken_ = false;
    const QString path = DevicePath();
    if (!device_->open(path)) {
        openError_ = device_->errorText();
        device_.reset();
        return false;
    }
    openError_.clear();
    openedPath_ = path;
    // The callback captures this; CloseComPort clears it before the device is released.
    device_->onFatalError = [this](const QString &text) { portBroke(text); };
    // Must follow the successful open, because ApplyComPortSettings does nothing on a closed port.
    ApplyComPortSettings();
    poll_->setInterval(pollingDelay_);
    poll_->start();
    return true;
}

void TCommPortDriver::CloseComPort() {
    if (!device_) return;
    poll_->stop();
    if (device_->isOpen() && !broken_) {
        // What the owner already sent goes out before the port closes.
        QElapsedTimer t;
        t.start();
        while (device_->bytesToWrite() > 0 && t.elapsed() <= OutputTimeout && !broken_)
            if (!device_->waitForBytesWritten(int(OutputTimeout - t.elapsed()) + 1)) break;
    }
    // Unhooked before close, so errors raised while closing no longer reach portBroke.
    device_->onFatalError = nullptr;
    device_->close();
    device_.reset();
}

bool TCommPortDriver::IsComPortOpen() const { return device_ && device_->isOpen() && !broken_; }

void TCommPortDriver::portBroke(const QString &error) {
    // Only the first error counts until the next open resets broken_.
    if (broken_) return;
    broken_ = true;
    // Not from inside the device's own signal: the owner hears of it once
    // the device has returned.
    QPointer<TCommPortDriver> self(this);
    QTimer::singleShot(0, this, [self, error] {
        // self is null if the driver was destroyed, and device_ is null if the port was already
        // closed in the meantime.
        if (!self || !self->device_) return;
        self->CloseComPort();
        if (self->OnPortError) self->OnPortError(error);
    });
}

void TCommPortDriver::ApplyComPortSettings() {
    if (!IsComPortOpen()) return;
    SerialLine line;
    line.baud = BaudRateValue(speed_);
    // The data-bits enum counts from 5: value 0 gives 5 bits and 3 gives 8.
    line.dataBits = int(dataBits_) + 5;
    line.stopBits = int(stopBits_);
    line.parity = int(parity_);
    line.dtr = EnableDTROnOpen;
    // RTS is held on only in hhNONERTSON.
    line.rts = hw_ == hhNONERTSON;
    line.rtsCtsFlow = hw_ == hhRTSCTS;
    line.xonXoff = sw_ == shXONXOFF;
    // The results are ignored: a line the device refuses (1.5 stop bits on
    // Linux, modem lines on a pseudo-terminal) keeps its old setting.
    device_->applyLine(line);
    // Both queues are purged after every settings change.
    PurgeComBuffers(true, true);
}

void TCommPortDriver::PurgeComBuffers(bool input, bool output) {
    if (!IsComPortOpen()) return;
    device_->clear(input, output);
    // Purging also drops the timing of any partial packet.
    packetStart_ = -1;
}

int TCommPortDriver::ComOutputFreeSpace() const {
    if (!IsComPortOpen()) return -1;
    // Free space is the configured output size minus what is still queued, never below zero: 2048
    // minus 3000 queued gives 0.
    return int(qMax<qint64>(0, qint64(outBufSize_) - device_->bytesToWrite()));
}

qint64 TCommPortDriver::ComInputQueued() const { return IsComPortOpen() ? device_->bytesAvailable() : 0; }

unsigned TCommPortDriver::GetComLineStatus() const { return IsComPortOpen() ? device_->lineStatus() : 0u; }

// Returns the bytes written, which may be fewer than count. timeoutMs is measured from the last
// progress, not from the start.
int TCommPortDriver::SendComData(const char *data, int count, int timeoutMs) {
    if (!IsComPortOpen()) return 0;
    int written = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (written < count && IsComPortOpen()) {
        const int free = ComOutputFreeSpace();
        if (free > 0) {
            // With CheckLineStatus set, a zero line status stops sending.
            if (CheckLineStatus && GetComLineStatus() == 0) break;
            const qint64 n = device_->write(data + written, qMin(count - written, free));
            if (n < 0) break;
            if (n > 0) {
                written += int(n);
                sinceProgress.restart();
                continue;
            }
        }
        const qint64 left = qint64(timeoutMs) - sinceProgress.elapsed();
        if (left < 0) break;
        // Sleeps in the system until the queue moves or the time is up.
        device_->waitForBytesWritten(int(left) + 1);
        if (sinceProgress.elapsed() > timeoutMs && ComOutputFreeSpace() <= 0) break;
    }
    return written;
}

void TCommPortDriver::PollComPortInput() {
    if (!IsComPortOpen()) return;
    qint64 queued = device_->bytesAvailable();
    // Raw mode reads at most inBufSize_ bytes per tick; the rest waits for the next tick.
    if (packetSize_ <= 0) {
        if (queued <= 0) return;
        const qint64 n = device_->read(buffer_.data(), qMin<qint64>(queued, inBufSize_));
        if (n > 0 && OnReceiveData) OnReceiveData(this, buffer_.constData(), int(n));
        return;
    }
    const qint64 now = packetClock_.elapsed();
    // A partial packet starts its clock; after packetTimeout_ what arrived is read, and passed on
    // only in pmPass mode, otherwise dropped.
    if (queued < packetSize_) {
        if (packetTimeout_ > 0 && packetStart_ >= 0 && now - packetStart_ > packetTimeout_) {
            const qint64 n = device_->read(buffer_.data(), qMin<qint64>(queued, buffer_.size()));
            if (n > 0 && PacketMode == pmPass && OnReceivePacket) OnReceivePacket(this, buffer_.constData(), int(n));
            packetStart_ = -1;
        } else if (queued > 0 && packetStart_ < 0) {
            packetStart_ = now;
        }
        return;
    }
    // Expected time of one packet at ten bits per byte: 10 bytes at 9600 baud is 10/960*1000,
    // about 10 ms.
    const qint64 packetMs = std::llround(double(packetSize_) / (BaudRateValue(speed_) / 10.0) * 1000.0);
    while (queued >= packetSize_ && IsComPortOpen()) {
        const qint64 n = device_->read(buffer_.data(), packetSize_);
        if (n > 0 && OnReceivePacket) OnReceivePacket(this, buffer_.constData(), int(n));
        // The start moves forward one packet time per packet, so trailing partial bytes keep an
        // estimated arrival time.
        if (packetStart_ >= 0) packetStart_ += packetMs;
        queued -= packetSize_;
        if (queued == 0) packetStart_ = -1;
    }
}

void TCommPortDriver::SetComPortNumber(TComPortNumber n) {
    // Ignored while the port is open.
    if (IsComPortOpen()) return;
    comPort_ = n;
}

void TCommPortDriver::SetComPortBaudRate(TComPortBaudRate r) {
    speed_ = r;
    ApplyComPortSettings();
}

void TCommPortDriver::SetComPortDataBits(TComPortDataBits b) {
    dataBits_ = b;
    ApplyComPortSettings();
}

void TCommPortDriver::SetComPortStopBits(TComPortStopBits b) {
    stopBits_ = b;
    ApplyComPortSettings();
}

void TCommPortDriver::SetComPortParity(TComPortParity p) {
    parity_ = p;
    ApplyComPortSettings();
}

void TCommPortDriver::SetComPortHwHandshaking(TComPortHwHandshaking h) {
    hw_ = h;
    ApplyComPortSettings();
}

void TCommPortDriver::SetComPortSwHandshaking(TComPortSwHandshaking s) {
    sw_ = s;
    ApplyComPortSettings();
}

void TCommPortDriver::SetComPortInBufSize(quint16 size) {
    // Ignored while open; re-running SetPacketSize keeps the buffer at least as large as a packet.
    if (IsComPortOpen()) return;
    inBufSize_ = size;
    reallocateBuffer();
    SetPacketSize(packetSize_);
}

void TCommPortDriver::SetComPortOutBufSize(quint16 size) {
    if (IsComPortOpen()) return;
    outBufSize_ = size;
}

void TCommPortDriver::SetPacketSize(qint16 size) {
    // Zero or negative sizes switch to raw mode (-1).
    packetSize_ = size <= 0 ? qint16(-1) : size;
    if (packetSize_ > 0 && packetSize_ > inBufSize_) {
        // A packet larger than the buffer doubles it, capped at 65535: 300 with a 256-byte buffer
        // gives 600.
        inBufSize_ = quint16(qMin(2 * int(packetSize_), 65535));
        reallocateBuffer();
    }
}

void TCommPortDriver::SetPacketTimeout(qint32 ms) {
    // Zero or negative disables the timeout. A timeout shorter than the poll delay becomes the
    // delay plus 150: a delay of 50 and 20 ms give 200.
    if (ms <= 0) packetTimeout_ = -1;
    else if (ms < pollingDelay_) packetTimeout_ = pollingDelay_ + 150;
    else packetTimeout_ = ms;
}

void TCommPortDriver::SetComPortPollingDelay(quint16 ms) {
    if (ms != pollingDelay_) {
        pollingDelay_ = ms;
        poll_->setInterval(ms);
        if (IsComPortOpen()) poll_->start();
    }
    // The timeout is re-clamped against the new delay; a disabled timeout (-1) stays disabled.
    SetPacketTimeout(packetTimeout_);
}

} // namespace zelmor
