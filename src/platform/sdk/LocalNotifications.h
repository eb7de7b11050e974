#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Stand-in for the device's local notifications package. Nothing is shown on a
// desktop; what a device would keep (channels, scheduled and displayed
// notifications) is kept in notifications.json beside the progress store, so
// a schedule outlives the process as it would on a phone.
namespace Notifications {

using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::sys_seconds;

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

// The package's answer about one notification id.
enum class Status { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    TimePoint fireTime{};
    std::chrono::seconds repeatInterval{0};  // 0: fires once
};

struct Scheduled {
    int id = 0;
    std::string channel;
    Notification notification;
};

// What the service keeps, as the file holds it.
struct Schedule {
    int nextId = 1;
    std::vector<Channel> channels;
    std::vector<Scheduled> scheduled;  // in the order sent
    std::vector<int> displayed;        // fired and not yet dismissed

    // An absent file is an empty schedule. Null when the file cannot be used;
    // problem then says why, naming the entry, and damaged says whether the file
    // is there but holds no schedule of ours (rather than being unreadable, or
    // no file at all).
    static std::optional<Schedule> Read(const std::filesystem::path& file, std::string& problem,
                                        bool& damaged);
    // Whole or not at all (a temporary file renamed over the old one).
    bool Write(const std::filesystem::path& file, std::string& problem) const;
};

// The first firing at or after now; a notification that fires once and is due
// has none.
std::optional<TimePoint> NextFiring(const Notification& notification, TimePoint now);

}  // namespace Notifications

// The package's operations, on the schedule of the data folder. A file that is
// not a schedule of ours is moved aside (never deleted) with one warning, and the
// service starts from an empty schedule; a folder it cannot write makes it
// unavailable, said once, until a write succeeds again.
class LocalNotifications {
  public:
    static void CancelAllDisplayedNotifications();
    static void RegisterNotificationChannel(const Notifications::Channel& channel);
    // The id the notification is known by (0 while the service is unavailable);
    // sending on a channel never registered schedules nothing (the id then reads
    // as unknown).
    static int SendNotification(const Notifications::Notification& notification,
                                std::string_view channelId);
    static Notifications::Status CheckScheduleStatus(int id);
    static void CancelAllNotifications();  // scheduled and displayed

    // The device's clock: now, to the second.
    static Notifications::TimePoint Now();
    // Tests: another clock; an empty function restores the real one.
    static void SetClock(std::function<Notifications::TimePoint()> clock);
    // Tests: a device whose service cannot tell a notification's state answers
    // Unknown for every id.
    static void SetReportsStatus(bool reports);

    static std::filesystem::path File();  // notifications.json in the data folder
};
