// The pages the menus open come from assets/links.json: what an owner writes
// there is what the buttons open, and a link that is not a web page is named
// at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "frontend/ExitDialog.h"
#include "frontend/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "scenes/LevelContent.h"
#include "scenes/LinksContent.h"
#include "scenes/SceneKit.h"
#include "state/SceneNames.h"
#include "support/ContentFiles.h"
#include "support/Process.h"
#include "support/SceneFixture.h"

namespace {

using nlohmann::json;

// Ties the general content fixture to links.json and its loader. The calls name the base class
// because the functions declared here hide those of the same name in it.
class LinksFile : public ContentFiles {
  protected:
    void Write(const Damage& change) { ContentFiles::Write("links.json", change); }
    std::string ErrorOf(const Damage& change) {
        return ContentFiles::ErrorOf<LinksContent>("links.json", change);
    }
};

TEST_F(LinksFile, TheShippedLinksAreWebPagesAndNoPlaceholders) {
    const LinksContent links = LinksContent::Load(AssetPath("links.json"));
    std::vector<std::string> all = {links.store, links.privacy, links.more_games};
    for (const auto& p : links.promotions) all.push_back(p.url);
    ASSERT_GE(links.promotions.size(), 1u);
    for (const std::string& url : all) {
        EXPECT_TRUE(Application::IsOpenableUrl(url)) << url;
        // Stricter than the loader, which takes http as well: the shipped links must all be https.
        // Searching backwards from position 0 tests the start of the string.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        EXPECT_EQ(url.find("example."), std::string::npos) << url;
    }
}

TEST_F(LinksFile, ABadEntryIsNamedWithWhatIsWrong) {
    // The cases cover a scheme that is no web page, a space in the host, a missing host, a wrong
    // type, a missing entry, an empty list and an unknown entry. Since unknown entries are
    // refused, a misspelt name is reported instead of being silently ignored. The last case
    // replaces the whole document, so its error is placed at the top.
    const std::vector<std::pair<Damage, std::string>> cases = {
        {[](json& j) { j["links"]["privacy"] = "file:///etc/passwd"; },
         "links.privacy: \"file:///etc/passwd\" is not an http or https link with a host (no "
         "spaces)"},
        {[](json& j) { j["links"]["store"] = "javascript:alert(1)"; },
         "links.store: \"javascript:alert(1)\" is not an http or https link with a host (no "
         "spaces)"},
        {[](json& j) { j["links"]["store"] = "https://a b.com/"; },
         "links.store: \"https://a b.com/\" is not an http or https link with a host (no spaces)"},
        {[](json& j) { j["links"]["more_games"] = "https://"; },
         "links.more_games: \"https://\" is not an http or https link with a host (no spaces)"},
        {[](json& j) { j["links"]["more_games"] = 7; }, "links.more_games: must be a string"},
        {[](json& j) { j["links"].erase("privacy"); }, "links.privacy: is missing"},
        {[](json& j) { j["links"]["privacy_page"] = "https://a.com/"; },
         "links.privacy_page: is not a known entry"},
        {[](json& j) { j["links"] = json::array(); }, "links: must be an object"},
        {[](json& j) { j["promotions"] = json::array(); },
         "promotions: must have at least 1 entries"},
        {[](json& j) { j["promotions"][1]["url"] = "ftp://a.com/x"; },
         "promotions[1].url: \"ftp://a.com/x\" is not an http or https link with a host (no "
         "spaces)"},
        {[](json& j) { j["promotions"][0].erase("image"); }, "promotions[0].image: is missing"},
        {[](json& j) { j["promotions"][0] = "https://a.com/"; },
         "promotions[0]: must be an object"},
        {[](json& j) { j["extra"] = 1; }, "extra: is not a known entry"},
        {[](json& j) { j = json::array(); }, "(top): must be an object"},
    };
    for (auto& [damage, expected] : cases) EXPECT_EQ(ErrorOf(damage), expected);
}

// The privacy, rating, exit dialog and gun shop buttons open what the file
// says.
TEST_F(LinksFile, TheMenusOpenTheFilesPages) {
    // Written before the first scene is loaded, so that the menus find these links. The four
    // addresses differ, which exposes a button that opens another button's page.
    Write([](json& j) {
        j["links"]["store"] = "https://owner.test/store";
        j["links"]["privacy"] = "https://owner.test/privacy";
        j["links"]["more_games"] = "https://owner.test/more";
        // With a single promotion there is only one that the exit dialog can show, so its picture
        // and link are known in advance.
        j["promotions"] = json::array({{{"image", "owner_promo"},
                                        {"url", "https://owner.test/promo"},
                                        {"bundle_id", "owner.promo"}}});
    });
    SceneManager::LoadScene(Scenes::kMainMenu);
    // The order of the clicks matters, as the opened pages are compared in order further down. The
    // rating dialog's yes opens the store page, and that dialog is hidden before the exit dialog
    // is opened.
    ASSERT_EQ(Run("frames 2\nclick open_URL_privacy\nclick open_rateus_\nclick eventHandler_yes\n"
                  "click HideDilaog\nclick open_exit_\nclick OnAdsButtonClick\n"),
              "");
    // Picture and link must come from the same promotion; the click on the picture is checked in
    // the list below.
    EXPECT_EQ(MainMenu::instance->ExitDialog->GetComponent<ExitDialog>()->_adsImage->sprite,
              "owner_promo");
    SceneManager::LoadScene(Scenes::kGunSelection);
    ASSERT_EQ(Run("frames 2\nclick open_link\n"), "");
    // The list is kept across the change of scene, so it holds the three pages opened from the
    // main menu followed by the one from the gun shop.
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://owner.test/privacy", "https://owner.test/store",
                                        "https://owner.test/promo", "https://owner.test/more"}));
}

TEST_F(LinksFile, ABadLinksFileStopsStartUpWithOneLine) {
    // The colon after the scheme is left out, so the text looks much like a link but has no valid
    // scheme.
    Write([](json& j) { j["links"]["privacy"] = "http//owner.test"; });
    const auto data = assets / "data";
    // Runs the real program as its own process, because the exit code and the error output are
    // what is tested here.
    auto r = RunHuntBinary({"--headless", "--seconds", "0", "--data-dir", data.string()});
    EXPECT_EQ(r.code, 1);
    // The whole error output is compared, so a second line or a stray warning would fail the test
    // as well.
    EXPECT_EQ(r.err, "hunt: " + (assets / "links.json").string() +
                         ": links.privacy: \"http//owner.test\" is not an http or https link "
                         "with a host (no spaces)\n");
    // The links have to be checked before anything is written: a refused start must not leave a
    // data folder behind.
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
