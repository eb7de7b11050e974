#include "notifications/MobileNotification.h"

#include "platform/core/GameObject.h"

void MobileNotification::OnEnable() {
    instance = std::static_pointer_cast<MobileNotification>(shared_from_this());
}

void MobileNotification::sent_noti() {
    // Not built yet.
}
