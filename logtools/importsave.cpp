/*
 * Writes import-grid rows into binary logs of fixed-size QSO records: it picks the target name,
 * builds the confirmation question and appends the rows as new records. Each record is zeroed,
 * then filled field by field as a length byte followed by at most a fixed number of bytes, at
 * offsets taken from a column table. All new records go to disk in one block. When the target is
 * the log currently open, its in-memory columns and record index are extended to match.
 */
#include "logtools/importsave.h"

#include "common/codepage.h"
#include "common/qsorecord.h"
#include "common/recordfile.h"
#include "logbook/logfile.h"
#include "logbook/logfiles.h"
#include "logtools/rowlookup.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace zelmor {

// An existing file or an empty name is kept as it is; otherwise '.log' is added when the file name
// has no dot, e.g. 'new' becomes 'new.log', while 'new.txt' stays unchanged.
QString GridSaveTarget(const QString &chosen) {
    if (chosen.isEmpty() || QFileInfo(chosen).isFile()) return chosen;
    const QString name = QFileInfo(chosen).fileName();
    return name.contains(u'.') ? chosen : chosen + QStringLiteral(".log");
}

QString GridSaveQuestion(const QString &target, bool inPlace) {
    const QFileInfo info(target);
    // No question is returned for a missing or empty file, or one that is not made of whole
    // records; the append question gives the record count, the file size divided by the record
    // size.
    if (!info.isFile() || info.size() == 0 || info.size() % QsoRecord::Size != 0) return QString();
    const QString shown = QDir::toNativeSeparators(target);
    if (inPlace)
        return QStringLiteral("Инфо из таблицы будет записано в QSO журнала \"%1\", из которого она прочитана. "
                              "Записать?")
            .arg(shown);
    return QStringLiteral("В журнале \"%1\" уже %2 QSO. Записи таблицы будут добавлены в его конец. Добавить?")
        .arg(shown)
        .arg(info.size() / QsoRecord::Size);
}

bool IsCurrentLog(const QString &path) { return IsSameFile(path, LogFilePath()); }

namespace {
// Stores a length byte, then the value cut to the field's capacity; e.g. 12 bytes put into a
// capacity of 10 store length 10 and the first 10 bytes.
void Put(char *rec, TextField f, QByteArrayView v) {
    const qsizetype n = qMin<qsizetype>(v.size(), f.capacity);
    rec[f.offset] = char(n);
    std::memcpy(rec + f.offset + 1, v.data(), size_t(n));
}

// Grid column -> record field.
struct ColumnField {
    int column;
    TextField field;
};
// Each pair is an offset and a capacity, and each field takes 1 + capacity bytes; e.g. Name at 22
// with capacity 25 ends where QTH starts, at 48.
constexpr ColumnField Columns[] = {
    {ImportColumn::Name, {22, 25}},        {ImportColumn::Qth, {48, 25}},       {ImportColumn::Date, {74, 10}},
    {ImportColumn::Time, {85, 10}},        {ImportColumn::Band, {96, 10}},      {ImportColumn::Mode, {107, 10}},
    {ImportColumn::RstReceived, {118, 7}}, {ImportColumn::RstSent, {126, 7}},   {ImportColumn::Info, {145, 160}},
    {ImportColumn::Waz, {306, 5}},         {ImportColumn::Itu, {312, 5}},       {ImportColumn::Country, {318, 30}},
    {ImportColumn::Qsl, {349, 15}},        {ImportColumn::Locator, {365, 20}},  {ImportColumn::Via, {386, 12}},
    {ImportColumn::Iota, {399, 10}},       {ImportColumn::Frequency, {410, 12}}, {ImportColumn::Region, {451, 5}},
};
} // namespace

GridSaveResult AppendGridRowsToLog(const ImportRowStore &rows, const QString &target) {
    GridSaveResult result;
    const QFileInfo info(target);
    qint64 count = 0;
    if (info.exists()) {
        // An existing target must be a regular file made of whole records, or nothing is written.
        if (!info.isFile() || info.size() % QsoRecord::Size != 0) {
            result.status = GridSaveResult::NotALog;
            result.error = QStringLiteral("%1: это не файл журнала").arg(target);
            return result;
        }
        count = info.size() / QsoRecord::Size;
    }
    const bool current = IsCurrentLog(target);

    QByteArray batch;
    std::vector<qsizetype> written; // row of each record
    QByteArray call;
    // Rows stop at the first empty number cell; a row whose call is blank after removing spaces is
    // skipped without taking a number, e.g. after 120 records, three rows with the middle call
    // blank become 121 and 122.
    for (qsizetype r = 0; r < rows.size() && !rows.cellBytes(r, ImportColumn::Number).isEmpty(); ++r) {
        call = rows.cellBytes(r, ImportColumn::Call).toByteArray();
        call.replace(" ", "");
        if (call.isEmpty()) continue;
        const qsizetype at = batch.size();
        batch.resize(at + QsoRecord::Size);
        char *rec = batch.data() + at;
        std::memset(rec, 0, QsoRecord::Size);
        Put(rec, QsoField::Number, QByteArray::number(count + qint64(written.size()) + 1));
        Put(rec, QsoField::Call, call);
        for (const ColumnField &c : Columns) Put(rec, c.field, rows.cellBytes(r, c.column));
        written.push_back(r);
    }
    result.firstNumber = count + 1;
    if (written.empty()) return result;
    try {
        // One write for the whole batch; on failure, neither the written count nor the in-memory
        // columns change.
        RecordIO::AppendBlock(target, QsoRecord::Size, batch);
    } catch (const IoError &e) {
        result.status = GridSaveResult::Failed;
        result.error = e.text();
        return result;
    }
    result.written = qint64(written.size());
    if (current) {
        for (qsizetype i = 0; i < qsizetype(written.size()); ++i) {
            const char *rec = batch.constData() + i * QsoRecord::Size;
            const QsoRecord r = DecodeRecord<QsoRecord>(rec);
            LogColumns.append(r.call, r.band, r.country, r.mode, QslCode(r.qslState));
        }
        // Index of the last appended record, counting from 0: with 120 old records and 2 new ones,
        // 120 + 2 - 1 = 121.
        LogRecordIndex = count + result.written - 1;
    }
    return result;
}

} // namespace zelmor
