/*
 * Picks an entry when the dialog opens and opens the link of that same entry on a tap; the index
 * in random joins the two steps.
 */
#include "frontend/ExitDialog.h"

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/services/Application.h"

void ExitDialog::OnEnable() {
    if (adsArray.empty()) {
        Debug::Warn("ExitDialog: no cross-promotion entries (adsArray) to show");
        return;
    }
    random = Random::Range(0, static_cast<int>(adsArray.size()));
    if (_adsImage) _adsImage->sprite = adsArray[random]._image;
}

void ExitDialog::OnAdsButtonClick() {
    // With an empty list even the default index 0 fails this test, so nothing is read past the
    // end.
    if (random < 0 || random >= static_cast<int>(adsArray.size())) {
        Debug::Warn("ExitDialog: entry " + std::to_string(random) + " of adsArray (" +
                    std::to_string(adsArray.size()) + " entries) has no link to open");
        return;
    }
    Application::OpenURL(adsArray[random]._url);
}
