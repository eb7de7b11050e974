/*
 * Turns the shop's JSON file into a checked ShopContent, in one pass from top to bottom. The
 * reader hands out each member and checks its kind and range, and this code adds the rules that
 * concern the shop itself: the free first gun, the placeholders, the vehicle names. Each value
 * goes into the result as soon as it is read, and a rule that fails ends the load with an error
 * naming the entry.
 */
#include "scenes/ShopContent.h"

#include <algorithm>
#include <set>

#include "platform/core/PrintableText.h"
#include "scenes/ContentReader.h"

using nlohmann::json;

ShopContent ShopContent::Load(const std::filesystem::path& file) {
    const ContentReader r(file);
    const json& root = r.Root();
    ShopContent c;
    // Builds the path used in error messages, counted from 0 like the file's arrays:
    // entryOf("guns", 2) gives "guns[2]", and the callers append ".price" or another member.
    auto entryOf = [](const char* list, size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    };

    // The loop below indexes the array without a check of its own, so the count passed here and
    // the loop's bound must stay the same constant.
    const json& guns = r.ArrayOf(r.Member(root, "", "guns"), "guns", kGuns,
                                 "one per gun the hunt can be played with");
    for (size_t k = 0; k < kGuns; ++k) {
        const std::string e = entryOf("guns", k);
        const json& g = guns[k];
        Gun& gun = c.guns[k];
        // The shop buys a gun by reading its price label, which shows this number.
        gun.price = r.Int(r.Member(g, e, "price"), e + ".price", 0, kMostCoins);
        if (k == 0 && gun.price != 0) r.Fail(e + ".price", "must be 0: gun 0 is never bought");
        gun.specification = r.String(r.Member(g, e, "specification"), e + ".specification");
    }

    const json& texts = r.Member(root, "", "gun_shop");
    c.gunShop.shared = r.String(r.Member(texts, "gun_shop", "shared"), "gun_shop.shared");
    // Every {name} must be one the shop fills in; any other would show as typed.
    for (size_t open = c.gunShop.shared.find('{'); open != std::string::npos;
         open = c.gunShop.shared.find('{', open + 1)) {
        const size_t close = c.gunShop.shared.find('}', open);
        // For "{zoom}" at position 0, close is 5 and the name is the 4 characters from position 1.
        // An unclosed brace gives an empty name, which is not in kGunFacts, so it is refused by
        // the same test as "{}".
        const std::string name = close == std::string::npos
                                     ? std::string()
                                     : c.gunShop.shared.substr(open + 1, close - open - 1);
        if (std::find(kGunFacts.begin(), kGunFacts.end(), name) == kGunFacts.end())
            r.Fail("gun_shop.shared",
                   close == std::string::npos
                       ? "a '{' is never closed"
                       : "{" + EscapedPiece(name) + "} is none of {rounds}, {reload}, {zoom}");
    }
    c.gunShop.priceCaption =
        r.String(r.Member(texts, "gun_shop", "price_caption"), "gun_shop.price_caption");

    const json& vehicles = r.Array(r.Member(root, "", "vehicles"), "vehicles", 1);
    std::set<std::string> names;
    for (size_t k = 0; k < vehicles.size(); ++k) {
        const std::string e = entryOf("vehicles", k);
        const json& v = vehicles[k];
        Vehicle vehicle;
        vehicle.name = r.String(r.Member(v, e, "name"), e + ".name");
        // Scripts and tests find a vehicle by its path.
        if (vehicle.name.empty() || vehicle.name.find('/') != std::string::npos)
            r.Fail(e + ".name", "must be a name without '/'");
        // The set compares names exactly, so two names that differ only in case count as
        // different.
        if (!names.insert(vehicle.name).second)
            r.Fail(e + ".name", "\"" + EscapedPiece(vehicle.name) + "\" is used twice");
        vehicle.price = r.Int(r.Member(v, e, "price"), e + ".price", 0, kMostCoins);
        vehicle.specification = r.String(r.Member(v, e, "specification"), e + ".specification");
        // Moved last, because the checks above still use the name in their messages.
        c.vehicles.push_back(std::move(vehicle));
    }

    c.showroom.balanceCaption =
        r.String(r.Member(r.Member(root, "", "showroom"), "showroom", "balance_caption"),
                 "showroom.balance_caption");

    const json& days = r.ArrayOf(r.Member(root, "", "daily_rewards"), "daily_rewards", kDays,
                                 "one per day of the reward's week");
    // Index d holds day d + 1, so entry 0 is the reward of day 1.
    for (size_t d = 0; d < kDays; ++d)
        c.dailyRewards[d] = r.Int(days[d], entryOf("daily_rewards", d), 0, kMostCoins);
    return c;
}
