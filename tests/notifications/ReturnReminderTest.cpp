/*
 * Checks what MobileNotification leaves in the schedule file when the game starts, using a clock
 * the test moves by hand. StartAt sets the time and triggers the sending, and Schedule then reads
 * the file back from disk, so the assertions see what was really stored. The tests cover a single
 * start, repeated starts, a service that reports no status, damaged schedule data and a schedule
 * path that cannot be used. The component is created once per test, so several starts in one test
 * go through the same instance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "notifications/MobileNotification.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/LocalNotifications.h"
#include "support/WorldFixture.h"

namespace {

using namespace std::chrono_literals;
using Notifications::TimePoint;

// 2030-01-01 00:00:00 UTC; the hours below are UTC.
constexpr TimePoint kNewYear{std::chrono::seconds(1893456000)};

// The start scene's reminder, on a device clock the test sets.
class ReturnReminder : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The lambda reads the member at the time of the call, so changing `now` is enough to move
        // the service's clock.
        LocalNotifications::SetClock([this] { return now; });
        GameObject::Create("MobileNotification")->AddComponent<MobileNotification>();
    }

    // The time has to be set before the sending, because the reminder's first firing is worked out
    // from the clock: one hour after the start.
    void StartAt(TimePoint when) {
        now = when;
        Present(MobileNotification::instance)->sent_noti();
    }

    Notifications::Schedule Schedule() const {
        std::string problem;
        bool damaged = false;
        // Read returns no value for a file it cannot use and puts the reason into problem, which
        // then appears in the failure message.
        auto schedule = Notifications::Schedule::Read(LocalNotifications::File(), problem, damaged);
        EXPECT_TRUE(schedule) << problem;
        // An empty schedule stands in after a failed read, so the caller's size checks fail in the
        // normal way instead of the test reading an empty optional.
        return schedule.value_or(Notifications::Schedule{});
    }

    // Starts at midnight, which lets the tests write times as hours of the day, such as kNewYear +
    // 10h.
    TimePoint now = kNewYear;
};

TEST_F(ReturnReminder, AStartAtTenLeavesOneReminderAtElevenRepeatingEveryEightHours) {
    StartAt(kNewYear + 10h);

    const auto schedule = Schedule();
    ASSERT_EQ(schedule.channels.size(), 1u);
    EXPECT_EQ(schedule.channels[0].id, "channel_id");
    EXPECT_EQ(schedule.channels[0].name, "Default Channel");
    EXPECT_EQ(schedule.channels[0].description, "Generic notifications");
    EXPECT_EQ(static_cast<int>(schedule.channels[0].importance), 3);
    ASSERT_EQ(schedule.scheduled.size(), 1u);
    const auto& reminder = schedule.scheduled[0];
    EXPECT_EQ(reminder.channel, "channel_id");
    EXPECT_EQ(reminder.notification.title, "Hey! Come Back");
    EXPECT_EQ(reminder.notification.text, "Lets Kill Monsters With Mudrock");
    EXPECT_EQ(reminder.notification.fireTime, kNewYear + 11h);
    EXPECT_EQ(reminder.notification.repeatInterval, 8h);

    // Then 19:00, 03:00 the next day, ...: each firing from both sides.
    const struct {
        std::chrono::seconds at;
        std::chrono::seconds next;
    } firings[] = {{10h, 11h}, {11h, 11h}, {11h + 1s, 19h}, {19h, 19h}, {19h + 1s, 27h}};
    // A firing counts as next up to and including its own second: asked at 11:00:00 the answer is
    // 11:00, one second later it is 11:00 + 8h = 19:00. 27h is 03:00 on the following day.
    for (const auto& f : firings) {
        EXPECT_EQ(Notifications::NextFiring(reminder.notification, kNewYear + f.at),
                  kNewYear + f.next)
            << "at " << f.at.count() << " s";
    }
    EXPECT_TRUE(Debug::Warnings().empty());
}

// The status said "scheduled", so everything is cancelled and the reminder is
// sent again: the one pending is the second sending, not the first.
TEST_F(ReturnReminder, AScheduledFirstSendingIsReplacedBySendingAgain) {
    StartAt(kNewYear + 10h);
    const auto schedule = Schedule();
    ASSERT_EQ(schedule.scheduled.size(), 1u);
    // Ids are handed out in order and not reused after a cancel: the first sending took 1, the one
    // that replaced it has 2.
    EXPECT_EQ(schedule.scheduled[0].id, 2);
    EXPECT_EQ(LocalNotifications::CheckScheduleStatus(1), Notifications::Status::Unknown);
    EXPECT_EQ(LocalNotifications::CheckScheduleStatus(2), Notifications::Status::Scheduled);
}

TEST_F(ReturnReminder, TwoStartsAnHourApartLeaveOneReminderTimedFromTheSecond) {
    StartAt(kNewYear + 10h);
    StartAt(kNewYear + 11h);  // the first reminder fires just now and is shown

    const auto schedule = Schedule();
    ASSERT_EQ(schedule.scheduled.size(), 1u);
    // One hour after the second start, 11:00 + 1h; a reminder kept from the first start would show
    // 11:00 or 19:00 here.
    EXPECT_EQ(schedule.scheduled[0].notification.fireTime, kNewYear + 12h);
    EXPECT_TRUE(schedule.displayed.empty());  // the shown one was removed too
}

TEST_F(ReturnReminder, WithoutAScheduledStatusTheFirstSendingStaysBesideEarlierOnes) {
    StartAt(kNewYear + 10h);
    // Replacing depends on the status being "scheduled". Without that answer nothing is cancelled
    // and nothing is sent twice, so the second start adds 11:30 beside the 11:00 left by the
    // first.
    LocalNotifications::SetReportsStatus(false);
    StartAt(kNewYear + 10h + 30min);

    const auto schedule = Schedule();
    ASSERT_EQ(schedule.scheduled.size(), 2u);
    EXPECT_EQ(schedule.scheduled[0].notification.fireTime, kNewYear + 11h);
    EXPECT_EQ(schedule.scheduled[1].notification.fireTime, kNewYear + 11h + 30min);
}

// Bad schedule data never costs the reminder: the file is moved aside whole and
// the start schedules afresh, with one warning.
TEST_F(ReturnReminder, ABadScheduleFileIsMovedAsideAndTheReminderSentAnyway) {
    // Each text breaks a different check: JSON syntax, the format name, the version, the type of
    // fire_time, and a negative entry in displayed.
    const std::vector<std::string> files = {
        "{not json",
        R"({"format": "other", "version": 1})",
        R"({"format": "hunt notifications", "version": 2})",
        R"({"format": "hunt notifications", "version": 1, "next_id": 3, "channels": [],
            "scheduled": [{"id": 1, "channel": "channel_id", "title": "t", "text": "x",
                           "fire_time": "soon", "repeat_seconds": 0}], "displayed": []})",
        R"({"format": "hunt notifications", "version": 1, "next_id": 3, "channels": [],
            "scheduled": [], "displayed": [-4]})",
    };
    for (const auto& text : files) {
        SCOPED_TRACE(text);
        // The folder is emptied for each text, so that the count of moved files below covers this
        // round alone.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        std::ofstream(LocalNotifications::File()) << text;
        // Warnings pile up over the rounds, so the test compares with the count before the start
        // instead of with 1.
        const auto before = Debug::Warnings().size();

        StartAt(kNewYear + 10h);

        const auto warnings = Debug::Warnings();
        ASSERT_EQ(warnings.size(), before + 1);
        EXPECT_NE(warnings.back().find("moved aside to"), std::string::npos) << warnings.back();
        // The start has written a new file under the usual name, holding the one fresh reminder.
        EXPECT_EQ(Schedule().scheduled.size(), 1u);
        int moved = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            // The moved file keeps the old name with a suffix; the part after "damaged-" is left
            // open here.
            if (entry.path().filename().string().starts_with("notifications.json.damaged-")) {
                std::ifstream in(entry.path());
                // The damaged text must survive byte for byte, so that nothing the player had is
                // lost.
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
                ++moved;
            }
        }
        EXPECT_EQ(moved, 1);
    }
}

// Something that is no file where the schedule belongs is left alone; the
// service says once that it is unavailable, and nothing is scheduled.
TEST_F(ReturnReminder, AScheduleThatCannotBeKeptIsReportedOnceAndLeftAlone) {
    // Creates a directory under the schedule file's own name, which can then be neither read nor
    // replaced as a file.
    std::filesystem::create_directories(LocalNotifications::File());
    const auto before = Debug::Warnings().size();

    StartAt(kNewYear + 10h);

    const auto warnings = Debug::Warnings();
    // One warning, although a start both sends a reminder and asks for its status.
    ASSERT_EQ(warnings.size(), before + 1);
    EXPECT_NE(warnings.back().find("notifications are not kept"), std::string::npos);
    // Unavailable is distinct from the Unknown that a cancelled id gets while the service works.
    EXPECT_EQ(LocalNotifications::CheckScheduleStatus(1), Notifications::Status::Unavailable);
    EXPECT_TRUE(std::filesystem::is_directory(LocalNotifications::File()));
}

}  // namespace
