/*
 * Reads a folder's notification schedule and prints one line for each reminder that still has a
 * firing ahead. RunReminders asks NextFiring for the time, which LocalTime and Interval help to
 * format. It only reads the schedule and writes nothing back.
 */
#include "RemindersCommand.h"

#include <ctime>
#include <string>

#include "platform/core/PrintableText.h"
#include "platform/sdk/LocalNotifications.h"

namespace {

// 2030-01-01T11:00:00+01:00, in the local time zone.
std::string LocalTime(Notifications::TimePoint when) {
    // The count is used directly as a time_t, so TimePoint has to tick in seconds since the Unix
    // epoch.
    const std::time_t seconds = static_cast<std::time_t>(when.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "?";
    char text[64];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return "?";
    std::string stamp = text;
    // %z writes +0100; ISO 8601 separates the offset's hours and minutes.
    if (stamp.size() >= 5) stamp.insert(stamp.size() - 2, ":");
    return stamp;
}

// 8h, 1h30m, 45s; none for a reminder that fires once.
std::string Interval(std::chrono::seconds interval) {
    long long left = interval.count();
    if (left <= 0) return "none";
    std::string text;
    // Works from the largest unit down and leaves out units that are zero: 5400 seconds is no day,
    // 1 hour with 1800 left, then 30 minutes, giving 1h30m.
    for (auto [unit, size] : {std::pair{'d', 86400LL}, {'h', 3600LL}, {'m', 60LL}, {'s', 1LL}}) {
        if (left >= size) {
            text += std::to_string(left / size) + unit;
            left %= size;
        }
    }
    return text;
}

}  // namespace

int RunReminders(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    // Only the file name comes from LocalNotifications; the folder is the caller's.
    const auto file = dataDir / LocalNotifications::File().filename();
    std::string problem;
    bool damaged = false;
    auto schedule = Notifications::Schedule::Read(file, problem, damaged);
    if (!schedule) {
        err << "hunt: reminders: " << EscapedText(file.string()) << ' ' << problem << '\n';
        return 1;
    }
    // Read once, so that all reminders are measured against the same moment.
    const auto now = LocalNotifications::Now();
    for (const auto& item : schedule->scheduled) {
        const auto next = Notifications::NextFiring(item.notification, now);
        if (!next) continue;  // fired once and done
        // The channel stands without quotes, so its spaces are escaped; the quoted title and text
        // have their apostrophes escaped instead.
        out << "channel=" << EscapedText(item.channel, ' ') << " title='"
            << EscapedText(item.notification.title, '\'') << "' text='"
            << EscapedText(item.notification.text, '\'') << "' next=" << LocalTime(*next)
            << " repeat=" << Interval(item.notification.repeatInterval) << '\n';
    }
    return 0;
}
