/*
 * Each frame runs from Draw through DrawWorld: the sky goes down first, Collect sorts the scene's
 * renderers into opaque, blended and held lists, AddItems and AddGlows turn those into instances
 * and runs, and after one upload DrawPass replays the runs under each pass's GL state. Collect has
 * to run before AddGlows, because it computes the recoil matrix that the glows at the held weapon
 * reuse. DrawPreview borrows the same mesh program, instance list and run list, so it has to stay
 * outside a world draw. Construction, drawing and destruction all make GL calls and need the
 * context current.
 */
#include "frontend/SceneRenderer.h"
#include "frontend/GlCounters.h"

#include "frontend/SoldierPoses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/enemies/SoldierPose.h"
#include "platform/fpskit/weapons/WeaponLooks.h"
#include "platform/ui/Camera.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/ModelPreview.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <vector>

namespace fo::frontend {
namespace {

// Late afternoon sun from behind the right shoulder of a player looking along +Z.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, -0.8f, 0.35f));
// Also the fog colour: the mesh shader fades distant surfaces to this value, and the sky shader
// shows it at eye level, so far geometry dissolves into the sky without an edge. The two programs
// must be given the same colour.
const glm::vec3 kHorizon(0.78f, 0.84f, 0.9f);
const glm::vec3 kZenith(0.28f, 0.5f, 0.82f);
const glm::vec3 kSunColor(1.0f, 0.95f, 0.85f);

// A mat4 attribute takes four locations and a mat3 three, so aModel fills 2 to 5, aNormalMatrix 6
// to 8, and the colour starts at 9. The instance attribute setup has to agree with these numbers.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance (PrimitiveMeshes): where the copy stands, how its normals turn, its colour and
// kind (x ground, y emissive).
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec2 aFlags;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
flat out vec2 vFlags;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vNormal = normalize(aNormalMatrix * aNormal);
    vColor = aColor;
    vFlags = aFlags;
    gl_Position = uViewProjection * world;
}
)";

// Lambert sun with a sky/ground ambient, a faint rim so silhouettes read against the fog,
// a fine grid on big flat surfaces so the ground shows motion, and exponential fog.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in vec2 vFlags;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform vec4 uShadows[16];   // xyz centre on the ground, w radius
uniform int uShadowCount;
out vec4 outColor;
void main() {
    if (vFlags.y > 0.5) {  // flashes and tracers: their own light, no shading
        outColor = vColor;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    // Thin shapes (quads, planes) are seen from both sides: light the side that faces us.
    if (dot(n, toCamera) < -0.2) n = -n;
    float sun = max(dot(n, -uSunDirection), 0.0);
    vec3 ambient = mix(vec3(0.36, 0.33, 0.3), uZenith * 0.9 + 0.2, n.y * 0.5 + 0.5);
    vec3 albedo = vColor.rgb;
    if (vFlags.x > 0.5) {
        vec2 cell = abs(fract(vWorld.xz / 2.0) - 0.5);
        float line = smoothstep(0.47, 0.5, max(cell.x, cell.y));
        float patchy = fract(sin(dot(floor(vWorld.xz / 6.0), vec2(12.9898, 78.233))) * 43758.5);
        albedo *= (0.92 + 0.08 * patchy) * (1.0 - 0.1 * line);
        float shade = 1.0;
        for (int i = 0; i < uShadowCount; ++i) {
            float d = length(vWorld.xz - uShadows[i].xz) / uShadows[i].w;
            shade *= mix(0.3, 1.0, smoothstep(0.35, 1.0, d));
        }
        sun *= shade;
    }
    vec3 lit = albedo * (ambient * 0.8 + uSunColor * sun * 0.85);
    float rim = pow(1.0 - max(dot(n, toCamera), 0.0), 3.0);
    lit += rim * 0.08 * uHorizon;
    float distance = length(uCameraPosition - vWorld);
    float fog = 1.0 - exp(-pow(distance * uFogDensity, 2.0));
    outColor = vec4(mix(lit, uHorizon, clamp(fog, 0.0, 1.0)), vColor.a);
}
)";

// Builds one triangle from gl_VertexID alone, with corners (-1,-1), (3,-1) and (-1,3), which
// covers the whole screen once clipped. No vertex buffer is read.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the difference as the view direction,
// so the camera's position drops out. The sun is two powers of the same cosine: 600 gives the
// small disc, 12 the wide glow around it.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.55));
    sky = mix(sky, uHorizon * 0.8, smoothstep(0.0, -0.2, up));
    float sun = max(dot(dir, -uSunDirection), 0.0);
    sky += uSunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.18);
    outColor = vec4(sky, 1.0);
}
)";

// Big flat boxes and planes are the ground: they get the grid and the shadows.
bool IsGround(const MeshRenderer& r, const glm::mat4& model) {
    if (r.primitive == PrimitiveType::Plane) {
        return true;
    }
    // The lengths of the first three columns are the scale along the object's own axes, so
    // rotation does not change the result.
    const glm::vec3 size(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                         glm::length(glm::vec3(model[2])));
    // A 20 x 1 x 20 slab counts as ground; a 20 x 3 x 0.5 wall does not, being too thin in z and
    // too tall.
    return r.primitive == PrimitiveType::Cube && size.x > 8 && size.z > 8 && size.y < 2;
}

// The player's weapon and hands ride on the camera.
bool HeldByCamera(const GameObject& object, const GameObject& camera) {
    // Starts at the parent, so a renderer on the camera object itself does not count as held. The
    // walk ends at the root, whose parent is null.
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        if (o == &camera) {
            return true;
        }
    }
    return false;
}

// Fog that has all but swallowed the world at the draw distance.
float FogDensityFor(float drawDistance) {
    // The shader's fog is 1 - exp(-(distance * density)^2). At the full draw distance that is 1 -
    // exp(-3.24), about 96% fog; at half of it, about 56%. The floor of 1 keeps a zero draw
    // distance from dividing by zero.
    return 1.8f / std::max(drawDistance, 1.0f);
}

// Where the held weapon pivots when it kicks, in the camera's frame (the grip), and how far.
const glm::vec3 kGrip = kit::kHeldGrip;
// Offsets at full kick, in world units along the camera's axes; RecoilInCamera scales them by the
// current kick.
constexpr float kKickBack = 0.07f;
constexpr float kKickUp = 0.012f;
constexpr float kKickPitch = 0.09f;  // radians, muzzle up

// Reads right to left: bring the grip to the origin, tilt about X, put the grip back, then shift
// up and backwards. Rotating without the two grip translations would swing the weapon around the
// eye. A kick of 0 gives the identity; a kick of 1 tilts by 0.09 radians, about 5 degrees.
glm::mat4 RecoilInCamera(float kick) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, kKickUp * kick, -kKickBack * kick)) *
           glm::translate(glm::mat4(1.0f), kGrip) *
           glm::rotate(glm::mat4(1.0f), -kKickPitch * kick, glm::vec3(1, 0, 0)) *
           glm::translate(glm::mat4(1.0f), -kGrip);
}

// The near plane of the held weapon's own projection: close enough that it is never cut.
constexpr float kHeldNear = 0.03f;
constexpr float kHeldFar = 20.0f;

}  // namespace

// Linear up for 0.03 s, then a squared fall over 0.16 s. At 0.015 s the result is 0.5; at 0.11 s,
// t is 0.5 and the result 0.25. Both branches meet at 1, so the weapon does not jump at the top.
// Negative times and anything from 0.19 s on give 0, which covers the large default of
// sincePlayerShot.
float RecoilKick(double seconds) {
    constexpr double kRise = 0.03;
    constexpr double kSettle = 0.16;
    if (seconds < 0.0 || seconds >= kRise + kSettle) {
        return 0.0f;
    }
    if (seconds < kRise) {
        return static_cast<float>(seconds / kRise);
    }
    const double t = (seconds - kRise) / kSettle;
    return static_cast<float>((1.0 - t) * (1.0 - t));
}

SceneRenderer::SceneRenderer()
    : meshProgram_(kMeshVertex, kMeshFragment, "mesh"),
      skyProgram_(kSkyVertex, kSkyFragment, "sky") {
    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes, so the sky needs this empty one.
    glGenVertexArrays(1, &emptyVao_);
}

SceneRenderer::~SceneRenderer() {
    // The three names are generated together in BindScaledTarget, so one check covers them all.
    // They do not exist if no scaled frame was ever drawn.
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &colourBuffer_);
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
    glDeleteVertexArrays(1, &emptyVao_);
}

// Creates the objects on first use and reallocates storage when the size changes. On success the
// framebuffer is left bound for the caller to draw into; on failure the default one is bound
// again.
bool SceneRenderer::BindScaledTarget(glm::ivec2 size) {
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colourBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // framebufferSize_ starts at zero and Draw asks for at least 1 x 1, so the first call always
    // allocates storage and attaches it.
    if (size != framebufferSize_) {
        framebufferSize_ = size;
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colourBuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

void SceneRenderer::Draw(Engine& engine, glm::ivec2 screen, const WorldFrame& frame) {
    // Reset before the early return below, so a frame without a camera reports zero objects.
    drawnObjects_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    Camera* camera = Camera::Main(engine);
    const Color clear = camera ? camera->clearColor : Color::Rgba8(24, 30, 38);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !meshProgram_.valid()) {
        return;
    }
    const float scale = glm::clamp(frame.quality.resolutionScale, 0.25f, 1.0f);
    // The product is truncated to whole pixels: 1920 x 1080 at 0.5 becomes 960 x 540. The floor of
    // 1 keeps a tiny window from asking for a zero-sized buffer.
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(screen) * scale), glm::ivec2(1));
    // The size test comes first, so full resolution does not touch the off-screen buffer. If the
    // buffer cannot be used, the else branch draws straight to the window at full size.
    if (scaled != screen && BindScaledTarget(scaled)) {
        DrawWorld(engine, *camera, scaled, frame);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Stretches the colour to the window. Linear filtering is allowed for colour only, so the
        // world's depth stays behind in the off-screen buffer.
        glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        DrawWorld(engine, *camera, screen, frame);
    }
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(0);
}

void SceneRenderer::AddSoldierShadow(const MeshRenderer& renderer, const glm::vec3& eye) {
    // Once per soldier, found through a part every figure has (no search of the scene).
    if (renderer.gameObject().name() != "BootLeft") {
        return;
    }
    // Expects the boot under a legs object under the body that carries the Soldier. If any link is
    // missing, no shadow is added.
    const GameObject* legs = renderer.gameObject().parent();
    const GameObject* body = legs ? legs->parent() : nullptr;
    const kit::Soldier* soldier = body ? body->GetComponent<kit::Soldier>() : nullptr;
    if (!soldier) {
        return;
    }
    // Standing, a disc under the feet; fallen, a longer one under the body.
    const glm::vec3 feet = soldier->transform().Position();
    const bool lying = soldier->state() == kit::SoldierState::Dead;
    const glm::vec3 centre = lying ? feet + soldier->transform().Up() * 0.8f : feet;
    // For a body at the origin whose up axis now points along +X, the disc sits at x = 0.8 with
    // radius 1. The ground shader reads x, z and the radius. The distance is measured from the
    // feet and decides which shadows survive the limit in Collect.
    shadowCandidates_.push_back(
        {{centre.x, std::min(feet.y, centre.y), centre.z, lying ? 1.0f : 0.55f},
         glm::length(feet - eye)});
}

// Rebuilds the item lists, the shadow discs and heldRecoil_ from scratch. DrawWorld must call it
// before setting the shadow uniforms or adding any instances.
void SceneRenderer::Collect(Engine& engine, Camera& camera, const WorldFrame& frame) {
    opaque_.clear();
    blended_.clear();
    held_.clear();
    shadowCandidates_.clear();
    const glm::vec3 eye = camera.transform().Position();
    const double now = engine.time().time;
    // A pose set registered as a service replaces the standard one.
    const kit::SoldierPoseSet* given = engine.services().Get<kit::SoldierPoseSet>();
    const kit::SoldierPoseSet& poses = given ? *given : kit::SoldierPoseSet::Standard();
    const float reach = frame.quality.drawDistance;
    const float kick = RecoilKick(frame.sincePlayerShot);
    const glm::mat4 cameraWorld = camera.transform().LocalToWorld();
    // The kick is defined in camera space while the models are in world space, so this goes into
    // the camera's frame, applies the kick and comes back out. It can then be multiplied onto any
    // world matrix.
    heldRecoil_ = cameraWorld * RecoilInCamera(kick) * glm::inverse(cameraWorld);
    const glm::mat4& recoil = heldRecoil_;
    for (MeshRenderer* r : engine.EnabledOfType<MeshRenderer>()) {
        if (!r->IsDrawn() || r->color.a <= 0.0f) {
            continue;
        }
        // Tested before everything else, so held parts skip posing, the draw distance cut and
        // shadow casting. Their distance of 0 is a filler, as this list is ordered by shape.
        if (HeldByCamera(r->gameObject(), camera.gameObject())) {
            const glm::mat4 model = recoil * r->transform().LocalToWorld();
            held_.push_back({r, model, 0.0f});
            continue;
        }
        const glm::mat4 model = PosedModel(*r, r->transform().LocalToWorld(), now, poses);
        const DrawItem item{r, model, glm::length(glm::vec3(model[3]) - eye)};
        const bool ground = IsGround(*r, model);
        // Half the bounds' diagonal is taken off so that a large object stays until its near side
        // is out of reach: with a reach of 100 and a diagonal of 10, an object 104 away counts as
        // 99 and is kept. Ground is exempt, so the floor does not vanish when its centre is far
        // away.
        if (!ground && item.distance - glm::length(r->WorldBounds().size()) * 0.5f > reach) {
            continue;  // beyond the draw distance, already lost in the fog
        }
        (r->color.a < 0.999f ? blended_ : opaque_).push_back(item);
        AddSoldierShadow(*r, eye);
        // Tall round things (barrels, posts, pillars) cast a soft shadow where they stand.
        if (!ground &&
            (r->primitive == PrimitiveType::Capsule || r->primitive == PrimitiveType::Cylinder)) {
            // The disc reaches a little past the object's footprint: a barrel 0.6 wide gets a
            // radius of 0.6 * 0.9 + 0.2 = 0.74. Objects less than 1 unit tall add no disc here.
            const RenderBounds b = r->WorldBounds();
            if (b.size().y >= 1.0f) {
                shadowCandidates_.push_back({{b.center().x, b.min.y, b.center().z,
                                              std::max(b.size().x, b.size().z) * 0.9f + 0.2f},
                                             item.distance});
            }
        }
    }
    // Opaque things need no order among themselves (the depth test sorts them): grouped by
    // shape, each shape is one instanced draw. Blended ones go back to front.
    GroupByShape(opaque_);
    GroupByShape(held_);
    std::sort(blended_.begin(), blended_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    shadows_.clear();
    if (frame.quality.shadows) {
        // Nearest first, so that when there are more candidates than allowed the closest win, and
        // the loop below can stop at the first one that is too far.
        std::sort(shadowCandidates_.begin(), shadowCandidates_.end(),
                  [](const Shadow& a, const Shadow& b) { return a.distance < b.distance; });
        // 16 is the length of the uShadows array in kMeshFragment; raising one means raising the
        // other.
        const auto most = static_cast<std::size_t>(std::clamp(frame.quality.shadowCount, 0, 16));
        for (const Shadow& shadow : shadowCandidates_) {
            if (shadows_.size() >= most || shadow.distance > 60.0f) {
                break;
            }
            shadows_.push_back(shadow.disc);
        }
    }
}

// A stable counting sort by shape into the kept scratch list (std::stable_sort would take a
// buffer every frame): the scene's order holds within each shape.
void SceneRenderer::GroupByShape(std::vector<DrawItem>& items) {
    // Relies on Mesh having the highest value in PrimitiveType. A shape numbered above it would
    // index past the end of the table.
    constexpr std::size_t kShapes = static_cast<std::size_t>(PrimitiveType::Mesh) + 1;
    std::size_t start[kShapes + 1] = {};
    for (const DrawItem& item : items) {
        // Counts go one slot higher than the shape, so that after the running sum below, start[s]
        // is the index of the first item of shape s. Two items of shape 0 and three of shape 1
        // give 0, 2, 5.
        ++start[static_cast<std::size_t>(item.renderer->primitive) + 1];
    }
    for (std::size_t i = 1; i <= kShapes; ++i) {
        start[i] += start[i - 1];
    }
    grouped_.resize(items.size());
    for (const DrawItem& item : items) {
        // Each placement advances its shape's start, so later items of that shape land behind
        // earlier ones.
        grouped_[start[static_cast<std::size_t>(item.renderer->primitive)]++] = item;
    }
    // Swapping hands over the sorted list without copying, and both vectors keep their capacity
    // for the next call.
    items.swap(grouped_);
}

// Draws into whichever framebuffer is bound, which is why it sets the viewport and clears again
// itself. It returns with the depth test and blending enabled and depth writes on.
void SceneRenderer::DrawWorld(Engine& engine, Camera& camera, glm::ivec2 size,
                              const WorldFrame& frame) {
    glViewport(0, 0, size.x, size.y);
    const Color clear = camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = float(size.x) / float(std::max(size.y, 1));
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * view;
    // Painted first and without depth, so whatever follows covers it. It switches to the sky
    // program, so the mesh program must be made current afterwards.
    DrawSky(viewProjection);
    Collect(engine, camera, frame);

    meshProgram_.Use();
    meshProgram_.Set("uViewProjection", viewProjection);
    meshProgram_.Set("uSunDirection", kSunDirection);
    meshProgram_.Set("uSunColor", kSunColor);
    meshProgram_.Set("uHorizon", kHorizon);
    meshProgram_.Set("uZenith", kZenith);
    meshProgram_.Set("uCameraPosition", camera.transform().Position());
    meshProgram_.Set("uFogDensity", FogDensityFor(frame.quality.drawDistance));
    meshProgram_.Set("uShadowCount", static_cast<int>(shadows_.size()));
    // With no shadows the array keeps its old contents, which the shader does not read because its
    // loop runs to uShadowCount.
    if (!shadows_.empty()) {
        meshProgram_.Set("uShadows", shadows_.data(), static_cast<int>(shadows_.size()));
    }
    // Every instance of the frame goes up at once; each pass then draws its runs.
    instances_.clear();
    runs_.clear();
    // Passes are index ranges into runs_, so they must be added one after another, not
    // interleaved. The draw order is set further down by the DrawPass calls.
    const Pass opaque = AddItems(opaque_);
    const Pass blended = AddItems(blended_);
    const Pass glows = frame.glows ? AddGlows(*frame.glows, false) : Pass{};
    // The held projection is built from the field of view, so an orthographic camera shows no
    // weapon. The glows attached to the weapon are dropped along with it.
    const bool drawHeld = !held_.empty() && !camera.orthographic;
    const Pass held = drawHeld ? AddItems(held_) : Pass{};
    const Pass heldGlows = drawHeld && frame.glows ? AddGlows(*frame.glows, true) : Pass{};
    // Must come after the last Add call and before the first DrawPass, since the runs refer to
    // positions in this one upload.
    meshes_.UploadInstances(instances_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Planes and quads are visible from behind too; the fragment shader flips their normal towards
    // the viewer.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawPass(opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth, but writing their own would let
    // them hide glows and other blended things drawn after them.
    glDepthMask(GL_FALSE);
    DrawPass(blended);
    DrawPass(glows);  // blended, keeping their colour over bright sky
    // Has to be back on before the depth clear below, because glClear respects the depth mask.
    glDepthMask(GL_TRUE);
    // The held weapon last, over everything, with a near plane of its own so that it is never
    // cut off and never sinks into a wall the player stands against.
    if (drawHeld) {
        // Discards the world's depth, so the weapon is tested only against its own parts.
        glClear(GL_DEPTH_BUFFER_BIT);
        // Keeps the camera's field of view and replaces just the clip planes, so the weapon lines
        // up on screen with the world behind it.
        const glm::mat4 heldProjection =
            glm::perspective(glm::radians(camera.fieldOfView), aspect, kHeldNear, kHeldFar);
        meshProgram_.Set("uViewProjection", heldProjection * view);
        meshProgram_.Set("uShadowCount", 0);
        glDisable(GL_BLEND);
        DrawPass(held);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawPass(heldGlows);
        glDepthMask(GL_TRUE);
    }
}

SceneRenderer::Pass SceneRenderer::AddItems(const std::vector<DrawItem>& items) {
    const Pass pass{runs_.size(), 0};
    for (const DrawItem& item : items) {
        const Color c = item.renderer->color;
        MeshInstance instance;
        instance.model = item.model;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // stretching x by 2 shrinks a normal's x part to half.
        instance.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        instance.color = glm::vec4(c.r, c.g, c.b, c.a);
        instance.flags = {IsGround(*item.renderer, item.model) ? 1.0f : 0.0f,
                          item.renderer->unlit ? 1.0f : 0.0f};
        // The index handed over is that of the instance about to be appended, so this must come
        // before the push_back.
        AddToRuns(runs_, pass.firstRun, item.renderer->primitive, instances_.size());
        instances_.push_back(instance);
        // Counts scene items from the opaque, blended and drawn held lists; glows and preview
        // parts are not included.
        ++drawnObjects_;
    }
    return {pass.firstRun, runs_.size() - pass.firstRun};
}

// Sets no state of its own: program, uniforms, blending and depth mask are the caller's. A default
// Pass has no runs and draws nothing.
void SceneRenderer::DrawPass(const Pass& pass) {
    for (std::size_t i = pass.firstRun; i < pass.firstRun + pass.runCount; ++i) {
        meshes_.DrawRun(runs_[i]);
    }
}

SceneRenderer::Pass SceneRenderer::AddGlows(const std::vector<Glow>& glows, bool held) {
    const Pass pass{runs_.size(), 0};
    for (const Glow& g : glows) {
        // Called twice per frame with opposite flags, so that each glow ends up in the pass whose
        // projection matches it.
        if (g.held != held) {
            continue;
        }
        glm::mat4 model(1.0f);
        PrimitiveType shape = PrimitiveType::Sphere;
        const glm::vec3 along = g.to - g.from;
        const float length = glm::length(along);
        // A beam becomes a box stretched along its local Z: from the origin to (0, 0, 4) with
        // radius 0.05 it is 0.1 x 0.1 x 4, centred at z = 2. One too short to have a direction
        // falls through to the sphere at its start, which avoids dividing by zero.
        if (g.shape == GlowShape::Beam && length > 1e-3f) {
            model = glm::translate(model, (g.from + g.to) * 0.5f) *
                    glm::mat4_cast(Transform::LookRotation(along / length)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(g.radius * 2, g.radius * 2, length));
            shape = PrimitiveType::Cube;
        } else if (g.shape == GlowShape::Chunk) {
            // For a chunk, `to` is not an end point: its x is the turn in radians about a fixed
            // slanted axis.
            model = glm::translate(model, g.from) *
                    glm::rotate(glm::mat4(1.0f), g.to.x, glm::normalize(glm::vec3(1, 0.6f, 0.3f))) *
                    glm::scale(glm::mat4(1.0f), g.radius * glm::vec3(1.4f, 0.8f, 1.0f));
            shape = PrimitiveType::Cube;
        } else {
            model = glm::scale(glm::translate(model, g.from), glm::vec3(g.radius * 2));
        }
        // The flash at the gun in hand kicks with it.
        MeshInstance instance;
        instance.model = held ? heldRecoil_ * model : model;
        instance.color = g.color;
        // The second flag makes the shader output the colour unshaded, so the normal matrix, not
        // set here, has no effect on a glow.
        instance.flags = {0.0f, 1.0f};
        AddToRuns(runs_, pass.firstRun, shape, instances_.size());
        instances_.push_back(instance);
    }
    return {pass.firstRun, runs_.size() - pass.firstRun};
}

void SceneRenderer::DrawPreview(const ModelPreview& preview, const Rect2D& area, glm::ivec2 screen,
                                double time) {
    if (preview.parts.empty() || !meshProgram_.valid() || area.size.x < 2 || area.size.y < 2) {
        return;
    }
    // The model's extent (its parts' corners), to frame it whatever its size.
    glm::vec3 low(1e9f);
    // Starts inside out, so the first corner replaces both bounds.
    glm::vec3 high(-1e9f);
    for (const ModelPart& part : preview.parts) {
        const glm::mat4 placed = glm::translate(glm::mat4(1.0f), part.position) *
                                 glm::mat4_cast(Transform::QuatFromEuler(part.rotation)) *
                                 glm::scale(glm::mat4(1.0f), part.scale);
        for (int corner = 0; corner < 8; ++corner) {
            // Capsules and cylinders are 2 tall in their own frame.
            const float tall =
                part.shape == PrimitiveType::Capsule || part.shape == PrimitiveType::Cylinder
                    ? 1.0f
                    : 0.5f;
            // The three bits of the counter pick the signs: corner 5, binary 101, is +x, -y, +z.
            const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? tall : -tall,
                                  (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 at(placed * glm::vec4(local, 1.0f));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    // The minimum keeps a flat or tiny model from giving a zero distance, and with it a zero near
    // plane.
    const glm::vec3 half = glm::max((high - low) * 0.5f, glm::vec3(0.02f));
    // Turning, it sweeps a circle on the ground plane and its height up and down.
    const float across = glm::length(glm::vec2(half.x, half.z));
    constexpr float kFieldOfView = 30.0f;
    const float aspect = area.size.x / area.size.y;
    const float tanHalf = std::tan(glm::radians(kFieldOfView) * 0.5f);
    // Takes the larger of the distances that fit the height and the width, adds 10% margin, then
    // the sweep radius, because the turning model comes that much closer to the eye. For half
    // extents (1, 0.5, 0.02) and a square area: 1 / 0.268 = 3.73, times 1.1, plus 1, about 5.1.
    const float distance = std::max(half.y / tanHalf, across / (tanHalf * aspect)) * 1.1f + across;
    const float radius = std::max(across, half.y);
    const glm::vec3 eye(0.0f, radius * 0.3f, -distance);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    const glm::mat4 projection =
        glm::perspective(glm::radians(kFieldOfView), aspect, distance * 0.05f, distance * 3.0f);
    const float yaw = glm::radians(preview.YawAt(time));
    // The centre moves to the origin before the turn, so the model spins about its own middle and
    // not about the point its parts are placed from.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) *
                           glm::translate(glm::mat4(1.0f), -centre);

    glViewport(static_cast<int>(area.min.x), static_cast<int>(area.min.y),
               static_cast<int>(area.size.x), static_cast<int>(area.size.y));
    glClear(GL_DEPTH_BUFFER_BIT);  // within the element's clip, which the caller set
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    meshProgram_.Use();
    meshProgram_.Set("uViewProjection", projection * view);
    // Light travelling towards +Z, away from the eye at -Z, so the side facing the viewer is lit.
    meshProgram_.Set("uSunDirection", glm::normalize(glm::vec3(0.4f, -0.7f, 0.6f)));
    meshProgram_.Set("uSunColor", kSunColor);
    meshProgram_.Set("uHorizon", kHorizon);
    meshProgram_.Set("uZenith", kZenith);
    meshProgram_.Set("uCameraPosition", eye);
    meshProgram_.Set("uFogDensity", 0.0f);
    meshProgram_.Set("uShadowCount", 0);
    instances_.clear();
    runs_.clear();
    for (const ModelPart& part : preview.parts) {
        MeshInstance instance;
        instance.model = turn * glm::translate(glm::mat4(1.0f), part.position) *
                         glm::mat4_cast(Transform::QuatFromEuler(part.rotation)) *
                         glm::scale(glm::mat4(1.0f), part.scale);
        // Includes the turn, so the light stays put while the model rotates under it.
        instance.normalMatrix = glm::transpose(glm::inverse(glm::mat3(instance.model)));
        instance.color = glm::vec4(part.color.r, part.color.g, part.color.b, 1.0f);
        AddToRuns(runs_, 0, part.shape, instances_.size());
        instances_.push_back(instance);
    }
    meshes_.UploadInstances(instances_);
    DrawPass({0, runs_.size()});
    glDisable(GL_DEPTH_TEST);
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(0);
    // Restores the full-screen viewport, with the depth test already off, for whatever the caller
    // draws next.
    glViewport(0, 0, screen.x, screen.y);
}

void SceneRenderer::DrawSky(const glm::mat4& viewProjection) {
    // Without the sky program the camera's clear colour remains as the background.
    if (!skyProgram_.valid()) {
        return;
    }
    // Left disabled on return; DrawWorld enables it again before its first mesh pass.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    skyProgram_.Set("uInverseViewProjection", glm::inverse(viewProjection));
    skyProgram_.Set("uHorizon", kHorizon);
    skyProgram_.Set("uZenith", kZenith);
    skyProgram_.Set("uSunDirection", kSunDirection);
    skyProgram_.Set("uSunColor", kSunColor);
    ++GlFrameCounters().bufferBinds;
    glBindVertexArray(emptyVao_);
    ++GlFrameCounters().drawCalls;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

}  // namespace fo::frontend
