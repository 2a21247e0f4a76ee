/*
 * Converts between ticks, Unix seconds and ISO 8601 text in integer arithmetic, without the C
 * library's time functions. Both text directions pass through Unix seconds and a count of days
 * from 1970-01-01, which the helpers turn into a calendar date and back. C++ division rounds
 * towards zero, so values that may be negative are rounded down by hand; otherwise moments before
 * 1970 would come out too late.
 */
#include "park/UtcTicks.h"

#include <cctype>
#include <cstdio>

namespace Brindle::UtcTicks {

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years start in March here, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Taking off 399 first rounds negative years down: -1
    // falls in era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080
    // - 719468 gives day 0.
    return era * 146097 + doe - 719468;
}
void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Taking the leap days out of doe first lets a plain division by 365 find the year: 135080
    // becomes 134991, which gives 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}
int daysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}
// Takes exactly n digits, with no sign or space, and checks the length before reading. After a
// failure out may hold a partial value.
bool digits(const std::string& t, size_t at, size_t n, int& out) {
    if (at + n > t.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}
}  // namespace

int64_t FromUnix(int64_t seconds) { return kUnixEpoch + seconds * kPerSecond; }

int64_t ToUnix(int64_t ticks) {
    const int64_t t = ticks - kUnixEpoch;
    // One tick before 1970 gives -1, where plain division would give 0.
    return t >= 0 ? t / kPerSecond : -((-t + kPerSecond - 1) / kPerSecond);
}

std::string ToIso(int64_t ticks) {
    const int64_t s = ToUnix(ticks);
    // Rounding down keeps rest between 0 and 86399: second -1 is day -1 with rest 86399, the last
    // second of 1969-12-31.
    int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    const int64_t rest = s - days * 86400;
    int64_t y = 0;
    int m = 0, d = 0;
    civilFromDays(days, y, m, d);
    char buf[64];  // room for any 64-bit year, so that the optimiser sees no truncation
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buf;
}

std::optional<int64_t> FromIso(const std::string& t) {
    int y, mo, d, h, mi, s;
    // The length test comes before the first direct index, so the separators up to position 16 can
    // be read.
    if (!digits(t, 0, 4, y) || t.size() < 19 || t[4] != '-' || !digits(t, 5, 2, mo) || t[7] != '-' ||
        !digits(t, 8, 2, d) || (t[10] != 'T' && t[10] != ' ') || !digits(t, 11, 2, h) || t[13] != ':' ||
        !digits(t, 14, 2, mi) || t[16] != ':' || !digits(t, 17, 2, s))
        return std::nullopt;
    // The month is checked before daysInMonth uses it as a table index. Hour 24 and second 60 are
    // refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    size_t at = 19;
    int64_t fraction = 0;
    if (at < t.size() && t[at] == '.') {
        ++at;
        int64_t scale = kPerSecond;
        const size_t from = at;
        while (at < t.size() && std::isdigit(static_cast<unsigned char>(t[at]))) {
            // Each digit is worth a tenth of the one before: ".25" gives 2,000,000 + 500,000
            // ticks. Digits after the seventh are read but add nothing.
            if (scale > 1) {
                scale /= 10;
                fraction += (t[at] - '0') * scale;
            }
            ++at;
        }
        if (at == from) return std::nullopt;
    }
    int64_t offset = 0;
    if (at < t.size() && t[at] == 'Z') {
        ++at;
    } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
        int oh, om;
        if (!digits(t, at + 1, 2, oh) || at + 3 >= t.size() || t[at + 3] != ':' || !digits(t, at + 4, 2, om) ||
            oh > 14 || om > 59)
            return std::nullopt;
        // The offset is later subtracted, as local time east of Greenwich is ahead: 02:00+02:00 is
        // 00:00 UTC.
        offset = (t[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
        at += 6;
    }
    if (at != t.size()) return std::nullopt;
    const int64_t unix = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s - offset;
    const int64_t ticks = FromUnix(unix) + fraction;
    // The offset can push a valid date out of range: 0001-01-01T00:00:00+01:00 falls an hour
    // before tick 0.
    if (ticks < 0 || ticks > kMax) return std::nullopt;
    return ticks;
}

}  // namespace Brindle::UtcTicks
