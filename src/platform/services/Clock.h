#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/StaticState.h"

// The calendar clock: what time it is in the world outside the game, as
// opposed to frame time. Tests hold it at a chosen instant and move it by hand.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // The local zone's offset from UTC at t.
    static std::chrono::minutes LocalOffset(TimePoint t);

    // Tests: the clock stands at t until moved again; the local zone is the
    // system's until SetLocalOffset.
    static void Set(TimePoint t);
    static void Advance(std::chrono::system_clock::duration by);
    static void SetLocalOffset(std::chrono::minutes offset);

    // The round-trip text of an instant: local time to 100 ns with the zone's
    // offset, "2026-12-24T07:26:16.1234567+01:00".
    static std::string ToRoundTrip(TimePoint t);
    // Reads that text back: 0 to 7 fractional digits, an offset or "Z".
    // Nothing for any other text, a date that does not exist included, and for
    // an instant before 1900 or after 2149 (UTC).
    static std::optional<TimePoint> FromRoundTrip(std::string_view text);

  private:
    static inline std::optional<TimePoint> fixed_;
    static inline std::optional<std::chrono::minutes> offset_;
    static inline StaticReset reset_{[] {
        fixed_.reset();
        offset_.reset();
    }};
};
