/*
 * Publishes the component as the shared instance on Awake; a later one replaces it.
 */
#include "ads/ShowAds.h"

void ShowAds::Awake() {
    instance = std::static_pointer_cast<ShowAds>(shared_from_this());
}
