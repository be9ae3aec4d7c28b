/*
 * Turns the PC clock and a whole-hour UTC offset into the QSO window's "HH:mm" time and
 * "dd.MM.yyyy" date, and checks offset text as the operator types it or before it is stored.
 * ComputeUtcDateTime works in minutes of the day and carries any day it crosses into the date.
 */
#include "logbook/utcclock.h"

#include "common/text.h"

namespace zelmor {

std::optional<UtcDateTime> ComputeUtcDateTime(const QString &offsetText, const QDateTime &pcNow) {
    const auto hours = ParseInteger(offsetText);
    if (!hours) return std::nullopt;
    // Shift the wall-clock time itself, so a change of daylight saving time on
    // the PC never moves the result by an hour.
    const QTime t = pcNow.time();
    constexpr int day = 24 * 60;
    // For example, 23:30 with offset 3 gives 1410 + 180 = 1590 minutes; the second loop takes off
    // 1440, leaving 150, and moves to the next day, so the time reads "02:30".
    int minutes = t.hour() * 60 + t.minute() + *hours * 60;
    QDate date = pcNow.date();
    while (minutes < 0) {
        minutes += day;
        date = date.addDays(-1);
    }
    while (minutes >= day) {
        minutes -= day;
        date = date.addDays(1);
    }
    return UtcDateTime{QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm")),
                       date.toString(QStringLiteral("dd.MM.yyyy"))};
}

QString ValidatedUtcOffset(const QString &offsetText) {
    // A lone "+" becomes empty, while a lone "-" stays as it is so that a negative number can
    // still be typed.
    if (offsetText == QLatin1String("+")) return QString();
    if (offsetText.isEmpty() || offsetText == QLatin1String("-")) return offsetText;
    if (const auto v = ParseInteger(offsetText)) {
        if (*v > 12) return QStringLiteral("12");
        if (*v < -12) return QStringLiteral("-12");
    }
    return offsetText;
}

std::optional<int> AcceptedUtcOffset(const QString &offsetText) {
    // Leading or trailing spaces make the text unacceptable, even though the number inside might
    // parse.
    if (offsetText != offsetText.trimmed()) return std::nullopt;
    const auto hours = ParseInteger(offsetText);
    if (!hours || *hours < -12 || *hours > 12) return std::nullopt;
    return hours;
}

} // namespace zelmor
