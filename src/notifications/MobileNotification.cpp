/*
 * Schedules the return reminder when sent_noti() is called; enabling the component just publishes
 * it as instance. The call clears the displayed notifications, registers the channel and sends the
 * reminder, then checks its status to decide whether to start over.
 */
#include "notifications/MobileNotification.h"

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/sdk/LocalNotifications.h"

namespace {
constexpr const char* kChannelId = "channel_id";
}

void MobileNotification::OnEnable() {
    instance = std::static_pointer_cast<MobileNotification>(shared_from_this());
}

void MobileNotification::sent_noti() {
    using namespace std::chrono_literals;
    LocalNotifications::CancelAllDisplayedNotifications();
    // Registered before the sends, because Android does not show a notification whose channel does
    // not exist.
    LocalNotifications::RegisterNotificationChannel({kChannelId, "Default Channel",
                                                     "Generic notifications",
                                                     Notifications::Importance::Default});

    Notifications::Notification notification;
    notification.title = "Hey! Come Back";
    notification.text = "Lets Kill Monsters With Mudrock";
    // Sent at 10:00, the reminder is due at 11:00, then at 19:00 and 03:00.
    notification.fireTime = LocalNotifications::Now() + 1h;
    notification.repeatInterval = 8h;

    const int id = LocalNotifications::SendNotification(notification, kChannelId);
    // Scheduled: reminders of earlier runs may still be pending beside it, so
    // start again from none and keep only this start's reminder.
    if (LocalNotifications::CheckScheduleStatus(id) == Notifications::Status::Scheduled) {
        // This also cancels the reminder sent just above, hence the second send.
        LocalNotifications::CancelAllNotifications();
        LocalNotifications::SendNotification(notification, kChannelId);
    }
}
