#include "frontend/MainMenu.h"

void MainMenu::OnEnable() {
    instance = std::static_pointer_cast<MainMenu>(shared_from_this());
}
