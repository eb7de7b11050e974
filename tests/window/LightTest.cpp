// The sun's shadows, the falling snow and the effects' particles, as the GL
// drawer draws them.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/services/Screen.h"
#include "support/WorldFixture.h"
#include "window/GlPicture.h"

namespace {

// Draws small hand-built worlds through the shared GL window and checks pixels of the result: a
// pillar's shadow on a floor, snow against a dark sky, and a burst of particles. The fixture sets
// a fixed sun and ambient light, no fog and a camera pitched down; the tests then change a few
// settings, call Frame to step and draw the world, and compare colours. World points become pixels
// through Seen and At, which work from the camera's pose. GlWindow must have opened without a
// problem, or SetUp skips the test.
GameObject* Solid(MeshShape shape, glm::vec3 size, glm::vec3 at, const std::string& material) {
    GameObject* o = GameObject::Create("solid");
    o->transform.localPosition = at;
    auto* mesh = o->AddComponent<Mesh>();
    mesh->shape = shape;
    mesh->size = size;
    o->AddComponent<Renderer>()->material = material;
    return o;
}

class Light : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A skip here leaves camera null; googletest then leaves out the test body, so nothing
        // follows the pointer.
        if (!GlWindow::Get().problem.empty()) GTEST_SKIP() << GlWindow::Get().problem;
        Screen::width = GlWindow::Get().window.width();
        Screen::height = GlWindow::Get().window.height();
        Materials::Define("white", {{1.0f, 1.0f, 1.0f, 1.0f}, false, false, 0.0f});
        // With no fog, floor at z 12 and floor at z 17 differ by their light alone.
        RenderSettings::fogDensity = 0.0f;
        RenderSettings::skyTop = RenderSettings::skyHorizon = {0.0f, 0.0f, 0.3f};
        RenderSettings::ambient = glm::vec3(0.25f);
        RenderSettings::sunColor = glm::vec3(0.7f);
        RenderSettings::sunDirection = {-1.0f, -1.0f, 0.0f};  // 45 degrees, towards -x
        GameObject* eye = GameObject::Create("camera");
        eye->transform.localPosition = {0, 6, 0};
        eye->transform.SetLocalEulerAngles({25, 0, 0});
        camera = eye->AddComponent<Camera>();
    }
    // Steps before drawing, so that what a test has just changed is in the picture. EXPECT rather
    // than ASSERT, because ASSERT returns without a value and does not compile in a function that
    // returns one.
    Picture Frame() {
        Step();
        Picture p;
        EXPECT_TRUE(p.Take());
        return p;
    }
    // Where a world point shows, as a viewport point.
    glm::vec2 Seen(glm::vec3 p) const {
        const Transform& t = camera->transform();
        const glm::vec3 local = glm::inverse(t.Rotation()) * (p - t.Position());
        const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
        // local.z * tanHalf is half the view's height at the point's depth: a point on the view
        // axis gives (0.5, 0.5), one on the upper edge gives y = 1. The point must lie in front of
        // the camera, with local.z above 0.
        return {0.5f + 0.5f * local.x / (local.z * tanHalf * aspect),
                0.5f + 0.5f * local.y / (local.z * tanHalf)};
    }
    Rgb At(const Picture& p, glm::vec3 world) const {
        const glm::vec2 v = Seen(world);
        // Picture::At clamps to the border, so a point out of view would quietly yield an edge
        // pixel; this makes it a failure.
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << v.x << " " << v.y;
        return p.At(v.x, v.y);
    }
    Camera* camera = nullptr;
};

// A pillar on open ground with the sun at 45 degrees from +x: its shadow lies
// along -x from its foot, as long as it is tall.
TEST_F(Light, ThePillarsShadowDarkensTheGroundBesideItAndOnlyWithShadowsOn) {
    Solid(MeshShape::Box, {100, 0.2f, 100}, {0, -0.1f, 20}, "white");
    Solid(MeshShape::Box, {1, 4, 1}, {3, 2, 12}, "white");
    // The pillar's left face stands at x = 2.5 and its top is 4 up, so at 45 degrees the shadow
    // ends at x = -1.5, between z 11.5 and 12.5. That puts shaded inside it, far one unit past its
    // end and open well to the side.
    const glm::vec3 shaded{0.5f, 0, 12}, open{0.5f, 0, 17}, far{-2.5f, 0, 12};

    RenderSettings::shadowStrength = 1.0f;
    const Picture on = Frame();
    EXPECT_LT(At(on, shaded).Sum() + 60, At(on, open).Sum()) << "in the pillar's shadow";
    EXPECT_LT(Difference(At(on, far), At(on, open)), 12) << "past the shadow's end, lit again";

    RenderSettings::shadowStrength = 0.0f;
    const Picture off = Frame();
    EXPECT_LT(Difference(At(off, shaded), At(off, open)), 12);
    EXPECT_LT(off.stats().drawCalls, on.stats().drawCalls) << "no depth pass without shadows";
}

// The shadow map covers the area round the camera: a pillar far outside it
// casts nothing where the camera looks.
TEST_F(Light, ACasterOutsideTheShadowAreaIsLeftOut) {
    Solid(MeshShape::Box, {100, 0.2f, 100}, {0, -0.1f, 20}, "white");
    Solid(MeshShape::Box, {1, 4, 1}, {3, 2, 12}, "white");
    RenderSettings::shadowStrength = 1.0f;
    // The floor point at z 12 is about 13.4 from the camera at height 6, more than twice this
    // distance.
    RenderSettings::shadowDistance = 6.0f;  // the pillar's shadow starts beyond it
    const Picture p = Frame();
    EXPECT_LT(Difference(At(p, {0.5f, 0, 12}), At(p, {0.5f, 0, 17})), 12);
}

// Counts the bright points on a grid of about 4,900 samples; 300 is out of a possible 765.
int Bright(const Picture& p) {
    int n = 0;
    for (float y = 0.02f; y < 1.0f; y += 0.02f)
        for (float x = 0.01f; x < 1.0f; x += 0.01f)
            if (p.At(x, y).Sum() > 300) ++n;
    return n;
}

TEST_F(Light, SnowFallsAroundTheCameraOnlyWhenTheSceneHasFlakes) {
    RenderSettings::sunColor = glm::vec3(1.0f);
    RenderSettings::ambient = glm::vec3(0.6f);
    // Nothing solid stands in this scene, so once the bare sky counts 0, bright points in the next
    // picture come from the flakes.
    RenderSettings::snowFlakes = 0;
    EXPECT_EQ(Bright(Frame()), 0) << "a dark sky, no snow";

    RenderSettings::snowFlakes = 6000;
    RenderSettings::snowFlakeSize = 0.15f;
    const Picture first = Frame();
    EXPECT_GT(Bright(first), 20);
    RunFor(0.5);
    const Picture later = Frame();
    int moved = 0;
    for (float y = 0.02f; y < 1.0f; y += 0.02f)
        for (float x = 0.01f; x < 1.0f; x += 0.01f)
            if (Difference(first.At(x, y), later.At(x, y)) > 60) ++moved;
    EXPECT_GT(moved, 10) << "the flakes fell";
}

TEST_F(Light, AnEffectsParticlesAreDrawnWhereItIsAndOnlyWithASize) {
    GameObject* effect = GameObject::Create("effect");
    effect->transform.localPosition = camera->ViewportToWorldPoint({0.5f, 0.5f, 8.0f});
    auto* burst = effect->AddComponent<ParticleSystem>();
    burst->loop = false;
    burst->burst = 5;
    // With no steady rate and no speed, the burst is the only source and its particles stay at the
    // effect, in the centre of the view.
    burst->rateOverTime = 0;
    burst->startSpeed = 0;
    burst->startLifetime = 5;
    burst->color = {1.0f, 0.8f, 0.4f, 1.0f};
    burst->additive = true;
    burst->startSize = 0.0f;
    EXPECT_LT(Frame().Centre().Sum(), 150) << "no size, not drawn";
    // Start and end size are equal, so the particles' age does not change how large they show.
    burst->startSize = burst->endSize = 1.0f;
    const Picture p = Frame();
    EXPECT_GT(p.Centre().r, 200);
    EXPECT_LT(p.At(0.1f, 0.9f).Sum(), 150);
}

}  // namespace
