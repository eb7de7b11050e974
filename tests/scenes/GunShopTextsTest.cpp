// The gun shop's and the showroom's own texts in assets/shop.json: a text the
// shop cannot fill in, or one that is missing, is one line naming the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "scenes/LevelContent.h"
#include "scenes/ShopContent.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;

// Each case spoils one entry of a copy of the shipped file, writes it to a temporary folder and
// compares what the loader reports with the expected text.
TEST(GunShopTexts, ATextTheShopCannotFillInIsNamedWithWhatIsWrong) {
    const json shipped = json::parse(std::ifstream(AssetPath("shop.json")));
    const std::filesystem::path dir = MakeTempDir("hunt-shop-texts");
    const std::filesystem::path file = dir / "shop.json";
    // Each edit is paired with the message expected after the file's path. An empty string means
    // the file must load: the last case rewords the sentence but uses only {rounds}, {reload} and
    // {zoom}.
    const std::vector<std::pair<std::function<void(json&)>, std::string>> cases = {
        {[](json& j) { j["gun_shop"]["shared"] = "{rounds} shots, {power} power"; },
         "gun_shop.shared: {power} is none of {rounds}, {reload}, {zoom}"},
        {[](json& j) { j["gun_shop"]["shared"] = "zoom {zoom"; },
         "gun_shop.shared: a '{' is never closed"},
        {[](json& j) { j["gun_shop"]["shared"] = "{}"; },
         "gun_shop.shared: {} is none of {rounds}, {reload}, {zoom}"},
        {[](json& j) { j["gun_shop"].erase("price_caption"); },
         "gun_shop.price_caption: is missing"},
        {[](json& j) { j.erase("gun_shop"); }, "gun_shop: is missing"},
        {[](json& j) { j["showroom"]["balance_caption"] = 3; },
         "showroom.balance_caption: must be a string"},
        {[](json& j) { j["gun_shop"]["shared"] = "Alike: {rounds}, {reload} s, {zoom}."; }, ""},
    };
    for (const auto& [damage, expected] : cases) {
        SCOPED_TRACE(expected);
        // A fresh copy each time, so one case's damage never reaches the next.
        json copy = shipped;
        damage(copy);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << copy.dump();
        // Stays empty when Load doesn't throw, so the one comparison below serves accepted and
        // rejected files alike.
        std::string message;
        try {
            ShopContent::Load(file);
        } catch (const ContentError& e) {
            message = e.what();
            // rfind from position 0 matches only at the start, so this demands the path as a
            // prefix; the 2 added below drops the ": " after it.
            ASSERT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            message = message.substr(file.string().size() + 2);
        }
        EXPECT_EQ(message, expected);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
