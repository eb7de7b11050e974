#include "platform/services/Clock.h"

#include <time.h>

#include <cstdio>

namespace {

using namespace std::chrono;

// 100 ns, the finest step the round-trip text keeps.
using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;

// Reads exactly count digits at text[pos]; -1 when one is not a digit.
int Digits(std::string_view text, size_t pos, size_t count) {
    // Too short a text fails like a wrong character, so callers can ask for fixed positions
    // without checking the length first.
    if (pos + count > text.size()) return -1;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The instants a stored time may name. The clock's nanoseconds hold 1677 to
// 2262; within these the days between one and a clock run ahead or back by
// decades (the daily-reward kit's debug time) cannot overflow.
constexpr sys_time<Ticks> kEarliest{sys_days(year(1900) / January / 1)};
constexpr sys_time<Ticks> kEnd{sys_days(year(2150) / January / 1)};

bool At(std::string_view text, size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
    return fixed_ ? *fixed_ : system_clock::now();
}

minutes Clock::LocalOffset(TimePoint t) {
    if (offset_) return *offset_;
    const time_t seconds = system_clock::to_time_t(t);
    tm local{};
    if (!localtime_r(&seconds, &local)) return minutes(0);
    // tm_gmtoff counts seconds east of UTC and includes daylight saving in force at t, so two
    // instants in one zone can differ.
    return duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff));
}

void Clock::Set(TimePoint t) {
    fixed_ = t;
}

void Clock::Advance(system_clock::duration by) {
    // Starting from UtcNow means that a clock still running is stopped here, at the present plus
    // the step.
    fixed_ = UtcNow() + by;
}

void Clock::SetLocalOffset(minutes offset) {
    offset_ = offset;
}

std::string Clock::ToRoundTrip(TimePoint t) {
    const minutes offset = LocalOffset(t);
    const auto local = floor<Ticks>(t.time_since_epoch() + offset);
    const sys_days day = floor<days>(sys_time<Ticks>(local));
    const year_month_day date(day);
    const Ticks inDay = local - duration_cast<Ticks>(day.time_since_epoch());
    const hh_mm_ss clock(inDay);
    const int64_t fraction = (inDay - duration_cast<Ticks>(floor<seconds>(inDay))).count();
    const long offsetMinutes = offset.count() < 0 ? -offset.count() : offset.count();
    char text[160];  // room for any value of each field, so no build warns of a cut
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%07lld%c%02ld:%02ld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(clock.hours().count()),
                  static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()), static_cast<long long>(fraction),
                  offset.count() < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

std::optional<Clock::TimePoint> Clock::FromRoundTrip(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (y < 1 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    if (!At(text, 4, '-') || !At(text, 7, '-') || !At(text, 10, 'T') || !At(text, 13, ':') ||
        !At(text, 16, ':'))
        return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                              day(static_cast<unsigned>(d))};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    size_t pos = 19;
    Ticks fraction{0};
    if (At(text, pos, '.')) {
        ++pos;
        int64_t value = 0;
        size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && count < 7) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count == 0) return std::nullopt;
        for (; count < 7; ++count) value *= 10;
        fraction = Ticks(value);
    }

    minutes offset{0};
    if (At(text, pos, 'Z')) {
        ++pos;
    } else if (At(text, pos, '+') || At(text, pos, '-')) {
        const int oh = Digits(text, pos + 1, 2), om = Digits(text, pos + 4, 2);
        if (oh < 0 || om < 0 || !At(text, pos + 3, ':') || oh > 14 || om > 59) return std::nullopt;
        offset = hours(oh) + minutes(om);
        if (text[pos] == '-') offset = -offset;
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    // In 100 ns steps, which hold any year of the text; the clock's own steps
    // are finer and hold only some centuries.
    const sys_time<Ticks> local =
        sys_time<Ticks>(sys_days(date)) + hours(h) + minutes(mi) + seconds(s) + fraction;
    const sys_time<Ticks> utc = local - offset;
    if (utc < kEarliest || utc >= kEnd) return std::nullopt;
    return time_point_cast<system_clock::duration>(utc);
}
