// The shipped program folder, read with the program's own loaders and codecs.
#include "common/codepage.h"
#include "common/recordfile.h"
#include "common/refrecords.h"
#include "common/text.h"
#include "logbook/countrylookup.h"
#include "logbook/datacheck.h"
#include "logbook/localtime.h"
#include "logbook/reference.h"
#include "platform/paths.h"
#include "platform/stringgrid.h"
#include "tests/testsupport.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtEndian>

using namespace zelmor;

namespace {

// Every shipped file is looked up under the source tree's data folder, so the tests read what the
// program ships and not an installed copy.
QString DataDir() { return test::SourceDir() + QStringLiteral("/data"); }
// Names are passed as the program writes them, some with backslash separators such as
// "dx\\world.dat", and ResolvePath resolves them against the data folder.
QString Data(const QString &name) { return ResolvePath(name, DataDir()); }

// Gives each test a program folder that is the shipped data folder, with faked dialogs and empty
// reference lists, and puts the global program folder back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    // The old ProgramDir is saved before it is replaced, because it is a global that later tests
    // in the same run also read.
    void SetUp() override {
        oldProgramDir_ = ProgramDir;
        ProgramDir = DataDir();
        test::InstallFakes();
        // Dialog messages are cleared so that a test that checks for "no complaint" sees only the
        // messages its own loaders produced.
        test::Dialogs().clear();
        // Reference lists are global and filled by the loaders; clearing them here and in TearDown
        // keeps one test's loaded tables from leaking into the next.
        ClearReferenceLists();
    }
    void TearDown() override {
        ClearReferenceLists();
        ProgramDir = oldProgramDir_;
    }
    // Holds the ProgramDir in effect before SetUp, restored by TearDown.
    QString oldProgramDir_;
};

// Reads the whole country table as records; ReadAllRecords throws IoError if the file cannot be
// read, which fails the calling test.
std::vector<CountryRecord> World() { return ReadAllRecords<CountryRecord>(Data(QStringLiteral("dx\\world.dat"))); }

// Decimal fields in the tables use a comma, as in "37,62". A text that does not parse fails the
// current test and yields 0.0, so range checks that follow still run.
double Number(const QString &text) {
    const auto v = ParseDecimal(text);
    EXPECT_TRUE(v.has_value()) << text.toStdString();
    return v.value_or(0.0);
}

// The record numbers of an alternatives field ("12,57,"); -1 for an item that
// is not a number.
std::vector<int> Alternatives(const CountryRecord &r) {
    // Trim drops the field's padding first. Empty parts are skipped, so the closing comma adds
    // nothing: "12,57," gives {12, 57}, "x," gives {-1} and an empty field gives no numbers.
    std::vector<int> numbers;
    for (const QString &item : Trim(r.alternatives).split(u',', Qt::SkipEmptyParts))
        numbers.push_back(ParseInteger(item).value_or(-1));
    return numbers;
}

// The zone maps of ARRL's Logbook of the World, as the trustedqsl package
// ships them in its config.xml: the ITU and CQ zone pairs ("ITU:CQ") each
// DXCC entity and each Russian oblast may have. An independent source for the
// zones of the shipped tables.
struct LotwZoneMaps {
    // Absolute path of the system package's file; ShippedZonesTest skips its tests when it is
    // absent.
    static constexpr const char *Path = "/usr/share/TrustedQSL/config.xml";
    using Zones = QSet<int>; // itu * 100 + cq
    // Packs a zone pair into one int: ITU 29 with CQ 16 gives 2916. Pairs stay distinct because CQ
    // zones stay below 100.
    static int Pair(int itu, int cq) { return itu * 100 + cq; }

    // Zone pairs of every entity that has a zone map, deleted ones included, so a lookup by number
    // also finds old entities.
    QHash<int, Zones> entities;       // by DXCC entity number
    // Built only from current entities. A key that two entities share maps to -1, so a lookup by
    // that name fails instead of picking one of them.
    QHash<QString, int> entityByName; // EntityKey of a current entity's name; -1 when two share it
    // An oblast listed under more than one of the three dependencies gets the union of its zone
    // maps.
    QHash<QString, Zones> oblasts;    // by LoTW's oblast code, in Russia's three entities
    // Empty when the file was read and looks complete; otherwise the reason it cannot be used.
    QString error;

    // The function-local static parses the XML file once, on first use, and every fixture and
    // helper then shares that one read.
    static const LotwZoneMaps &instance() {
        static const LotwZoneMaps maps;
        return maps;
    }

    // Names as both sources write them differently: upper case, "St." as
    // "Saint", "&" and filler words ("Island", "Republic", "of" ...) and all
    // but letters and digits dropped ("Fiji" and "FIJI ISLANDS" agree).
    static QString EntityKey(const QString &name) {
        // Example: "St. Kitts & Nevis" becomes " SAINT  KITTS  AND  NEVIS". The words are SAINT,
        // KITTS, AND and NEVIS, AND is filler, so the key is "SAINTKITTSNEVIS".
        QString t = name.toUpper();
        t.replace(u'&', QStringLiteral(" AND "));
        // The \b keeps the "ST." inside a longer word from being read as Saint; both patterns are
        // compiled once, as statics.
        static const QRegularExpression saint(QStringLiteral("\\bST\\.")), word(QStringLiteral("[A-Z0-9]+"));
        t.replace(saint, QStringLiteral(" SAINT "));
        // "AND" is filler, so the " AND " that replaced "&" drops out again and "A & B" matches "A
        // and B".
        static const QSet<QString> filler = {"ISLAND", "ISLANDS", "IS", "AND", "THE", "OF", "REPUBLIC"};
        QString key;
        // Only runs of capital letters and digits count as words, so punctuation and spaces vanish
        // from the key.
        for (auto it = word.globalMatch(t); it.hasNext();)
            if (const QString w = it.next().captured(); !filler.contains(w)) key += w;
        return key;
    }

private:
    // Parses a map such as "29:16,30:16," into {2916, 3016}. An item without exactly one colon is
    // skipped, and a part that is not a number counts as 0.
    static Zones ParseZones(QStringView map) {
        Zones zones;
        for (QStringView pair : map.split(u',', Qt::SkipEmptyParts)) {
            const auto parts = pair.split(u':');
            if (parts.size() == 2) zones.insert(Pair(parts[0].toInt(), parts[1].toInt()));
        }
        return zones;
    }

    // Reads the file in one forward pass. On a failed open, only error is set and every map stays
    // empty.
    LotwZoneMaps() {
        QFile f(QString::fromLatin1(Path));
        if (!f.open(QIODevice::ReadOnly)) {
            error = f.errorString();
            return;
        }
        QXmlStreamReader xml(&f);
        // The Id of the most recent <field> element. Oblast enums are taken only while this is
        // RU_OBLAST, since enum lists of other fields also carry zone maps.
        QString field;
        // The dependency of the most recent <enums> element, which tells which entity an oblast
        // list belongs to; -1 until one is seen.
        int dependency = -1;
        while (!xml.atEnd()) {
            // Only start elements carry what is wanted; text, end tags and the rest are passed
            // over.
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            // The attributes are copied before readElementText below moves the reader past the
            // element, after which they could no longer be read.
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"field") {
                field = a.value(QLatin1String("Id")).toString();
            } else if (xml.name() == u"enums") {
                dependency = a.value(QLatin1String("dependency")).toInt();
            } else if (xml.name() == u"entity" && a.hasAttribute(QLatin1String("zonemap"))) {
                const int number = a.value(QLatin1String("arrlId")).toInt();
                // An entity counts as current only when its deleted attribute is exactly "0".
                const bool current = a.value(QLatin1String("deleted")) == u"0";
                entities.insert(number, ParseZones(a.value(QLatin1String("zonemap"))));
                // readElementText consumes the entity's name text, so this call must come after
                // every attribute has been read.
                const QString key = EntityKey(xml.readElementText());
                // The first current entity to give a key stores its number; a second one replaces
                // it with -1, and later ones keep the -1.
                if (current) entityByName.insert(key, entityByName.contains(key) ? -1 : number);
            } else if (xml.name() == u"enum" && field == u"RU_OBLAST" && a.hasAttribute(QLatin1String("zonemap")) &&
                       (dependency == 15 || dependency == 54 || dependency == 126)) {
                // operator[] creates an empty set for a new code, so += both adds and merges.
                oblasts[a.value(QLatin1String("value")).toString()] += ParseZones(a.value(QLatin1String("zonemap")));
            }
        }
        // The size floors catch a file that parses but lacks the expected tables, so tests do not
        // pass by finding nothing to compare.
        if (xml.hasError()) error = xml.errorString();
        else if (entities.size() < 340 || oblasts.size() < 80) error = QStringLiteral("no zone maps found");
    }
};

// world.dat names whose key is not LoTW's, with their DXCC entity; the
// WAE-only countries belong to the entity they lie in.
int LotwEntityOf(const QString &country) {
    // Names that EntityKey cannot match to LoTW's, mapped straight to an entity number. The
    // WAE-only countries map to the entity that contains them.
    static const QHash<QString, int> differentNames = {
        {"African Italy", 248},          {"Sicily", 248},           {"Asiatic Turkey", 390},
        {"European Turkey", 390},        {"Bear Island", 259},      {"Shetland Islands", 279},
        {"Vienna Intl Ctr", 206},        {"Brunei Darussalam", 345}, {"DPR of Korea", 344},
        {"Dem. Rep. of the Congo", 414}, {"Fed. Rep. of Germany", 230}, {"N.Z. Subantarctic Is.", 16},
        {"Pr. Edward & Marion Is.", 201}, {"San Andres & Providencia", 216}, {"San Felix & San Ambrosio", 217},
        {"Sov Mil Order of Malta", 246}, {"St. Peter & St. Paul", 253}, {"UK Base Areas on Cyprus", 283},
        {"United States", 291},
    };
    // The explicit table wins. Only names missing from it go through the key lookup.
    if (const auto it = differentNames.constFind(country); it != differentNames.constEnd()) return *it;
    // Yields 0 for an unknown key and -1 for a shared one; callers treat anything not above 0 as
    // not found.
    return LotwZoneMaps::instance().entityByName.value(LotwZoneMaps::EntityKey(country), 0);
}

// Adds the LoTW zone maps to the data folder fixture. When the package file is absent, its tests
// are skipped instead of failing.
class ShippedZonesTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Skipping comes before the error check, because a missing file also sets maps.error and
        // would otherwise fail the test.
        if (!QFile::exists(QString::fromLatin1(LotwZoneMaps::Path)))
            GTEST_SKIP() << LotwZoneMaps::Path << " (package trustedqsl, see scripts/install-deps) is absent: "
                         << "the shipped zones were not checked";
        // A file that exists but failed to parse, or looked incomplete, fails here instead of
        // letting the checks pass against empty sets.
        ASSERT_TRUE(maps.error.isEmpty()) << LotwZoneMaps::Path << ": " << maps.error.toStdString();
    }
    // True only if both zone texts parse as integers and their pair is among the given pairs; a
    // blank or garbled zone counts as not among them.
    static bool Among(const LotwZoneMaps::Zones &zones, const QString &itu, const QString &cq) {
        const auto i = ParseInteger(itu), c = ParseInteger(cq);
        return i && c && zones.contains(LotwZoneMaps::Pair(*i, *c));
    }
    // Bound when the fixture is constructed, which is before SetUp, so the XML is parsed even for
    // a test that SetUp then skips.
    const LotwZoneMaps &maps = LotwZoneMaps::instance();
};

} // namespace

// Every record of world.dat, prefix variants included, must name an ITU and CQ pair that LoTW
// lists for its entity.
TEST_F(ShippedZonesTest, EveryCountryRecordHasZonesLotwGivesItsEntity) {
    for (const CountryRecord &r : World()) {
        // ASSERT stops at the first record without an entity, since its zone check would only
        // repeat the failure.
        const int entity = LotwEntityOf(r.country);
        ASSERT_GT(entity, 0) << "no LoTW entity for " << r.country.toStdString();
        EXPECT_TRUE(Among(maps.entities.value(entity), r.itu, r.waz))
            << r.prefix.toStdString() << " " << r.country.toStdString() << ": ITU " << r.itu.toStdString() << ", CQ "
            << r.waz.toStdString();
    }
}

// Each Russian region is checked against its own oblast; Ukrainian and Kazakh regions against
// their country's entity, since LoTW's oblast lists are for Russia only.
TEST_F(ShippedZonesTest, EveryRegionHasZonesLotwGivesItsOblastOrCountry) {
    // The call-area table's codes where LoTW's differ.
    const QHash<QString, QString> lotwCode = {{"YN", "JN"}, {"YR", "JA"}, {"CN", "CC"}};
    for (const RegionRecord &r : ReadAllRecords<RegionRecord>(Data(QStringLiteral("russia22.dat")))) {
        // Codes outside lotwCode are used unchanged.
        const QString code = lotwCode.value(r.obl, r.obl);
        ASSERT_TRUE(maps.oblasts.contains(code)) << "no LoTW oblast " << code.toStdString();
        EXPECT_TRUE(Among(maps.oblasts.value(code), r.itu, r.waz))
            << "russia22.dat " << r.key.toStdString() << " " << r.name.toStdString() << ": ITU " << r.itu.toStdString()
            << ", CQ " << r.waz.toStdString();
    }
    // Each pair gives a table file and the country name whose entity holds the zones for all of
    // that file's regions.
    for (const auto &[file, country] : {std::pair{"ucraina.dat", "Ukraine"}, {"Kaz_tan.dat", "Kazakhstan"}}) {
        const LotwZoneMaps::Zones zones = maps.entities.value(LotwEntityOf(QString::fromLatin1(country)));
        ASSERT_FALSE(zones.isEmpty()) << country;
        for (const RegionRecord &r : ReadAllRecords<RegionRecord>(Data(QString::fromLatin1(file))))
            EXPECT_TRUE(Among(zones, r.itu, r.waz)) << file << " " << r.key.toStdString() << " " << r.name.toStdString()
                                                    << ": ITU " << r.itu.toStdString() << ", CQ " << r.waz.toStdString();
    }
}

// Sanity checks on the region tables' zones and coordinates, without the LoTW file.
TEST_F(DataFolderTest, RegionsLieWhereTheirZonesAndNamesSay) {
    // Kazakhstan: ITU 30 west of 75 degrees east, 31 east of it.
    for (const RegionRecord &r : ReadAllRecords<RegionRecord>(Data(QStringLiteral("Kaz_tan.dat")))) {
        // In Kaz_tan.dat coordinate B is the longitude (latitude comes first there), so this is
        // the value the 75-degree rule applies to.
        const double lon = Number(r.coordinateB);
        // Example: a region at 76,10 must say ITU "31", and one at 74,90 must say "30".
        EXPECT_EQ(r.itu, lon >= 75 ? u"31" : u"30") << r.key.toStdString() << " " << r.name.toStdString() << " at " << lon;
    }
    // No region of a table stands at another region's centre.
    for (const char *file : {"russia22.dat", "ucraina.dat", "Kaz_tan.dat"}) {
        // Maps a "A B" coordinate text to the number of the last region seen there.
        QHash<QString, QString> regionAt;
        for (const RegionRecord &r : ReadAllRecords<RegionRecord>(Data(QString::fromLatin1(file)))) {
            const QString place = r.coordinateA + u' ' + r.coordinateB;
            // value() falls back to the record's own number when nobody holds the place yet, so
            // only a different region at the same spot fails; records of one numbered oblast may
            // share a centre.
            EXPECT_EQ(regionAt.value(place, r.number), r.number)
                << file << ": " << r.name.toStdString() << " at the centre of region " << regionAt.value(place).toStdString();
            regionAt.insert(place, r.number);
        }
    }
    // The positions the call-area table had wrong.
    struct Case { const char *file, *key, *a, *b; };
    // The Russian table lists longitude first, so Aginskoye reads 114,5 then 51,10. The Kazakh
    // table lists latitude first.
    const Case cases[] = {{"russia22.dat", "8V", "114,5", "51,10"}, // Aginskoye, longitude first
                          {"Kaz_tan.dat", "Y", "50,25", "66,92"}};   // Arkalyk
    for (const Case &c : cases) {
        const auto regions = ReadAllRecords<RegionRecord>(Data(QString::fromLatin1(c.file)));
        // Records are matched on their key field; a missing key fails that case before its
        // coordinates are read.
        const auto r = std::find_if(regions.begin(), regions.end(), [&](const RegionRecord &x) { return x.key == QLatin1String(c.key); });
        ASSERT_NE(r, regions.end()) << c.file << " " << c.key;
        EXPECT_EQ(r->coordinateA, QLatin1String(c.a)) << c.file << " " << c.key;
        EXPECT_EQ(r->coordinateB, QLatin1String(c.b)) << c.file << " " << c.key;
    }
}

// The files the start-up check requires must all be shipped, plus the QSL manager file, which is
// checked separately.
TEST_F(DataFolderTest, EveryFileOfTheStartUpCheckIsThere) {
    for (const char *name : RequiredDataFiles) EXPECT_TRUE(QFile::exists(Data(QString::fromUtf8(name)))) << name;
    EXPECT_TRUE(QFile::exists(Data(QStringLiteral("qslmng.mng"))));
    // MissingDataFiles is called a second time only to print the names when the first check fails.
    EXPECT_TRUE(MissingDataFiles().isEmpty()) << MissingDataFiles().join(u' ').toStdString();
}

// Runs the real loaders on the shipped folder. Any dialog message they raise counts as a
// complaint.
TEST_F(DataFolderTest, EveryLoaderReadsTheShippedFilesWithoutComplaint) {
    // Grid models standing in for the program's tables; the country loader fills strw.
    StringGridModel strw(2, 1);
    StringGridModel strvet(4, 1);
    EXPECT_TRUE(LoadCountryTable(&strw));
    LoadNamesFile();
    ReloadLogLists();
    // The shipped veteran list is expected to fill no rows; see the comment below on empty lists.
    EXPECT_EQ(ShowVeteranList(strvet), 0);
    EXPECT_TRUE(test::Dialogs().messages().empty());
    // One grid row per loaded prefix, so the grid and PrefixList cannot drift apart.
    EXPECT_EQ(strw.rowCountValue(), PrefixList.size());
    // The bases start with one free slot, the member lists empty.
    EXPECT_TRUE(FirstNameList.isEmpty());
    EXPECT_TRUE(QthNameList.isEmpty());
    // The name base holds a single record, the free slot the comment above refers to.
    EXPECT_EQ(RecordIO::Count(Data(QStringLiteral("name\\name.bas")), NameListRecord::Size), 1);
    // Each club's call list must be empty; c.file names the club whose list was not.
    for (const ClubInfo &c : Clubs()) EXPECT_TRUE(ClubCallLists.of(c.club).isEmpty()) << c.file;
}

// Checks every field of every world.dat record for form and range.
TEST_F(DataFolderTest, EveryCountryRecordParses) {
    const QString path = Data(QStringLiteral("dx\\world.dat"));
    // A file length that is not a multiple of the record size would mean a torn or mis-sized
    // record.
    EXPECT_EQ(QFile(path).size() % CountryRecord::Size, 0);
    const auto world = World();
    ASSERT_GT(world.size(), 5000u);
    QSet<QString> prefixes;
    for (const CountryRecord &r : world) {
        SCOPED_TRACE(r.prefix.toStdString() + " " + r.country.toStdString());
        EXPECT_FALSE(r.prefix.isEmpty());
        // Prefixes must carry no blanks, or a typed call could never match them.
        EXPECT_EQ(StripBlanks(r.prefix), r.prefix);
        EXPECT_FALSE(prefixes.contains(r.prefix)) << "prefix twice";
        prefixes.insert(r.prefix);
        EXPECT_FALSE(r.country.isEmpty());
        EXPECT_FALSE(r.commonPrefix.isEmpty());
        const auto waz = ParseInteger(r.waz), itu = ParseInteger(r.itu);
        ASSERT_TRUE(waz && itu);
        EXPECT_TRUE(*waz >= 1 && *waz <= 40);
        EXPECT_TRUE(*itu >= 1 && *itu <= 90);
        // A dot would break the comma-decimal parsing the program uses.
        EXPECT_FALSE(r.latitude.contains(u'.'));
        EXPECT_LE(std::abs(Number(r.latitude)), 90.0);
        EXPECT_LE(std::abs(Number(r.longitude)), 180.0);
        // UTC offsets stay within 14 hours either way.
        EXPECT_LE(std::abs(Number(r.time)), 14.0);
        EXPECT_TRUE(QStringList({"EU", "AS", "AF", "NA", "SA", "OC", "AN"}).contains(r.continent));
        // The dxcc field is either empty or "*", the mark the next test counts.
        EXPECT_TRUE(r.dxcc.isEmpty() || r.dxcc == u"*");
        // Alternatives: comma-closed numbers of records of other countries.
        EXPECT_TRUE(r.alternatives.isEmpty() || r.alternatives.endsWith(u',')) << r.alternatives.toStdString();
        for (const int n : Alternatives(r)) {
            // The index is bounds-checked before world[n] is read; ASSERT stops the test rather
            // than read past the end.
            ASSERT_TRUE(n >= 0 && size_t(n) < world.size()) << r.alternatives.toStdString();
            EXPECT_NE(world[size_t(n)].country, r.country);
        }
    }
}

// Passing nullptr loads the table without a grid to fill.
TEST_F(DataFolderTest, EachDxccEntityHasExactlyOneStarRecord) {
    ASSERT_TRUE(LoadCountryTable(nullptr));
    // 340 DXCC entities in cty.csv; its five WAE-only entities carry no "*".
    EXPECT_EQ(DxccCountryList.size(), 340);
    EXPECT_EQ(QSet<QString>(DxccCountryList.begin(), DxccCountryList.end()).size(), 340);
    QSet<QString> withoutStar;
    // Collects country names that never appear in DxccCountryList; exactly three WAE-only names
    // may be missing.
    for (const CountryRecord &r : World())
        if (!DxccCountryList.contains(r.country)) withoutStar.insert(r.country);
    EXPECT_EQ(withoutStar, QSet<QString>({"African Italy", "Sicily", "European Turkey"}));
}

// An entity counts as reached when some record of it, looked up as an upper-case call, resolves
// back to a record of that same entity.
TEST_F(DataFolderTest, EveryDxccEntityIsFoundByATypedCall) {
    ASSERT_TRUE(LoadCountryTable(nullptr));
    const auto world = World();
    // Some record of the entity, typed as a call (upper case), finds the entity.
    QSet<QString> reached;
    for (const CountryRecord &r : world) {
        // Once an entity is reached its other records are skipped, since one hit is enough.
        if (reached.contains(r.country)) continue;
        const int i = LongestPrefixRecord(PrefixList, r.prefix.toUpper());
        // LongestPrefixRecord returns -1 when no prefix matches; that case reaches nothing.
        if (i >= 0 && world[size_t(i)].country == r.country) reached.insert(r.country);
    }
    for (const QString &country : DxccCountryList) EXPECT_TRUE(reached.contains(country)) << country.toStdString();
}

TEST_F(DataFolderTest, EntitiesKnownByTheirCallsAloneAreFoundAndOffered) {
    ASSERT_TRUE(LoadCountryTable(nullptr));
    const auto world = World();
    // A failed lookup is reported, then clamped to record 0, so the test goes on without reading
    // world[-1].
    auto recordOf = [&](const char *call) -> const CountryRecord & {
        const int i = LongestPrefixRecord(PrefixList, QString::fromLatin1(call));
        EXPECT_GE(i, 0) << call;
        return world[size_t(std::max(i, 0))];
    };
    // Turns a record's alternatives field into the countries it offers.
    auto alternatives = [&](const CountryRecord &r) {
        QStringList countries;
        for (const int n : Alternatives(r)) countries << world[size_t(n)].country;
        return countries;
    };
    struct Case { const char *call, *country; };
    // Full calls that are their own prefix must win over the entity that shares the shorter
    // prefix; other calls with the same start fall to that entity.
    const Case cases[] = {
        {"3Y0J", "Bouvet"}, {"3Y0X", "Peter 1 Island"}, {"VP8ORK", "South Orkney Islands"},
        {"3D2CR", "Conway Reef"}, {"SV2ASP", "Mount Athos"}, {"JD1BCK", "Minami Torishima"},
        // the entities that share the prefix keep the other calls
        {"3Y1ABC", "Antarctica"}, {"VP8ABC", "Falkland Islands"}, {"3D2AB", "Fiji"}, {"SV2ABC", "Greece"},
        {"JD1ABC", "Ogasawara"},
        // a known call that begins with one of those calls still finds its own
        {"SY2AEI/J", "Greece"},
    };
    for (const Case &c : cases) EXPECT_EQ(recordOf(c.call).country, QString::fromLatin1(c.country)) << c.call;

    const QStringList antarctica = alternatives(recordOf("3Y1ABC"));
    EXPECT_TRUE(antarctica.contains(u"Bouvet") && antarctica.contains(u"Peter 1 Island")) << antarctica.join(u',').toStdString();
    EXPECT_TRUE(alternatives(recordOf("VP8ABC")).contains(u"South Orkney Islands"));
    EXPECT_TRUE(alternatives(recordOf("JD1ABC")).contains(u"Minami Torishima"));
    // "SY2A" of Mount Athos also catches ordinary Greek calls: it offers Greece.
    EXPECT_EQ(recordOf("SY2ABC").country, u"Mount Athos");
    EXPECT_TRUE(alternatives(recordOf("SY2ABC")).contains(u"Greece"));
    // A full call carries no doubt.
    EXPECT_TRUE(alternatives(recordOf("VP8ORK")).isEmpty());
}

// At 12:00 UTC each call's offset gives its local time: +3 gives 15:00, and a half-hour offset of
// +5,5 gives 17:30.
TEST_F(DataFolderTest, LocalTimeFollowsTodaysOffsets) {
    ASSERT_TRUE(LoadCountryTable(nullptr));
    const auto world = World();
    struct Case { const char *call, *local; };
    const Case cases[] = {
        {"UA3AAA", "15:00"}, {"UA2FAA", "14:00"}, {"TA1ABC", "15:00"}, {"ZP5ABC", "9:00"},
        {"VU2ABC", "17:30"}, {"JA1ABC", "21:00"},
    };
    for (const Case &c : cases) {
        // The time field of the record that the call resolves to is the offset used.
        const int i = LongestPrefixRecord(PrefixList, QString::fromLatin1(c.call));
        ASSERT_GE(i, 0) << c.call;
        EXPECT_EQ(StationLocalTime(world[size_t(i)].time, QStringLiteral("0"), QTime(12, 0)), QString::fromLatin1(c.local))
            << c.call;
    }
}

// The ranges check that each coordinate has the right sign for its hemisphere, with west and south
// negative.
TEST_F(DataFolderTest, CallsFindTheirCountryAndCoordinatesOfTheRightSign) {
    ASSERT_TRUE(LoadCountryTable(nullptr));
    const auto world = World();
    struct Case { const char *call, *country; double minLon, maxLon, minLat, maxLat; };
    const Case cases[] = {
        {"UA3ABC", "European Russia", 20, 60, 40, 70},
        {"UA9ABC", "Asiatic Russia", 60, 180, 40, 80},
        {"W1AW", "United States", -130, -60, 20, 50},
        {"VE3XYZ", "Canada", -140, -50, 40, 70},
        {"JA1ABC", "Japan", 125, 150, 25, 46},
        {"VK9XX", "Christmas Island", 100, 110, -15, -5},
        {"VK2ABC", "Australia", 110, 155, -45, -10},
        {"UR5ABC", "Ukraine", 20, 42, 44, 53},
        {"UN7ABC", "Kazakhstan", 45, 90, 40, 56},
        {"EW1ABC", "Belarus", 23, 33, 51, 57},
        {"PY1ABC", "Brazil", -75, -30, -35, 5},
        {"DL1ABC", "Fed. Rep. of Germany", 5, 16, 47, 56},
        {"ZS6ABC", "South Africa", 15, 35, -35, -20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const int i = LongestPrefixRecord(PrefixList, QString::fromLatin1(c.call));
        ASSERT_GE(i, 0);
        const CountryRecord &r = world[size_t(i)];
        EXPECT_EQ(r.country, QString::fromLatin1(c.country));
        // Both fields go through the comma-decimal parser, so a malformed field fails here too.
        const double lon = Number(r.longitude), lat = Number(r.latitude);
        EXPECT_TRUE(lon >= c.minLon && lon <= c.maxLon) << lon;
        EXPECT_TRUE(lat >= c.minLat && lat <= c.maxLat) << lat;
    }
    // The call-area rule for US zones only works when the table knows "K".
    EXPECT_EQ(FindPrefixRecord(PrefixList, u"K") >= 0, true);
}

// Checks the Russian call-area table's keys, oblast numbering and positions.
TEST_F(DataFolderTest, RussianRegionsAreKeyedNumberedAndPlaced) {
    const auto regions = ReadAllRecords<RegionRecord>(Data(QStringLiteral("russia22.dat")));
    ASSERT_GT(regions.size(), 80u);
    QSet<QString> keys;
    int previous = -1;
    QSet<int> numbers;
    for (const RegionRecord &r : regions) {
        SCOPED_TRACE(r.key.toStdString());
        ASSERT_EQ(r.key.size(), 2);
        // A key is a digit then a capital letter, as in "3A".
        EXPECT_TRUE(r.key[0].isDigit() && r.key[1] >= u'A' && r.key[1] <= u'Z');
        EXPECT_FALSE(keys.contains(r.key)) << "key twice";
        keys.insert(r.key);
        EXPECT_FALSE(r.name.isEmpty());
        // One number per oblast, its records together: 0, 1, 2, ... below 90.
        const auto n = ParseInteger(r.number);
        ASSERT_TRUE(n.has_value());
        // previous starts at -1, so the first record must be numbered 0.
        EXPECT_TRUE(*n == previous || *n == previous + 1);
        EXPECT_LT(*n, 90);
        previous = *n;
        numbers.insert(*n);
        // Coordinate A is the longitude, B the latitude, in five characters.
        EXPECT_LE(r.coordinateA.size(), 5);
        EXPECT_LE(r.coordinateB.size(), 5);
        EXPECT_TRUE(Number(r.coordinateA) >= 19 && Number(r.coordinateA) <= 180);
        EXPECT_TRUE(Number(r.coordinateB) >= 40 && Number(r.coordinateB) <= 82);
        EXPECT_TRUE(ParseInteger(r.waz).has_value() && ParseInteger(r.itu).has_value());
    }
    // With no gaps, the distinct numbers are exactly 0 to previous: 0,0,1,2,2 gives 3 numbers with
    // previous 2.
    EXPECT_EQ(numbers.size(), previous + 1);
    // Moscow's record pins the longitude-first order with a known position and CQ zone.
    const auto moscow = std::find_if(regions.begin(), regions.end(), [](const RegionRecord &r) { return r.key == u"3A"; });
    ASSERT_NE(moscow, regions.end());
    EXPECT_TRUE(moscow->name.contains(QStringLiteral("Москва"))) << moscow->name.toStdString();
    EXPECT_EQ(moscow->coordinateA, QStringLiteral("37,62"));
    EXPECT_EQ(moscow->coordinateB, QStringLiteral("55,75"));
    EXPECT_EQ(moscow->waz, QStringLiteral("16"));
    const auto komi = std::find_if(regions.begin(), regions.end(), [](const RegionRecord &r) { return r.key == u"9X"; });
    ASSERT_NE(komi, regions.end());
    EXPECT_TRUE(komi->name.contains(QStringLiteral("Коми")));
}

// These two tables put the latitude in coordinate A and the longitude in B, the reverse of
// russia22.dat.
TEST_F(DataFolderTest, UkrainianAndKazakhRegionsHoldLatitudeThenLongitude) {
    struct Table { const char *file; double minLat, maxLat, minLon, maxLon; int minRecords; };
    // Each table gets its own country bounds and a floor on its record count, so an empty or
    // truncated file fails.
    for (const Table &t : {Table{"ucraina.dat", 44, 53, 22, 41, 24}, Table{"Kaz_tan.dat", 40, 56, 46, 88, 18}}) {
        SCOPED_TRACE(t.file);
        const auto regions = ReadAllRecords<RegionRecord>(Data(QString::fromLatin1(t.file)));
        EXPECT_GE(int(regions.size()), t.minRecords);
        QSet<QString> keys;
        for (const RegionRecord &r : regions) {
            ASSERT_EQ(r.key.size(), 1);
            EXPECT_FALSE(keys.contains(r.key));
            keys.insert(r.key);
            EXPECT_FALSE(r.name.isEmpty());
            const double lat = Number(r.coordinateA), lon = Number(r.coordinateB);
            EXPECT_TRUE(lat >= t.minLat && lat <= t.maxLat) << r.key.toStdString() << " " << lat;
            EXPECT_TRUE(lon >= t.minLon && lon <= t.maxLon) << r.key.toStdString() << " " << lon;
        }
    }
}

// Brazilian states use keys of three characters such as "PY1"; IOTA references are five capitals
// such as "AF001".
TEST_F(DataFolderTest, BrazilianStatesAndIslandsUseTheirKeys) {
    const auto states = ReadAllRecords<BrazilRegionRecord>(Data(QStringLiteral("brasil.dat")));
    EXPECT_EQ(states.size(), 27u);
    for (const auto &s : states) EXPECT_EQ(s.key.size(), 3) << s.key.toStdString();
    const auto rj = std::find_if(states.begin(), states.end(), [](const auto &s) { return s.key == u"PY1"; });
    ASSERT_NE(rj, states.end());
    EXPECT_TRUE(rj->name.startsWith(QStringLiteral("Rio de Janeiro")));

    const auto islands = ReadAllRecords<IslandRecord>(Data(QStringLiteral("dx\\iota.dat")));
    ASSERT_GT(islands.size(), 1000u);
    for (const IslandRecord &i : islands) {
        EXPECT_EQ(i.reference.size(), 5);
        EXPECT_EQ(i.reference, i.reference.toUpper());
        EXPECT_FALSE(i.name.isEmpty());
    }
    // The first record being AF001 shows the file starts at its first reference.
    EXPECT_EQ(islands.front().reference, QStringLiteral("AF001"));
}

// Checks that the world map is a 24-bit BMP of the size the plotting rule expects, with sea and
// desert where that rule puts them.
TEST_F(DataFolderTest, MapLandsStationsWhereTheProgramDrawsThem) {
    QFile f(Data(QStringLiteral("map.bmp")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 54 bytes cover the file header and the bitmap info header, where the bits-per-pixel field
    // sits at offset 28.
    const QByteArray head = f.read(54);
    ASSERT_EQ(head.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 28), 24); // bits per pixel
    const QImage map(f.fileName());
    ASSERT_EQ(map.size(), QSize(689, 361));
    // The program's plotting rule, then a look at the colour there.
    auto at = [&](double lon, double lat) {
        int x = int(lon / 20 * 38 + 328), y = int(lat / -20 * 38 + 189);
        const int d = std::abs(x - 328) / 18, e = std::abs(y - 189) / 10;
        // The stretch grows with distance from the map's centre point and pushes outward on each
        // side; a point on the centre line moves not at all.
        x += x > 328 ? d : x < 328 ? -d : 0;
        y += y > 189 ? e : y < 189 ? -e : 0;
        return map.pixelColor(x, y);
    };
    for (auto [lon, lat] : {std::pair{-30.0, 0.0}, {-150.0, -10.0}, {80.0, -20.0}, {-40.0, 40.0}}) {
        const QColor sea = at(lon, lat);
        // Sea points must be clearly bluer than red; desert points below must be clearly redder
        // than blue.
        EXPECT_GT(sea.blue(), sea.red() + 20) << lon << "," << lat;
    }
    for (auto [lon, lat] : {std::pair{10.0, 23.0}, {135.0, -25.0}, {45.0, 22.0}, {-112.0, 33.0}}) {
        const QColor desert = at(lon, lat);
        EXPECT_GT(desert.red(), desert.blue() + 20) << lon << "," << lat;
    }
}

// Reads each sound's 44-byte RIFF header directly: format at 20, channels at 22, rate at 24, bits
// at 34, then the "data" chunk at 36 with its size at 40.
TEST_F(DataFolderTest, SoundsAreShortMonoPcm) {
    for (const char *name : {"gbye010.wav", "rin.wav", "whoosh.wav", "Текущий.wav"}) {
        SCOPED_TRACE(name);
        QFile f(Data(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        ASSERT_GE(b.size(), 44);
        EXPECT_EQ(b.left(4), QByteArray("RIFF"));
        EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt "));
        const char *p = b.constData();
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 20), 1); // PCM
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 22), 1); // mono
        const quint32 rate = qFromLittleEndian<quint32>(p + 24);
        const quint16 bits = qFromLittleEndian<quint16>(p + 34);
        EXPECT_TRUE(bits == 8 || bits == 16);
        EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
        const quint32 bytes = qFromLittleEndian<quint32>(p + 40);
        // The data chunk must run exactly to the end of the file, so there can be no further
        // chunks and no missing bytes.
        EXPECT_EQ(qsizetype(bytes) + 44, b.size());
        // Bytes per second is rate times bits over 8: 22050 Hz at 16 bits is 44100, so 44100 bytes
        // last one second.
        const double seconds = double(bytes) / (rate * bits / 8);
        EXPECT_GT(seconds, 0.1);
        EXPECT_LE(seconds, 2.0);
    }
}

// The news texts must decode as cp1251 and encode back to the same bytes, so no character is lost
// either way.
TEST_F(DataFolderTest, NewsTextsAreCp1251) {
    for (const char *name : {"news.txt", "no_news.txt"}) {
        QFile f(Data(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        const QString text = FromCp1251(bytes);
        EXPECT_EQ(ToCp1251(text), bytes) << name;
        // A '?' in the decoded text would hide a character the code page cannot hold.
        EXPECT_FALSE(text.contains(u'?')) << name; // nothing cp1251 lacks
        EXPECT_TRUE(text.contains(QStringLiteral("ZELMOR"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("программ"), Qt::CaseInsensitive)) << name;
    }
}
