/*
 * Counts one country's QSOs from the log's columns into a flat counter array by mode and band,
 * then turns one mode's counters into worked and confirmed bar lists for a chart.
 * CountCountryStatistics stores worked counts at mode*10+band and confirmed counts at
 * (mode+5)*10+band.
 */
#include "logtools/countrystats.h"

#include "common/qsorecord.h"
#include "common/recordfile.h"
#include "logbook/logfile.h"

namespace zelmor {

const std::array<QString, StatisticsModeCount> StatisticsModeNames = {
    QStringLiteral("SSTV"), QStringLiteral("RTTY"), QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("PSK"),
};

// Cutting the name to the column's capacity lets a long name still match the stored country.
QString StoredCountry(const QString &country) { return CutToCapacity(country, QsoField::Country.capacity); }

namespace {
// Exact, case-sensitive match against StatisticsModeNames; any other mode gives -1.
int ModeOf(const QString &mode) {
    for (int m = 0; m < StatisticsModeCount; ++m)
        if (mode == StatisticsModeNames[size_t(m)]) return m;
    return -1;
}
} // namespace

// QSOs whose mode or band is not recognised are skipped. Example: mode 2 on band 3 raises counter
// 23, and a confirming QSL flag also raises counter (2+5)*10+3=73.
StatisticsCounters CountCountryStatistics(const LogColumnLists &log, const QString &country) {
    StatisticsCounters counters{};
    for (const qint64 i : log.indexesOfCountry(StoredCountry(country))) {
        const int m = ModeOf(log.LogModes[i]);
        if (m < 0) continue;
        const int k = AwardBandOf(log.LogBands[i]);
        if (k < 0) continue;
        ++counters[size_t(m * 10 + k)];
        if (ConfirmsQslFlag(log.LogQslFlags[i])) ++counters[size_t((m + 5) * 10 + k)];
    }
    return counters;
}

// Only bands with a worked count above 0 get a bar, in band order. The confirmed bar is pushed in
// step, so both vectors line up by index the way DrawAwardChart pairs them.
AwardChart StatisticsChart(const StatisticsCounters &counters, StatisticsMode mode) {
    AwardChart chart;
    for (int k = 0; k < AwardBandCount; ++k) {
        const int worked = counters[size_t(WorkedCounter(mode, k))];
        if (worked == 0) continue;
        chart.worked.push_back({AwardBandLabels[size_t(k)], double(worked), AwardWorkedColour});
        chart.confirmed.push_back(
            {AwardBandLabels[size_t(k)], double(counters[size_t(ConfirmedCounter(mode, k))]), AwardConfirmedColour});
    }
    return chart;
}

} // namespace zelmor
