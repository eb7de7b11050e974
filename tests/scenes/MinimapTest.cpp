// The hunt's minimap: an icon for every living animal at its bearing from the
// view, turning with it, one fewer after a kill; trees and rocks of the place
// shown as dots; the map clear of what the player reads and presses.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/kits/DamageManagerBase.h"
#include "platform/kits/Minimap.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Selection.h"
#include "support/SceneFixture.h"

namespace {

class MinimapTest : public SceneFixture {
  protected:
    Minimap* Map() {
        GameObject* o = GameObject::Find("Canvas/Hud/minimap");
        return o ? o->GetComponent<Minimap>() : nullptr;
    }
    // The living animals of the scene, by name.
    static std::map<std::string, GameObject*> Living() {
        std::map<std::string, GameObject*> living;
        for (DamageManagerBase* h : GameObject::FindObjectsOfType<DamageManagerBase>())
            if (h->gameObject()->tag == "Animal" && h->isActiveAndEnabled() && h->hp >= 1)
                living[h->gameObject()->name] = h->gameObject();
        return living;
    }
    // The bearing of a ground point from the view, clockwise from ahead.
    static float Bearing(const GameObject& view, const glm::vec3& p) {
        const glm::vec3 f = view.transform.Forward();
        const glm::vec2 ahead = glm::normalize(glm::vec2(f.x, f.z));
        const glm::vec2 d{p.x - view.transform.Position().x, p.z - view.transform.Position().z};
        return std::atan2(ahead.y * d.x - ahead.x * d.y, glm::dot(ahead, d));
    }
    void ExpectIconsAtTheirBearings(Minimap& map) {
        const Minimap::Picture picture = map.Draw();
        ASSERT_TRUE(picture.shown);
        const auto living = Living();
        ASSERT_EQ(picture.icons.size(), living.size());
        for (const Minimap::Mark& m : picture.icons) {
            ASSERT_TRUE(living.count(m.object->name)) << m.object->name;
            const float expected = Bearing(*map.view, m.object->transform.Position());
            EXPECT_NEAR(std::atan2(m.at.x, m.at.y), expected, 1e-3f) << m.object->name;
            EXPECT_LE(glm::length(m.at), 1.0f + 1e-5f);
        }
    }
};

TEST_F(MinimapTest, AnIconPerLivingAnimalAtItsBearingTurningWithTheViewOneFewerAfterAKill) {
    Play(Selection::kDinosaur, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    Minimap* map = Map();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(Living().size(), 2u);
    ExpectIconsAtTheirBearings(*map);

    // Looking at a raptor puts its icon straight ahead, whichever way it stood.
    for (const char* name : {"Raptor_1", "Raptor_2"}) {
        ASSERT_EQ(Run(std::string("aim ") + name + "\nframes 1\n"), "");
        ExpectIconsAtTheirBearings(*map);
        for (const Minimap::Mark& m : map->Draw().icons)
            if (m.object->name == name) {
                EXPECT_NEAR(m.at.x, 0.0f, 0.02f) << name;
                EXPECT_GT(m.at.y, 0.0f) << name;
            }
    }

    ASSERT_EQ(Run("aim Raptor_1\nframes 1\npress Fire1\nframes 3\n"), "");
    ASSERT_EQ(Living().count("Raptor_1"), 0u);
    EXPECT_EQ(map->Draw().icons.size(), 1u);
    ExpectIconsAtTheirBearings(*map);
}

TEST_F(MinimapTest, ShowsTheGroundsColourAndTheTreesOfThePlaceItIsIn) {
    for (int environment : {Selection::kJungle, Selection::kSnow}) {
        SCOPED_TRACE(environment);
        Restart();
        Play(Selection::kDeer, environment, 1);
        ASSERT_EQ(Run(kStartLevel), "");
        const Minimap::Picture picture = Map()->Draw();
        const glm::vec4 ground =
            Materials::Find(GameObject::Find("Ground")->GetComponent<Renderer>()->DrawnMaterial())
                .color;
        EXPECT_EQ(glm::vec3(picture.ground), glm::vec3(ground));
        EXPECT_GT(picture.dots.size(), 5u);
        for (const Minimap::Dot& d : picture.dots) EXPECT_LT(glm::length(d.at), 1.0f);
    }
}

// Nothing the player reads or presses in a window lies under the map.
TEST_F(MinimapTest, LiesClearOfTheHudsTextsAndButtons) {
    Play(Selection::kSafari, Selection::kJungle, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    const Widget::Rect map = Map()->rect;
    auto overlaps = [&map](const Widget::Rect& r) {
        return map.x < r.x + r.w && r.x < map.x + map.w && map.y < r.y + r.h && r.y < map.y + map.h;
    };
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        if (b->isActiveAndEnabled()) {
            EXPECT_FALSE(overlaps(b->rect)) << b->gameObject()->Path();
        }
    }
    for (Text* t : GameObject::FindObjectsOfType<Text>()) {
        if (t->isActiveAndEnabled() && t->text.find_first_not_of(' ') != std::string::npos) {
            EXPECT_FALSE(overlaps(t->rect)) << t->gameObject()->Path();
        }
    }
}

}  // namespace
