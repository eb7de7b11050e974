#pragma once
#include <string>
#include <string_view>

#include "platform/store/PrefsStore.h"

// Every stored key the game reads or writes, with the value a read returns when
// the key is absent. Read and write them only through these.
namespace Keys {

// The progress record's keys, in its load and save order.
inline constexpr PrefKey<int> israte{"israte", 0};
inline constexpr PrefKey<int> level{"level", 1};
inline constexpr PrefKey<int> _level_snow{"_level_snow", 1};
inline constexpr PrefKey<int> level_new{"level_new", 1};
inline constexpr PrefKey<int> _level_new_snow{"_level_new_snow", 1};
inline constexpr PrefKey<int> _level_safari{"_level_safari", 1};
inline constexpr PrefKey<int> _level_safari_snow{"_level_safari_snow", 1};
inline constexpr PrefKey<int> coins{"coins", 0};
inline constexpr PrefKey<int> rateUs{"rateUs", 1};
inline constexpr PrefKey<int> score{"score", 0};
inline constexpr PrefKey<int> player1{"player1", 1};  // as saved by the record

inline constexpr PrefKey<int> mycoins{"mycoins", 0};
inline constexpr PrefKey<int> TotalGold{"TotalGold", 0};
inline constexpr PrefKey<int> DinoUnlocked{"DinoUnlocked", 0};
inline constexpr PrefKey<int> DeerUnlocked{"DeerUnlocked", 0};
inline constexpr PrefKey<int> SafariUnlocked{"SafariUnlocked", 0};
inline constexpr PrefKey<int> FreeUnlocked{"FreeUnlocked", 0};
inline constexpr PrefKey<int> DinoSnowUnlocked{"DinoSnowUnlocked", 0};
inline constexpr PrefKey<int> DeerSnowUnlocked{"DeerSnowUnlocked", 0};
inline constexpr PrefKey<int> SafariSnowUnlocked{"SafariSnowUnlocked", 0};
inline constexpr PrefKey<int> Vehicle7{"Vehicle7", 0};
inline constexpr PrefKey<int> save_indes{"save_indes", 0};
inline constexpr PrefKey<int> privacy{"privacy", 0};
inline constexpr PrefKey<int> taturial{"taturial", 0};
inline constexpr PrefKey<float> slider_value{"slider_value", 0.0f};
inline constexpr PrefKey<int> Showing2XRewarded{"Showing2XRewarded", 0};
inline constexpr PrefKey<int> NO_OF_TIMES_PLAYED{"NO_OF_TIMES_PLAYED", 0};
inline constexpr PrefKey<int> RATING_RESPONSE{"RATING_RESPONSE", 2};

// Gun ownership: gun n (1 to 5) of the carousel is "Vehicle" + (n + 1); gun 0 needs none.
inline constexpr int kGunOwnedAbsent = 0;
inline std::string GunOwned(int gun) {
    return "Vehicle" + std::to_string(gun + 1);
}

// Vehicle n owned in the vehicle shop: "player" + n, in plain decimal.
inline constexpr int kVehicleOwnedAbsent = 0;
inline std::string VehicleOwned(int vehicle) {
    return "player" + std::to_string(vehicle);
}

}  // namespace Keys
