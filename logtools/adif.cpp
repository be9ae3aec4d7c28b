/*
 * Reads ADIF bytes into import rows and writes fixed-size log records out as ADIF. On import,
 * DetectAdifEncoding chooses UTF-8 or CP1251 for the whole file. AdifReader::nextTag cuts the
 * bytes into tags, and next() groups those tags into records ending at <EOR>. MapAdifRecord turns
 * each record into CP1251 cells, and ImportAdifFile drives all of this over a mapped or copied
 * file, adding the row number and the country. Field values are views into the input bytes, so
 * those bytes must outlive every AdifField. On export, ExportAdifFile reads records in blocks,
 * skips deleted ones, formats each line with AppendAdifRecordLine, and commits a QSaveFile only at
 * the end.
 */
#include "logtools/adif.h"

#include "common/bands.h"
#include "common/codepage.h"
#include "common/logdate.h"
#include "common/qsorecord.h"
#include "common/text.h"
#include "logtools/cp1251bytes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstring>

namespace zelmor {

namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Length of a valid UTF-8 sequence at p (1..4), or 0 when the bytes there do
// not form one.
int Utf8SequenceLength(const unsigned char *p, const unsigned char *end) {
    const unsigned char b = *p;
    if (b < 0x80) return 1;
    int n;
    unsigned min;
    // Lead bytes C0 and C1 are refused here, because they could only start an overlong two-byte
    // form; min is the smallest code point each length may carry.
    if (b >= 0xC2 && b <= 0xDF) n = 2, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, min = 0x10000;
    else return 0;
    if (end - p < n) return 0;
    // 0x7F >> n keeps the payload bits of the lead byte: 0x1F (5 bits) for n = 2, 0x0F for n = 3
    // and 0x07 for n = 4.
    unsigned cp = b & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms, code points beyond the Unicode range, and surrogates. For example,
    // E0 80 80 decodes to 0, which is below 0x800, so it yields 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Bytes a lead byte announces (1 for anything that is not a lead byte).
inline int LeadLength(unsigned char b) {
    // valueLength uses this to step over characters; continuation bytes and bytes F8 and above
    // count as one byte each, so the walk always moves forward.
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    return 1;
}

// Prefix of every import error message; record is the 1-based number of the record being read.
QString RecordPrefix(qint64 record) { return QStringLiteral("ADIF: запись %1").arg(record); }
QString FieldName(QByteArrayView name) { return QString::fromLatin1(name.data(), name.size()).toUpper(); }

bool AllDigits(QByteArrayView v) {
    for (char c : v)
        if (c < '0' || c > '9') return false;
    // An empty view is not a number, so an empty date or time is rejected.
    return !v.isEmpty();
}

// Does no check of its own: callers first pass the bytes through AllDigits and a size test.
int Digits(QByteArrayView v, qsizetype at, int len) {
    int n = 0;
    for (int i = 0; i < len; ++i) n = n * 10 + (v[at + i] - '0');
    return n;
}

// ADIF band names (upper case) to the log's band index. The tables' own names
// come first; "2190M", "70CM" and "23CM" are the names ADIF itself uses.
struct ImportBands {
    std::vector<std::pair<QByteArray, int>> names;
    // The table's own names go in first, and find returns the first match, so a table name wins
    // over the three extra aliases.
    ImportBands() {
        for (int i = 0; i < BandCount; ++i) names.emplace_back(AdifBandNamesUpper[i].toLatin1(), i);
        names.emplace_back("2190M", 0);
        names.emplace_back("70CM", 12);
        names.emplace_back("23CM", 13);
    }
    int find(QByteArrayView upper) const {
        for (const auto &[name, index] : names)
            if (upper == QByteArrayView(name)) return index;
        return -1;
    }
};
const ImportBands &Bands() {
    static const ImportBands b;
    return b;
}

struct ExportBand {
    QByteArray log, freq, adif;
};
// What the export writes for each of the 14 log bands: the ADIF names of
// today, and a FREQ in MHz that lies inside that band, since readers check
// one against the other and reject or re-file a QSO whose pair disagrees. The
// nominal figures of the band table do for most bands; 136 kHz is written in
// MHz, and 10, 18, 24 and 1200 lie below 30 m, 17 m, 12 m and 23 cm, so those
// bands get their lower edge.
const std::array<ExportBand, BandCount> &ExportBands() {
    // The table is built once on first use, with the nominal frequency and ADIF name of each band,
    // and the lines below then override single entries.
    static const std::array<ExportBand, BandCount> bands = [] {
        std::array<ExportBand, BandCount> b;
        for (int i = 0; i < BandCount; ++i)
            b[i] = {ToCp1251(LogBandNames[i]), NominalBandFrequencies[i].toLatin1(), AdifBandNames[i].toLatin1()};
        b[0].freq = "0.136";
        b[0].adif = "2190m";
        b[4].freq = "10.1";
        b[6].freq = "18.068";
        b[8].freq = "24.89";
        b[12].adif = "70cm";
        b[13].freq = "1240";
        b[13].adif = "23cm";
        return b;
    }();
    return bands;
}

} // namespace

// ---- Encoding ----------------------------------------------------------------

AdifEncoding DetectAdifEncoding(QByteArrayView bytes) {
    // A byte order mark settles the question without any scan of the bytes.
    if (bytes.startsWith(QByteArrayView(Bom, 3))) return AdifEncoding::Utf8;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    // Set once a valid multi-byte sequence is seen. A file that is pure ASCII reports CP1251,
    // which reads the same bytes in the same way.
    bool high = false;
    while (p < end) {
        // Plain ASCII eight bytes at a time.
        if (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            // The mask tests the high bit of each of the eight bytes; when none is set, all eight
            // are ASCII and are skipped together.
            if ((w & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int n = Utf8SequenceLength(p, end);
        // A single invalid sequence anywhere makes the whole file CP1251.
        if (n == 0) return AdifEncoding::Cp1251;
        high = true;
        p += n;
    }
    return high ? AdifEncoding::Utf8 : AdifEncoding::Cp1251;
}

QByteArray Utf8ToCp1251(QByteArrayView utf8) {
    QByteArray out;
    // Every sequence yields exactly one output byte, so the output is never longer than the input.
    out.reserve(utf8.size());
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            out.append(char(*p++));
            continue;
        }
        const int n = Utf8SequenceLength(p, end);
        if (n == 0) {
            // Only the bad byte is consumed, so decoding picks up again at the very next byte.
            out.append('?');
            ++p;
            continue;
        }
        unsigned cp = *p & (0x7F >> n);
        for (int i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3F);
        // Characters outside the Basic Multilingual Plane cannot be passed as one char16_t, so
        // they become '?'.
        out.append(cp < 0x10000 ? char(UnicodeToCp1251(char16_t(cp))) : '?');
        p += n;
    }
    return out;
}

QByteArray AdifValueCp1251(const AdifField &f, AdifEncoding enc) {
    // CP1251 values are taken byte for byte; UTF-8 values are converted character by character.
    return enc == AdifEncoding::Cp1251 ? f.value.toByteArray() : Utf8ToCp1251(f.value);
}

// upperName must already be upper case; only the stored name is folded, so "call" and "Call" both
// match "CALL".
bool AdifField::is(const char *upperName) const {
    const qsizetype n = qsizetype(std::strlen(upperName));
    if (name.size() != n) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (UpperAscii(name[i]) != upperName[i]) return false;
    return true;
}

// ---- Reader ----------------------------------------------------------------

AdifReader::AdifReader(QByteArrayView bytes) : data_(bytes), encoding_(DetectAdifEncoding(bytes)) {
    // The byte order mark is skipped here and so never shows up as header text.
    if (bytes.startsWith(QByteArrayView(Bom, 3))) pos_ = 3;
    const qsizetype start = pos_;
    // A file that starts with '<' has no header text; the constructor leaves pos_ there and next()
    // handles any <EOH> it meets later.
    if (start >= data_.size() || data_[start] == '<') return;
    // A header: free text and fields up to <EOH>. Free text may hold a '<'
    // that opens no tag; that is header text, not an error.
    qsizetype p = start;
    std::vector<AdifField> fields;
    while (p < data_.size()) {
        const char *lt = static_cast<const char *>(std::memchr(data_.data() + p, '<', size_t(data_.size() - p)));
        if (!lt) break;
        pos_ = lt - data_.data();
        Tag tag;
        bool ok = false;
        try {
            // Header errors are numbered as record 1.
            ok = nextTag(tag, 1);
        } catch (const AdifError &) {
            // A '<' that does not open a valid tag is taken as header text, and the search resumes
            // one byte past it.
            p = pos_ = (lt - data_.data()) + 1;
            continue;
        }
        // With no <EOH> found, the gathered fields are dropped and pos_ goes back to start, so
        // next() reads the same bytes again as records.
        if (!ok) break;
        if (tag.kind == TagKind::EndOfHeader) {
            // The header text ends just before the '<' of <EOH>.
            header_ = data_.sliced(start, (lt - data_.data()) - start);
            headerFields_ = std::move(fields);
            return;
        }
        if (tag.kind == TagKind::EndOfRecord) break; // records without a header
        fields.push_back(tag.field);
        p = pos_;
    }
    pos_ = start;
}

// Returns how many bytes the value occupies. CP1251 values always take the declared count as
// bytes. For UTF-8 the declared count is also taken as bytes, unless that would end inside a
// character or somewhere other than before '<', whitespace or the end of the file; in those cases
// the count is tried as characters instead. Example: "Иван" is 8 bytes. If a writer declares 4,
// byte 4 is the lead byte of "а", which does not end well, so four characters are walked, giving 8
// when a '<' follows.
qsizetype AdifReader::valueLength(qsizetype start, quint64 declared) const {
    const qsizetype size = data_.size();
    const auto at = [&](qsizetype i) { return U(data_[i]); };
    const auto endsWell = [&](qsizetype end) {
        if (end == size) return true;
        const unsigned char c = at(end);
        return c == '<' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    const qsizetype bytesEnd = start + qsizetype(declared);
    if (encoding_ == AdifEncoding::Cp1251) return qsizetype(declared);
    const bool insideCharacter = bytesEnd < size && (at(bytesEnd) & 0xC0) == 0x80;
    if (!insideCharacter && endsWell(bytesEnd)) return qsizetype(declared);
    // Some writers count characters: take that count when it ends well.
    qsizetype q = start;
    for (quint64 k = 0; k < declared; ++k) {
        // If the data runs out while counting characters, the function falls back to the declared
        // byte count; nextTag has already checked that this count fits.
        if (q >= size) return qsizetype(declared);
        q += LeadLength(at(q));
    }
    // The character count is used only when it ends well and does not stop inside a character;
    // otherwise the declared count stands.
    if (q <= size && endsWell(q) && !(q < size && (at(q) & 0xC0) == 0x80)) return q - start;
    return qsizetype(declared);
}

bool AdifReader::nextTag(Tag &tag, qint64 record) {
    const qsizetype size = data_.size();
    const char *base = data_.data();
    // Returning false at the end of the data is how next() and the constructor learn that no tags
    // remain.
    if (pos_ >= size) return false;
    const char *lt = static_cast<const char *>(std::memchr(base + pos_, '<', size_t(size - pos_)));
    if (!lt) {
        pos_ = size;
        return false;
    }
    const qsizetype tagStart = lt - base;
    qsizetype q = tagStart + 1;
    const qsizetype nameStart = q;
    // The name stops at ':', '>', '<', a space or control byte, or after 65 bytes; the limit is
    // checked again below to pick the error message.
    while (q < size && base[q] != ':' && base[q] != '>' && base[q] != '<' && U(base[q]) > 32 && q - nameStart <= 64)
        ++q;
    const QByteArrayView name(base + nameStart, q - nameStart);
    const auto malformed = [&](const QString &what) {
        throw AdifError(record, RecordPrefix(record) + QStringLiteral(": неверный тег на байте %1: %2").arg(tagStart).arg(what));
    };
    if (name.isEmpty()) malformed(QStringLiteral("нет имени поля"));
    if (q >= size || (base[q] != ':' && base[q] != '>')) {
        if (q < size && q - nameStart > 64) malformed(QStringLiteral("слишком длинное имя"));
        malformed(QStringLiteral("имя поля не закрыто"));
    }
    AdifField f;
    f.name = name;
    // A tag with no length is allowed only as EOR or EOH, in any letter case; any other field name
    // without a length is an error.
    if (base[q] == '>') {
        pos_ = q + 1;
        if (f.is("EOR")) tag.kind = TagKind::EndOfRecord;
        else if (f.is("EOH")) tag.kind = TagKind::EndOfHeader;
        else throw AdifError(record, RecordPrefix(record) + QStringLiteral(", поле %1: тег без длины").arg(FieldName(name)));
        tag.field = f;
        return true;
    }
    ++q; // past ':'
    const qsizetype digitsStart = q;
    quint64 declared = 0;
    bool huge = false;
    while (q < size && base[q] >= '0' && base[q] <= '9') {
        if (!huge) {
            declared = declared * 10 + quint64(base[q] - '0');
            // Once the declared length passes the file size it can never fit, so accumulation
            // stops; this keeps quint64 from overflowing while the remaining digits are still
            // skipped.
            if (declared > quint64(size)) huge = true; // no overflow: it cannot fit anyway
        }
        ++q;
    }
    // The message is only built for a fault: this runs for every field.
    const auto fieldError = [&](const QString &what) {
        return AdifError(record, RecordPrefix(record) + QStringLiteral(", поле %1: ").arg(FieldName(name)) + what);
    };
    if (q == digitsStart) throw fieldError(QStringLiteral("нет длины"));
    const QByteArrayView digits(base + digitsStart, q - digitsStart);
    // An optional data type may follow a second ':'; it is stored but not checked.
    if (q < size && base[q] == ':') {
        ++q;
        const qsizetype typeStart = q;
        while (q < size && base[q] != '>' && base[q] != '<' && U(base[q]) > 32 && q - typeStart <= 16) ++q;
        f.type = QByteArrayView(base + typeStart, q - typeStart);
    }
    if (q >= size || base[q] != '>') throw fieldError(QStringLiteral("тег без '>'"));
    const qsizetype valueStart = q + 1;
    const auto pastTheEnd = [&] {
        return fieldError(QStringLiteral("длина %1 выходит за конец файла")
                              .arg(QString::fromLatin1(digits.data(), digits.size())));
    };
    // The declared length is checked against the bytes that remain before valueLength runs, so
    // start + declared stays inside the data.
    if (huge || declared > quint64(size - valueStart)) throw pastTheEnd();
    const qsizetype len = valueLength(valueStart, declared);
    if (len > size - valueStart) throw pastTheEnd();
    f.value = QByteArrayView(base + valueStart, len);
    // Any bytes between the end of the value and the next '<' are skipped by the next search for
    // '<'.
    pos_ = valueStart + len;
    tag.kind = TagKind::Field;
    tag.field = f;
    return true;
}

// Records are numbered by every <EOR> met, empty ones included, so error messages point to the
// record's place in the file.
bool AdifReader::next(std::vector<AdifField> &fields) {
    fields.clear();
    while (true) {
        const qint64 number = record_ + 1;
        Tag tag;
        if (!nextTag(tag, number)) {
            // Fields left over at the end of the data with no closing <EOR> are an error, not a
            // record.
            if (!fields.empty())
                throw AdifError(number, RecordPrefix(number) + QStringLiteral(" не закончена: нет <EOR>"));
            return false;
        }
        switch (tag.kind) {
        case TagKind::EndOfRecord:
            record_ = number;
            // An <EOR> with no fields before it uses up a record number but returns nothing.
            if (!fields.empty()) return true;
            break;
        case TagKind::EndOfHeader:
            // A header in a file that starts with '<': its fields are not a QSO.
            headerFields_ = std::move(fields);
            fields.clear();
            break;
        case TagKind::Field:
            fields.push_back(tag.field);
            break;
        }
    }
}

// The declared length is the byte count of the value, whatever its encoding.
void AppendAdifField(QByteArray &out, const char *name, QByteArrayView value) {
    out.append('<');
    out.append(name);
    out.append(':');
    out.append(QByteArray::number(value.size()));
    out.append('>');
    out.append(value.data(), value.size());
}

// ---- Import ----------------------------------------------------------------

AdifRowResult MapAdifRecord(const std::vector<AdifField> &fields, AdifEncoding enc, std::vector<QByteArray> &cells) {
    // Every cell is reset for each record, so nothing carries over from the previous row.
    cells.assign(ImportRowStore::Columns, QByteArray());
    const AdifField *date = nullptr, *time = nullptr, *call = nullptr, *band = nullptr, *mode = nullptr,
                    *rstRcvd = nullptr, *rstSent = nullptr, *name = nullptr, *qth = nullptr, *notes = nullptr,
                    *qslRcvd = nullptr, *qslSent = nullptr;
    // The first of two equal tags counts.
    const auto take = [](const AdifField *&slot, const AdifField &f) {
        if (!slot) slot = &f;
    };
    for (const AdifField &f : fields) {
        // Switching on the first letter, folded to upper case, narrows each field to a few name
        // comparisons.
        switch (UpperAscii(f.name.isEmpty() ? '\0' : f.name[0])) {
        case 'B': if (f.is("BAND")) take(band, f); break;
        case 'C': if (f.is("CALL")) take(call, f); break;
        case 'M': if (f.is("MODE")) take(mode, f); break;
        case 'N':
            if (f.is("NAME")) take(name, f);
            else if (f.is("NOTES")) take(notes, f);
            break;
        case 'Q':
            if (f.is("QSO_DATE")) take(date, f);
            else if (f.is("QTH")) take(qth, f);
            else if (f.is("QSL_RCVD")) take(qslRcvd, f);
            else if (f.is("QSL_SENT")) take(qslSent, f);
            break;
        case 'R':
            if (f.is("RST_RCVD")) take(rstRcvd, f);
            else if (f.is("RST_SENT")) take(rstSent, f);
            break;
        case 'T': if (f.is("TIME_ON")) take(time, f); break;
        default: break;
        }
    }
    const auto value = [&](const AdifField *f) { return f ? AdifValueCp1251(*f, enc) : QByteArray(); };
    using namespace ImportColumn;
    AdifRowResult result;

    if (call) {
        // The call is upper-cased and all spaces are removed before it is stored and used for the
        // country lookup.
        QByteArray c = UpperCaseCp1251Bytes(value(call));
        c.replace(" ", "");
        cells[Call] = c;
    }
    cells[Name] = value(name);
    cells[Qth] = value(qth);
    cells[Mode] = value(mode);
    cells[RstReceived] = value(rstRcvd);
    cells[RstSent] = value(rstSent);
    cells[Info] = value(notes);

    // Only eight digits that form a real calendar date are accepted. Day bytes 6–7, month bytes
    // 4–5 and year bytes 0–3 are copied around the dots at positions 2 and 5.
    if (date && date->value.size() == 8 && AllDigits(date->value)) {
        const QByteArrayView v = date->value;
        const int y = Digits(v, 0, 4), m = Digits(v, 4, 2), d = Digits(v, 6, 2);
        if (QDate::isValid(y, m, d)) {
            QByteArray t(10, '.');
            std::memcpy(t.data(), v.data() + 6, 2);
            std::memcpy(t.data() + 3, v.data() + 4, 2);
            std::memcpy(t.data() + 6, v.data(), 4);
            cells[Date] = t;
        }
    }
    // Four or six digits are accepted, and seconds are range-checked but dropped: "093215" becomes
    // "09:32". An invalid time leaves the cell empty.
    if (time && (time->value.size() == 4 || time->value.size() == 6) && AllDigits(time->value)) {
        const QByteArrayView v = time->value;
        const bool ok = Digits(v, 0, 2) < 24 && Digits(v, 2, 2) < 60 && (v.size() == 4 || Digits(v, 4, 2) < 60);
        if (ok) {
            QByteArray t(5, ':');
            std::memcpy(t.data(), v.data(), 2);
            std::memcpy(t.data() + 3, v.data() + 2, 2);
            cells[Time] = t;
        }
    }
    // Counted by ImportAdifFile; the row is still stored.
    result.dateOrTimeMissing = cells[Date].isEmpty() || cells[Time].isEmpty();

    if (band) {
        // The band is matched on its raw bytes, upper-cased, not through value(); an unknown band
        // leaves the cell empty.
        const int i = Bands().find(UpperCaseCp1251Bytes(band->value));
        // The cell gets the log's own band name, the same text the export matches when it writes
        // the band back out.
        if (i >= 0) cells[Band] = ExportBands()[i].log;
    }
    if (qslRcvd || qslSent) {
        // The received flag comes first: QSL_RCVD Y with QSL_SENT N gives "YN". When only one of
        // the two is present the pair has a single letter, matches no case, and leaves the cell
        // empty, as any other unlisted pair does.
        const QByteArray pair = UpperCaseCp1251Bytes(value(qslRcvd)) + UpperCaseCp1251Bytes(value(qslSent));
        const QString *word = nullptr;
        if (pair == "NN") word = &QslToSend;
        else if (pair == "YN") word = &QslReceived;
        else if (pair == "YY") word = &QslSentAndReceived;
        else if (pair == "NY") word = &QslSent;
        else if (pair == "NI") word = &QslNotToSend;
        if (word) cells[Qsl] = ToCp1251(*word);
    }
    return result;
}

AdifImportResult ImportAdifFile(const QString &path, const RowCountryTables &tables, ImportRowStore &rows,
                                const std::function<void(qint64, qint64)> &progress) {
    AdifImportResult result;
    QFile file(path);
    const auto fileError = [&] {
        return path.isEmpty() ? file.errorString() : QStringLiteral("%1: %2").arg(path, file.errorString());
    };
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = fileError();
        return result; // the rows of the last import stay until a file can be read
    }
    const qint64 size = file.size();
    QByteArray copy;
    QByteArrayView bytes;
    if (size > 0) {
        // Mapping avoids copying the file; the mapping lasts as long as the QFile does, which is
        // until this function returns.
        if (uchar *m = file.map(0, size)) {
            bytes = QByteArrayView(reinterpret_cast<const char *>(m), size);
        } else {
            copy = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                result.error = fileError();
                return result;
            }
            bytes = copy;
        }
    }
    // The previous rows are cleared only once the new file is known to be readable.
    rows.clear();
    rows.reserve(size / 160, size / 2);
    QElapsedTimer clock;
    clock.start();
    if (progress) progress(0, size);
    try {
        AdifReader reader(bytes);
        std::vector<AdifField> fields;
        std::vector<QByteArray> cells;
        std::array<QByteArrayView, ImportRowStore::Columns> views;
        while (reader.next(fields)) {
            const AdifRowResult r = MapAdifRecord(fields, reader.encoding(), cells);
            // Overwrites whatever column this is with the 1-based running row count.
            cells[ImportColumn::Number] = QByteArray::number(result.rows + 1);
            if (!cells[ImportColumn::Call].isEmpty()) {
                // The country lookup runs only when a call is present; a call it does not find
                // leaves the four country cells empty.
                const RowCountry c = LookupCountryForRow(tables, cells[ImportColumn::Call]);
                if (c.found) {
                    cells[ImportColumn::Country] = c.country;
                    cells[ImportColumn::Waz] = c.waz;
                    cells[ImportColumn::Itu] = c.itu;
                    cells[ImportColumn::Region] = c.region;
                }
            }
            for (int i = 0; i < ImportRowStore::Columns; ++i) views[i] = cells[i];
            rows.append(views.data(), ImportRowStore::Columns);
            ++result.rows;
            if (r.dateOrTimeMissing) ++result.missingDateOrTime;
            // Progress is checked every 1024 rows and reported at most once per 100 ms, so the
            // timer is not read for each row.
            if (progress && (result.rows & 1023) == 0 && clock.elapsed() >= 100) {
                progress(reader.position(), size);
                clock.restart();
            }
        }
    } catch (const AdifError &e) {
        // Rows read before the fault stay in rows, and the caller receives them together with the
        // error text.
        result.error = e.text();
    }
    if (progress) progress(size, size);
    if (result.rows == 0 && result.error.isEmpty()) result.error = QStringLiteral("ADIF: в файле нет QSO");
    return result;
}

// ---- Export ----------------------------------------------------------------

QString ExporterOutputName(const QString &source, const QString &extension) {
    // Keeps the folder up to the last '/', cuts the file name at its first dot, and adds the
    // extension. When that file exists it tries numbers from 1 up: "/x/log.dat" gives
    // "/x/log.adi", then "/x/log1.adi". A path with no '/' gives an empty folder.
    const qsizetype slash = source.lastIndexOf(u'/');
    const QString folder = source.left(slash + 1);
    QString name = source.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    const QString stem = folder + name;
    QString candidate = stem + extension;
    for (int n = 1; QFileInfo::exists(candidate); ++n) candidate = stem + QString::number(n) + extension;
    return candidate;
}

namespace {

// "d.m.yyyy" or "d.m.yy" (the log's two-digit year rule) as "yyyymmdd".
bool DateAsAdif(QByteArrayView raw, char out[8]) {
    const QByteArrayView t = TrimBytes(raw);
    int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, k = 0;
    for (char c : t) {
        if (c == '.') {
            // More than two dots is not a date.
            if (++k > 2) return false;
        } else if (c >= '0' && c <= '9') {
            // Caps each part at four digits, which keeps the int from overflowing on a long run of
            // digits.
            if (++digits[k] > 4) return false;
            parts[k] = parts[k] * 10 + (c - '0');
        } else {
            return false;
        }
    }
    // Day and month need one or two digits; the year needs two or four, since a two-digit year
    // goes through ExpandTwoDigitYear and any other length fails.
    if (k != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2) return false;
    int y = parts[2];
    if (digits[2] == 2) y = ExpandTwoDigitYear(y);
    else if (digits[2] != 4) return false;
    if (!QDate::isValid(y, parts[1], parts[0])) return false;
    const int d = parts[0], m = parts[1];
    const char v[8] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                       char('0' + m / 10),   char('0' + m % 10),       char('0' + d / 10),       char('0' + d % 10)};
    std::memcpy(out, v, 8);
    return true;
}

// The stored time as ADIF's HHMM, or HHMMSS when it has seconds: "09:32",
// "9:32" (as some imported logs keep it) and "0932" give 0932, "09:32:15" and
// "09:3215" (an old import of a six-digit TIME_ON) give 093215; a record with
// no time at all (empty, or the bare "  :  " of the time mask) gets 0000.
// Returns the length, or 0 for a text that is no time of day, which the
// export leaves out rather than write a false one.
qsizetype TimeAsAdif(QByteArrayView raw, char out[6]) {
    const QByteArrayView t = TrimBytes(raw);
    // A time that is empty, or only the colons and blanks of the mask, is written as 0000.
    if (std::all_of(t.begin(), t.end(), [](char c) { return c == ':' || U(c) <= 32; })) {
        std::memcpy(out, "0000", 4);
        return 4;
    }
    char digits[6];
    qsizetype n = 0;
    if (const qsizetype colon = t.indexOf(':'); colon >= 0) {
        // Hours of one or two digits, then two digits per further unit, with
        // or without a second ':'.
        const QByteArrayView hours = t.first(colon), rest = t.sliced(colon + 1);
        if (hours.isEmpty() || hours.size() > 2 || !AllDigits(hours)) return 0;
        // A one-digit hour is padded, so "9:32" becomes 0932.
        if (hours.size() == 1) digits[n++] = '0';
        for (char c : hours) digits[n++] = c;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const char c = rest[i];
            // A second ':' is allowed only between minutes and seconds, as in a rest of "32:15".
            if (c == ':' && i == 2 && rest.size() == 5) continue;
            // The n == 6 test stops the digits buffer from overflowing on a long rest.
            if (c < '0' || c > '9' || n == 6) return 0;
            digits[n++] = c;
        }
        if (n != 4 && n != 6) return 0;
    } else {
        if ((t.size() != 4 && t.size() != 6) || !AllDigits(t)) return 0;
        for (char c : t) digits[n++] = c;
    }
    const QByteArrayView v(digits, n);
    // Hours must be 0–23 and minutes and seconds 0–59; anything else returns 0 and the time is
    // left out of the line.
    if (Digits(v, 0, 2) > 23 || Digits(v, 2, 2) > 59 || (n == 6 && Digits(v, 4, 2) > 59)) return 0;
    std::memcpy(out, digits, size_t(n));
    return n;
}

// tag carries the leading space and "<name:", so each piece is joined to the line as it stands.
void Piece(QByteArray &out, const char *tag, QByteArrayView value) {
    out.append(tag); // " <name:"
    out.append(QByteArray::number(value.size()));
    out.append('>');
    out.append(value.data(), value.size());
}

constexpr TextField FDate{74, 10}, FTime{85, 10}, FName{22, 25}, FQth{48, 25}, FRstSent{126, 7}, FRstRcvd{118, 7},
    FWaz{306, 5}, FItu{312, 5};

} // namespace

bool AppendAdifRecordLine(QByteArray &out, const char *rec) {
    char date[8];
    // The date is checked before anything is appended, so a record it rejects leaves out
    // unchanged.
    if (!DateAsAdif(FieldBytes(rec, FDate), date)) return false;
    Piece(out, "<qso_date:", QByteArrayView(date, 8));

    char t[6];
    if (const qsizetype tn = TimeAsAdif(FieldBytes(rec, FTime), t); tn > 0) Piece(out, " <time_on:", QByteArrayView(t, tn));
    Piece(out, " <call:", FieldBytes(rec, QsoField::Call));

    const QByteArrayView band = FieldBytes(rec, QsoField::Band);
    // A band missing from the table gets neither FREQ nor BAND.
    for (const ExportBand &b : ExportBands()) {
        if (band == QByteArrayView(b.log)) {
            Piece(out, " <freq:", b.freq);
            Piece(out, " <band:", b.adif);
            break;
        }
    }
    Piece(out, " <mode:", FieldBytes(rec, QsoField::Mode));
    Piece(out, " <rst_sent:", FieldBytes(rec, FRstSent));
    Piece(out, " <rst_rcvd:", FieldBytes(rec, FRstRcvd));
    if (const QByteArrayView v = FieldBytes(rec, FName); !v.isEmpty()) Piece(out, " <name:", v);
    if (const QByteArrayView v = FieldBytes(rec, FQth); !v.isEmpty()) Piece(out, " <qth:", v);

    // Sent flag, then received flag, by the QSL state's one-letter code.
    const QString code = QslCodeOfRaw(FieldBytes(rec, QsoField::QslState));
    // flags[0] is the sent flag and flags[1] the received flag.
    const char *flags = "in"; // "Не отправлять", empty and any other text
    if (code == u"О") flags = "nn";
    else if (code == u"П") flags = "ny";
    else if (code == u"N") flags = "yy";
    else if (code == u"Y") flags = "yn";
    out.append(" <qsl_sent:1>");
    out.append(flags[0]);
    out.append(" <qsl_rcvd:1>");
    out.append(flags[1]);
    Piece(out, " <cqz:", FieldBytes(rec, FWaz));
    Piece(out, " <ituz:", FieldBytes(rec, FItu));
    out.append(" <eor>\r\n");
    return true;
}

AdifExportResult ExportAdifFile(const QString &logPath, const QString &firstText, const QString &lastText,
                                const std::function<void(qint64, qint64)> &progress) {
    AdifExportResult result;
    // With no log path, the default result is returned as it is.
    if (logPath.isEmpty()) return result;
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        result.status = AdifExportResult::Failed;
        result.error = QStringLiteral("%1: %2").arg(logPath, log.errorString());
        return result;
    }
    // A size that is not a whole number of records is not treated as a log.
    if (log.size() % QsoRecord::Size != 0) {
        result.status = AdifExportResult::Failed;
        result.error = QStringLiteral("%1: это не файл журнала").arg(logPath);
        return result;
    }
    const qint64 count = log.size() / QsoRecord::Size;
    qint64 first = 1, last = 0;
    // A first value that is missing, unparsable or not above 1 means record 1. A last value that
    // is missing or unparsable is 0, which makes the range bad below.
    if (const auto v = ParseInteger(firstText); v && *v > 1) first = *v;
    if (const auto v = ParseInteger(lastText)) last = *v;
    // A last record beyond the end of the log is reported as its own status, before the range is
    // checked.
    if (count < last) {
        result.status = AdifExportResult::BadLast;
        return result;
    }
    if (last < first) {
        result.status = AdifExportResult::BadRange;
        return result;
    }

    result.outputPath = ExporterOutputName(logPath, QStringLiteral(".adi"));
    // QSaveFile replaces the target only on commit, and cancelWriting discards the partial output,
    // so a failed export leaves no half-written .adi behind.
    QSaveFile out(result.outputPath);
    const auto fail = [&](const QString &what) {
        result.status = AdifExportResult::Failed;
        result.error = QStringLiteral("%1: %2").arg(what, out.errorString());
        out.cancelWriting();
        return result;
    };
    if (!out.open(QIODevice::WriteOnly)) return fail(result.outputPath);

    QByteArray buf;
    // The buffer is written out at each block boundary once it reaches 1 MiB; the extra reserve
    // covers the lines added after it crosses that mark.
    constexpr qsizetype Flush = 1 << 20;
    buf.reserve(Flush + 4096);
    buf.append("ADIF Export from ZELMOR\r\nSoftware and QQ0ZZZ\r\n<eoh>\r\n");
    const QByteArray deleted = ToCp1251(DeleteMarkText);
    const qint64 total = last - first + 1;
    constexpr qint64 Block = 2048;
    QByteArray block;
    QElapsedTimer clock;
    clock.start();
    // Seeks to the first record of the range, records being numbered from 1.
    if (!log.seek((first - 1) * QsoRecord::Size)) return fail(logPath);
    for (qint64 i = first - 1; i < last;) {
        const qint64 n = qMin(Block, last - i);
        block = log.read(n * QsoRecord::Size);
        if (block.size() != n * QsoRecord::Size) {
            result.status = AdifExportResult::Failed;
            result.error = QStringLiteral("Read beyond end of file: %1").arg(logPath);
            out.cancelWriting();
            return result;
        }
        for (qint64 k = 0; k < n; ++k) {
            const char *rec = block.constData() + k * QsoRecord::Size;
            // Deleted records are skipped; they are neither exported nor listed as unreadable.
            if (FieldBytes(rec, QsoField::DeleteMark) == QByteArrayView(deleted)) continue;
            if (AppendAdifRecordLine(buf, rec)) ++result.exported;
            else result.unreadableDates.push_back(i + k + 1);
        }
        i += n;
        if (buf.size() >= Flush) {
            if (out.write(buf) != buf.size()) return fail(result.outputPath);
            buf.clear();
        }
        if (progress && clock.elapsed() >= 100) {
            // Progress counts the records read so far within the range, out of total.
            progress(i - (first - 1), total);
            clock.restart();
        }
    }
    if (out.write(buf) != buf.size() || !out.commit()) return fail(result.outputPath);
    if (progress) progress(total, total);
    result.status = AdifExportResult::Done;
    return result;
}

} // namespace zelmor
