/*
 * Checks instants written and read as round-trip text, then a daily reward kit that keeps its last
 * claim in the preferences store as a day number and such a text. The fixture pins the clock and
 * the local offset, so the expected texts and intervals are exact. Kit tests put any stored claim
 * in place before MakeKit, then move the clock, run a frame with Step or call the kit, and compare
 * the offered day, the stored keys and the captured log. The last test works the kit through its
 * screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/kits/DailyRewards.h"
#include "platform/kits/DailyRewardsInterface.h"
#include "platform/services/Clock.h"
#include "platform/store/PrefsStore.h"
#include "support/WorldFixture.h"

namespace {

using namespace std::chrono;
using Strings = std::vector<std::string>;
using Ticks = duration<int64_t, std::ratio<1, 10000000>>;  // the text's 100 ns

// 2026-12-24 06:00:00 UTC.
const Clock::TimePoint kNow = sys_days(year(2026) / December / 24) + hours(6);

// ------------------------------------------------------------------ round-trip text

TEST(ClockTest, RoundTripTextIsLocalTimeWithItsOffsetAndReadsBack) {
    StaticState::ResetAll();
    // The fraction is .123456789 s, finer than the text's seven decimals. Reading back therefore
    // gives .1234567, and the comparison below floors t to 100 ns to drop the same 89 ns.
    const Clock::TimePoint t =
        kNow + minutes(26) + seconds(16) + microseconds(123456) + nanoseconds(789);
    struct Case {
        minutes offset;
        const char* text;
    };
    // The offset can move the date as well as the hour: 06:26 UTC at -07:00 is 23:26 of the day
    // before.
    for (const Case& c : {Case{minutes(0), "2026-12-24T06:26:16.1234567+00:00"},
                          Case{minutes(60), "2026-12-24T07:26:16.1234567+01:00"},
                          Case{-minutes(330), "2026-12-24T00:56:16.1234567-05:30"},
                          Case{-minutes(420), "2026-12-23T23:26:16.1234567-07:00"}}) {
        Clock::SetLocalOffset(c.offset);
        EXPECT_EQ(Clock::ToRoundTrip(t), c.text);
        EXPECT_EQ(Clock::FromRoundTrip(c.text), floor<Ticks>(t)) << c.text;
    }
    // The loop ends with the offset at -07:00, and a plain TEST has no fixture to put it back for
    // the tests that follow.
    StaticState::ResetAll();
}

TEST(ClockTest, ReadsTheVariantsOfTheFormAndNothingElse) {
    const Clock::TimePoint six = kNow;
    EXPECT_EQ(Clock::FromRoundTrip("2026-12-24T06:00:00Z"), six);
    EXPECT_EQ(Clock::FromRoundTrip("2026-12-24T06:00:00.5Z"), six + milliseconds(500));
    // 08:00 at +02:00 is 06:00 UTC, so the offset is subtracted from the written time.
    EXPECT_EQ(Clock::FromRoundTrip("2026-12-24T08:00:00.000+02:00"), six);
    // Near misses of the form: no offset at all, a point with no digits or with eight, 29 February
    // in a year that is not a leap year, hour 24, an offset beyond the range, year 0. "+026" fills
    // the four places of the year, yet a sign is not a digit.
    for (const char* bad :
         {"", "yesterday", "2026-12-24", "2026-12-24T06:00:00", "2026-12-24T06:00:00.Z",
          "2026-12-24T06:00:00.12345678Z", "2026-02-29T06:00:00Z", "2026-12-24T24:00:00Z",
          "2026-13-01T06:00:00Z", "2026-12-24T06:00:00+15:00", "2026-12-24T06:00:00+0100",
          "2026-12-24T06:00:00Z trailing", "0000-12-24T06:00:00Z", "2026-12-24 06:00:00Z",
          "+026-12-24T06:00:00Z"})
        EXPECT_FALSE(Clock::FromRoundTrip(bad)) << bad;
}

TEST(ClockTest, ReadsOnlyInstantsFrom1900ToTheEndOf2149) {
    // The range is half open: first is accepted, end is not, and the last instant read is one 100
    // ns tick before end.
    const Clock::TimePoint first{sys_days(year(1900) / January / 1)};
    const Clock::TimePoint end{sys_days(year(2150) / January / 1)};
    EXPECT_EQ(Clock::FromRoundTrip("1900-01-01T00:00:00Z"), first);
    // The limit is on the instant, not on the written date: 19:00 at -05:00 on the last day of
    // 1899 is exactly midnight UTC.
    EXPECT_EQ(Clock::FromRoundTrip("1899-12-31T19:00:00-05:00"), first);
    EXPECT_EQ(Clock::FromRoundTrip("2149-12-31T23:59:59.9999999Z"), end - Ticks(1));
    // Beyond them the clock's nanoseconds would overflow, or the days since a claim.
    for (const char* far :
         {"1899-12-31T23:59:59.9999999Z", "1900-01-01T00:30:00+01:00", "2150-01-01T00:00:00Z",
          "2149-12-31T23:00:00-01:00", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59.9999999-14:00"})
        EXPECT_FALSE(Clock::FromRoundTrip(far)) << far;
}

// ------------------------------------------------------------------ the kit

class DailyRewardsTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // 06:00 UTC at +01:00, so a claim made at kNow is stored as 07:00.
        Clock::Set(kNow);
        Clock::SetLocalOffset(minutes(60));
    }

    // A kit of seven days made the way a scene makes it: fields first, then awake.
    DailyRewards* MakeKit(int instanceId = 0, bool resetPrize = false) {
        GameObject* o = GameObject::Create("DailyRewards");
        // Inactive, the object holds back its component's awake, which would otherwise run with no
        // rewards and the default instanceId.
        o->SetActive(false);
        auto* kit = o->AddComponent<DailyRewards>();
        kit->instanceId = instanceId;
        kit->resetPrize = resetPrize;
        for (int coins : {50, 120, 200, 260, 400, 550, 750})
            kit->rewards.push_back({"coins", coins});
        o->SetActive(true);
        return kit;
    }

    // A claim of day, made `ago` before now, as a previous run stored it.
    void ClaimedBefore(int day, std::chrono::system_clock::duration ago) {
        // These are the keys of instance 0; a kit with another id does not read them. A negative
        // `ago` puts the claim after now.
        store().SetInt("LastReward", day);
        store().SetString("LastRewardTime", Clock::ToRoundTrip(kNow - ago));
    }

    PrefsStore& store() { return PrefsStore::Current(); }
};

TEST_F(DailyRewardsTest, FirstUseOffersDayOneAndAClaimIsStoredAndLogged) {
    DailyRewards* kit = MakeKit();
    EXPECT_EQ(kit->availableReward, 1);
    EXPECT_EQ(kit->TimeUntilNextReward(), seconds(0));

    Debug::ClearCaptured();
    kit->ClaimPrize();
    EXPECT_EQ((Strings{"ID 0 Reward [coins 50] Claimed!"}), Lines());
    EXPECT_EQ(store().GetInt("LastReward"), 1);
    EXPECT_EQ(store().GetString("LastRewardTime"), "2026-12-24T07:00:00.0000000+01:00");
    // 0 means that nothing can be claimed now, while lastReward holds the day just taken.
    EXPECT_EQ(kit->availableReward, 0);
    EXPECT_EQ(kit->lastReward, 1);
    EXPECT_EQ(kit->TimeUntilNextReward(), hours(24));
    EXPECT_TRUE(Debug::Warnings().empty());
}

TEST_F(DailyRewardsTest, ANewDayOnlyAfterAWholeDayAndASecondClaimBeforeIsRefused) {
    DailyRewards* kit = MakeKit();
    kit->ClaimPrize();
    Debug::ClearCaptured();

    // One second short of 24 hours. The later advance of one second reaches exactly 24, which
    // already counts as the new day.
    Clock::Advance(hours(23) + minutes(59) + seconds(59));
    Step();
    EXPECT_EQ(kit->availableReward, 0);
    EXPECT_EQ(kit->TimeUntilNextReward(), seconds(1));
    kit->ClaimPrize();
    EXPECT_EQ((Strings{"Error! The player is trying to claim the same reward twice."}), Lines());
    // The refused claim logs its error but leaves the stored day alone.
    EXPECT_EQ(store().GetInt("LastReward"), 1);

    Clock::Advance(seconds(1));
    Step();
    EXPECT_EQ(kit->availableReward, 2);
    kit->ClaimPrize();
    EXPECT_EQ(Lines().back(), "ID 0 Reward [coins 120] Claimed!");
    EXPECT_EQ(store().GetInt("LastReward"), 2);
}

TEST_F(DailyRewardsTest, TheDayOfferedAfterAStoredClaim) {
    struct Case {
        int last;
        std::chrono::system_clock::duration ago;
        bool resetPrize;
        int offered;
    };
    // Whole days elapsed decide. 25 h and 47 h are both one day, so day 3 leads to day 4 even with
    // resetPrize; 49 h is two days, so a day was missed and resetPrize sends the cycle back to day
    // 1.
    for (const Case& c : {
             Case{3, hours(25), false, 4}, Case{3, hours(23), false, 0},
             Case{7, hours(25), false, 1},  // after the last day, the cycle again
             Case{3, hours(49), false, 4},  // a missed day keeps the cycle going...
             Case{3, hours(49), true, 1},   // ...unless the kit resets on one
             Case{3, hours(47), true, 4},
             Case{3, -hours(2), false, 0},  // a claim "in the future": the clock went back
         }) {
        // Each case needs a fresh world, or the kit and claim of the case before would still be
        // there. The clock is set again after the reset.
        World::Reset();
        Clock::Set(kNow);
        ClaimedBefore(c.last, c.ago);
        DailyRewards* kit = MakeKit(0, c.resetPrize);
        EXPECT_EQ(kit->availableReward, c.offered)
            << "last " << c.last << ", " << duration_cast<hours>(c.ago).count() << " h ago";
        // lastReward stays the stored day even where the offer starts over: after 49 h with
        // resetPrize it is 3 while day 1 is offered.
        EXPECT_EQ(kit->lastReward, c.last);
    }
}

TEST_F(DailyRewardsTest, DamagedStoredClaimIsOneLineAndNoClaimYet) {
    struct Case {
        int lastReward;
        const char* time;  // null: a valid time 25 h ago
        const char* warning;
    };
    for (const Case& c : {
             Case{4, "last tuesday",
                  "DailyRewards: stored LastRewardTime 'last tuesday' is not a date and time; "
                  "taken as no claim yet"},
             Case{4, "2026-02-30T10:00:00.0000000+01:00",
                  "DailyRewards: stored LastRewardTime '2026-02-30T10:00:00.0000000+01:00' is not "
                  "a date and time; taken as no claim yet"},
             Case{12, nullptr,
                  "DailyRewards: stored LastReward 12 is not a day of the cycle (1 to 7); the "
                  "cycle starts again at day 1"},
             Case{-1, nullptr,
                  "DailyRewards: stored LastReward -1 is not a day of the cycle (1 to 7); the "
                  "cycle starts again at day 1"},
         }) {
        World::Reset();
        Clock::Set(kNow);
        ClaimedBefore(c.lastReward, hours(25));
        // A valid claim is written first and only its time replaced, so each case has a single
        // damaged key. 30 February shows that a text of the right shape must also name a real
        // date.
        if (c.time) store().SetString("LastRewardTime", c.time);
        DailyRewards* kit = MakeKit();
        EXPECT_EQ(Debug::Warnings(), Strings{c.warning});
        EXPECT_EQ(kit->availableReward, 1) << c.warning;

        kit->ClaimPrize();  // a good claim replaces the damaged one
        EXPECT_EQ(store().GetInt("LastReward"), 1);
        EXPECT_TRUE(Clock::FromRoundTrip(store().GetString("LastRewardTime")));
        // Still the one warning from loading: the claim adds none.
        EXPECT_EQ(Debug::Warnings().size(), 1u);
    }
}

TEST_F(DailyRewardsTest, AnInstanceIdGivesTheKitKeysOfItsOwn) {
    ClaimedBefore(5, hours(1));  // another kit's claim
    DailyRewards* kit = MakeKit(3);
    // Had the kit read the keys without a suffix, a claim one hour old would have left nothing to
    // offer.
    EXPECT_EQ(kit->availableReward, 1);
    kit->ClaimPrize();
    EXPECT_EQ(store().GetInt("LastReward_3"), 1);
    EXPECT_TRUE(Clock::FromRoundTrip(store().GetString("LastRewardTime_3")));
    EXPECT_EQ(store().GetInt("LastReward"), 5);
    EXPECT_EQ(Lines().back(), "ID 3 Reward [coins 50] Claimed!");
}

TEST_F(DailyRewardsTest, DebugTimeRunsTheKitAheadAndResetForgetsOnlyTheKitsKeys) {
    DailyRewards* kit = MakeKit();
    kit->ClaimPrize();
    store().SetInt("mycoins", 300);
    // 86400 seconds puts the kit one day ahead while the clock stands still, and day 2 is offered
    // without a Step.
    kit->AddDebugTime(24 * 3600);
    EXPECT_EQ(kit->availableReward, 2);
    EXPECT_EQ(store().GetInt("DebugTime"), 24 * 3600);

    kit->ClaimPrize();  // stored at the kit's time, so the next day is a whole day on
    // The kit's time is now 47 h past kNow and the second claim was stored at 24 h, so 23 h have
    // passed. Stored at the clock's own time, it would look 47 h old and day 3 would be offered.
    Clock::Advance(hours(23));
    Step();
    EXPECT_EQ(kit->availableReward, 0);

    kit->ResetRewards();
    EXPECT_EQ(kit->availableReward, 1);
    EXPECT_FALSE(store().HasKey("LastReward"));
    EXPECT_FALSE(store().HasKey("LastRewardTime"));
    EXPECT_FALSE(store().HasKey("DebugTime"));
    EXPECT_EQ(store().GetInt("mycoins"), 300);
}

TEST_F(DailyRewardsTest, AClaimMadeWithTheDebugTimeAtEitherEndReadsBack) {
    // An int of seconds reaches about 68 years either way, so the claims are dated near 1958 and
    // 2095, inside the years that the clock reads.
    for (int debugTime : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        World::Reset();
        Clock::Set(kNow);
        store().SetInt("DebugTime", debugTime);
        MakeKit()->ClaimPrize();
        // The second kit reads the same DebugTime, so by its own time the claim was made just now
        // and the full 24 hours remain.
        DailyRewards* next = MakeKit();
        EXPECT_EQ(next->lastReward, 1) << store().GetString("LastRewardTime");
        EXPECT_EQ(next->TimeUntilNextReward(), hours(24));
    }
}

TEST_F(DailyRewardsTest, NotificationThenReceiverWithOneClaimNumberAndNoDanglingListener) {
    DailyRewards* kit = MakeKit();
    Strings heard;
    auto first = kit->onClaimPrize.Connect([&](int day) {
        heard.push_back("first " + std::to_string(day) + " claim " +
                        std::to_string(DailyRewards::ClaimInProgress()));
    });
    auto released = kit->onClaimPrize.Connect([&](int) { heard.push_back("released"); });
    auto second = kit->onClaimPrize.Connect([&](int day) {
        heard.push_back("second " + std::to_string(day));
        first.Disconnect();  // during the emit: the next claim skips it
    });
    released.Disconnect();
    // The receiver is static, not tied to one kit, and hears a claim after the kit's own
    // listeners. All of them see the same claim number, which is 0 again once the claim is over.
    auto receiver = DailyRewards::claimReceiver.Connect([&](int day) {
        heard.push_back("receiver " + std::to_string(day) + " claim " +
                        std::to_string(DailyRewards::ClaimInProgress()));
    });

    kit->ClaimPrize();
    EXPECT_EQ(heard, (Strings{"first 1 claim 1", "second 1", "receiver 1 claim 1"}));
    EXPECT_EQ(DailyRewards::ClaimInProgress(), 0);
    // Only `second` is left: `released` went before the emit and `first` during it.
    EXPECT_EQ(kit->onClaimPrize.Count(), 1u);

    heard.clear();
    // No Step follows, yet the claim succeeds: ClaimPrize checks the time itself and does not rely
    // on the last frame's offer.
    Clock::Advance(hours(24));
    kit->ClaimPrize();
    EXPECT_EQ(heard, (Strings{"second 2", "receiver 2 claim 2"}));

    // The kit goes before its listener's connection does.
    GameObject::Destroy(kit->gameObject());
    // Destroy takes effect at the end of a frame, so the kit and its signal are gone only after
    // this. The Disconnect below then runs on a connection that has outlived its signal.
    Step();
    EXPECT_FALSE(second.Connected());
    second.Disconnect();
}

TEST_F(DailyRewardsTest, ScreenShowsTheClaimButtonAndCountdown) {
    DailyRewards* kit = MakeKit();
    GameObject* panel = GameObject::Create("panel");
    // Kept inactive until the button and text are set, as in MakeKit.
    panel->SetActive(false);
    auto* screen = panel->AddComponent<DailyRewardsInterface>();
    GameObject* claim = GameObject::Create("claim", panel);
    screen->btnClaim = claim;
    screen->textTimeDue = GameObject::Create("due", panel)->AddComponent<Text>();
    panel->SetActive(true);
    Step();
    EXPECT_TRUE(claim->activeSelf());
    EXPECT_EQ(screen->textTimeDue->text, "Day 1 is ready!");

    screen->reward_btn();  // the kit's instance, as no kit is set
    EXPECT_EQ(kit->lastReward, 1);
    // The button and text follow the claim at once, with no frame in between.
    EXPECT_FALSE(claim->activeSelf());
    EXPECT_EQ(screen->textTimeDue->text, "Next reward in 24:00:00");
    // 24:00:00 less 20:01:01 leaves 03:58:59, which also shows that each part is padded to two
    // digits.
    Clock::Advance(hours(20) + minutes(1) + seconds(1));
    Step();
    EXPECT_EQ(screen->textTimeDue->text, "Next reward in 03:58:59");

    screen->Close();
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
