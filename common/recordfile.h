#pragma once
// Files of fixed-size records with no header: record i starts at byte
// i * size, a trailing partial record is not a record. Text fields are
// length-prefixed cp1251 strings of fixed capacity. Every operation opens the
// file, works by record index and closes it again, so no handle is kept
// between two events.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace zelmor {

// An input/output error with the text shown to the operator.
class IoError : public std::runtime_error {
public:
    explicit IoError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }
private:
    QString text_;
};

struct TextField {
    int offset;   // of the length byte
    int capacity; // bytes of text after it
};

// A length byte above the capacity is clamped: files written by other programs
// or a damaged disk never spill into the next field.
QString ReadTextField(const char *record, TextField f);
// Cut to the capacity; the bytes after the text are zero-filled, so output is
// deterministic.
void WriteTextField(char *record, TextField f, QStringView text);
// The same, without decoding: the raw cp1251 bytes of a field.
QByteArray ReadRawField(const char *record, TextField f);
// The text as a field of this capacity keeps it: cut to the capacity.
QString CutToCapacity(QStringView text, int capacity);

// A typed record layout: R has a static constexpr int Size and a static
// constexpr array `Fields` of FieldOf<R>. Most fields are texts; some
// layouts also hold little-endian integers (a signed 32-bit word, or one
// byte), declared with Int32Field and ByteField. Bytes no field covers are
// reserved: written as 0, never read.
enum class FieldKind : quint8 { Text, Int32, Byte };

template <class R>
struct FieldOf {
    int offset;
    int capacity; // text: bytes after the length byte; integers: their size
    QString R::*member = nullptr;
    qint32 R::*int32Member = nullptr;
    quint8 R::*byteMember = nullptr;
    FieldKind kind = FieldKind::Text;
    // Bytes the field occupies in the record.
    constexpr int bytes() const { return kind == FieldKind::Text ? capacity + 1 : capacity; }
};

template <class R>
constexpr FieldOf<R> Int32Field(int offset, qint32 R::*member) {
    return {offset, 4, nullptr, member, nullptr, FieldKind::Int32};
}
template <class R>
constexpr FieldOf<R> ByteField(int offset, quint8 R::*member) {
    return {offset, 1, nullptr, nullptr, member, FieldKind::Byte};
}

qint32 ReadInt32Field(const char *record, int offset);
void WriteInt32Field(char *record, int offset, qint32 value);

template <class R>
R DecodeRecord(const char *bytes) {
    R r;
    for (const auto &f : R::Fields) {
        switch (f.kind) {
        case FieldKind::Text: r.*(f.member) = ReadTextField(bytes, {f.offset, f.capacity}); break;
        case FieldKind::Int32: r.*(f.int32Member) = ReadInt32Field(bytes, f.offset); break;
        case FieldKind::Byte: r.*(f.byteMember) = static_cast<quint8>(bytes[f.offset]); break;
        }
    }
    return r;
}

template <class R>
QByteArray EncodeRecord(const R &r) {
    QByteArray out(R::Size, '\0');
    for (const auto &f : R::Fields) {
        switch (f.kind) {
        case FieldKind::Text: WriteTextField(out.data(), {f.offset, f.capacity}, r.*(f.member)); break;
        case FieldKind::Int32: WriteInt32Field(out.data(), f.offset, r.*(f.int32Member)); break;
        case FieldKind::Byte: out[f.offset] = static_cast<char>(r.*(f.byteMember)); break;
        }
    }
    return out;
}

// Byte-level access to a record file.
namespace RecordIO {
// Number of whole records; -1 when the file does not exist or cannot be read.
qint64 Count(const QString &path, int size);
bool Exists(const QString &path);
// Reads record `index`; throws IoError when the file is missing or short.
QByteArray Read(const QString &path, int size, qint64 index);
// The writers below reach the disk before they return (a saved record
// survives a power cut), take an advisory lock on the file for the write,
// and never leave part of a record behind: on failure the file ends where it
// did and the IoError carries the system's reason. Under the lock, before
// they write, they finish what a crash left (RepairEnd): an unfinished
// BlockAppender is undone, and a partial record at the end, which the next
// record would otherwise overwrite, is moved to a file of its own.
// Writes record `index` in place (the file must exist).
void Write(const QString &path, int size, qint64 index, const QByteArray &bytes);
// Appends after the last whole record, creating the file when it is missing;
// returns the index written.
qint64 Append(const QString &path, int size, const QByteArray &bytes);
// Appends whole records (bytes.size() a multiple of size) in one write after
// the last whole record, creating the file when it is missing; returns the
// first index written. On a failure the file is cut back to its last whole
// record, so a half-written batch never stays.
qint64 AppendBlock(const QString &path, int size, const QByteArray &bytes);
// Reads the records at these indexes with one open of the file; indexes in
// ascending order a few kilobytes apart are read together.
std::vector<QByteArray> ReadMany(const QString &path, int size, const std::vector<qint64> &indexes);
// The same without keeping them: `visit` gets the position in `indexes` and
// the record's bytes (valid during the call). Throws IoError when the file
// cannot be opened or an index lies past its end.
void ReadEach(const QString &path, int size, const std::vector<qint64> &indexes,
              const std::function<void(size_t, const char *)> &visit);
// Reads every whole record in order, in large blocks. `visit` gets the record
// index and its bytes. Throws IoError when the file cannot be opened.
void ForEach(const QString &path, int size, const std::function<void(qint64, const char *)> &visit);
// The same, a block of `count` records at a time (record `first` first), for
// loops that must not pay a call per record.
void ForEachBlock(const QString &path, int size, const std::function<void(qint64 first, const char *, qint64 count)> &visit);
// Creates an empty file when it is missing.
void Touch(const QString &path);

// Appends whole records to a file that exists, in blocks through one open,
// all or nothing, also across a crash. Before the first byte, a journal
// beside the file (AppendJournalPath) records the size it had, synced with
// its folder; after the records are synced, commit() removes it and syncs
// the folder. A failure, or an appender dropped uncommitted, cuts the file
// back to that size; a journal a crash left behind makes the next writer of
// the file, or RepairEnd, do the same. So the file holds its old records or
// all the appended ones: an append counts once its journal is gone. A
// partial record at the file's end is first moved aside (RepairEnd). Other
// writers of the file wait while the appender is open.
class BlockAppender {
public:
    // Throws IoError when the file cannot be opened for writing or the
    // journal cannot be made.
    BlockAppender(const QString &path, int size);
    ~BlockAppender();
    BlockAppender(const BlockAppender &) = delete;
    BlockAppender &operator=(const BlockAppender &) = delete;
    // Index of the first record appended.
    qint64 firstIndex() const { return first_; }
    // `count` whole records; throws IoError after cutting the file back.
    void append(const char *records, qint64 count);
    // Synced to the disk, the journal removed; the records stay. Throws
    // IoError after cutting the file back.
    void commit();

private:
    [[noreturn]] void fail(int err);
    void rollback() noexcept;
    QString path_;
    int size_;
    int fd_ = -1;
    qint64 first_ = 0, end_ = 0;
    bool done_ = false;
};

// The file a symbolic link leads to; any other path as it is.
QString LinkTarget(const QString &path);
// The journal of an append to `path`: ".<name>.journal" in its folder (the
// folder of the file a symbolic link leads to).
QString AppendJournalPath(const QString &path);
// Where the bytes of a partial last record of `path` are kept: "<path>.tail",
// then "<path>.tail1", "<path>.tail2" … (the first free one is taken).
QString PartialRecordPath(const QString &path, int number = 0);

// What RepairEnd found at the end of a record file and did about it.
struct EndRepair {
    qint64 undoneFrom = -1, undoneTo = -1; // an unfinished append undone: sizes before and after
    QString tailKeptIn;                    // a partial last record moved to this file
    qint64 tailBytes = 0;
    bool any() const { return undoneFrom >= 0 || !tailKeptIn.isEmpty(); }
};
// Puts the end of a record file in order under its write lock, the file's
// records kept: an append a crash left unfinished is undone, then a partial
// last record is moved to a new file (PartialRecordPath, synced) and cut
// off. Opens nothing for writing when neither is there (or the file is not
// a plain file). Throws IoError; what was done before the failure stays done.
EndRepair RepairEnd(const QString &path, int size);

// Removes the temporary files ReplacementFiles left in `folder` when their
// program was killed: hidden files ".<target>.XXXXXX" whose target name
// `isTarget` accepts, unless a running ReplacementFile still holds one.
// Returns the number removed.
int RemoveAbandonedReplacements(const QString &folder, const std::function<bool(const QString &target)> &isTarget);

// Crash tests stop a program at the steps of a BlockAppender: after the
// journal is written, after each block, after the last block, after the
// sync, after the journal is removed. Empty in the program.
enum class AppendStep { JournalWritten, BlockWritten, RecordsWritten, RecordsSynced, JournalRemoved };
extern std::function<void(AppendStep)> AppendStepHook;

// A file written anew under a temporary name in the folder of `target`,
// which takes the target's name in one atomic rename: at every moment the
// target's name holds the whole old file or the whole new one. The new file
// gets the target's permissions (and owner, where that is allowed). Until
// the rename, and on every failure, the temporary file is removed; a
// program killed meanwhile leaves it, under a lock that ends with the
// program, for RemoveAbandonedReplacements.
class ReplacementFile {
public:
    // Permissions and owner come from `model` when given. Throws IoError
    // when the temporary file cannot be created.
    explicit ReplacementFile(const QString &target, const QString &model = QString());
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;
    const QString &temporaryPath() const { return temp_; }
    // Throws IoError.
    void append(const char *bytes, qint64 size);
    // The new file's bytes reach the disk (replaceTarget and createTarget do
    // it when it is not done). Throws IoError.
    void finish();
    // Renames the new file over the target and syncs the folder. Throws
    // IoError; the target is then untouched.
    void replaceTarget();
    // The same for a target that must not exist: false when a file has its
    // name (the new file is then dropped).
    bool createTarget();

private:
    [[noreturn]] void fail(const QString &what, int err);
    QString target_, temp_;
    int fd_ = -1;
    qint64 written_ = 0;
    bool placed_ = false; // the temporary name is gone
};

// How KeepUnderNewName keeps the file: a hard link, or a synced copy where
// the file system has no hard links; Copy forces the copy.
enum class KeepBy { LinkOrCopy, Copy };
// Keeps the file `from` also under the name `to`, never replacing a file
// there: false when `to` exists (nothing changed). Throws IoError on any
// other failure, leaving nothing behind. A copy is whole under its name or
// not there at all.
bool KeepUnderNewName(const QString &from, const QString &to, KeepBy by = KeepBy::LinkOrCopy);
} // namespace RecordIO

template <class R>
std::vector<R> ReadAllRecords(const QString &path) {
    std::vector<R> out;
    RecordIO::ForEach(path, R::Size, [&](qint64, const char *b) { out.push_back(DecodeRecord<R>(b)); });
    return out;
}

template <class R>
R ReadRecord(const QString &path, qint64 index) {
    const QByteArray b = RecordIO::Read(path, R::Size, index);
    return DecodeRecord<R>(b.constData());
}

template <class R>
void WriteRecord(const QString &path, qint64 index, const R &r) {
    RecordIO::Write(path, R::Size, index, EncodeRecord(r));
}

template <class R>
qint64 AppendRecord(const QString &path, const R &r) {
    return RecordIO::Append(path, R::Size, EncodeRecord(r));
}

// Replaces the whole file with these records (atomically, synced): on any
// failure the old file stays as it was and IoError says why.
template <class R>
void WriteAllRecords(const QString &path, const std::vector<R> &records);
void WriteAllBytes(const QString &path, const QByteArray &bytes);

template <class R>
void WriteAllRecords(const QString &path, const std::vector<R> &records) {
    QByteArray all;
    all.reserve(qsizetype(records.size()) * R::Size);
    for (const R &r : records) all += EncodeRecord(r);
    WriteAllBytes(path, all);
}

} // namespace zelmor
