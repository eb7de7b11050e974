/*
 * Turns the links file into a LinksContent, checking it while the values are copied out. Load
 * compares an object's keys with the names it knows before it reads the members, so a surplus key
 * is reported first. Every web address goes through Link, which names a failing entry by its
 * dotted path.
 */
#include "scenes/LinksContent.h"

#include <array>
#include <utility>

#include "platform/core/PrintableText.h"
#include "platform/services/Application.h"
#include "scenes/ContentReader.h"

using nlohmann::json;

namespace {

// Every key of an object must be one of `known`: a misspelt link would
// otherwise leave the default in use without a word.
template <size_t N>
void OnlyKnownKeys(const ContentReader& r, const json& object, const std::string& entry,
                   const std::array<const char*, N>& known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        // At the root `entry` is empty and the key stands alone. Deeper down the two are joined
        // with a dot, so "stor" under "links" is reported as "links.stor".
        if (!found)
            r.Fail((entry.empty() ? "" : entry + ".") + EscapedPiece(key), "is not a known entry");
    }
}

std::string Link(const ContentReader& r, const json& object, const std::string& entry,
                 const char* key) {
    const std::string name = entry + "." + key;
    std::string url = r.String(r.Member(object, entry, key), name);
    if (!Application::IsOpenableUrl(url))
        r.Fail(name, "\"" + EscapedPiece(url) +
                         "\" is not an http or https link with a host (no spaces)");
    return url;
}

}  // namespace

LinksContent LinksContent::Load(const std::filesystem::path& file) {
    const ContentReader r(file);
    const json& root = r.Root();
    OnlyKnownKeys(r, root, "", std::array{"links", "promotions"});
    LinksContent c;

    const json& links = r.Member(root, "", "links");
    // Tested before the keys are walked, because items() also iterates a JSON array, with its
    // indices as keys: a list here would be reported as the unknown entry "links.0".
    if (!links.is_object()) r.Fail("links", "must be an object");
    OnlyKnownKeys(r, links, "links", std::array{"store", "privacy", "more_games"});
    c.store = Link(r, links, "links", "store");
    c.privacy = Link(r, links, "links", "privacy");
    c.more_games = Link(r, links, "links", "more_games");

    // The exit dialog shows one of them each time it opens.
    c.promotions =
        r.List<Promotion>(root, "promotions", 1, [&](const json& p, const std::string& e) {
            if (!p.is_object()) r.Fail(e, "must be an object");
            OnlyKnownKeys(r, p, e, std::array{"image", "url", "bundle_id"});
            Promotion promotion;
            promotion.image = r.String(r.Member(p, e, "image"), e + ".image");
            promotion.url = Link(r, p, e, "url");
            promotion.bundle_id = r.String(r.Member(p, e, "bundle_id"), e + ".bundle_id");
            return promotion;
        });
    return c;
}
