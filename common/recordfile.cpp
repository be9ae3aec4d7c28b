#include "common/recordfile.h"

#include "common/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelmor {

QString ReadTextField(const char *record, TextField f) {
    int len = static_cast<unsigned char>(record[f.offset]);
    if (len > f.capacity) len = f.capacity;
    return FromCp1251(QByteArrayView(record + f.offset + 1, len));
}

QByteArray ReadRawField(const char *record, TextField f) {
    int len = static_cast<unsigned char>(record[f.offset]);
    if (len > f.capacity) len = f.capacity;
    return QByteArray(record + f.offset + 1, len);
}

void WriteTextField(char *record, TextField f, QStringView text) {
    const QByteArray b = ToCp1251(text.left(f.capacity));
    const int len = static_cast<int>(b.size());
    record[f.offset] = static_cast<char>(len);
    std::memcpy(record + f.offset + 1, b.constData(), len);
    std::memset(record + f.offset + 1 + len, 0, f.capacity - len);
}

QString CutToCapacity(QStringView text, int capacity) { return text.left(capacity).toString(); }

qint32 ReadInt32Field(const char *record, int offset) { return qFromLittleEndian<qint32>(record + offset); }

void WriteInt32Field(char *record, int offset, qint32 value) { qToLittleEndian<qint32>(value, record + offset); }

namespace RecordIO {

namespace {

// The program's own words first, then the system's reason.
[[noreturn]] void Fail(const QString &what, const QString &path, int err) {
    throw IoError(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))));
}

const QString CannotOpen = QStringLiteral("Не удаётся открыть файл");
const QString CannotRead = QStringLiteral("Ошибка чтения файла");
const QString CannotWrite = QStringLiteral("Ошибка записи в файл");
const QString PastTheEnd = QStringLiteral("Запись за концом файла");
const QString CannotCreate = QStringLiteral("Не удаётся создать файл");

// A descriptor closed on every way out.
struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a file that must not be a folder; returns its size.
qint64 OpenRegular(Fd &f, const QString &path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    do f.fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    while (f.fd < 0 && errno == EINTR);
    if (f.fd < 0) Fail(CannotOpen, path, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(CannotOpen, path, errno);
    if (S_ISDIR(st.st_mode)) Fail(CannotOpen, path, EISDIR);
    return st.st_size;
}

// Writers of one file, in this process or another, take turns: the record
// slot an append chooses is still free when it writes. Advisory only, and
// skipped where the file system has no locks.
void LockForWriting(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
}

// 0 or the errno of the failure.
int WriteAt(int fd, const char *data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        data += n;
        size -= n;
        offset += n;
    }
    return 0;
}

int Sync(int fd) {
    while (::fdatasync(fd) != 0) {
        if (errno == EINTR) continue;
        // Devices and pipes cannot be synced, and need not be.
        if (errno == EINVAL || errno == EROFS) return 0;
        return errno;
    }
    return 0;
}

// Reads up to `size` bytes at `offset`, fewer only at the end of the file;
// the number read.
qint64 ReadUpTo(int fd, char *data, qint64 size, qint64 offset, const QString &path) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(CannotRead, path, errno);
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

// Reads exactly `size` bytes at `offset`; false at the end of the file.
bool ReadAt(int fd, char *data, qint64 size, qint64 offset, const QString &path) {
    return ReadUpTo(fd, data, size, offset, path) == size;
}

// A rename, a new name or a removed one reaches the disk with its folder;
// 0 or the errno of the failure.
int SyncFolder(const QString &folder) {
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno != EINVAL && errno != EROFS) err = errno;
        break;
    }
    ::close(fd);
    return err;
}

QString FolderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

void CloseFd(int &fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void Step(AppendStep step) {
    if (AppendStepHook) AppendStepHook(step);
}

// The journal names the file by its device and inode, so that a journal
// never cuts another file that has taken the name since. It ends with a
// line of its own: a journal written only part-way (the append had not
// begun, for the journal is synced before the first record) is no journal.
const QByteArray JournalTitle = QByteArrayLiteral("zelmor append journal");

QByteArray JournalText(qint64 size, const struct stat &st) {
    return JournalTitle + "\nsize " + QByteArray::number(size) + "\ndevice " + QByteArray::number(quint64(st.st_dev)) +
           "\ninode " + QByteArray::number(quint64(st.st_ino)) + "\nend\n";
}

struct JournalEntry {
    qint64 size = 0;
    quint64 device = 0, inode = 0;
};

std::optional<JournalEntry> ParseJournal(const QByteArray &text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() != 6 || lines[0] != JournalTitle || lines[4] != "end" || !lines[5].isEmpty()) return std::nullopt;
    bool ok[3] = {false, false, false};
    auto value = [&](int line, QByteArrayView key, bool &good) {
        return lines[line].startsWith(key) ? lines[line].mid(key.size()).toULongLong(&good) : 0;
    };
    JournalEntry e;
    e.size = qint64(value(1, "size ", ok[0]));
    e.device = value(2, "device ", ok[1]);
    e.inode = value(3, "inode ", ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || e.size < 0) return std::nullopt;
    return e;
}

// Undoes the append a journal beside the file records, when the journal is
// whole and names this file; any other journal is stale and only removed.
// The caller holds the file's write lock, so no running append owns it.
void UndoUnfinishedAppend(int fd, const QString &path, EndRepair &repair) {
    const QString journal = AppendJournalPath(path);
    const QByteArray name = QFile::encodeName(journal);
    QByteArray text;
    {
        Fd j;
        j.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (j.fd < 0) {
            if (errno == ENOENT) return;
            Fail(CannotOpen, journal, errno);
        }
        text.resize(4096);
        text.resize(ReadUpTo(j.fd, text.data(), text.size(), 0, journal));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(CannotOpen, path, errno);
    const std::optional<JournalEntry> e = ParseJournal(text);
    if (e && e->device == quint64(st.st_dev) && e->inode == quint64(st.st_ino) && e->size <= st.st_size) {
        if (e->size < st.st_size && ::ftruncate(fd, off_t(e->size)) != 0) Fail(CannotWrite, path, errno);
        if (const int err = Sync(fd)) Fail(CannotWrite, path, err);
        repair.undoneFrom = st.st_size;
        repair.undoneTo = e->size;
    }
    // Removed only once the file is cut back: a failure leaves it for the
    // next writer.
    if (::unlink(name.constData()) != 0 && errno != ENOENT) Fail(CannotWrite, journal, errno);
    SyncFolder(FolderOf(journal));
}

// Moves a partial last record into a new file of its own, synced, before it
// is cut off: the bytes are kept even when a crash comes between the two.
void KeepPartialRecord(int fd, const QString &path, int size, EndRepair &repair);

// What a writer does under the lock before it writes: an unfinished append
// undone, and (`keepTail`) a partial last record moved aside. Returns the
// file's size after.
qint64 PrepareEnd(int fd, const QString &path, int size, bool keepTail, EndRepair &repair) {
    UndoUnfinishedAppend(fd, path, repair);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(CannotOpen, path, errno);
    if (!keepTail || st.st_size % size == 0) return st.st_size;
    KeepPartialRecord(fd, path, size, repair);
    return st.st_size - st.st_size % size;
}

// A record written at `offset` of a file, synced; on failure the file ends
// at `offset` again (no partial record is left behind) and the error says why.
void WriteRecordAt(int fd, const QString &path, const QByteArray &bytes, qint64 offset, qint64 oldSize) {
    int err = WriteAt(fd, bytes.constData(), bytes.size(), offset);
    if (!err) err = Sync(fd);
    if (!err) return;
    if (offset + bytes.size() > oldSize && ::ftruncate(fd, off_t(offset)) == 0) Sync(fd);
    Fail(CannotWrite, path, err);
}

} // namespace

bool Exists(const QString &path) { return QFileInfo(path).isFile(); }

qint64 Count(const QString &path, int size) {
    QFileInfo fi(path);
    if (!fi.isFile()) return -1;
    return fi.size() / size;
}

QByteArray Read(const QString &path, int size, qint64 index) {
    Fd f;
    OpenRegular(f, path, O_RDONLY);
    QByteArray b(size, Qt::Uninitialized);
    if (index < 0 || !ReadAt(f.fd, b.data(), size, index * size, path))
        throw IoError(QStringLiteral("%1 %2").arg(PastTheEnd, path));
    return b;
}

void Write(const QString &path, int size, qint64 index, const QByteArray &bytes) {
    Q_ASSERT(bytes.size() == size);
    Fd f;
    OpenRegular(f, path, O_RDWR);
    LockForWriting(f.fd);
    EndRepair repair;
    qint64 fileSize = PrepareEnd(f.fd, path, size, false, repair);
    if (index < 0 || index > fileSize / size) throw IoError(QStringLiteral("%1 %2").arg(PastTheEnd, path));
    // A record written just after the last whole one would overwrite a
    // partial record there.
    if (index == fileSize / size) fileSize = PrepareEnd(f.fd, path, size, true, repair);
    WriteRecordAt(f.fd, path, bytes, index * size, fileSize);
}

qint64 Append(const QString &path, int size, const QByteArray &bytes) {
    Q_ASSERT(bytes.size() == size);
    Fd f;
    OpenRegular(f, path, O_RDWR | O_CREAT);
    LockForWriting(f.fd);
    // The size after the lock: another writer may have appended meanwhile.
    EndRepair repair;
    const qint64 fileSize = PrepareEnd(f.fd, path, size, true, repair);
    const qint64 index = fileSize / size;
    WriteRecordAt(f.fd, path, bytes, index * size, fileSize);
    return index;
}

qint64 AppendBlock(const QString &path, int size, const QByteArray &bytes) {
    Q_ASSERT(bytes.size() % size == 0);
    Fd f;
    OpenRegular(f, path, O_RDWR | O_CREAT);
    LockForWriting(f.fd);
    EndRepair repair;
    const qint64 fileSize = PrepareEnd(f.fd, path, size, true, repair);
    const qint64 index = fileSize / size;
    WriteRecordAt(f.fd, path, bytes, index * size, fileSize);
    return index;
}

void ReadEach(const QString &path, int size, const std::vector<qint64> &indexes,
              const std::function<void(size_t, const char *)> &visit) {
    if (indexes.empty()) return;
    Fd f;
    OpenRegular(f, path, O_RDONLY);
    // Records a little apart in ascending order come in one read, the
    // records between them read and dropped: a read is a system call, which
    // costs more than copying a few kilobytes (a listing of every tenth
    // record of a large log takes a tenth of the calls).
    constexpr qint64 BridgedBytes = 8 << 10, SpanBytes = 256 << 10;
    const qint64 bridged = BridgedBytes / size + 1; // index step still read in one
    const qint64 spanRecords = std::max<qint64>(1, SpanBytes / size);
    QByteArray span;
    for (size_t k = 0; k < indexes.size();) {
        const qint64 first = indexes[k];
        if (first < 0) throw IoError(QStringLiteral("%1 %2").arg(PastTheEnd, path));
        size_t end = k + 1;
        while (end < indexes.size() && indexes[end] >= indexes[end - 1] && indexes[end] - indexes[end - 1] <= bridged &&
               indexes[end] - first < spanRecords)
            ++end;
        const qint64 bytes = (indexes[end - 1] - first + 1) * size;
        if (span.size() < bytes) span.resize(bytes);
        const qint64 got = ReadUpTo(f.fd, span.data(), bytes, first * size, path);
        for (; k < end; ++k) {
            const qint64 at = (indexes[k] - first) * size;
            // A file that ends inside the span: the records before the end
            // were whole and are visited, as if read one by one.
            if (at + size > got) throw IoError(QStringLiteral("%1 %2").arg(PastTheEnd, path));
            visit(k, span.constData() + at);
        }
    }
}

std::vector<QByteArray> ReadMany(const QString &path, int size, const std::vector<qint64> &indexes) {
    std::vector<QByteArray> out;
    out.reserve(indexes.size());
    ReadEach(path, size, indexes, [&](size_t, const char *b) { out.emplace_back(b, size); });
    return out;
}

void ForEachBlock(const QString &path, int size, const std::function<void(qint64, const char *, qint64)> &visit) {
    Fd f;
    const qint64 count = OpenRegular(f, path, O_RDONLY) / size;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(f.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    // Large sequential reads, into a block small enough to stay in the
    // processor's cache while its records are looked at.
    const qint64 perBlock = qMax<qint64>(1, (256 << 10) / size);
    QByteArray block(qMin(perBlock, qMax<qint64>(count, 1)) * size, Qt::Uninitialized);
    for (qint64 i = 0; i < count;) {
        const qint64 n = qMin(perBlock, count - i);
        if (!ReadAt(f.fd, block.data(), n * size, i * size, path))
            throw IoError(QStringLiteral("%1 %2").arg(PastTheEnd, path));
        visit(i, block.constData(), n);
        i += n;
    }
}

void ForEach(const QString &path, int size, const std::function<void(qint64, const char *)> &visit) {
    ForEachBlock(path, size, [&](qint64 first, const char *block, qint64 n) {
        for (qint64 k = 0; k < n; ++k) visit(first + k, block + k * size);
    });
}

void Touch(const QString &path) {
    if (QFileInfo::exists(path)) return;
    Fd f;
    const QByteArray name = QFile::encodeName(path);
    f.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (f.fd < 0) Fail(CannotCreate, path, errno);
}

std::function<void(AppendStep)> AppendStepHook;

QString LinkTarget(const QString &path) {
    const QFileInfo info(path);
    return info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
}

QString AppendJournalPath(const QString &path) {
    // Beside the file itself, whatever name leads to it.
    const QFileInfo info(LinkTarget(path));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".journal");
}

QString PartialRecordPath(const QString &path, int number) {
    return path + QStringLiteral(".tail") + (number > 0 ? QString::number(number) : QString());
}

namespace {
void KeepPartialRecord(int fd, const QString &path, int size, EndRepair &repair) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(CannotOpen, path, errno);
    const qint64 whole = qint64(st.st_size) / size * size;
    QByteArray tail(int(st.st_size - whole), Qt::Uninitialized);
    if (!ReadAt(fd, tail.data(), tail.size(), whole, path)) Fail(CannotRead, path, EIO);
    QString kept;
    for (int n = 0; kept.isEmpty(); ++n) {
        if (n > 100000) Fail(CannotCreate, PartialRecordPath(path, n - 1), EEXIST);
        ReplacementFile out(PartialRecordPath(path, n), path);
        out.append(tail.constData(), tail.size());
        if (out.createTarget()) kept = PartialRecordPath(path, n);
    }
    if (::ftruncate(fd, off_t(whole)) != 0) Fail(CannotWrite, path, errno);
    if (const int err = Sync(fd)) Fail(CannotWrite, path, err);
    repair.tailKeptIn = kept;
    repair.tailBytes = tail.size();
}
} // namespace

EndRepair RepairEnd(const QString &path, int size) {
    EndRepair repair;
    const QFileInfo info(path);
    if (!info.isFile()) return repair;
    if (info.size() % size == 0 && !QFileInfo(AppendJournalPath(path)).isFile()) return repair;
    Fd f;
    OpenRegular(f, path, O_RDWR);
    LockForWriting(f.fd);
    PrepareEnd(f.fd, path, size, true, repair);
    return repair;
}

BlockAppender::BlockAppender(const QString &path, int size) : path_(path), size_(size) {
    Fd f;
    OpenRegular(f, path, O_RDWR);
    LockForWriting(f.fd);
    // The size after the lock: another writer may have appended meanwhile.
    EndRepair repair;
    end_ = PrepareEnd(f.fd, path, size, true, repair);
    first_ = end_ / size;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(CannotOpen, path, errno);
    // The journal, and its name in the folder, are on the disk before the
    // first appended byte.
    const QString journal = AppendJournalPath(path);
    const QByteArray name = QFile::encodeName(journal), text = JournalText(end_, st);
    {
        Fd j;
        j.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (j.fd < 0) Fail(CannotCreate, journal, errno);
        int err = WriteAt(j.fd, text.constData(), text.size(), 0);
        if (!err) err = Sync(j.fd);
        if (!err) err = SyncFolder(FolderOf(journal));
        if (err) {
            ::unlink(name.constData());
            Fail(CannotWrite, journal, err);
        }
    }
    fd_ = f.fd;
    f.fd = -1;
    Step(AppendStep::JournalWritten);
}

BlockAppender::~BlockAppender() {
    if (!done_) rollback();
}

void BlockAppender::append(const char *records, qint64 count) {
    Q_ASSERT(!done_ && fd_ >= 0);
    const qint64 bytes = count * size_;
    if (const int err = WriteAt(fd_, records, bytes, end_)) fail(err);
    end_ += bytes;
    Step(AppendStep::BlockWritten);
}

void BlockAppender::commit() {
    Q_ASSERT(!done_ && fd_ >= 0);
    Step(AppendStep::RecordsWritten);
    if (const int err = Sync(fd_)) fail(err);
    Step(AppendStep::RecordsSynced);
    // The moment the append counts.
    const QString journal = AppendJournalPath(path_);
    if (::unlink(QFile::encodeName(journal).constData()) != 0) fail(errno);
    SyncFolder(FolderOf(journal));
    done_ = true;
    Step(AppendStep::JournalRemoved);
    CloseFd(fd_);
}

void BlockAppender::fail(int err) {
    rollback();
    Fail(CannotWrite, path_, err);
}

void BlockAppender::rollback() noexcept {
    if (fd_ < 0) return;
    // Cut back even when nothing counted as written: a failed write may
    // have left part of its bytes. The journal goes only once the file is
    // back; otherwise it stays for the next writer to finish the work.
    if (::ftruncate(fd_, off_t(first_ * size_)) == 0 && Sync(fd_) == 0) {
        const QString journal = AppendJournalPath(path_);
        if (::unlink(QFile::encodeName(journal).constData()) == 0) SyncFolder(FolderOf(journal));
    }
    done_ = true;
    CloseFd(fd_);
}

ReplacementFile::ReplacementFile(const QString &target, const QString &model) : target_(target) {
    const QFileInfo info(target);
    const QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // Locked while it is ours: the removal of files a killed program left
    // passes over it. A removal that took the new name between its making
    // and the lock makes us try another.
    for (int attempt = 0;; ++attempt) {
        QByteArray name = pattern;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) Fail(CannotCreate, target, errno);
        temp_ = QFile::decodeName(name);
        int locked;
        while ((locked = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        const bool taken = locked != 0 && errno == EWOULDBLOCK;
        struct stat mine {}, there {};
        const bool stillThere = ::fstat(fd_, &mine) == 0 && ::stat(name.constData(), &there) == 0 &&
                                mine.st_ino == there.st_ino && mine.st_dev == there.st_dev;
        if ((!taken && stillThere) || attempt >= 100) break;
        CloseFd(fd_);
    }
    // The new file keeps the old one's permissions, and its owner where the
    // system lets us (the program run as root must not take the log away
    // from its user).
    struct stat st {};
    const QByteArray from = QFile::encodeName(model.isEmpty() ? target : model);
    if (::stat(from.constData(), &st) == 0) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {} // not allowed: ours, as any new file
        ::fchmod(fd_, st.st_mode & 07777);
    } else {
        ::fchmod(fd_, 0644);
    }
}

ReplacementFile::~ReplacementFile() {
    if (!placed_) ::unlink(QFile::encodeName(temp_).constData());
    CloseFd(fd_);
}

void ReplacementFile::append(const char *bytes, qint64 size) {
    Q_ASSERT(fd_ >= 0);
    if (const int err = WriteAt(fd_, bytes, size, written_)) fail(CannotWrite, err);
    written_ += size;
}

void ReplacementFile::fail(const QString &what, int err) {
    ::unlink(QFile::encodeName(temp_).constData());
    placed_ = true; // nothing left to remove
    CloseFd(fd_);
    Fail(what, target_, err);
}

void ReplacementFile::finish() {
    if (fd_ < 0) return;
    if (const int err = Sync(fd_)) fail(CannotWrite, err);
    CloseFd(fd_);
}

void ReplacementFile::replaceTarget() {
    finish();
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0)
        fail(CannotWrite, errno);
    placed_ = true;
    SyncFolder(QFileInfo(target_).absolutePath());
}

bool ReplacementFile::createTarget() {
    finish();
    const QByteArray from = QFile::encodeName(temp_), to = QFile::encodeName(target_);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        const int err = errno;
        if (err == EEXIST) return false; // the destructor removes the new file
        if (err != EINVAL && err != ENOSYS) fail(CannotCreate, err);
        // A file system without the flag: the name is checked first.
        if (QFileInfo::exists(target_) || QFileInfo(target_).isSymLink()) return false;
        if (::rename(from.constData(), to.constData()) != 0) fail(CannotCreate, errno);
    }
    placed_ = true;
    SyncFolder(QFileInfo(target_).absolutePath());
    return true;
}

int RemoveAbandonedReplacements(const QString &folder, const std::function<bool(const QString &)> &isTarget) {
    // ".<target>." and the six letters or digits mkostemp chose.
    constexpr int Random = 6;
    auto isRandom = [](QStringView s) {
        for (QChar c : s)
            if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
        return true;
    };
    const QDir dir(folder);
    int removed = 0;
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (entry.size() < Random + 3 || !entry.startsWith(u'.') || entry[entry.size() - Random - 1] != u'.') continue;
        if (!isRandom(QStringView(entry).right(Random)) || !isTarget(entry.mid(1, entry.size() - Random - 2))) continue;
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        Fd f;
        f.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (f.fd < 0) continue;
        struct stat st {}, there {};
        if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A running replacement holds its lock; where the file system has
        // no locks nothing can be told, and the file stays.
        int locked;
        while ((locked = ::flock(f.fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        if (locked != 0) continue;
        if (::lstat(name.constData(), &there) != 0 || there.st_ino != st.st_ino || there.st_dev != st.st_dev) continue;
        if (::unlink(name.constData()) == 0) ++removed;
    }
    if (removed > 0) SyncFolder(folder);
    return removed;
}

bool KeepUnderNewName(const QString &from, const QString &to, KeepBy by) {
    const QByteArray source = QFile::encodeName(from), name = QFile::encodeName(to);
    if (by == KeepBy::LinkOrCopy) {
        if (::link(source.constData(), name.constData()) == 0) {
            SyncFolder(QFileInfo(to).absolutePath());
            return true;
        }
        const int err = errno;
        if (err == EEXIST) return false;
        // Only a file system without hard links (or a link count at its
        // limit) falls back to the copy.
        if (err != EPERM && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS && err != EXDEV)
            Fail(CannotCreate, to, err);
    }
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) return false;
    Fd in;
    const qint64 size = OpenRegular(in, from, O_RDONLY);
    ReplacementFile copy(to, from);
    QByteArray block(int(qMin<qint64>(qMax<qint64>(size, 1), 4 << 20)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const qint64 n = qMin<qint64>(block.size(), size - at);
        if (!ReadAt(in.fd, block.data(), n, at, from)) Fail(CannotRead, from, EIO);
        copy.append(block.constData(), n);
        at += n;
    }
    return copy.createTarget();
}

} // namespace RecordIO

void WriteAllBytes(const QString &path, const QByteArray &bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("%1 %2: %3").arg(RecordIO::CannotCreate, path, f.errorString()));
    // commit() does not report a failed flush of a small buffer, and Qt
    // loses the reason: write past its buffer and sync before the commit, so
    // a full disk leaves the old file whole and says why.
    int err = RecordIO::WriteAt(f.handle(), bytes.constData(), bytes.size(), 0);
    if (!err) err = RecordIO::Sync(f.handle());
    if (err) {
        f.cancelWriting();
        RecordIO::Fail(RecordIO::CannotWrite, path, err);
    }
    if (!f.flush()) { // nothing is buffered; checked all the same
        const QString why = f.errorString();
        f.cancelWriting();
        throw IoError(QStringLiteral("%1 %2: %3").arg(RecordIO::CannotWrite, path, why));
    }
    if (!f.commit()) throw IoError(QStringLiteral("%1 %2: %3").arg(RecordIO::CannotWrite, path, f.errorString()));
    RecordIO::SyncFolder(QFileInfo(path).absolutePath());
}

} // namespace zelmor
