// The daily-reward kit on arbitrary stored values. The input is up to three
// lines, as the kit's keys hold them: LastRewardTime, LastReward, DebugTime. A
// line that is a whole number is stored as one, any other text as text (a key
// of the wrong type), an empty or missing line not at all. Whatever was stored,
// the kit offers a day of its cycle, and a claim reads back exactly.
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/DailyRewards.h"
#include "platform/services/Clock.h"
#include "platform/store/PrefsStore.h"

namespace {

using namespace std::chrono;

const Clock::TimePoint kNow = sys_days(year(2027) / January / 2) + hours(18);
constexpr int kCycle = 7;

std::string_view NextLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

void Store(PrefsStore& store, const char* key, std::string_view line, bool asText) {
    if (line.empty()) return;
    int value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (!asText && error == std::errc() && end == line.data() + line.size())
        store.SetInt(key, value);
    else
        store.SetString(key, line);
}

DailyRewards* MakeKit() {
    GameObject* o = GameObject::Create("DailyRewards");
    o->SetActive(false);
    auto* kit = o->AddComponent<DailyRewards>();
    for (int day = 1; day <= kCycle; ++day) kit->rewards.push_back({"coins", 50 * day});
    o->SetActive(true);  // awake: the kit reads its keys
    return kit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World::Reset();
    Clock::Set(kNow);
    Clock::SetLocalOffset(minutes(60));
    PrefsStore::SetCurrent(PrefsStore::InMemory());
    PrefsStore& store = PrefsStore::Current();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    Store(store, "LastRewardTime", NextLine(rest), true);
    Store(store, "LastReward", NextLine(rest), false);
    Store(store, "DebugTime", NextLine(rest), false);

    DailyRewards* kit = MakeKit();
    if (kit->availableReward < 0 || kit->availableReward > kCycle)
        fuzz::Fault("offers no day of the cycle", std::to_string(kit->availableReward));
    if (kit->lastReward < 0 || kit->lastReward > kCycle)
        fuzz::Fault("last claim outside the cycle", std::to_string(kit->lastReward));
    if (kit->TimeUntilNextReward() < seconds(0)) fuzz::Fault("negative wait");
    kit->GetReward(kit->availableReward);
    if (kit->availableReward == 0) {
        World::Reset();
        return 0;
    }

    const int day = kit->availableReward;
    kit->ClaimPrize();
    if (kit->availableReward != 0) fuzz::Fault("a day offered again right after its claim");
    // The next run reads the claim back: the same day, a whole day to wait.
    DailyRewards* next = MakeKit();
    if (next->lastReward != day || next->availableReward != 0 ||
        next->TimeUntilNextReward() != hours(24))
        fuzz::Fault("a claim does not read back",
                    PrefsStore::Current().GetString("LastRewardTime"));
    World::Reset();
    return 0;
}
