#include "frontend/MainMenu.h"

#include "gameplay/Gameplay_Manager.h"

void MainMenu::OnEnable() {
    instance = std::static_pointer_cast<MainMenu>(shared_from_this());
}

void MainMenu::for_slider() {
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) hud->senstivity_change();
}
