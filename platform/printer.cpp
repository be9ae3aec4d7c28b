/*
 * Draws print jobs through one canvas interface onto a QPainter, on a printer, a PDF file or
 * in-memory images, or records them for tests. SystemPrinter::startJob picks the default printer
 * or a numbered PDF in a folder and starts the canvas. If the start fails it shows the error and
 * returns null; otherwise the caller draws and finishes with end() or abort(). The printer, PDF
 * and forwarding canvases abort themselves if destroyed without either. PainterCanvas keeps the
 * font, pen and brush, reapplies them to its painter, and draws shapes without their right and
 * bottom edge. PDF bytes go through a part file that is renamed over the target only after every
 * write and a sync succeed.
 */
#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zelmor {

namespace {
// Unpacks red from the low byte: 0x0000FF gives red, 0xFF0000 blue.
QColor ColourOf(unsigned c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

Qt::PenStyle StyleOf(PenStyle s) {
    switch (s) {
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::None: return Qt::NoPen;
    // Solid is also the answer for any style not listed.
    default: return Qt::SolidLine;
    }
}

// Qt's diagonal patterns run as the Windows hatches of the same name
// (checked on the pixels: FDiagPattern goes down from left to right).
Qt::BrushStyle StyleOf(BrushStyle s) {
    switch (s) {
    case BrushStyle::Solid: return Qt::SolidPattern;
    case BrushStyle::Horizontal: return Qt::HorPattern;
    case BrushStyle::Vertical: return Qt::VerPattern;
    case BrushStyle::FDiagonal: return Qt::FDiagPattern;
    case BrushStyle::BDiagonal: return Qt::BDiagPattern;
    case BrushStyle::Cross: return Qt::CrossPattern;
    case BrushStyle::DiagCross: return Qt::DiagCrossPattern;
    // Clear and any unlisted style paint no fill.
    default: return Qt::NoBrush;
    }
}

QFont QtFontOf(const PrintFont &f) {
    QFont q;
    if (!f.name.isEmpty()) q.setFamily(f.name);
    // A zero or negative size becomes 1 point, so QFont always gets a positive size.
    q.setPointSizeF(f.size > 0 ? f.size : 1);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    return q;
}

// GDI shapes leave out their right and bottom edge. QPainter outlines a
// rectangle of width w from x to x + w, so the outline's rectangle is one
// pixel narrower than the area.
QRect GdiOutline(int l, int t, int r, int b) { return QRect(l, t, r - l - 1, b - t - 1); }
} // namespace

// --- PainterCanvas

PainterCanvas::PainterCanvas() = default;
PainterCanvas::~PainterCanvas() = default;

// A failed begin leaves no painter and no device, so drawing calls do nothing and the metrics fall
// back to 96 dpi and a 0 by 0 page. On success shapes are drawn without antialiasing but text with
// it, and the stored font, pen and brush are applied, including any set before beginOn.
bool PainterCanvas::beginOn(QPaintDevice *device) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device)) {
        painter_.reset();
        device_ = nullptr;
        return false;
    }
    device_ = device;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    applyState();
    return true;
}

// Rebuilds all three painter tools from the stored values; each setter calls it, so the painter
// always matches font(), pen() and brush().
void PainterCanvas::applyState() {
    if (!painter_) return;
    painter_->setFont(QtFontOf(font_));
    QPen p(ColourOf(pen_.colour));
    p.setWidth(pen_.width);
    p.setStyle(StyleOf(pen_.style));
    painter_->setPen(p);
    painter_->setBrush(QBrush(ColourOf(brush_.colour), StyleOf(brush_.style)));
}

int PainterCanvas::dpiX() const { return device_ ? device_->logicalDpiX() : 96; }
int PainterCanvas::dpiY() const { return device_ ? device_->logicalDpiY() : 96; }
int PainterCanvas::pageWidth() const { return device_ ? device_->width() : 0; }
int PainterCanvas::pageHeight() const { return device_ ? device_->height() : 0; }

void PainterCanvas::setFont(const PrintFont &f) {
    font_ = f;
    applyState();
}
void PainterCanvas::setPen(const PrintPen &p) {
    pen_ = p;
    applyState();
}
void PainterCanvas::setBrush(const PrintBrush &b) {
    brush_ = b;
    applyState();
}

void PainterCanvas::text(int x, int y, const QString &t) {
    if (!painter_) return;
    // Metrics are taken for the device, so widths match the printer's resolution, not the
    // screen's.
    const QFontMetrics fm(painter_->font(), device_);
    // The text's own ground, as an opaque background mode paints it.
    if (brush_.style != BrushStyle::Clear)
        painter_->fillRect(QRect(x, y, fm.horizontalAdvance(t), fm.height()), ColourOf(brush_.colour));
    // Text is drawn in the font's colour and the shape pen is then restored, so later lines keep
    // their own pen.
    const QPen old = painter_->pen();
    painter_->setPen(ColourOf(font_.colour));
    // y is the top of the text cell; adding the ascent gives the baseline that drawText expects.
    painter_->drawText(x, y + fm.ascent(), t);
    painter_->setPen(old);
}

void PainterCanvas::line(int x1, int y1, int x2, int y2) {
    if (painter_) painter_->drawLine(x1, y1, x2, y2);
}

void PainterCanvas::rectangle(int l, int t, int r, int b) {
    if (!painter_) return;
    // Example: pen 4 on (0,0,100,50) insets by 2 to (2,2,98,48), outline QRect(2,2,95,45), so the
    // stroke runs from 0 to 99 and stays inside the area.
    if (pen_.insideFrame && pen_.width > 1 && pen_.style != PenStyle::None) {
        // Qt centres the pen on the outline: move the outline in by half.
        const int in = pen_.width / 2;
        painter_->drawRect(GdiOutline(l + in, t + in, r - in, b - in));
        return;
    }
    painter_->drawRect(GdiOutline(l, t, r, b));
}

void PainterCanvas::ellipse(int l, int t, int r, int b) {
    if (painter_) painter_->drawEllipse(GdiOutline(l, t, r, b));
}

void PainterCanvas::roundRect(int l, int t, int r, int b, int ew, int eh) {
    // The corner ellipse's width and height are halved into Qt's radii.
    if (painter_) painter_->drawRoundedRect(GdiOutline(l, t, r, b), ew / 2.0, eh / 2.0, Qt::AbsoluteSize);
}

void PainterCanvas::image(int l, int t, int r, int b, const QImage &picture) {
    // Images fill the whole area, right and bottom exclusive, without the outline's one-pixel
    // reduction.
    if (painter_) painter_->drawImage(QRect(l, t, r - l, b - t), picture);
}

int PainterCanvas::textWidth(const QString &t) const {
    // Measured from the stored font rather than the painter, so it also answers with no painter,
    // at 96 dpi metrics when no device is set.
    return QFontMetrics(QtFontOf(font_), device_).horizontalAdvance(t);
}

int PainterCanvas::textHeight() const { return QFontMetrics(QtFontOf(font_), device_).height(); }

// --- ImageCanvas

ImageCanvas::ImageCanvas(int dpi, int w, int h)
    : dpi_(dpi), width_(w > 0 ? w : dpi * 7795 / 1000), height_(h > 0 ? h : dpi * 11220 / 1000) {
    // A canvas always holds one page from the start. With no size given, 96 dpi gives 96 × 7795 /
    // 1000 = 748 by 96 × 11220 / 1000 = 1077 pixels.
    startPage();
}

ImageCanvas::~ImageCanvas() {
    if (painter() && painter()->isActive()) painter()->end();
}

void ImageCanvas::startPage() {
    // The painter on the previous page must end before the next page begins.
    if (painter()) painter()->end();
    QImage page(width_, height_, QImage::Format_RGB32);
    page.fill(Qt::white);
    // Dots per metre: 96 dpi gives round(96 / 0.0254) = 3780.
    const int dpm = int(std::lround(dpi_ / 0.0254));
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);
    pages_.push_back(std::move(page));
    beginOn(&pages_.back());
}

void ImageCanvas::newPage() { startPage(); }

bool ImageCanvas::end() {
    if (painter()) painter()->end();
    return true;
}

void ImageCanvas::abort() {
    if (painter()) painter()->end();
    // Abort drops every page, drawn ones included.
    pages_.clear();
}

// --- RecordingCanvas

RecordingCanvas::Op RecordingCanvas::make(Op::Kind k) const {
    Op op;
    op.kind = k;
    // Each op copies the current font, pen and brush, so tests can check the style each primitive
    // was drawn with.
    op.page = pages - 1;
    op.font = font_;
    op.pen = pen_;
    op.brush = brush_;
    return op;
}

void RecordingCanvas::newPage() {
    ++pages;
    // The counter rises before the op is made, so the NewPage op carries the index of the page it
    // opens.
    ops.push_back(make(Op::NewPage));
}

void RecordingCanvas::text(int x, int y, const QString &t) {
    Op op = make(Op::Text);
    op.x1 = x;
    op.y1 = y;
    op.text = t;
    ops.push_back(op);
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2) {
    Op op = make(Op::Line);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    ops.push_back(op);
}

void RecordingCanvas::rectangle(int l, int t, int r, int b) {
    Op op = make(Op::Rectangle);
    op.x1 = l, op.y1 = t, op.x2 = r, op.y2 = b;
    ops.push_back(op);
}

void RecordingCanvas::ellipse(int l, int t, int r, int b) {
    Op op = make(Op::Ellipse);
    op.x1 = l, op.y1 = t, op.x2 = r, op.y2 = b;
    ops.push_back(op);
}

void RecordingCanvas::roundRect(int l, int t, int r, int b, int ew, int eh) {
    Op op = make(Op::RoundRect);
    op.x1 = l, op.y1 = t, op.x2 = r, op.y2 = b, op.ew = ew, op.eh = eh;
    ops.push_back(op);
}

void RecordingCanvas::image(int l, int t, int r, int b, const QImage &) {
    Op op = make(Op::Image);
    op.x1 = l, op.y1 = t, op.x2 = r, op.y2 = b;
    ops.push_back(op);
}

int RecordingCanvas::textWidth(const QString &t) const {
    // Assumes each character is half the point size wide: 10 characters at 12 pt and 96 dpi give
    // 10 × 12 × 96 / 144 = 80.
    return int(t.size() * font_.size * dpiX_ / 144.0);
}

// 1.2 times the point size in pixels: 12 pt at 96 dpi gives int(16 × 1.2) = 19.
int RecordingCanvas::textHeight() const { return int(font_.size * dpiY_ / 72.0 * 1.2); }

std::vector<RecordingCanvas::Op> RecordingCanvas::texts(int page) const {
    std::vector<Op> out;
    for (const Op &op : ops)
        if (op.kind == Op::Text && (page < 0 || op.page == page)) out.push_back(op);
    return out;
}

const RecordingCanvas::Op *RecordingCanvas::findText(const QString &t) const {
    for (const Op &op : ops)
        if (op.kind == Op::Text && op.text == t) return &op;
    return nullptr;
}

// --- the printer and PDF canvases

namespace {
// Every job is A4, with 6 mm on each side or no margins.
void SetUpPages(QPagedPaintDevice &device, PageOrientation orientation, PageMargins margins) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Without margins a printer still keeps to what it can reach: the
    // standard layout mode raises them to its printable area.
    const double mm = margins == PageMargins::None ? 0 : 6;
    device.setPageMargins(QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter);
}

// A job on the default printer. The job counts as printed only when the
// painter ended cleanly and the print system did not refuse or drop it.
class QPrinterCanvas : public PainterCanvas {
public:
    QPrinterCanvas() : printer_(QPrinter::HighResolution) {}
    ~QPrinterCanvas() override {
        // A job never ended or aborted is aborted here, so a dropped canvas leaves no open job
        // behind.
        if (!done_) abort();
    }

    bool start(const QString &jobName, PageOrientation orientation, PageMargins margins) {
        jobName_ = jobName;
        printer_.setDocName(jobName);
        // Drawing coordinates are in 600-dpi device pixels.
        printer_.setResolution(600);
        SetUpPages(printer_, orientation, margins);
        // The state is checked even after a successful begin, since the print system may already
        // have refused the job.
        if (!beginOn(&printer_) || Refused()) {
            error_ = QStringLiteral("Принтер не принял задание \"%1\"").arg(jobName);
            return false;
        }
        return true;
    }

    void newPage() override {
        // A failed page break is only remembered; end() turns it into the job's error.
        if (!printer_.newPage()) pageFailed_ = true;
    }

    bool end() override {
        done_ = true;
        // done_ is set first so the destructor leaves a job that end has settled alone.
        const bool ended = painter() && painter()->end();
        if (!ended || pageFailed_ || Refused()) {
            error_ = QStringLiteral("Принтер не напечатал задание \"%1\"").arg(jobName_);
            return false;
        }
        return true;
    }

    void abort() override {
        done_ = true;
        printer_.abort();
        if (painter()) painter()->end();
    }

    QString errorText() const override { return error_; }

private:
    bool Refused() const {
        // Error and Aborted count as refused; every other state passes.
        const QPrinter::PrinterState s = printer_.printerState();
        return s == QPrinter::Error || s == QPrinter::Aborted;
    }
    QPrinter printer_;
    QString jobName_, error_;
    bool done_ = false, pageFailed_ = false;
};

// The file a PDF job's bytes go to: "<file>.part" beside the target. The
// PDF writer ignores failed writes, and a QFile forgets a failed write at
// its next one, so this device keeps the first failure (a full disk that
// frees up later must not leave a hole in the file) and refuses every write
// after it. commit() flushes, syncs and renames over the target only when
// all went well.
class PartFile : public QIODevice {
public:
    explicit PartFile(const QString &target) : target_(target), file_(target + QStringLiteral(".part")) {}

    bool open() {
        // errno is cleared so fail() uses the system's reason only when this call set one, else
        // the QFile's own text.
        errno = 0;
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail();
        // The device side opens only after the real file, so the writer never gets a device
        // without a file behind it.
        return QIODevice::open(QIODevice::WriteOnly);
    }
    bool commit() {
        if (!failure_.isEmpty()) return false;
        errno = 0;
        if (!file_.flush()) return fail();
        // The data is synced to the disk before the rename, so the target name appears only with
        // all its bytes written.
        if (::fsync(file_.handle()) != 0) return fail();
        file_.close();
        // Closing can still fail, so the error is checked before the rename.
        if (file_.error() != QFileDevice::NoError) return fail();
        if (!file_.rename(target_)) return fail();
        QIODevice::close();
        return true;
    }
    // Closes and removes the part file.
    void discard() {
        QIODevice::close();
        file_.close();
        file_.remove();
    }
    // The reason of the first failure; empty while none.
    const QString &failure() const { return failure_; }

protected:
    // Write-only: reads always fail.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override {
        if (!failure_.isEmpty()) return -1;
        errno = 0;
        // A short write fails just as an error does; the first failure then blocks every later
        // write.
        if (file_.write(data, len) != len) {
            fail();
            return -1;
        }
        return len;
    }

private:
    // The system's reason when a call set one, else the file's own.
    bool fail() {
        const int e = errno;
        // Only the first reason is kept.
        if (failure_.isEmpty()) failure_ = e ? QString::fromLocal8Bit(std::strerror(e)) : file_.errorString();
        return false;
    }
    QString target_;
    QFile file_;
    QString failure_;
};

// A job written as a PDF file through a PartFile: it becomes the target only
// when every byte is on the disk, and any failure leaves no file behind (a
// truncated PDF opens in no reader).
class PdfCanvas : public PainterCanvas {
public:
    explicit PdfCanvas(const QString &pdfPath) : pdfPath_(pdfPath), part_(pdfPath) {}
    ~PdfCanvas() override {
        if (!done_) abort();
    }

    bool start(const QString &jobName, PageOrientation orientation, PageMargins margins) {
        if (!part_.open()) {
            // Without an open part file no writer is made; the error names the file and the
            // reason.
            fail(part_.failure());
            return false;
        }
        writer_ = std::make_unique<QPdfWriter>(&part_);
        writer_->setTitle(jobName);
        writer_->setResolution(600);
        SetUpPages(*writer_, orientation, margins);
        if (!beginOn(writer_.get())) {
            writer_.reset();
            // The part file's reason is used when it recorded one, otherwise a fixed message.
            discardWith(part_.failure().isEmpty() ? QStringLiteral("не удалось начать печать") : part_.failure());
            return false;
        }
        return true;
    }

    void newPage() override {
        if (writer_) writer_->newPage();
    }

    bool end() override {
        done_ = true;
        const bool ended = painter() && painter()->end();
        // The writer is dropped before commit, as it writes into part_.
        writer_.reset();
        if (!ended) return discardWith(QStringLiteral("страницы не дописаны"));
        // Any write failure during the job surfaces here, because commit refuses once part_ holds
        // a failure; the part file is then removed.
        if (!part_.commit()) return discardWith(part_.failure());
        // Only the PDF path tells the user where the pages went; the printer path shows no message
        // on success.
        platform::dialogs().messageBox(QStringLiteral("Печать"),
                                       QStringLiteral("Страницы записаны в файл \"%1\"").arg(QDir::toNativeSeparators(pdfPath_)),
                                       MsgIcon::Information, MbOk);
        return true;
    }

    void abort() override {
        done_ = true;
        if (painter()) painter()->end();
        writer_.reset();
        part_.discard();
    }

    QString errorText() const override { return error_; }

private:
    void fail(const QString &why) {
        // Keeps the first error, so a later message does not hide the cause.
        if (error_.isEmpty())
            error_ = QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(pdfPath_), why);
    }
    bool discardWith(const QString &why) {
        fail(why);
        part_.discard();
        return false;
    }

    QString pdfPath_;
    PartFile part_;
    std::unique_ptr<QPdfWriter> writer_; // writes into part_, so it goes first
    QString error_;
    bool done_ = false;
};
} // namespace

// The environment variable wins; otherwise "print" is resolved against ProgramDir, or against the
// working directory when ProgramDir is empty.
QString SystemPrinter::PdfFolder() {
    const QString env = qEnvironmentVariable("ZELMOR_PRINT_PDF");
    if (!env.isEmpty()) return env;
    const QString base = ProgramDir.isEmpty() ? QDir::currentPath() : ProgramDir;
    return ResolvePath(QStringLiteral("print"), base);
}

QString SystemPrinter::NextPdfPath(const QString &folder, const QString &jobName) {
    const QDir dir(folder);
    // Counts up from 1 and takes the first name with neither the PDF nor its part file present:
    // with job-1.pdf and job-2.pdf.part present, job-3.pdf is chosen. The loop ends only by
    // return.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1-%2.pdf").arg(jobName).arg(n);
        if (!dir.exists(name) && !dir.exists(name + QStringLiteral(".part"))) return dir.filePath(name);
    }
}

std::unique_ptr<PrintCanvas> SystemPrinter::startJob(const QString &jobName, PageOrientation orientation,
                                                     PageMargins margins) {
    // PDF is chosen when a folder was forced, the environment variable is set, or no default
    // printer exists.
    const bool toPdf = !forcedFolder_.isEmpty() || !qEnvironmentVariableIsEmpty("ZELMOR_PRINT_PDF") ||
                       QPrinterInfo::defaultPrinter().isNull();
    if (!toPdf) {
        auto canvas = std::make_unique<QPrinterCanvas>();
        if (canvas->start(jobName, orientation, margins)) return canvas;
        // A job that fails to start shows its error and yields no canvas.
        ShowErrorBox(canvas->errorText());
        return nullptr;
    }
    const QString folder = forcedFolder_.isEmpty() ? PdfFolder() : forcedFolder_;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        ShowErrorBox(QStringLiteral("Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(folder)));
        return nullptr;
    }
    auto canvas = std::make_unique<PdfCanvas>(NextPdfPath(folder, jobName));
    if (canvas->start(jobName, orientation, margins)) return canvas;
    ShowErrorBox(canvas->errorText());
    return nullptr;
}

// --- FakePrinter

namespace {
// Lets the caller own its canvas while the fake keeps the recording.
class ForwardingCanvas : public PrintCanvas {
public:
    explicit ForwardingCanvas(RecordingCanvas &to) : to_(to) {}
    ~ForwardingCanvas() override {
        // Dropped without end or abort, it aborts the recording, as the real canvases do.
        if (!to_.ended && !to_.aborted) to_.abort();
    }
    int dpiX() const override { return to_.dpiX(); }
    int dpiY() const override { return to_.dpiY(); }
    int pageWidth() const override { return to_.pageWidth(); }
    int pageHeight() const override { return to_.pageHeight(); }
    void newPage() override { to_.newPage(); }
    bool end() override { return to_.end(); }
    void abort() override { to_.abort(); }
    QString errorText() const override { return to_.errorText(); }
    void setFont(const PrintFont &f) override { to_.setFont(f); }
    const PrintFont &font() const override { return to_.font(); }
    void setPen(const PrintPen &p) override { to_.setPen(p); }
    const PrintPen &pen() const override { return to_.pen(); }
    void setBrush(const PrintBrush &b) override { to_.setBrush(b); }
    const PrintBrush &brush() const override { return to_.brush(); }
    void text(int x, int y, const QString &t) override { to_.text(x, y, t); }
    void line(int x1, int y1, int x2, int y2) override { to_.line(x1, y1, x2, y2); }
    void rectangle(int l, int t, int r, int b) override { to_.rectangle(l, t, r, b); }
    void ellipse(int l, int t, int r, int b) override { to_.ellipse(l, t, r, b); }
    void roundRect(int l, int t, int r, int b, int ew, int eh) override { to_.roundRect(l, t, r, b, ew, eh); }
    void image(int l, int t, int r, int b, const QImage &p) override { to_.image(l, t, r, b, p); }
    int textWidth(const QString &t) const override { return to_.textWidth(t); }
    int textHeight() const override { return to_.textHeight(); }

private:
    RecordingCanvas &to_;
};
} // namespace

std::unique_ptr<PrintCanvas> FakePrinter::startJob(const QString &jobName, PageOrientation orientation,
                                                   PageMargins margins) {
    // Every request is logged, refused ones included.
    jobs.push_back(jobName);
    if (refuse) return nullptr;
    // kept_ outlives the caller's canvas, so tests read the recording after the job is over.
    kept_.push_back(std::make_unique<RecordingCanvas>(dpiX, dpiY));
    kept_.back()->landscape = orientation == PageOrientation::Landscape;
    kept_.back()->failEndWith = failEndWith;
    kept_.back()->noMargins = margins == PageMargins::None;
    return std::make_unique<ForwardingCanvas>(*kept_.back());
}

namespace platform {
namespace {
Printer *g_printer = nullptr;
}
// The system printer is made on first use; an installed printer replaces it until
// install(nullptr).
Printer &printer() {
    static SystemPrinter system;
    return g_printer ? *g_printer : system;
}
// Stores the pointer only; the caller keeps the printer alive while it is installed.
void install(Printer *p) { g_printer = p; }
} // namespace platform

} // namespace zelmor
