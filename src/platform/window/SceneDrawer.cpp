/*
 * Draws the world through the active camera with OpenGL, and reads the window's picture back or
 * saves it as a PNG. Init builds the shaders and shared meshes and must succeed before Draw does
 * anything. Draw paints the sky, then Gather walks the world, drops what is out of view and groups
 * the rest into batches of like look, which DrawObjects uploads as one instance buffer and draws.
 * With night vision all this goes to an offscreen texture, and a last pass filters it into the
 * framebuffer that was bound on entry.
 */
#include "platform/window/SceneDrawer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/norm.hpp>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/window/DriverAllocations.h"
#include "platform/window/GlMesh.h"
#include "platform/window/GlShader.h"
#include "platform/window/GlShapes.h"
#include "platform/window/GlTarget.h"

namespace {

// iModel is a mat4 and takes locations 2 to 5, one per column, which is why iNormal0 starts at 6.
// The normal matrix comes ready-made per instance, and its result is normalized here because
// scaling changes lengths. uInflate is multiplied by the distance to the camera, so the shell
// looks about equally wide near and far; at 0 the vertex is not moved.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uInflate;  // the outline shell: metres out per metre away
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    world.xyz += n * (uInflate * distance(world.xyz, uCameraPosition));
    vWorld = world.xyz;
    vNormal = n;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uUnlit;
uniform float uOutline;
uniform float uShininess;
uniform float uShell;
out vec4 fragColor;
const vec3 kGlow = vec3(1.0, 0.72, 0.15);
void main() {
    if (uShell > 0.5) {
        fragColor = vec4(kGlow, 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = uCameraPosition - vWorld;
    float distanceAway = length(toEye);
    vec3 v = toEye / max(distanceAway, 1e-4);
    vec3 c = vColor.rgb;
    if (uUnlit < 0.5) {
        vec3 l = normalize(-uSunDirection);
        float diffuse = max(dot(n, l), 0.0);
        // Faces turned down get less of the sky's light, so shapes in shade keep their form.
        vec3 shaded = c * (uAmbient * (0.8 + 0.2 * n.y) + uSunColor * diffuse);
        if (uShininess > 0.0 && diffuse > 0.0) {
            vec3 h = normalize(l + v);
            float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uShininess));
            shaded += uSunColor * specular * uShininess * 0.6;
        }
        // A soft knee instead of a clip, so a bright lit colour keeps its shading.
        vec3 over = max(shaded - 0.8, 0.0);
        c = min(shaded, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    }
    if (uOutline > 0.5) {
        float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
        c = c * 1.35 + kGlow * (0.2 + 0.8 * rim);
    }
    float fog = clamp(exp(-uFogDensity * distanceAway), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, c, fog), vColor.a);
}
)";

// One triangle over the whole view; vNdc is the point in [-1, 1].
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Rebuilds the view ray of each pixel from the camera's axes, so the sky needs no geometry of its
// own. The clamp on d.y gives directions below the horizon the horizon colour before the sun is
// added. At d.y 0.25 the mix is 0.25 to the power 0.6, about 0.44 of the way to the top colour.
// The high power makes the small sun disc, the low one its wide halo.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;  // half the view's width and height at one metre
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
    vec3 c = mix(uSkyHorizon, uSkyTop, pow(clamp(d.y, 0.0, 1.0), 0.6));
    float sun = max(dot(d, -normalize(uSunDirection)), 0.0);
    c += uSunColor * (pow(sun, 900.0) * 1.2 + pow(sun, 16.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// A luminance of 0.2 gives 1 - exp(-0.5) + 0.04, about 0.43, and the noise then moves it by up to
// 0.05 either way. The vignette measures distance in texture units: it is 1 within 0.35 of the
// centre and falls to about 0.37 in the corners, 0.71 away.
const char* kNightVisionFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
uniform float uSeed;
out vec4 fragColor;
float Noise(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233)) + uSeed) * 43758.5453);
}
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = texture(uScene, uv).rgb;
    float luminance = dot(c, vec3(0.299, 0.587, 0.114));
    // Dim light lifted, bright light kept short of white, so shapes still read.
    float bright = 1.0 - exp(-2.5 * luminance) + 0.04 + (Noise(gl_FragCoord.xy) - 0.5) * 0.1;
    float vignette = 1.0 - 0.65 * smoothstep(0.35, 0.75, length(uv - 0.5));
    fragColor = vec4(clamp(vec3(0.18, 1.0, 0.25) * bright * vignette, 0.0, 1.0), 1.0);
}
)";

// What objects must share to be drawn by one instanced call: the mesh, plus what is set as a
// uniform or GL state per batch. Model matrix and colour travel per instance, so a red and a blue
// opaque sphere of different sizes can share a batch, while a full and a low detail sphere cannot,
// being different meshes.
struct BatchKey {
    const GlMesh* mesh;
    bool transparent, unlit, outline, mirrored;
    float shininess;
    bool operator<(const BatchKey& o) const {
        // Opaque before transparent, then by mesh, so the order is the draw order.
        return std::tie(transparent, mesh, unlit, outline, mirrored, shininess) <
               std::tie(o.transparent, o.mesh, o.unlit, o.outline, o.mirrored, o.shininess);
    }
};

struct Batch {
    BatchKey key;
    std::vector<GlInstance> instances;
    std::vector<float> distances;  // transparent ones only, to sort far to near
    size_t first = 0;              // in the frame's instance buffer
    // Set by SortTransparent; it has meaning only for a transparent batch with instances in this
    // frame.
    float farthest = 0;
};

// The weak pointer does not keep the field alive; it tells a live field from a new one at the same
// address. A null mesh beside a live source records a failed build, which is then neither retried
// nor warned about each frame.
struct GroundEntry {
    std::weak_ptr<const HeightField> source;
    std::unique_ptr<GlMesh> mesh;  // null when the field cannot be drawn
};

// The defaults look along +z from the origin and serve the sky when there is no usable camera.
struct View {
    glm::vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float tanHalf = 0.57735f;  // 60 degrees
    float aspect = 1.0f;
    // At 720 pixels high and 90 degrees tanHalf is 1 and this is 360, so a radius r at distance d
    // covers about 360 * r / d pixels.
    float pixelsPerSlope = 360.0f;  // half the height in pixels over tanHalf
    glm::mat4 viewProjection{1.0f};
};

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The view through a camera, as Camera::ViewportToWorldPoint sees it: local x
// right, y up, z forward, not scaled with its object. GL looks down -z, hence
// the mirror in z.
bool CameraView(const Camera& camera, int width, int height, View& view) {
    const Transform& t = camera.transform();
    const glm::vec3 position = t.Position();
    glm::quat rotation = t.Rotation();
    const float length = glm::length(rotation);
    // A quaternion of no length has no direction to look in, and dividing by it below would fill
    // the view with NaN.
    if (!Finite(position) || !std::isfinite(length) || length < 1e-6f) return false;
    rotation /= length;
    float fov = std::isfinite(camera.fieldOfView) ? camera.fieldOfView : 60.0f;
    // Short of 180 degrees the tangent of the half angle stays finite and positive.
    fov = std::clamp(fov, 1.0f, 179.0f);
    float nearPlane = camera.nearClipPlane;
    // Written as a negated comparison so that NaN, which fails every comparison, also takes the
    // fallback.
    if (!(nearPlane > 0.0f) || !std::isfinite(nearPlane)) nearPlane = 0.01f;
    float farPlane = camera.farClipPlane;
    // Far must lie beyond near or the projection divides by zero. A near plane of 0.3 gets a far
    // plane of 3000.
    if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) farPlane = nearPlane * 10000.0f;

    // Nothing in the view is written before this point, so a false return leaves the caller's
    // defaults whole.
    view.position = position;
    view.forward = rotation * glm::vec3(0, 0, 1);
    view.right = rotation * glm::vec3(1, 0, 0);
    view.up = rotation * glm::vec3(0, 1, 0);
    view.tanHalf = std::tan(glm::radians(fov) * 0.5f);
    view.aspect = static_cast<float>(width) / static_cast<float>(height);
    view.pixelsPerSlope = static_cast<float>(height) * 0.5f / view.tanHalf;
    // Applied right to left: move the camera to the origin, undo its rotation (the conjugate is
    // the inverse of a unit quaternion), then flip z. A point 5 metres straight ahead becomes (0,
    // 0, 5) and then (0, 0, -5), in front of a GL camera.
    const glm::mat4 look = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                           glm::mat4_cast(glm::conjugate(rotation)) *
                           glm::translate(glm::mat4(1.0f), -position);
    view.viewProjection =
        glm::perspective(glm::radians(fov), view.aspect, nearPlane, farPlane) * look;
    return true;
}

// Planes of the view's frustum, inside where dot(n, p) + d >= 0.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so m[c][r] with r fixed picks out a row. Clip space keeps -w <= x <= w,
    // and x >= -w is the same as dot(r3 + r0, p) >= 0; the other five planes follow in the same
    // way. As the matrix starts from world space, so do the planes.
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) {
        // With unit normals the plane equation gives a distance in metres, which Add compares with
        // a radius.
        const float n = glm::length(glm::vec3(p));
        if (n > 0) p /= n;
    }
    return planes;
}

// Held against the bounding sphere's radius in pixels, not its diameter.
constexpr float kLowDetailPixels = 16.0f;  // round shapes smaller than this on screen
// Past this many, Gather starts its batch list anew; it does not limit what one frame may draw.
constexpr size_t kMostBatches = 256;

}  // namespace

// The GL objects and the per-frame lists behind SceneDrawer. Gather fills the batches, DrawObjects
// consumes them in the same frame, and the passes add to the counts in last. Meshes are owned
// here, and batches only point at them.
struct SceneDrawer::Impl {
    bool ready = false;
    GlShader scene, sky, nightVision;
    GlMesh box, plane;
    GlMesh sphere[2], cylinder[2], cone[2];  // by ShapeDetail
    std::map<std::pair<int, ShapeDetail>, std::unique_ptr<GlMesh>> capsules;
    std::unordered_map<const HeightField*, GroundEntry> grounds;
    GlTarget offscreen;
    bool offscreenWarned = false;
    // The core profile wants a vertex array bound for every draw, even for the full-screen
    // triangle, which takes its corners from gl_VertexID and has no attributes.
    unsigned instanceBuffer = 0, emptyVao = 0;
    // Holds indices into batches, not pointers, because that vector moves when it grows. The two
    // must be cleared together.
    std::map<BatchKey, size_t> batchOf;
    std::vector<Batch> batches;
    std::vector<GlInstance> upload;
    Stats last;
    unsigned frame = 0;

    // These are GL calls, so the context must still be current when the drawer is destroyed.
    ~Impl() {
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    // Builds the mesh the first time a pair of step and detail is asked for and keeps it as long
    // as the drawer, so pointers to it in batch keys stay valid.
    const GlMesh* Capsule(float heightOverDiameter, ShapeDetail detail) {
        const int key = GlShapes::CapsuleStep(heightOverDiameter);
        auto& mesh = capsules[{key, detail}];
        if (!mesh) {
            mesh = std::make_unique<GlMesh>();
            mesh->Upload(GlShapes::Capsule(GlShapes::CapsuleHeight(key), detail));
        }
        return mesh.get();
    }

    const GlMesh* Ground(const std::shared_ptr<const HeightField>& field) {
        if (!field) return nullptr;
        GroundEntry& entry = grounds[field.get()];
        // A freed field's address can come back as a new one.
        if (entry.source.lock() == field) return entry.mesh.get();
        // The source is stored before the build, so a field that fails is found again by the check
        // above and returns its null mesh quietly. A mesh is tied to the field object: new heights
        // show only when they come in another HeightField.
        entry.source = field;
        entry.mesh.reset();
        ShapeGeometry geometry;
        std::string problem;
        if (!GlShapes::Ground(*field, geometry, problem)) {
            Debug::Warn("SceneDrawer: not drawing " + problem);
            return nullptr;
        }
        entry.mesh = std::make_unique<GlMesh>();
        entry.mesh->Upload(geometry);
        return entry.mesh.get();
    }

    // Runs after the frame's draws, since the batches point at these meshes. A key left over from
    // an erased mesh is only compared, not followed, because the next Gather empties its batch
    // before anything is drawn.
    void ForgetGoneGrounds() {
        for (auto it = grounds.begin(); it != grounds.end();)
            it = it->second.source.expired() ? grounds.erase(it) : std::next(it);
    }

    // The shape's mesh and the scale that takes it to the Mesh's size; null
    // when there is nothing to draw.
    const GlMesh* ShapeOf(const Mesh& mesh, ShapeDetail detail, glm::vec3& scale) {
        // A negative size draws like a positive one, so mirroring can come only from the object's
        // transform.
        const glm::vec3 s = glm::abs(mesh.size);
        const auto d = static_cast<size_t>(detail);
        switch (mesh.shape) {
            case MeshShape::Box:
                scale = s;
                return &box;
            case MeshShape::Sphere:
                scale = glm::vec3(s.x);
                return &sphere[d];
            case MeshShape::Capsule:
                scale = glm::vec3(s.x);
                // The mesh has diameter 1, so one uniform scale keeps its ends round. Size 0.5 by
                // 2 asks for a ratio of 4 and is scaled by 0.5. The test keeps zero and NaN out of
                // the division.
                return s.x > 0 ? Capsule(s.y / s.x, detail) : nullptr;
            case MeshShape::Cylinder:
                scale = {s.x, s.y, s.x};
                return &cylinder[d];
            case MeshShape::Cone:
                scale = {s.x, s.y, s.x};
                return &cone[d];
            case MeshShape::Plane:
                // A plane has no thickness, so its y size is ignored; taking a y of 0 would make
                // the matrix singular and Add would drop the object.
                scale = {s.x, 1.0f, s.z};
                return &plane;
            case MeshShape::Ground:
                scale = glm::vec3(1.0f);
                return Ground(mesh.ground);
        }
        return nullptr;
    }

    void Gather(const View& view) {
        // Looks come and go (a material preview cycles them): start afresh
        // once many batches stand empty.
        if (batches.size() > kMostBatches) {
            batches.clear();
            batchOf.clear();
        }
        // Only the contents go. The batches and the room in their vectors stay for the next frame,
        // and those that remain empty are skipped when drawing.
        for (Batch& b : batches) {
            b.instances.clear();
            b.distances.clear();
        }
        const auto planes = FrustumPlanes(view.viewProjection);
        for (GameObject* root : World::Get().Roots())
            root->Walk([&](GameObject& o) { Add(o, view, planes); }, false);
    }

    // Puts one object into the batch of its look, or leaves it out when it has no mesh, no enabled
    // renderer, no usable matrix or lies outside the view.
    void Add(GameObject& o, const View& view, const std::array<glm::vec4, 6>& planes) {
        const Mesh* mesh = o.GetComponent<Mesh>();
        if (!mesh) return;
        const Renderer* renderer = o.GetComponent<Renderer>();
        if (!renderer) return;
        if (!renderer->enabled()) {  // rare: a second one may be on
            renderer = nullptr;
            for (const Renderer* r : o.GetComponents<Renderer>())
                if (r->enabled()) {
                    renderer = r;
                    break;
                }
            if (!renderer) return;
        }
        glm::vec3 scale;
        const GlMesh* shape = ShapeOf(*mesh, ShapeDetail::Full, scale);
        if (!shape || shape->empty()) return;
        // Right to left: size the unit shape, shift it by the mesh's centre, then apply the
        // object's transform. The centre is therefore in the object's units and is not multiplied
        // by the mesh's size.
        const glm::mat4 model = o.transform.LocalToWorld() *
                                glm::translate(glm::mat4(1.0f), mesh->center) *
                                glm::scale(glm::mat4(1.0f), scale);
        // NaN makes every comparison below false, so such an object would pass both the flatness
        // and the frustum test.
        if (!Finite(model)) return;
        const glm::mat3 linear(model);
        const float det = glm::determinant(linear);
        // The inverse needed for the normals does not exist at determinant 0. For an even scale
        // the limit lies near 0.0001, whose cube is 1e-12.
        if (std::abs(det) < 1e-12f) return;  // flattened to nothing

        const glm::vec3 centre = glm::vec3(model * glm::vec4(shape->boundsCenter(), 1.0f));
        // The longest column is the greatest stretch along a local axis. A unit sphere scaled by
        // (1, 3, 1) has its radius of 0.5 grown to 1.5.
        const float stretch = std::sqrt(
            std::max({glm::length2(linear[0]), glm::length2(linear[1]), glm::length2(linear[2])}));
        const float radius = shape->boundsRadius() * stretch;
        // Outside as soon as the sphere lies wholly behind one plane. A sphere near a corner of
        // the view can pass without being visible, which costs only its drawing.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return;
        // Distance to the near side of the sphere. The floor covers a camera inside it, where the
        // difference is zero or negative, and so keeps full detail there for ordinary sizes.
        const float away = std::max(glm::distance(centre, view.position) - radius, 1e-3f);
        // With pixelsPerSlope 360, a radius of 0.5 at 20 metres gives 0.5 / 20 * 360 = 9 pixels,
        // below 16, so low detail. Boxes, planes and grounds return the same mesh for either
        // detail.
        if (radius / away * view.pixelsPerSlope < kLowDetailPixels)
            shape = ShapeOf(*mesh, ShapeDetail::Low, scale);  // the same size, fewer triangles

        const Material& material = Materials::Find(renderer->DrawnMaterial());
        glm::vec4 color = glm::clamp(material.color, 0.0f, 1.0f);
        // After the clamp only NaN can make the sum non-finite, so one test covers all four
        // channels.
        if (!std::isfinite(color.x + color.y + color.z + color.w)) color = Material{}.color;
        // A NaN in a key would break the batches' ordering.
        const float shininess =
            std::isfinite(material.shininess) ? std::clamp(material.shininess, 0.0f, 1.0f) : 0.0f;
        // Normals need the inverse transpose to stay at right angles to a surface stretched
        // unevenly: a scale of (2, 1, 1) multiplies their x by 0.5.
        const glm::mat3 normals = glm::inverseTranspose(linear);
        // The determinant is negative when an odd number of axes is flipped. Scale (-1, 1, 1) is
        // mirrored and reverses the winding; (-1, -1, 1) is only a half turn and is not.
        BatchKey key{shape, color.w < 1.0f, material.unlit, material.outline, det < 0, shininess};
        // The index offered is the one a new batch is about to get. If the key is already known,
        // the stored index is kept.
        auto [it, added] = batchOf.try_emplace(key, batches.size());
        if (added) batches.push_back({key, {}, {}, 0, 0});
        Batch& batch = batches[it->second];
        batch.instances.push_back({model, normals[0], normals[1], normals[2], color});
        // Must stay in step with instances, since SortTransparent uses one index for both.
        if (key.transparent) batch.distances.push_back(glm::distance(centre, view.position));
    }

    // Orders the instances inside each transparent batch far to near, as blending needs. It sorts
    // indices first because distances and instances are separate arrays, then copies the instances
    // over; distances keeps its old order and must not be paired with them afterwards.
    void SortTransparent() {
        for (Batch& b : batches) {
            if (!b.key.transparent || b.instances.empty()) continue;
            std::vector<size_t> order(b.instances.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(),
                      [&](size_t x, size_t y) { return b.distances[x] > b.distances[y]; });
            std::vector<GlInstance> sorted;
            sorted.reserve(order.size());
            for (size_t i : order) sorted.push_back(b.instances[i]);
            b.instances.swap(sorted);
            b.farthest = b.distances[order.front()];
        }
    }

    // Covers the whole view and leaves depth writing off. It must come before the objects, which
    // then draw over it, and DrawObjects sets the depth state it needs for itself.
    void DrawSky(const View& view) {
        sky.Use();
        glUniform3fv(sky.Uniform("uForward"), 1, &view.forward[0]);
        glUniform3fv(sky.Uniform("uRight"), 1, &view.right[0]);
        glUniform3fv(sky.Uniform("uUp"), 1, &view.up[0]);
        // Vertical field of view, so only the width takes the aspect: at 60 degrees and 16:9 this
        // is about 1.03 by 0.58.
        glUniform2f(sky.Uniform("uTanHalf"), view.tanHalf * view.aspect, view.tanHalf);
        glUniform3fv(sky.Uniform("uSkyTop"), 1, &RenderSettings::skyTop[0]);
        glUniform3fv(sky.Uniform("uSkyHorizon"), 1, &RenderSettings::skyHorizon[0]);
        glUniform3fv(sky.Uniform("uSunDirection"), 1, &SunDirection()[0]);
        glUniform3fv(sky.Uniform("uSunColor"), 1, &RenderSettings::sunColor[0]);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        {
            DriverAllocations notOurs;
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        ++last.drawCalls;
    }

    // The way the light travels, at length 1; the shaders negate it to point at the sun. A zero or
    // non-finite setting falls back to light from straight above.
    static glm::vec3 SunDirection() {
        const glm::vec3 d = RenderSettings::sunDirection;
        const float n = glm::length(d);
        return std::isfinite(n) && n > 1e-6f ? d / n : glm::vec3(0, -1, 0);
    }

    // Lays all batches end to end in one buffer and notes where each begins: with batches of 3 and
    // 2 instances, first is 0 and 3. The outline shells draw from the same ranges, so the buffer
    // must stay as it is until they are done.
    void DrawObjects(const View& view, int height) {
        SortTransparent();
        upload.clear();
        std::vector<const Batch*> order;
        for (Batch& b : batches) {
            if (b.instances.empty()) continue;
            b.first = upload.size();
            upload.insert(upload.end(), b.instances.begin(), b.instances.end());
            order.push_back(&b);
            last.objects += static_cast<int>(b.instances.size());
        }
        if (order.empty()) return;
        // Opaque in key order, then the transparent ones far to near.
        std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
            if (a->key.transparent != b->key.transparent) return !a->key.transparent;
            // Two opaque batches compare equal, so the stable sort leaves them as they stand in
            // the batch list. Transparent batches are ordered as wholes, by their farthest
            // instance.
            return a->key.transparent && a->farthest > b->farthest;
        });
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(GlInstance)),
                     upload.data(), GL_STREAM_DRAW);

        scene.Use();
        glUniformMatrix4fv(scene.Uniform("uViewProjection"), 1, GL_FALSE,
                           &view.viewProjection[0][0]);
        glUniform3fv(scene.Uniform("uCameraPosition"), 1, &view.position[0]);
        glUniform3fv(scene.Uniform("uSunDirection"), 1, &SunDirection()[0]);
        glUniform3fv(scene.Uniform("uSunColor"), 1, &RenderSettings::sunColor[0]);
        glUniform3fv(scene.Uniform("uAmbient"), 1, &RenderSettings::ambient[0]);
        glUniform3fv(scene.Uniform("uFogColor"), 1, &RenderSettings::fogColor[0]);
        const float fog = RenderSettings::fogDensity;
        // A negative density would make the exponential grow with distance, so it counts as no
        // fog.
        glUniform1f(scene.Uniform("uFogDensity"), std::isfinite(fog) ? std::max(fog, 0.0f) : 0.0f);
        const int inflate = scene.Uniform("uInflate"), shell = scene.Uniform("uShell");
        const int unlit = scene.Uniform("uUnlit"), outline = scene.Uniform("uOutline");
        const int shininess = scene.Uniform("uShininess");
        glUniform1f(inflate, 0.0f);
        glUniform1f(shell, 0.0f);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        bool blending = false;
        for (const Batch* b : order) {
            // The sort put the transparent batches last, so blending is switched on once and stays
            // on to the end of the loop.
            if (b->key.transparent && !blending) {
                blending = true;
                glEnable(GL_BLEND);
                // The picture's alpha stays 1: the screenshot and the window show it opaque.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
                // Transparent surfaces still test against the opaque depth but do not write their
                // own, or a nearer one could hide another drawn after it.
                glDepthMask(GL_FALSE);
            } else if (!blending) {
                glDepthMask(GL_TRUE);
            }
            // The view's mirror in z turns the outward faces clockwise on screen.
            glFrontFace(b->key.mirrored ? GL_CCW : GL_CW);
            glUniform1f(unlit, b->key.unlit ? 1.0f : 0.0f);
            glUniform1f(outline, b->key.outline ? 1.0f : 0.0f);
            glUniform1f(shininess, b->key.shininess);
            b->key.mesh->DrawInstances(instanceBuffer, b->first,
                                       static_cast<int>(b->instances.size()));
            ++last.drawCalls;
        }
        DrawOutlineShells(order, view, height, inflate, shell);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // The aimed animal's glow: its back faces, pushed out a few pixels, show
    // around its outline.
    void DrawOutlineShells(const std::vector<const Batch*>& order, const View& view, int height,
                           int inflate, int shell) {
        constexpr float kShellPixels = 2.5f;
        bool any = false;
        for (const Batch* b : order) {
            if (!b->key.outline) continue;
            if (!any) {
                any = true;
                // Turns pixels into metres per metre of distance. With tanHalf 0.5 and 1000 pixels
                // of height this is 0.0025: at 10 metres the view is 10 metres high, a pixel is
                // 0.01, and the shell moves out 0.025, which is 2.5 pixels.
                glUniform1f(inflate, kShellPixels * 2.0f * view.tanHalf /
                                         static_cast<float>(std::max(height, 1)));
                glUniform1f(shell, 1.0f);
                glDisable(GL_BLEND);
                glDepthMask(GL_FALSE);
                // Keeps only the back faces. Depth testing is still on, so the ones behind an
                // opaque body fail against its depth and just the rim remains.
                glCullFace(GL_FRONT);
            }
            glFrontFace(b->key.mirrored ? GL_CCW : GL_CW);
            b->key.mesh->DrawInstances(instanceBuffer, b->first,
                                       static_cast<int>(b->instances.size()));
            ++last.drawCalls;
        }
        if (!any) return;
        // Back to the values DrawObjects chose, so the shell settings do not outlast this pass.
        glCullFace(GL_BACK);
        glUniform1f(inflate, 0.0f);
        glUniform1f(shell, 0.0f);
    }

    // Reads the picture the earlier passes left in the offscreen texture, so the target must be
    // switched first: a texture cannot be sampled while it is being drawn into.
    void DrawNightVision(GLuint finalFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        nightVision.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, offscreen.colorTexture());
        glUniform1i(nightVision.Uniform("uScene"), 0);
        // Gives the noise a new seed each frame. The remainder keeps it small, from 0 to 96 * 0.37
        // = 35.52, as a large argument would cost the shader's sine its precision.
        glUniform1f(nightVision.Uniform("uSeed"), static_cast<float>(frame % 97) * 0.37f);
        glBindVertexArray(emptyVao);
        {
            DriverAllocations notOurs;
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        ++last.drawCalls;
    }
};

SceneDrawer::SceneDrawer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as unique_ptr must be able to delete it.
SceneDrawer::~SceneDrawer() = default;

// Needs a current context. May be called again: the buffer and vertex array are made only once,
// and ready stays false after any failure, so Draw then does nothing.
bool SceneDrawer::Init(std::string& error) {
    DriverAllocations notOurs;
    Impl& d = *impl_;
    d.ready = false;
    if (!d.scene.Build("scene", kSceneVertex, kSceneFragment, error) ||
        !d.sky.Build("sky", kFullScreenVertex, kSkyFragment, error) ||
        !d.nightVision.Build("night-vision", kFullScreenVertex, kNightVisionFragment, error))
        return false;
    d.box.Upload(GlShapes::Box());
    for (ShapeDetail detail : {ShapeDetail::Full, ShapeDetail::Low}) {
        const auto i = static_cast<size_t>(detail);
        d.sphere[i].Upload(GlShapes::Sphere(detail));
        d.cylinder[i].Upload(GlShapes::Cylinder(detail));
        d.cone[i].Upload(GlShapes::Cone(detail));
    }
    d.plane.Upload(GlShapes::Plane());
    if (!d.instanceBuffer) glGenBuffers(1, &d.instanceBuffer);
    if (!d.emptyVao) glGenVertexArrays(1, &d.emptyVao);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while making the scene's buffers";
        return false;
    }
    d.ready = true;
    return true;
}

void SceneDrawer::Draw(int width, int height) {
    Impl& d = *impl_;
    // Cleared before the early return, so a frame that draws nothing reports zeros.
    d.last = {};
    if (!d.ready || width <= 0 || height <= 0) return;
    ++d.frame;
    GLint bound = 0;
    // The caller chooses where the picture ends up by what is bound now; binding the offscreen
    // target below would lose that.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const auto finalFramebuffer = static_cast<GLuint>(bound);

    View view;
    // CameraView sets this too, but without a usable camera the sky is still drawn and needs the
    // right proportions.
    view.aspect = static_cast<float>(width) / static_cast<float>(height);
    Camera* camera = Camera::Active();
    const bool seeing = camera && CameraView(*camera, width, height, view);
    bool filtered = seeing && camera->filter == Camera::Filter::NightVision;
    if (filtered && !d.offscreen.Bind(width, height)) {
        if (!d.offscreenWarned)
            Debug::Warn("SceneDrawer: no offscreen picture here; night vision shows unfiltered");
        d.offscreenWarned = true;
        filtered = false;
        // The failed Bind left its own framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
    }

    // glClear obeys the scissor test and the colour and depth masks, so whatever was drawn before
    // must not leave them set when it runs.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    d.DrawSky(view);
    if (seeing) {
        d.Gather(view);
        d.DrawObjects(view, height);
    }
    if (filtered) d.DrawNightVision(finalFramebuffer);
    if (d.frame % 120 == 0) d.ForgetGoneGrounds();

    // What follows (the interface) sets its own state; leave GL plain.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

SceneDrawer::Stats SceneDrawer::LastFrame() const {
    return impl_->last;
}

// Reads the window's back buffer whatever framebuffer is bound, so call it before the buffers are
// swapped. The result is tightly packed, three bytes a pixel, top row first, and pixels is changed
// only on success.
bool ReadFramebufferRgb(int width, int height, std::vector<unsigned char>& pixels,
                        std::string& error) {
    // The largest picture takes 16384 * 16384 * 3 = 805306368 bytes, and a row of 49152 fits an
    // int, as the PNG writer's stride must.
    constexpr int kLargest = 16384;
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) {
        error =
            "cannot read a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> rows(row * static_cast<size_t>(height));
    while (glGetError() != GL_NO_ERROR) {
    }  // earlier frames' errors are not this read's
    GLint readBound = 0, packAlignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // With the usual alignment of 4, a row 5 pixels wide would be padded from 15 bytes to 16 and
    // the read would run past the end of rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGB only: the picture is opaque whatever alpha the window's buffer holds.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBound));
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "cannot read the window's picture (OpenGL error " + std::to_string(e) + ")";
        return false;
    }
    // GL's rows go bottom up. Flipped here rather than by stb's flag, which is
    // process-wide.
    pixels.resize(rows.size());
    // In a picture 3 rows high, row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * row,
                    rows.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return true;
}

bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error) {
    if (path.empty()) {
        error = "no file name for the picture";
        return false;
    }
    const std::filesystem::path file(path);
    std::error_code ec;
    // A bare file name has no parent and goes to the current folder. With ec the test does not
    // throw, and a folder that cannot be looked up counts as missing.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        error = "cannot write " + path + ": the folder " + file.parent_path().string() +
                " does not exist";
        return false;
    }
    std::vector<unsigned char> pixels;
    if (!ReadFramebufferRgb(width, height, pixels, error)) return false;
    // Cleared so that an old failure is not given as the reason; if the writer leaves it at 0, the
    // message goes without one.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}
