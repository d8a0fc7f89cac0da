/// The jigsaw mode's four shader programs, each built on first use and kept in the engine's program cache. They
/// belong to the GL context that built them, so they go with that cache and are built again for the next one.
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/JigsawSplit.h"
#include "util/PzSprite.h"

namespace {

// The clip and linear burn programs share this vertex shader. It has to supply the varyings their
// fragment shaders read, so for linear burn that means v_color, v_texCoord and v_normal1.
constexpr const char* kClipVertexFile = "splitShader.vert";
constexpr const char* kClipFragmentFile = "splitShader.frag";
// Must equal the sampler name in kMaskClipFragment. In that shader u_texture holds the mask and
// u_mainTexture the picture.
constexpr const char* kMaskUniform = "u_texture";

// Mask clip for wall pictures: the picture's colour with the mask's alpha, for straight-alpha blending.
constexpr const char* kMaskClipFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
uniform sampler2D u_texture;
void main() {
    vec4 picture = texture2D(u_mainTexture, v_texCoord);
    vec3 straight = picture.a > 0.0 ? picture.rgb / picture.a : vec3(0.0);
    gl_FragColor = vec4(straight, texture2D(u_texture, v_texCoord).a);
}
)";

// Linear burn of the piece edges by an overlay frame in the same texture, found at v_normal1.xy; z is the strength.
constexpr const char* kLinearBurnFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec4 v_normal1;
uniform sampler2D u_mainTexture;
void main() {
    vec4 s = texture2D(u_mainTexture, v_texCoord);
    vec4 b = texture2D(u_mainTexture, v_normal1.xy);
    if (s.a <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec3 colour = s.rgb / s.a;
    vec3 burn = b.a > 0.0 ? b.rgb / b.a : vec3(1.0);
    float amount = b.a * v_normal1.z;
    vec3 burned = max(colour - (vec3(1.0) - burn), vec3(0.0));
    colour = mix(colour, burned, amount);
    gl_FragColor = v_color * vec4(colour * s.a, s.a);
}
)";

// Grey with the weights the game has always used.
constexpr const char* kGreyFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
void main() {
    vec4 c = v_color * texture2D(u_mainTexture, v_texCoord);
    float grey = 0.7126 * c.r + 0.0152 * c.g + 0.2722 * c.b;
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// The four keys must stay distinct, because a lookup under a shared key would return whichever
// program was stored there first.
constexpr const char* kClipKey = "jigsawClip";
constexpr const char* kLinearBurnKey = "jigsawLinearBurn";
constexpr const char* kMaskClipKey = "jigsawMaskClip";
constexpr const char* kGreyKey = "jigsawGrey";

/// The cached program of a key, built from its sources when the cache has none.
template <class Sources>
engine::GLProgram* cachedProgram(const char* key, Sources sources, const char* what) {
    // The cache is asked on each call and no pointer is kept here, so a program dropped with the
    // cache is built again at the next request.
    engine::ProgramCache* cache = engine::ProgramCache::getInstance();
    if (engine::GLProgram* program = cache->getGLProgram(key)) return program;
    // The sources are fetched only on a cache miss, so later calls read no shader file. The two
    // strings stay alive in this scope while createWithByteArrays reads their c_str pointers.
    const auto [vertex, fragment] = sources();
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(vertex.c_str(), fragment.c_str());
    // A failed build is logged and not stored, so the next request tries again. Callers have to
    // handle null.
    if (!program) {
        engine::log("jigsaw %s program does not build", what);
        return nullptr;
    }
    cache->addGLProgram(program, key);
    return program;
}

using Sources = std::pair<std::string, std::string>;

std::string vertexFile() {
    return engine::FileUtils::getInstance()->getStringFromFile(kClipVertexFile);
}

}  // namespace

// Both shaders come from files here, unlike the other three programs, whose fragment source is
// held in this file.
engine::GLProgram* getJigsawClipProgram() {
    return cachedProgram(
        kClipKey,
        [] { return Sources(vertexFile(), engine::FileUtils::getInstance()->getStringFromFile(kClipFragmentFile)); },
        "clip");
}

engine::GLProgram* getLinearBurnProgram() {
    return cachedProgram(
        kLinearBurnKey, [] { return Sources(vertexFile(), kLinearBurnFragment); }, "linear burn");
}

namespace {

// Uses the engine's stock position, texture and colour vertex shader, since the mask is sampled at
// the same v_texCoord as the picture. The mask therefore has to cover the same texture coordinates
// as the picture.
engine::GLProgram* maskClipProgram() {
    return cachedProgram(
        kMaskClipKey,
        [] { return Sources(engine::ProgramCache::kVertexShaderPositionTextureColor, kMaskClipFragment); },
        "mask clip");
}

engine::GLProgram* greyProgram() {
    return cachedProgram(
        kGreyKey, [] { return Sources(engine::ProgramCache::kVertexShaderPositionTextureColor, kGreyFragment); },
        "grey");
}

}  // namespace

// Each call makes its own state because the mask texture is stored in it. With one shared state,
// setting a second mask would change the sprites already using the first.
engine::ProgramState* createClipGLProgramState(const std::string& maskName) {
    engine::GLProgram* program = maskClipProgram();
    engine::Sprite* mask = pz::sprite::getSpriteU(maskName);
    // A missing program gives the same message as a missing mask, so a logged mask name does not
    // prove that the image is at fault.
    if (!program || !mask || !mask->getTexture()) {
        engine::log("mask %s cannot be loaded", maskName.c_str());
        return nullptr;
    }
    engine::ProgramState* state = engine::ProgramState::create(program);
    state->setUniformTexture(kMaskUniform, mask->getTexture());
    return state;
}

// Null when the grey program does not build, so the result has to be checked before it is put on a
// sprite.
engine::ProgramState* createGreyGLProgramState() {
    engine::GLProgram* program = greyProgram();
    return program ? engine::ProgramState::create(program) : nullptr;
}

// The shader reads the burn frame through the sprite's own texture, so both frames must lie on the
// same texture. The texture coordinates sent here mean nothing on another one.
void dealSpriteLinearBurn(engine::Sprite* sprite, const std::string& burnFrameName, float strength) {
    engine::SpriteFrame* frame = pz::sprite::getSpriteFrameU(burnFrameName);
    engine::GLProgram* program = getLinearBurnProgram();
    // Everything is checked before the first change to the sprite, so a failure leaves its old
    // program state and rectangle in place.
    if (!sprite || !frame || !frame->getTexture() || !program) {
        engine::log("burn frame %s cannot be used", burnFrameName.c_str());
        return;
    }
    // The frame's pixel rectangle is divided by the texture size to give texture coordinates. On a
    // 1024 by 512 texture, a frame at (256, 128) of size 128 by 64 becomes 0.25, 0.25 to 0.375,
    // 0.375.
    const float width = static_cast<float>(frame->getTexture()->getPixelsWide());
    const float height = static_cast<float>(frame->getTexture()->getPixelsHigh());
    const engine::Rect rect = frame->getRectInPixels();
    // The state can be shared by all burned sprites, since what differs between them, the burn
    // rectangle and the strength, is set on the sprite itself. A strength of 0 makes the mix in
    // the shader return the plain colour.
    sprite->setProgramState(engine::ProgramState::getOrCreateWithGLProgram(program));
    sprite->setNormal1Rect(rect.origin.x / width, rect.origin.y / height, (rect.origin.x + rect.size.width) / width,
                           (rect.origin.y + rect.size.height) / height, false, false, strength);
}
