#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Text.h"

// The vehicle showroom, on its camera: a carousel of the scene's vehicles, the
// camera gliding to the one on show, bought once with the record's Coins (the
// vehicle-shop balance, apart from "mycoins") and owned under "player" + number.
class PlayerSelection : public Component {
  public:
    static inline int PlayerNumber = 1;  // 1-based vehicle on show

    std::vector<Ref<GameObject>> Players;  // entry k: vehicle k + 1
    std::vector<Ref<GameObject>> specs;    // same order
    std::vector<int> prices;               // same order
    Ref<GameObject> lockImage, buyButton;
    Ref<Text> price;         // the price, or "Owned"
    Ref<Text> totalEarning;  // the vehicle-shop balance
    int activeObjectIdx = 0;
    float CameraSpeed = 5.0f;
    glm::vec3 cameraOffset{0.0f};
    Ref<GameObject> leftButton, RightButton;  // not driven

    void OnEnable() override;
    void Update() override;
    void References(RefVisitor& v) override;

    void LeftFun();
    void RightFun();
    void BuyButton();
    void SelectVehicle();
    void BackButton();
    void SetLock();
    void SetSpecsAndGUn();

  private:
    int Owned() const;         // what "player" + PlayerNumber holds
    const int* Price() const;  // of the vehicle on show, or null (warned)
    void Move(int step);
    bool glideWarned_ = false;  // said once until the position is good again
    static inline StaticReset reset_{[] { PlayerNumber = 1; }};
};
