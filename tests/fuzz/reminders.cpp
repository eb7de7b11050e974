// The reminders' stored schedule (notifications.json) from arbitrary bytes.
// `hunt reminders` lists it or refuses it with one line; then the game starts
// as it does, sending its return reminder, and afterwards the schedule lists
// that reminder alone: a damaged file is moved aside, never a reason to stop.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "RemindersCommand.h"
#include "notifications/MobileNotification.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/services/DataFolder.h"

namespace {

using namespace std::chrono;

constexpr Notifications::TimePoint kNow{sys_days(year(2027) / January / 2) + hours(18)};

// Lines of a listing or an error, each shown as it is.
int CheckLines(std::string_view text) {
    int lines = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) fuzz::Fault("a line without its end", text);
        fuzz::CheckMessage(text.substr(0, end));
        text.remove_prefix(end + 1);
        ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World::Reset();
    const auto& dir = fuzz::FreshScratch();
    DataFolder::Set(dir);
    LocalNotifications::SetClock([] { return kNow; });
    fuzz::WriteFile(LocalNotifications::File(), {reinterpret_cast<const char*>(data), size});

    std::ostringstream out, err;
    const int rc = RunReminders(dir, out, err);
    if (rc != 0 && rc != 1) fuzz::Fault("exit code", std::to_string(rc));
    if (rc == 1 && (CheckLines(err.str()) != 1 || !out.str().empty()))
        fuzz::Fault("a refusal in other than one line", err.str());
    if (rc == 0) CheckLines(out.str());

    GameObject* o = GameObject::Create("MobileNotification");
    o->AddComponent<MobileNotification>()->sent_noti();

    std::ostringstream after, afterErr;
    if (RunReminders(dir, after, afterErr) != 0)
        fuzz::Fault("the game's own schedule is refused", afterErr.str());
    if (CheckLines(after.str()) != 1 ||
        after.str().find("title='Hey! Come Back'") == std::string::npos)
        fuzz::Fault("not the return reminder alone", after.str());
    World::Reset();
    return 0;
}
