/*
 * Runs the `hunt reminders` command as a separate program and checks its exit code, output and
 * error text. The link between test and command is the schedule file in the data folder: one test
 * fills it through the game's own MobileNotification with a fixed clock, the others write the JSON
 * by hand or leave it out. The listing runs on the real clock, so expected times lie either far in
 * the future or at the coming midnight. The fixture changes the process's TZ variable and puts it
 * back afterwards, because later tests share that environment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "notifications/MobileNotification.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/LocalNotifications.h"
#include "support/Process.h"
#include "support/WorldFixture.h"

namespace {

using namespace std::chrono_literals;

// 2030-01-01 10:00:00 UTC: far enough ahead that the real clock of the listing
// has not reached the reminder.
constexpr Notifications::TimePoint kTen{std::chrono::seconds(1893492000)};

// `hunt reminders` in a time zone the test sets, for itself and the binary.
class RemindersCommand : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The value is copied into a string, because the pointer from getenv may stop being valid
        // once Zone calls setenv.
        if (const char* tz = getenv("TZ")) savedTz = tz;
    }
    void TearDown() override {
        // An unset TZ has to be unset again rather than set to "", since the C library treats an
        // empty TZ as UTC and not as the system's zone.
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        WorldFixture::TearDown();
    }
    // setenv reaches programs started afterwards; tzset makes this process's own time functions
    // pick up the change as well.
    void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // The command is a process of its own, so a clock set with SetClock has no effect on it; it
    // knows just what the schedule file holds.
    ProcessResult Reminders() {
        return RunHuntBinary({"reminders", "--data-dir", dataDir.string()});
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the command starts. Opening it this way also replaces what an earlier round wrote.
    void WriteSchedule(const std::string& text) {
        std::ofstream(LocalNotifications::File()) << text;
    }

    // The first midnight UTC at or after now, as the listing writes it.
    static std::string NextMidnight() {
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        // Flooring to days gives the midnight that began today, so a day is added unless now is
        // exactly midnight: 15:20 on the 3rd gives 00:00 on the 4th, while 00:00:00 on the 4th
        // stays as it is.
        auto midnight = std::chrono::floor<std::chrono::days>(now);
        if (midnight < now) midnight += std::chrono::days(1);
        const std::time_t when = std::chrono::system_clock::to_time_t(midnight);
        std::tm utc{};
        gmtime_r(&when, &utc);
        char text[32];
        // The offset can be fixed text because gmtime_r fills the fields in UTC.
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
        return text;
    }

    // Empty when TZ was not set before the test.
    std::optional<std::string> savedTz;
};

TEST_F(RemindersCommand, OneStartShowsOneReminderDueAnHourLaterEveryEightHours) {
    LocalNotifications::SetClock([] { return kTen; });
    GameObject::Create("MobileNotification")->AddComponent<MobileNotification>();
    Present(MobileNotification::instance)->sent_noti();

    // The zone shown is the local one, with its offset.
    const struct {
        // POSIX zone strings count hours west of Greenwich as positive, so "XYZ-5:30" lies 5:30
        // east: the reminder at 11:00 UTC is listed as 16:30 with +05:30.
        const char* tz;
        const char* next;
    } zones[] = {{"UTC", "2030-01-01T11:00:00+00:00"}, {"XYZ-5:30", "2030-01-01T16:30:00+05:30"}};
    for (const auto& zone : zones) {
        Zone(zone.tz);
        const auto r = Reminders();
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, std::string("channel=channel_id title='Hey! Come Back' text='Lets Kill "
                                     "Monsters With Mudrock' next=") +
                             zone.next + " repeat=8h\n");
        EXPECT_EQ(r.err, "");
    }
}

// What the listing prints comes from a file: each reminder stays one line, and
// a past first firing shows the next repetition; a one-off that fired is done.
TEST_F(RemindersCommand, ListsEachPendingReminderEscapedOnOneLine) {
    Zone("UTC");
    WriteSchedule(R"({"format": "hunt notifications", "version": 1, "next_id": 4,
      "channels": [{"id": "a b", "name": "n", "description": "d", "importance": 4}],
      "scheduled": [
        {"id": 1, "channel": "a b", "title": "it's\u001b[2J", "text": "two\nlines",
         "fire_time": 1893492000, "repeat_seconds": 5400},
        {"id": 2, "channel": "a b", "title": "old", "text": "once", "fire_time": 0,
         "repeat_seconds": 0},
        {"id": 3, "channel": "a b", "title": "daily", "text": "x", "fire_time": 0,
         "repeat_seconds": 86400}],
      "displayed": []})");
    // The daily one shows the coming midnight UTC; the run may cross one.
    const auto before = NextMidnight();
    const auto r = Reminders();
    // Taken on both sides of the run: the two differ when midnight passed in between, and then
    // either one is a correct answer for the daily reminder.
    const auto after = NextMidnight();
    EXPECT_EQ(r.code, 0) << r.err;
    // The channel is printed without quotes, so its space becomes \x20 to keep the fields apart;
    // the quoted title needs its own quote escaped. 5400 seconds come out as 1h30m.
    const std::string first =
        "channel=a\\x20b title='it\\'s\\x1b[2J' text='two\\nlines' "
        "next=2030-01-01T10:00:00+00:00 repeat=1h30m\n";
    EXPECT_TRUE(
        r.out == first + "channel=a\\x20b title='daily' text='x' next=" + before + " repeat=1d\n" ||
        r.out == first + "channel=a\\x20b title='daily' text='x' next=" + after + " repeat=1d\n")
        << r.out;
}

TEST_F(RemindersCommand, BadScheduleDataGetsOneLineAndIsLeftAsItIs) {
    // The cases fail at different depths: text that does not parse and carries an escape
    // character, a version above the known one, and a well-formed entry whose time lies thousands
    // of years ahead.
    const struct {
        const char* text;
        const char* says;
    } files[] = {
        {"\x1b[31mnot json", "is not JSON"},
        {R"({"format": "hunt notifications", "version": 9})", "newer version"},
        {R"({"format": "hunt notifications", "version": 1, "next_id": 2, "channels": [],
            "scheduled": [{"id": 1, "channel": "c", "title": "t", "text": "x",
                           "fire_time": 300000000000, "repeat_seconds": 0}],
            "displayed": []})",
         "scheduled[0].fire_time is out of range"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.says);
        WriteSchedule(file.text);
        const auto r = Reminders();
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        // The first line break must also be the last character. For an empty err both sides would
        // be npos, so the search on the next line is what requires a message.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
        EXPECT_NE(r.err.find(file.says), std::string::npos) << r.err;
        std::ifstream in(LocalNotifications::File());
        // Listing must not repair, move or rewrite the file, unlike a start of the game, which
        // moves a bad one aside.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file.text);
    }
}

// A missing schedule file is a normal state and not an error: exit code 0 and no output at all.
TEST_F(RemindersCommand, AFolderWithoutScheduleHasNoReminders) {
    const auto r = Reminders();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
