/*
 * Keeps the game's notification schedule in a JSON file and plays the device's part of delivering
 * what comes due. Operations on the schedule load it afresh, which moves due items to the
 * displayed list, then change that copy and store it whole. Deliveries found while loading reach
 * the disk only if the operation stores; otherwise the next load works them out again.
 * ServiceState holds just the clock, the status switch and whether trouble was already reported.
 * Nothing here locks, so calls must come one at a time.
 */
#include "platform/sdk/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/PrintableText.h"
#include "platform/core/PrivateFile.h"
#include "platform/core/StaticState.h"
#include "platform/core/TextFile.h"
#include "platform/services/DataFolder.h"

namespace fs = std::filesystem;
using namespace Notifications;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kFileName = "notifications.json";
constexpr const char* kFormat = "hunt notifications";
constexpr int kVersion = 1;
constexpr std::size_t kLargestMiB = 1;  // thousands of times what the game ever sends
// Fire times from 1970 to the end of 9999, intervals up to ten years: anything
// else is no date a device would keep, and the sums below stay far from overflow.
constexpr std::int64_t kLatestFireTime = 253402300799;
constexpr std::int64_t kLongestRepeat = 10LL * 366 * 24 * 3600;

struct ServiceState {
    std::function<TimePoint()> clock;
    bool reportsStatus = true;
    bool unavailable = false;  // reported; cleared by the next good write
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

StaticReset reset{[] { State() = ServiceState{}; }};

// Reads one entry of the file; the first problem stops the reading.
struct Reader {
    // Empty as long as everything read was good; the reading loops test it to stop.
    std::string problem;

    // Keeps the first problem only, and returns false so that a check can fail and report in one
    // statement.
    bool Fail(const std::string& where, const std::string& what) {
        if (problem.empty()) problem = where + " " + what;
        return false;
    }

    // Accepts integers from min to max, which must not be negative; a float such as 5.0 is
    // refused. On failure out may already have been overwritten.
    bool Whole(const Json& value, const std::string& where, std::int64_t min, std::int64_t max,
               std::int64_t& out) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            // Compared while still unsigned: 9223372036854775808 would turn negative in the cast
            // and be judged by the wrong limit.
            if (v > static_cast<std::uint64_t>(max)) return Fail(where, "is out of range");
            out = static_cast<std::int64_t>(v);
        } else if (value.is_number_integer()) {
            out = value.get<std::int64_t>();
        } else {
            return Fail(where, "is not a whole number");
        }
        if (out < min || out > max) return Fail(where, "is out of range");
        return true;
    }

    bool Text(const Json& object, const char* key, const std::string& where, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return Fail(where + "." + key, "is missing or not a text");
        out = it->get<std::string>();
        return true;
    }

    bool Field(const Json& object, const char* key, const std::string& where, std::int64_t min,
               std::int64_t max, std::int64_t& out) {
        const auto it = object.find(key);
        if (it == object.end()) return Fail(where + "." + key, "is missing");
        return Whole(*it, where + "." + key, min, max, out);
    }

    // The pointer leads into root, so it is good only while root lives unchanged.
    const Json* List(const Json& root, const char* key) {
        const auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            Fail(key, "is missing or not a list");
            return nullptr;
        }
        return &*it;
    }
};

// The 0 to 4 range check on the field lets 1 through, which is no level here.
bool IsImportance(std::int64_t level) {
    return level == 0 || level == 2 || level == 3 || level == 4;
}

// All or nothing: one bad entry refuses the whole text, so no half-read schedule can be stored
// over the rest. Format and version come first, so that a file with another layout is named as
// such and not blamed on an entry.
std::optional<Schedule> Parse(const std::string& text, std::string& problem) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        problem = "is not JSON";
        return std::nullopt;
    }
    // The object test must come first, since value() throws on other types. A missing format reads
    // as null, which does not match.
    if (!root.is_object() || root.value("format", Json()) != kFormat) {
        problem = "is not a notification schedule of this game";
        return std::nullopt;
    }
    Reader r;
    Schedule schedule;
    std::int64_t number = 0;
    if (!r.Field(root, "version", "", 0, INT_MAX, number)) {
        problem = "has no version";
        return std::nullopt;
    }
    if (number != kVersion) {
        problem = number > kVersion ? "was written by a newer version of the game"
                                    : "has an unknown version " + std::to_string(number);
        return std::nullopt;
    }
    // A failure here does not return; it sets r.problem, which makes the three lists below be
    // skipped and is reported at the end.
    if (r.Field(root, "next_id", "", 1, INT_MAX, number))
        schedule.nextId = static_cast<int>(number);

    if (const Json* channels = r.problem.empty() ? r.List(root, "channels") : nullptr) {
        for (std::size_t i = 0; i < channels->size() && r.problem.empty(); ++i) {
            const Json& entry = (*channels)[i];
            const std::string where = "channels[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                r.Fail(where, "is not an object");
                break;
            }
            Channel channel;
            std::int64_t level = 0;
            if (!r.Text(entry, "id", where, channel.id) ||
                !r.Text(entry, "name", where, channel.name) ||
                !r.Text(entry, "description", where, channel.description) ||
                !r.Field(entry, "importance", where, 0, 4, level))
                break;
            if (!IsImportance(level)) {
                r.Fail(where + ".importance", "is not 0, 2, 3 or 4");
                break;
            }
            channel.importance = static_cast<Importance>(level);
            schedule.channels.push_back(std::move(channel));
        }
    }
    if (const Json* scheduled = r.problem.empty() ? r.List(root, "scheduled") : nullptr) {
        for (std::size_t i = 0; i < scheduled->size() && r.problem.empty(); ++i) {
            const Json& entry = (*scheduled)[i];
            const std::string where = "scheduled[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                r.Fail(where, "is not an object");
                break;
            }
            Scheduled item;
            std::int64_t id = 0, fire = 0, repeat = 0;
            if (!r.Field(entry, "id", where, 1, INT_MAX, id) ||
                !r.Text(entry, "channel", where, item.channel) ||
                !r.Text(entry, "title", where, item.notification.title) ||
                !r.Text(entry, "text", where, item.notification.text) ||
                !r.Field(entry, "fire_time", where, 0, kLatestFireTime, fire) ||
                !r.Field(entry, "repeat_seconds", where, 0, kLongestRepeat, repeat))
                break;
            item.id = static_cast<int>(id);
            item.notification.fireTime = TimePoint(std::chrono::seconds(fire));
            item.notification.repeatInterval = std::chrono::seconds(repeat);
            // Ids must be unique, because status is looked up by id alone. The repeated item is
            // still appended, but the problem just set refuses the whole schedule.
            const bool twice = std::any_of(schedule.scheduled.begin(), schedule.scheduled.end(),
                                           [&](const Scheduled& s) { return s.id == item.id; });
            if (twice) r.Fail(where + ".id", "is used twice");
            schedule.scheduled.push_back(std::move(item));
        }
    }
    // An id may stand both here and under scheduled: that is a repeating notification which has
    // fired at least once.
    if (const Json* displayed = r.problem.empty() ? r.List(root, "displayed") : nullptr) {
        for (std::size_t i = 0; i < displayed->size() && r.problem.empty(); ++i) {
            if (r.Whole((*displayed)[i], "displayed[" + std::to_string(i) + "]", 1, INT_MAX,
                        number))
                schedule.displayed.push_back(static_cast<int>(number));
        }
    }
    if (!r.problem.empty()) {
        problem = "has a bad entry: " + r.problem;
        return std::nullopt;
    }
    return schedule;
}

// Writes the keys that Parse requires; a key changed on one side only makes the next load refuse
// the file.
Json ToJson(const Schedule& schedule) {
    Json channels = Json::array();
    for (const Channel& c : schedule.channels) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)}});
    }
    Json scheduled = Json::array();
    for (const Scheduled& s : schedule.scheduled) {
        scheduled.push_back({{"id", s.id},
                             {"channel", s.channel},
                             {"title", s.notification.title},
                             {"text", s.notification.text},
                             {"fire_time", s.notification.fireTime.time_since_epoch().count()},
                             {"repeat_seconds", s.notification.repeatInterval.count()}});
    }
    return Json{{"format", kFormat},          {"version", kVersion},
                {"next_id", schedule.nextId}, {"channels", channels},
                {"scheduled", scheduled},     {"displayed", schedule.displayed}};
}

std::string Shown(const fs::path& file) {
    return EscapedText(file.string());
}

// notifications.json.damaged-YYYYMMDD-HHMMSS[-N]: kept for whoever wants to look.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& problem) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path target = file;
    target += std::string(".damaged-") + stamp;
    const fs::path base = target;
    std::error_code error;
    // Renaming would silently replace an existing file, so look for a free name; symlink_status
    // also sees a link that points nowhere. A second damaged file within the same second gets
    // "-2", the next "-3", each built from base so that the suffixes do not pile up.
    for (int n = 2; fs::exists(fs::symlink_status(target, error)); ++n) {
        target = base;
        target += "-" + std::to_string(n);
    }
    fs::rename(file, target, error);
    if (error) {
        problem = error.message();
        return std::nullopt;
    }
    return target;
}

// Warns once per spell of trouble: the flag mutes further lines until Store succeeds and clears
// it.
void Unavailable(const std::string& line) {
    if (State().unavailable) return;
    State().unavailable = true;
    Debug::Warn("LocalNotifications: " + line + "; notifications are not kept");
}

// The schedule as the device has it now: what came due since is delivered.
std::optional<Schedule> Load() {
    const fs::path file = LocalNotifications::File();
    std::string problem;
    bool damaged = false;
    std::optional<Schedule> schedule = Schedule::Read(file, problem, damaged);
    // Damaged content is replaced by an empty schedule only once the old file is out of the way.
    // If it cannot be moved, no schedule is returned, so that no later Store overwrites it.
    if (!schedule && damaged) {
        std::string why;
        if (auto moved = MoveAside(file, why)) {
            Debug::Warn("LocalNotifications: " + Shown(file) + " " + problem + "; moved aside to " +
                        Shown(*moved) + " and starting from an empty schedule");
            schedule.emplace();
        } else {
            Unavailable(Shown(file) + " " + problem + " and cannot be moved aside (" + why + ")");
            return std::nullopt;
        }
    } else if (!schedule) {
        // The file could not be read, which says nothing about its content, so it stays where it
        // is.
        Unavailable(Shown(file) + " " + problem);
        return std::nullopt;
    }

    const TimePoint now = LocalNotifications::Now();
    auto& items = schedule->scheduled;
    for (auto it = items.begin(); it != items.end();) {
        // An item due exactly now counts as delivered.
        if (it->notification.fireTime > now) {
            ++it;
            continue;
        }
        auto& shown = schedule->displayed;
        // A repeating item comes through here on every load after its first firing, so its id is
        // added only if absent.
        if (std::find(shown.begin(), shown.end(), it->id) == shown.end()) shown.push_back(it->id);
        // A repeating item stays with its first fire time, from which NextFiring can work out
        // later rounds; a one-off leaves the list.
        it = it->notification.repeatInterval.count() > 0 ? it + 1 : items.erase(it);
    }
    return schedule;
}

bool Store(const Schedule& schedule) {
    std::string problem;
    const fs::path file = LocalNotifications::File();
    if (!schedule.Write(file, problem)) {
        Unavailable("cannot save " + Shown(file) + " (" + problem + ")");
        return false;
    }
    State().unavailable = false;
    return true;
}

// Skips ids still scheduled or displayed, and goes from INT_MAX back to 1, so 0 stays free as
// SendNotification's failure value. With nextId 5, 5 scheduled and 6 displayed, it returns 7 and
// leaves nextId at 8.
int FreshId(Schedule& schedule) {
    auto used = [&](int id) {
        return std::any_of(schedule.scheduled.begin(), schedule.scheduled.end(),
                           [&](const Scheduled& s) { return s.id == id; }) ||
               std::find(schedule.displayed.begin(), schedule.displayed.end(), id) !=
                   schedule.displayed.end();
    };
    int id = schedule.nextId;
    while (used(id)) id = id == INT_MAX ? 1 : id + 1;
    schedule.nextId = id == INT_MAX ? 1 : id + 1;
    return id;
}

}  // namespace

namespace Notifications {

// No file is a normal start and gives an empty schedule. On failure, damaged tells content that is
// no schedule, which Load moves aside, from a file that could not be read.
std::optional<Schedule> Schedule::Read(const fs::path& file, std::string& problem, bool& damaged) {
    damaged = false;
    std::error_code error;
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found) return Schedule{};
    std::string text;
    if (auto refused = ReadTextFile(file, kLargestMiB, text)) {
        // The file may have gone since the test above. This and the size test compare
        // ReadTextFile's wording, so a changed message there must be changed here too.
        if (*refused == "does not exist") return Schedule{};
        // Too large to be ours: there is a file, and it holds no schedule.
        damaged = refused->starts_with("is larger");
        problem = *refused;
        return std::nullopt;
    }
    auto schedule = Parse(text, problem);
    // Whatever Parse refuses counts as damaged, including a file from a newer version, which is
    // thus moved aside rather than overwritten.
    damaged = !schedule;
    return schedule;
}

// Writes a temporary file and renames it over the old one, so a reader finds either the old
// schedule or the new one, and a failed save leaves the old one in place.
bool Schedule::Write(const fs::path& file, std::string& problem) const {
    // Bytes that are not valid UTF-8 become replacement characters; by default dump would throw on
    // them.
    const std::string text =
        ToJson(*this).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::error_code error;
    // The error is not looked at here: without the folder, the open below fails and gives the
    // reason.
    CreatePrivateFolders(file.parent_path(), error);
    // In the same folder, since a rename cannot cross file systems; the process id keeps two
    // running games from sharing it.
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    bool good = true;
    // One write may take only part of the text: if 4096 of 5000 bytes go through, the next round
    // sends the other 904. An interrupted call is simply repeated.
    for (std::size_t done = 0; good && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = std::strerror(errno);
            good = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // The data must be on disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    if (good && ::fsync(fd) != 0) {
        problem = std::strerror(errno);
        good = false;
    }
    // Closes even after a failure, but then keeps the earlier reason.
    if (::close(fd) != 0 && good) {
        problem = std::strerror(errno);
        good = false;
    }
    if (good) {
        fs::rename(temporary, file, error);
        if (error) {
            problem = error.message();
            good = false;
        }
    }
    if (!good) fs::remove(temporary, error);
    return good;
}

// The first firing at or after now; nothing for a one-off already past. The rounds are rounded up:
// first 100, repeat 60 and now 250 give late 150, rounds 209 / 60 = 3 and the answer 280. At now
// 220 it is 2 rounds, so 220 itself.
std::optional<TimePoint> NextFiring(const Notification& notification, TimePoint now) {
    const TimePoint first = notification.fireTime;
    if (first >= now) return first;
    const std::int64_t repeat = notification.repeatInterval.count();
    if (repeat <= 0) return std::nullopt;
    const std::int64_t late = (now - first).count();
    const std::int64_t rounds = (late + repeat - 1) / repeat;
    return first + std::chrono::seconds(rounds * repeat);
}

}  // namespace Notifications

void LocalNotifications::CancelAllDisplayedNotifications() {
    auto schedule = Load();
    if (!schedule) return;
    // This includes what Load has just delivered: a one-off that came due is then in neither list,
    // and its status becomes Unknown.
    schedule->displayed.clear();
    Store(*schedule);
}

void LocalNotifications::RegisterNotificationChannel(const Channel& channel) {
    auto schedule = Load();
    if (!schedule) return;
    auto& channels = schedule->channels;
    auto it = std::find_if(channels.begin(), channels.end(),
                           [&](const Channel& c) { return c.id == channel.id; });
    if (it == channels.end()) {
        channels.push_back(channel);
    } else {
        *it = channel;  // registering again updates it, as a device does
    }
    Store(*schedule);
}

// Returns 0 only when there is no schedule to work with. An unknown channel still uses up an id,
// whose status will be Unknown.
int LocalNotifications::SendNotification(const Notification& notification,
                                         std::string_view channelId) {
    auto schedule = Load();
    if (!schedule) return 0;
    const int id = FreshId(*schedule);
    const auto& channels = schedule->channels;
    const bool known = std::any_of(channels.begin(), channels.end(),
                                   [&](const Channel& c) { return c.id == channelId; });
    if (!known) {
        Debug::Warn("LocalNotifications: no channel " + EscapedPiece(channelId) +
                    " is registered; the notification is not scheduled");
    } else {
        schedule->scheduled.push_back({id, std::string(channelId), notification});
    }
    // Stored even when nothing was scheduled, to keep the advanced nextId. A failed save shows in
    // CheckScheduleStatus, not in the id returned.
    Store(*schedule);
    return id;
}

Status LocalNotifications::CheckScheduleStatus(int id) {
    auto schedule = Load();
    // The flag matters even after a good load: an earlier save may have failed, so the file may
    // lack the latest changes.
    if (!schedule || State().unavailable) return Status::Unavailable;
    if (!State().reportsStatus) return Status::Unknown;
    // Scheduled is asked first, so a repeating notification that has already fired still reports
    // Scheduled.
    const auto& items = schedule->scheduled;
    if (std::any_of(items.begin(), items.end(), [&](const Scheduled& s) { return s.id == id; }))
        return Status::Scheduled;
    const auto& shown = schedule->displayed;
    if (std::find(shown.begin(), shown.end(), id) != shown.end()) return Status::Delivered;
    return Status::Unknown;
}

void LocalNotifications::CancelAllNotifications() {
    auto schedule = Load();
    if (!schedule) return;
    // Registered channels and nextId stay, so new notifications can be sent at once and do not
    // start again from old ids.
    schedule->scheduled.clear();
    schedule->displayed.clear();
    Store(*schedule);
}

TimePoint LocalNotifications::Now() {
    if (State().clock) return State().clock();
    // Rounded down to whole seconds, the unit in which the file keeps fire times.
    return std::chrono::floor<std::chrono::seconds>(Clock::now());
}

void LocalNotifications::SetClock(std::function<TimePoint()> clock) {
    // An empty function brings back the system clock.
    State().clock = std::move(clock);
}

void LocalNotifications::SetReportsStatus(bool reports) {
    State().reportsStatus = reports;
}

fs::path LocalNotifications::File() {
    return DataFolder::Get() / kFileName;
}
