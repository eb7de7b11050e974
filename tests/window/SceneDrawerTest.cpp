/*
 * Checks the GL scene drawer by the pixels and statistics of real frames, and the shape geometry
 * behind it by arithmetic on its triangles, which needs no window. A drawing test builds a world
 * from Shape, AddCamera and AddAnimal, then steps it and has a Picture draw and read it back. The
 * window and drawer are shared by the whole program through GlWindow, so render settings are set
 * anew by the tests that depend on them. The fixtures look at GlWindow's problem first and skip
 * when no GL could be had.
 */
#include "platform/window/SceneDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/services/Screen.h"
#include "platform/window/GlShapes.h"
#include "platform/window/Window.h"
#include "support/SceneFixture.h"
#include "support/WorldFixture.h"
#include "window/VirtualDisplay.h"

namespace {

// Small, so that the software renderer keeps the tests quick.
constexpr int kWidth = 320, kHeight = 180;

// Channels run from 0 to 255 but are held as int, so that sums and differences neither wrap nor go
// unsigned.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

// Adds up the channels' distances, so hue counts as well as brightness: pure red against pure blue
// gives 510, though their Sum is the same.
int Difference(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// One window and drawer for the whole program: opening a GL context per test
// is slow. The offscreen driver needs no X server; Xvfb is the fallback.
struct GlWindow {
    // Usable only while problem is empty; otherwise problem holds the reason, which the fixtures
    // print as they skip.
    Window window;
    SceneDrawer drawer;
    std::string problem;

    // The static is filled on the first call and kept until the program ends. A failed opening is
    // kept too, so later tests skip at once instead of trying again.
    static GlWindow& Get() {
        static std::unique_ptr<GlWindow> shared = [] {
            auto w = std::make_unique<GlWindow>();
            w->Open();
            return w;
        }();
        return *shared;
    }

    void Open() {
        std::string error;
        const char* old = std::getenv("SDL_VIDEODRIVER");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        const std::optional<std::string> before =
            old ? std::optional<std::string>(old) : std::nullopt;
        // Only for this window: other tests may want a real X window.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        bool open = window.Open(kWidth, kHeight, error);
        // Put back before the result is looked at, so the variable is restored on failure as well
        // and the second attempt below does not ask for the offscreen driver again.
        if (before)
            setenv("SDL_VIDEODRIVER", before->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        if (!open) {
            std::string why;
            if (!VirtualDisplay::Shared(why)) {
                problem = "no offscreen GL (" + error + ") and no virtual display (" + why + ")";
                return;
            }
            if (!window.Open(kWidth, kHeight, error)) {
                problem = "no GL window: " + error;
                return;
            }
        }
        // Comes last because the drawer's GL work needs the context that an open window brings.
        if (!drawer.Init(error)) problem = "the drawer does not start: " + error;
    }
};

// The drawer's picture of the current world: a frame stepped, drawn and read.
class Picture {
  public:
    // Does not step the world; the fixtures' Frame does that first. The statistics are copied, so
    // an earlier picture keeps its own numbers after later frames are drawn.
    bool Take() {
        GlWindow& gl = GlWindow::Get();
        width_ = gl.window.width();
        height_ = gl.window.height();
        gl.drawer.Draw(width_, height_);
        stats_ = gl.drawer.LastFrame();
        std::string error;
        return ReadFramebufferRgb(width_, height_, pixels_, error);
    }
    // x and y in [0, 1] from the bottom left, as a viewport point.
    Rgb At(float x, float y) const {
        // The clamp matters at 1.0, which would land one past the last column: 320 becomes 319.
        const int px = std::clamp(static_cast<int>(x * static_cast<float>(width_)), 0, width_ - 1);
        const int py =
            std::clamp(static_cast<int>((1.0f - y) * static_cast<float>(height_)), 0, height_ - 1);
        // Rows are stored from the top, hence the 1 - y above, with three bytes a pixel and no
        // padding. At 320 by 180 the centre is column 160 of row 90, so i = (90 * 320 + 160) * 3 =
        // 86880. A picture must have been taken first, as an empty pixels_ has nothing to index.
        const size_t i = (static_cast<size_t>(py) * width_ + px) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb Centre() const { return At(0.5f, 0.5f); }
    Rgb Mean() const {
        long r = 0, g = 0, b = 0;
        for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
            r += pixels_[i];
            g += pixels_[i + 1];
            b += pixels_[i + 2];
        }
        // At least 1, so a picture without pixels averages to black instead of dividing by zero.
        const long n = std::max<long>(1, static_cast<long>(pixels_.size() / 3));
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    const SceneDrawer::Stats& stats() const { return stats_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
    SceneDrawer::Stats stats_;
};

// The position is relative to the parent when there is one. Only some parts of size are given for
// some shapes: a capsule takes its width across in x and its height in y, a plane its sides in x
// and z.
GameObject* Shape(MeshShape shape, glm::vec3 size, glm::vec3 at, const std::string& material,
                  GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create("shape", parent);
    o->transform.localPosition = at;
    auto* mesh = o->AddComponent<Mesh>();
    mesh->shape = shape;
    mesh->size = size;
    o->AddComponent<Renderer>()->material = material;
    return o;
}

Camera* AddCamera(glm::vec3 at = {0, 1.5f, 0}, glm::vec3 euler = {0, 0, 0}) {
    GameObject* o = GameObject::Create("camera");
    o->transform.localPosition = at;
    o->transform.SetLocalEulerAngles(euler);
    return o->AddComponent<Camera>();
}

// An animal of eight parts as the level's animals are built: body, head, neck,
// tail and four legs.
void AddAnimal(glm::vec3 at, const std::string& material) {
    // The root has neither Mesh nor Renderer, so an animal adds eight drawn objects, not nine. The
    // body capsule is tipped to lie along z with its underside at 0.8, and the legs reach from 0
    // to 1.0, so they end inside it.
    GameObject* root = GameObject::Create("animal");
    root->transform.localPosition = at;
    Shape(MeshShape::Capsule, {0.8f, 2.0f, 0}, {0, 1.2f, 0}, material, root)
        ->transform.SetLocalEulerAngles({90, 0, 0});
    Shape(MeshShape::Sphere, {0.5f, 0, 0}, {0, 1.8f, 1.1f}, material, root);
    Shape(MeshShape::Cylinder, {0.2f, 0.6f, 0}, {0, 1.5f, 0.9f}, material, root);
    Shape(MeshShape::Cone, {0.15f, 0.5f, 0}, {0, 1.3f, -1.1f}, material, root);
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.6f, 0.6f})
            Shape(MeshShape::Box, {0.15f, 1.0f, 0.15f}, {x, 0.5f, z}, material, root);
}

class SceneDrawerTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        if (!GlWindow::Get().problem.empty()) GTEST_SKIP() << GlWindow::Get().problem;
        Screen::width = GlWindow::Get().window.width();
        Screen::height = GlWindow::Get().window.height();
        // "red" and "aimed" differ in the second flag alone, so a change between their pictures
        // comes from that flag.
        Materials::Define("red", {{0.9f, 0.1f, 0.1f, 1.0f}, false, false, 0.0f});
        Materials::Define("aimed", {{0.9f, 0.1f, 0.1f, 1.0f}, false, true, 0.0f});
        Materials::Define("white", {{1.0f, 1.0f, 1.0f, 1.0f}, false, false, 0.0f});
        Materials::Define("grass", {{0.3f, 0.6f, 0.2f, 1.0f}, false, false, 0.0f});
        Materials::Define("glow", {{1.0f, 1.0f, 1.0f, 1.0f}, true, false, 0.0f});
        Materials::Define("glass", {{0.1f, 0.1f, 0.9f, 0.5f}, true, false, 0.0f});
        RenderSettings::fogDensity = 0.0f;  // colours as lit, at any distance
    }

    Picture Frame() {
        Step();
        Picture p;
        EXPECT_TRUE(p.Take());
        return p;
    }
};

}  // namespace

TEST_F(SceneDrawerTest, WithoutACameraOnlyTheSkyIsDrawnAndAZeroSizeDrawsNothing) {
    RenderSettings::skyTop = RenderSettings::skyHorizon = {0.0f, 0.5f, 1.0f};
    // Large and near enough to fill the view of a camera at the origin, so a blue centre shows
    // that it was left out.
    Shape(MeshShape::Box, {50, 50, 1}, {0, 0, 10}, "red");
    const Picture p = Frame();
    EXPECT_EQ(p.stats().objects, 0);
    EXPECT_NEAR(p.Centre().b, 255, 3);
    EXPECT_LT(p.Centre().r, 20);

    GlWindow::Get().drawer.Draw(0, kHeight);
    GlWindow::Get().drawer.Draw(kWidth, -1);
    // The statistics must tell of the refused draw, not of the frame before it.
    EXPECT_EQ(GlWindow::Get().drawer.LastFrame().drawCalls, 0);
}

// The centre of the view is where the aim ray goes: a point placed through the
// camera's own viewport mapping is drawn at that viewport point, also with the
// camera turned and pitched.
TEST_F(SceneDrawerTest, ShapesAppearWhereTheCameraMapsTheirViewportPoint) {
    struct Case {
        glm::vec3 euler;
        float x, y;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0.5f, 0.5f},    {{0, 0, 0}, 0.8f, 0.5f},      {{0, 0, 0}, 0.5f, 0.85f},
        {{-20, 35, 0}, 0.2f, 0.3f}, {{10, -120, 0}, 0.75f, 0.6f}, {{0, 90, 15}, 0.3f, 0.7f},
    };
    // Neither the sky nor an unlit background has any red here, so the red channel alone tells the
    // white sphere from what is around it.
    RenderSettings::skyTop = RenderSettings::skyHorizon = {0.0f, 0.0f, 1.0f};
    RenderSettings::sunColor = glm::vec3(0.0f);  // no sun's glow in the sky
    Camera* camera = AddCamera({3, 2, -4});
    GameObject* sphere = Shape(MeshShape::Sphere, {1.0f, 0, 0}, {0, 0, 0}, "glow");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y << " "
                                        << c.euler.z << " at " << c.x << " " << c.y);
        camera->transform().SetLocalEulerAngles(c.euler);
        sphere->transform.localPosition = camera->ViewportToWorldPoint({c.x, c.y, 12.0f});
        const Picture p = Frame();
        EXPECT_GT(p.At(c.x, c.y).r, 200);  // the white sphere, not the blue sky
        // The point half a view away, wrapped round: (0.8, 0.5) is checked against (0.3, 0.0). It
        // keeps a mapping that fills the whole view with white from passing.
        EXPECT_LT(p.At(std::fmod(c.x + 0.5f, 1.0f), std::fmod(c.y + 0.5f, 1.0f)).r, 20);
        EXPECT_EQ(p.stats().objects, 1);
    }
}

TEST_F(SceneDrawerTest, TheOutsideOfAShapeIsDrawnAndItsInsideIsNot) {
    RenderSettings::skyTop = RenderSettings::skyHorizon = {0.0f, 0.0f, 1.0f};
    // Lit from the camera: the near side bright, the far side's inner faces dark.
    RenderSettings::ambient = glm::vec3(0.1f);
    // The direction is the way the light travels, so +z shines from the camera onto the sphere's
    // near side.
    RenderSettings::sunDirection = {0, 0, 1};
    AddCamera({0, 0, 0});
    GameObject* sphere = Shape(MeshShape::Sphere, {4, 0, 0}, {0, 0, 10}, "white");
    EXPECT_GT(Frame().Centre().r, 100);

    sphere->transform.localPosition = glm::vec3(0.0f);  // around the camera
    // The sky has no red, while an inner face lit by ambient alone would show about 0.1 * 255 =
    // 25, over the limit. Only leaving the inside out passes.
    EXPECT_LT(Frame().Centre().r, 20);

    // A mirrored object keeps its outside out.
    sphere->transform.localPosition = glm::vec3(0, 0, 10);
    // A negative scale reverses the triangles' winding on screen. If the drawer did not allow for
    // it, the near side would be dropped as a back face and the sky would show.
    sphere->transform.localScale = glm::vec3(-1, 1, 1);
    EXPECT_GT(Frame().Centre().r, 100);
}

TEST_F(SceneDrawerTest, TheSunLightsWhatFacesIt) {
    RenderSettings::ambient = {0.2f, 0.2f, 0.2f};
    RenderSettings::sunColor = {0.8f, 0.8f, 0.8f};
    AddCamera({0, 3, 0}, {60, 0, 0});  // looking down at the floor
    Shape(MeshShape::Plane, {40, 0, 40}, {0, 0, 5}, "white");
    RenderSettings::sunDirection = {0, -1, 0};
    const Rgb lit = Frame().Centre();
    // Now the light comes from below, and the floor's upper side turns away from it: 0.2 * 255 =
    // 51 is left. In the frame before, 0.2 + 0.8 gave full white.
    RenderSettings::sunDirection = {0, 1, 0};
    const Rgb unlit = Frame().Centre();
    EXPECT_GT(lit.r, 230);
    EXPECT_NEAR(unlit.r, 51, 4);  // ambient only
}

TEST_F(SceneDrawerTest, AnAnimalAtTheCentreChangesTheCentreAndTheAimedOneGlows) {
    AddCamera({0, 1.5f, 0});
    Shape(MeshShape::Plane, {200, 0, 200}, {0, 0, 0}, "grass");
    // The same view without the animal, as the colour that the centre has to depart from.
    const Rgb empty = Frame().Centre();

    GameObject* body = Shape(MeshShape::Capsule, {1.0f, 2.5f, 0}, {0, 1.5f, 8}, "red");
    body->transform.SetLocalEulerAngles({0, 0, 90});  // lying across the view
    const Picture plain = Frame();
    EXPECT_GT(Difference(plain.Centre(), empty), 100);
    EXPECT_GT(plain.Centre().r, 2 * plain.Centre().g);

    body->GetComponent<Renderer>()->material = "aimed";
    const Picture aimed = Frame();
    EXPECT_GT(aimed.Centre().g, plain.Centre().g + 40);  // red turned toward orange-yellow
    EXPECT_GT(aimed.Centre().Sum(), plain.Centre().Sum());
    // The glow also rims it just past its outline, over the grass: a pixel
    // above its top edge at 8 m.
    const float edge = 0.5f + 0.5f * 0.5f / (8.0f * std::tan(glm::radians(30.0f)));
    // A little over one pixel higher: in a window 180 high this gives 0.561, which is row 79,
    // while the edge itself falls in row 80.
    const float above = edge + 1.2f / static_cast<float>(Screen::height);
    EXPECT_GT(aimed.At(0.5f, above).r, plain.At(0.5f, above).r + 60);
}

TEST_F(SceneDrawerTest, AHalfTransparentShapeShowsWhatIsBehindIt) {
    AddCamera({0, 0, 0});
    Shape(MeshShape::Box, {4, 4, 1}, {0, 0, 12}, "red");
    Shape(MeshShape::Box, {4, 4, 0.1f}, {0, 0, 6}, "glass");
    const Rgb c = Frame().Centre();
    // The glass has only 0.1 of red and the box only 0.1 of blue, each about 26 of 255, so neither
    // could pass both limits alone. Both colours must be blended at the centre.
    EXPECT_GT(c.r, 60);
    EXPECT_GT(c.b, 60);
}

TEST_F(SceneDrawerTest, NightVisionMakesTheViewGreen) {
    Camera* camera = AddCamera({0, 1.5f, 0});
    Shape(MeshShape::Plane, {200, 0, 200}, {0, 0, 0}, "white");
    AddAnimal({0, 0, 8}, "red");
    const Rgb day = Frame().Mean();
    // The plain view must not be green already, or the checks on the filter would prove nothing.
    EXPECT_GT(day.b, day.g / 2);

    camera->filter = Camera::Filter::NightVision;
    const Picture night = Frame();
    const Rgb mean = night.Mean();
    EXPECT_GT(mean.g, 60);
    EXPECT_GT(mean.g, 2 * mean.r);
    EXPECT_GT(mean.g, 2 * mean.b);
    // Still a picture: the animal stands out from the ground around it.
    EXPECT_GT(Difference(night.At(0.5f, 0.47f), night.At(0.1f, 0.2f)), 20);
}

TEST_F(SceneDrawerTest, AThousandAnimalsAndTreesTakeAFewDrawCalls) {
    AddCamera({0, 40, -80}, {25, 0, 0});
    Shape(MeshShape::Plane, {400, 0, 400}, {0, 0, 0}, "grass");
    // Forty to a row, 4 apart: animal 0 stands at x -80, z 0 and animal 999 at x 76, z 96. The
    // trees start behind them at z 110.
    for (int i = 0; i < 1000; ++i)
        AddAnimal({static_cast<float>(i % 40) * 4.0f - 80.0f, 0, static_cast<float>(i / 40) * 4.0f},
                  i % 3 == 0 ? "red" : "white");
    for (int i = 0; i < 100; ++i) {
        const glm::vec3 at{static_cast<float>(i % 10) * 16.0f - 80.0f, 0,
                           110.0f + static_cast<float>(i / 10) * 6.0f};
        Shape(MeshShape::Cylinder, {0.5f, 4, 0}, at + glm::vec3(0, 2, 0), "white");
        Shape(MeshShape::Cone, {3, 5, 0}, at + glm::vec3(0, 6, 0), "grass");
    }
    const Picture p = Frame();
    // One ground, eight parts for each animal and two for each tree make 8201 objects. Fewer than
    // 100 calls for them is only possible if many objects share a call.
    EXPECT_EQ(p.stats().objects, 1 + 1000 * 8 + 200);
    EXPECT_LT(p.stats().drawCalls, 100);
}

TEST_F(SceneDrawerTest, AGroundThatCannotBeDrawnIsWarnedAboutOnce) {
    AddCamera({0, 1.5f, 0});
    auto field = std::make_shared<HeightField>();
    field->samples = 8;
    field->heights.assign(10, 0.0f);  // 64 needed
    GameObject* ground = GameObject::Create("ground");
    auto* mesh = ground->AddComponent<Mesh>();
    mesh->shape = MeshShape::Ground;
    // Eight samples a side need 64 heights, and this field has 10.
    mesh->ground = field;
    ground->AddComponent<Renderer>()->material = "grass";
    Frame();
    // The second frame meets the same bad field again; with one frame alone, a warning on every
    // frame would look the same as a single one.
    Frame();
    int warned = 0;
    for (const std::string& line : Debug::Warnings())
        if (line.find("only 10 heights") != std::string::npos) ++warned;
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(Frame().stats().objects, 0);
}

TEST_F(SceneDrawerTest, AScreenshotIsAPngOfTheWindowAndAMissingFolderIsRefused) {
    AddCamera();
    // Something must be drawn before the framebuffer is saved.
    Frame();
    const int w = GlWindow::Get().window.width(), h = GlWindow::Get().window.height();
    const std::string file = (dataDir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(SaveFramebufferPng(file, w, h, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Enough to reach the image size: in a PNG the width lies at byte 16 and the height at byte
    // 20, both with the high byte first.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(be32(16), w);
    EXPECT_EQ(be32(20), h);

    const std::string nowhere = (dataDir / "no such folder" / "shot.png").string();
    // The folder must not be made on the way; the error has to say that it is missing.
    EXPECT_FALSE(SaveFramebufferPng(nowhere, w, h, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    // The path is good here, so the refusal can only come from the zero width.
    EXPECT_FALSE(SaveFramebufferPng(file, 0, h, error));
}

// The shapes' triangles, without a GPU.
TEST(GlShapesTest, EveryTriangleOfAClosedShapeFacesOutward) {
    struct Case {
        const char* name;
        ShapeGeometry geometry;
    };
    const ShapeDetail low = ShapeDetail::Low;
    const Case cases[] = {{"box", GlShapes::Box()},
                          {"sphere", GlShapes::Sphere()},
                          {"low sphere", GlShapes::Sphere(low)},
                          {"cylinder", GlShapes::Cylinder()},
                          {"low cylinder", GlShapes::Cylinder(low)},
                          {"cone", GlShapes::Cone()},
                          {"low cone", GlShapes::Cone(low)},
                          {"capsule", GlShapes::Capsule(3)},
                          {"low capsule", GlShapes::Capsule(3, low)},
                          {"short capsule", GlShapes::Capsule(0.5f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.geometry.vertices;
        const auto& idx = c.geometry.indices;
        ASSERT_EQ(idx.size() % 3, 0u);
        // Counted over the whole shape, so a wrong one fails once with a number instead of once
        // for each triangle.
        int inward = 0, outside = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            // Stops the test before a bad index is used to read the vertices below.
            ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size());
            const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                            c3 = v[idx[i + 2]].position;
            // Points to the side from which the corners run counter-clockwise. For (1,0,0),
            // (0,1,0), (0,0,1) it is (1,1,1), and its dot product with the triangle's middle is 1,
            // so that one faces outward.
            const glm::vec3 n = glm::cross(b - a, c3 - a);
            if (glm::length(n) < 1e-7f) continue;                 // the pole's slivers
            if (glm::dot(n, (a + b + c3) / 3.0f) <= 0) ++inward;  // convex, around the origin
            if (glm::dot(n, v[idx[i]].normal) <= 0) ++outside;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(outside, 0);  // the normals agree with the winding
    }
}

TEST(GlShapesTest, ACapsuleKeepsRoundEndsAtAnyHeight) {
    for (float height : {1.0f, 2.0f, 7.5f}) {
        const ShapeGeometry g =
            GlShapes::Capsule(height, height > 5 ? ShapeDetail::Low : ShapeDetail::Full);
        // Half the length of the straight part. A height of 1 leaves 0, a plain sphere, and 7.5
        // leaves 3.25, with the ends reaching 3.75 up and down.
        const float half = height * 0.5f - 0.5f;
        float lowest = 0, highest = 0;
        for (const ShapeVertex& v : g.vertices) {
            // Every point is half a unit from the axis segment between the end centres.
            const glm::vec3 nearest{0, std::clamp(v.position.y, -half, half), 0};
            EXPECT_NEAR(glm::distance(v.position, nearest), 0.5f, 1e-4f) << height;
            lowest = std::min(lowest, v.position.y);
            highest = std::max(highest, v.position.y);
        }
        EXPECT_NEAR(highest - lowest, height, 1e-4f);
    }
}

TEST(GlShapesTest, AGroundFollowsItsHeightsAndRefusesAFieldItCannotDraw) {
    HeightField slope;
    slope.samples = 3;
    slope.extent = 2;
    slope.heights = {0, 1, 2, 0, 1, 2, 0, 1, 2};  // rising along +X
    ShapeGeometry g;
    std::string problem;
    ASSERT_TRUE(GlShapes::Ground(slope, g, problem)) << problem;
    ASSERT_EQ(g.vertices.size(), 9u);
    // Heights run along x first, then z. An extent of 2 puts three samples at -1, 0 and 1, so
    // index 2 is the far x end of the first row, with height 2.
    EXPECT_EQ(g.vertices[2].position, glm::vec3(1, 2, -1));
    for (const ShapeVertex& v : g.vertices) {
        // The slope rises 1 for each 1 along x, so the normal is about (-0.71, 0.71, 0). The
        // border is checked too: a slope halved there would lean only 0.45 and fail.
        EXPECT_LT(v.normal.x, -0.5f);  // leaning back down the slope
        EXPECT_GT(v.normal.y, 0.5f);
        EXPECT_NEAR(v.normal.z, 0.0f, 1e-5f);
    }
    for (size_t i = 0; i < g.indices.size(); i += 3) {
        const glm::vec3 a = g.vertices[g.indices[i]].position;
        const glm::vec3 n = glm::cross(g.vertices[g.indices[i + 1]].position - a,
                                       g.vertices[g.indices[i + 2]].position - a);
        EXPECT_GT(n.y, 0.0f);  // facing up
    }

    struct Bad {
        int samples;
        size_t heights;
        float extent;
        const char* says;
    };
    // Each case breaks one rule and the message must name it; a side of 4 needs 16 heights and
    // gets 15, for instance. The oversized field has no heights either, so its side must be judged
    // before its heights are counted. NAN compares false with everything, so a check for extent <=
    // 0 alone would let it through.
    for (const Bad& bad : {Bad{1, 1, 10, "1 samples"}, Bad{4, 15, 10, "only 15 heights"},
                           Bad{GlShapes::kMostGroundSamples + 1, 0, 10, "2 to"},
                           Bad{2, 4, 0, "extent"}, Bad{2, 4, NAN, "extent"}}) {
        HeightField field;
        field.samples = bad.samples;
        field.extent = bad.extent;
        field.heights.assign(bad.heights, 0.0f);
        // Emptied so that a message from the case before cannot satisfy this one.
        problem.clear();
        EXPECT_FALSE(GlShapes::Ground(field, g, problem)) << bad.says;
        EXPECT_NE(problem.find(bad.says), std::string::npos) << problem;
    }
}

// Repeats the skip and the screen size of SceneDrawerTest, as its base is the fixture that plays
// whole scenes.
class SceneDrawerGameTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (!GlWindow::Get().problem.empty()) GTEST_SKIP() << GlWindow::Get().problem;
        Screen::width = GlWindow::Get().window.width();
        Screen::height = GlWindow::Get().window.height();
    }
};

TEST_F(SceneDrawerGameTest, AHuntReadsAsSkyAboveGroundWithThingsOnIt) {
    Play(1, 0, 1);
    ASSERT_EQ(Run(kStartLevel), "");
    // Lets the started level run for some frames before it is looked at.
    Step(30);
    Picture p;
    ASSERT_TRUE(p.Take());
    EXPECT_GT(p.stats().objects, 20);
    EXPECT_GT(Difference(p.At(0.5f, 0.97f), p.At(0.5f, 0.03f)), 60);  // sky and ground
    // Not a flat picture: many different colours along the middle row.
    std::vector<Rgb> seen;
    for (int i = 0; i < 64; ++i) {
        const Rgb c = p.At(static_cast<float>(i) / 64.0f, 0.5f);
        bool known = false;
        // A colour counts as new only if it is at least 12 from every one kept so far, so slight
        // shading of one surface does not add up to many colours. At least five must remain.
        for (const Rgb& s : seen) known = known || Difference(s, c) < 12;
        if (!known) seen.push_back(c);
    }
    EXPECT_GT(seen.size(), 4u);
}
