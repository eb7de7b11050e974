#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/ContentError.h"

// What the player buys and is given (assets/shop.json): the gun shop's
// carousel, the vehicle showroom and the daily reward's days.
struct ShopContent {
    // In carousel order, which is the order of the gameplay scene's gun
    // materials ("gun_" + k) and of the owned keys of guns 1 to 5.
    struct Gun {
        int price = 0;  // gun 0 is free
        std::string specification;
    };
    static constexpr size_t kGuns = 6;
    struct Vehicle {
        std::string name;  // its object and its colour
        int price = 0;     // in the vehicle shop's own balance; vehicle 1 is owned from the start
        std::string specification;
    };
    static constexpr size_t kDays = 7;  // the daily reward's cycle

    // The gun shop's own texts. `shared` says what every gun has alike; the
    // shop fills its {placeholders} from the hunt's gun, so it cannot drift.
    struct GunShopTexts {
        std::string shared;
        std::string priceCaption;
    };
    static constexpr std::array<std::string_view, 3> kGunFacts = {"rounds", "reload", "zoom"};
    struct ShowroomTexts {
        std::string balanceCaption;  // beside the vehicle shop's own balance
    };

    using Guns = std::array<Gun, kGuns>;
    Guns guns;
    GunShopTexts gunShop;
    std::vector<Vehicle> vehicles;
    ShowroomTexts showroom;
    std::array<int, kDays> dailyRewards{};  // coins for day 1 to 7; day 7 also gives every gun

    static constexpr int kMostCoins = 1000000;

    // Reads and checks the file; throws ContentError.
    static ShopContent Load(const std::filesystem::path& file);
};
