// The log loader on any bytes a log may hold: the columns it builds from the
// raw fields hold what the record decoder reads, and the look-up index finds
// every record by its call and its country. A partial last record is moved
// aside, byte for byte, and told once.
#include "common/qsorecord.h"
#include "logbook/logfile.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace zelmor;

namespace {
QString FuzzFolder() {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/zelmor-fuzz-log-%1").arg(::getpid());
}

bool Has(const RecordIndexes &v, qint64 i) { return std::binary_search(v.begin(), v.end(), i); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString folder = FuzzFolder();
    static const QString path = folder + QStringLiteral("/test.log");
    static FakeDialogs *const dialogs = [] {
        auto *d = new FakeDialogs;
        platform::install(d);
        return d;
    }();
    dialogs->calls.clear();
    // Each input starts in an empty folder: the part an earlier input moved
    // aside would take the next one's name.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    LogFileName = path;
    OpenLog();
    const qint64 count = qint64(size) / QsoRecord::Size;
    if (LogColumns.size() != count) std::abort();
    const char *bytes = reinterpret_cast<const char *>(data);
    const qint64 partial = qint64(size) % QsoRecord::Size;
    if (dialogs->calls.size() != (partial != 0 ? 1u : 0u)) {
        std::fprintf(stderr, "%zu messages for a partial record of %lld bytes after %lld records\n",
                     dialogs->calls.size(), static_cast<long long>(partial), static_cast<long long>(count));
        std::abort();
    }
    if (partial != 0) {
        QFile kept(RecordIO::PartialRecordPath(path));
        if (!kept.open(QIODevice::ReadOnly) ||
            kept.readAll() != QByteArray(bytes + count * QsoRecord::Size, partial) ||
            QFileInfo(path).size() != count * QsoRecord::Size)
            std::abort();
    }
    for (qint64 i = 0; i < count; ++i) {
        const QsoRecord r = DecodeRecord<QsoRecord>(bytes + i * QsoRecord::Size);
        const QString call = r.deleteMark == DeleteMarkText ? QString() : r.call;
        const struct {
            const char *field;
            QString loaded, decoded;
        } fields[] = {{"call", LogCalls[i], call},
                      {"band", LogBands[i], r.band},
                      {"country", LogCountries[i], r.country},
                      {"mode", LogModes[i], r.mode},
                      {"qsl code", LogQslFlags[i], QslCode(r.qslState)}};
        for (const auto &f : fields) {
            if (f.loaded == f.decoded) continue;
            std::fprintf(stderr, "record %lld, %s: loaded \"%s\", decoded \"%s\"\n", static_cast<long long>(i),
                         f.field, qPrintable(f.loaded), qPrintable(f.decoded));
            std::abort();
        }
        // A record with no call (marked deleted) is in no index.
        if (Has(LogColumns.indexesOfCall(call), i) != !call.isEmpty()) std::abort();
        if (Has(LogColumns.indexesOfCountry(r.country), i) != !call.isEmpty()) std::abort();
    }
    return 0;
}
