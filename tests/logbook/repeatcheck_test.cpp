/*
 * Tests the logbook's repeat scan over parallel column lists, the per-band country counters it
 * fills, the rule chain that picks a default QSL state, and the tag appended to a text. The scan
 * reads one row across all the lists at the same index and writes into global per-band arrays. The
 * test reads those arrays after the scan, so each scan is preceded by ClearBandCounters.
 */
#include "logbook/repeatcheck.h"

#include <gtest/gtest.h>

using namespace zelmor;

TEST(RepeatScan, CountsTheCountryPerBandAndFindsTheCall) {
    LogColumnLists cols;
    // Appends one row to all five lists in step, so index i is the same contact in each list;
    // every row gets the same mode.
    auto add = [&](const char *call, const char *band, const char *country, const char *flag) {
        cols.LogCalls << QString::fromUtf8(call);
        cols.LogBands << QString::fromUtf8(band);
        cols.LogCountries << QString::fromUtf8(country);
        cols.LogModes << "SSB";
        cols.LogQslFlags << QString::fromUtf8(flag);
    };
    // Rows on "14  Mhz" (two blanks) land in band counter 5, and rows on "7.0 Mhz" land in band
    // counter 3.
    add("UA3XYZ", "14  Mhz", "European Russia", "N");
    add("UA3ABC", "14  Mhz", "European Russia", "П");
    add("UA3QQQ", "14  Mhz", "European Russia", "Y");
    add("UA3ABC", "7.0 Mhz", "European Russia", "");
    add("UA3ZZZ", "14 Mhz", "European Russia", "N"); // one blank: no band
    add("", "14  Mhz", "European Russia", "П");      // marked deleted: no contact, counted nowhere
    add("JA1ABC", "14  Mhz", "Japan", "N");
    add("", "7.0 Mhz", "Brazil", "N");               // the only Brazil, marked deleted
    ClearBandCounters();
    // UA3ABC stands at rows 1 and 3 counting from zero, which is what repeats must hold; only rows
    // for European Russia feed the counters.
    const auto r = ScanLogColumns(cols, "European Russia", "UA3ABC");
    EXPECT_TRUE(r.countryWorked);
    EXPECT_EQ(r.repeats, (std::vector<qint64>{1, 3}));
    // Band 5 holds the three two-blank 14 Mhz rows that have a call; of their flags N, П and Y,
    // two count as confirmed and one as sent.
    EXPECT_EQ(CountryWorkedPerBand[5], 3);
    EXPECT_EQ(CountryConfirmedPerBand[5], 2);
    EXPECT_EQ(CountrySentPerBand[5], 1);
    EXPECT_EQ(CountryWorkedPerBand[3], 1);
    EXPECT_EQ(CountryConfirmedPerBand[3], 0);
    int total = 0;
    for (int v : CountryWorkedPerBand) total += v;
    // 4 = three on 14 plus one on 7.0; the one-blank row, the deleted row and the Japan row add
    // nothing.
    EXPECT_EQ(total, 4);

    // Brazil has only a deleted row and Fiji has no row at all; both must read as never worked.
    for (const char *country : {"Brazil", "Fiji"}) {
        ClearBandCounters();
        const auto none = ScanLogColumns(cols, QString::fromLatin1(country), "PY1AA");
        EXPECT_FALSE(none.countryWorked) << country;
        EXPECT_TRUE(none.repeats.empty());
        EXPECT_EQ(CountryWorkedPerBand[3], 0) << country;
    }
}

TEST(DefaultQslState, RulesInOrderTheLaterDeciding) {
    const QString send = QStringLiteral("Отправить"), keep = QStringLiteral("Не отправлять");
    auto base = [] {
        QslRuleInputs in;
        in.dxCountry = "Japan";
        in.ownCountry = "European Russia";
        in.dxContinent = "AS";
        in.ownContinent = "EU";
        in.current = "Получено";
        return in;
    };
    QslRuleInputs in = base();
    // With no qslf flag set, the current field value comes back unchanged.
    EXPECT_EQ(ChooseDefaultQslState(in), "Получено"); // no rule keeps the field
    in.qslf1 = true;
    in.eqslf1 = " 2 ";
    // eqslf1 is trimmed and read as a number: " 2 " gives a threshold of 2, so one confirmation on
    // the band gives send and two give keep.
    in.confirmedOnBand = 1;
    EXPECT_EQ(ChooseDefaultQslState(in), send);
    in.confirmedOnBand = 2;
    EXPECT_EQ(ChooseDefaultQslState(in), keep);
    // An empty eqslf1 skips the rule, just as text that is not a number does, so the result falls
    // back to the current value.
    in.eqslf1 = "";
    EXPECT_EQ(ChooseDefaultQslState(in), "Получено");
    in.eqslf1 = "x1"; // not a number: the rule is skipped
    EXPECT_EQ(ChooseDefaultQslState(in), "Получено");
    in = base();
    in.qslf2 = true;
    EXPECT_EQ(ChooseDefaultQslState(in), send);
    // qslf2 alone gives send for a foreign country, and keep once the DX country equals the own
    // country.
    in.dxCountry = in.ownCountry;
    EXPECT_EQ(ChooseDefaultQslState(in), keep);
    // qslf1 and qslf3 both on: the continent rule decides.
    in = base();
    in.qslf1 = true;
    in.eqslf1 = "5";
    in.qslf3 = true;
    // The first rule, with a threshold of 5 and confirmedOnBand left at its default, would give
    // send. The continent rule sees the same continent, and as the later rule it decides keep.
    in.dxContinent = "EU";
    EXPECT_EQ(ChooseDefaultQslState(in), keep);
}

TEST(ClubTag, AppendedOnce) {
    // An empty text gets the prefix plus the number. A text that already holds that tag anywhere,
    // at its start or in the middle, comes back as it is.
    EXPECT_EQ(WithClubTag("", " DIG-№", "123"), " DIG-№123");
    EXPECT_EQ(WithClubTag(" DIG-№123", " DIG-№", "123"), " DIG-№123");
    EXPECT_EQ(WithClubTag("hello DIG-№123 x", " DIG-№", "123"), "hello DIG-№123 x");
    EXPECT_EQ(WithClubTag("text", " Ветеран-№", "7"), "text Ветеран-№7");
}
