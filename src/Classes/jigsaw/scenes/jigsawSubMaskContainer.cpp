/// The category masks over the board picture, and the program that cuts a sprite to a mask image.
#include "jigsaw/scenes/jigsawSubMaskContainer.h"

#include <new>

#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "util/PzSprite.h"

namespace {
constexpr int kLargeSizeType = 4;
constexpr int kLargePieces = 192;
constexpr int kSmallerPieces = 108;
constexpr int kFirstMaskSizeType = 3;
constexpr const char* kMaskUniform = "u_texture1";
constexpr const char* kProgramName = "jigsawPartMask";

// The sprite's own pixel where the mask is at least half opaque, nothing elsewhere. Textures hold premultiplied
// colour, so the whole pixel is scaled: its straight colour stays as it was.
constexpr const char* kPartMaskFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
uniform sampler2D u_texture1;
void main() {
    vec4 own = v_color * texture2D(u_mainTexture, v_texCoord);
    float keep = step(0.5, texture2D(u_texture1, v_texCoord).a);
    gl_FragColor = own * keep;
}
)";

bool isMaskSizeType() {
    return test_jigsaw_sizeType == kFirstMaskSizeType || test_jigsaw_sizeType == kLargeSizeType;
}
}  // namespace

jigsawSubMaskContainer* jigsawSubMaskContainer::create() {
    auto* masks = new (std::nothrow) jigsawSubMaskContainer();
    if (!masks) return nullptr;
    if (!masks->init()) {
        delete masks;
        return nullptr;
    }
    masks->autorelease();
    return masks;
}

std::string jigsawSubMaskContainer::maskName(int corner) {
    const int pieces = test_jigsaw_sizeType == kLargeSizeType ? kLargePieces : kSmallerPieces;
    return "nj_" + std::to_string(pieces) + "_frame_" + std::to_string(corner) + ".png";
}

void jigsawSubMaskContainer::creatSubView() {
    if (!isMaskSizeType()) return;
    for (int corner = 1; corner <= kMaskCount; ++corner) {
        engine::Sprite* mask = pz::sprite::getSpriteU(maskName(corner));
        if (!mask) continue;
        mask->setOpacity(0);
        // Tags are the corner categories, 2 to 5.
        addChild(mask, 0, corner + 1);
    }
}

void jigsawSubMaskContainer::setCurrentSubView(int index) {
    for (engine::Node* child : getChildren()) {
        if (child->getTag() == index) {
            child->setOpacity(kCurrentOpacity);
            _currentMask = index;
        } else {
            child->setOpacity(kOtherOpacity);
        }
    }
}

std::string jigsawSubMaskContainer::getCurSubMaskName() const {
    return maskName(_currentMask - 1);
}

engine::ProgramState* getPartMaskProgram(const std::string& imageName) {
    engine::ProgramCache* cache = engine::ProgramCache::getInstance();
    engine::GLProgram* program = cache->getGLProgram(kProgramName);
    if (!program) {
        program = engine::GLProgram::createWithByteArrays(engine::ProgramCache::kVertexShaderPositionTextureColor,
                                                          kPartMaskFragment);
        if (!program) {
            engine::log("the part mask program does not build");
            return nullptr;
        }
        // Kept for the run by the cache.
        cache->addGLProgram(program, kProgramName);
    }
    engine::ProgramState* state = engine::ProgramState::getOrCreateWithGLProgram(program);
    engine::Sprite* mask = pz::sprite::getSpriteU(imageName);
    if (state && mask && mask->getTexture()) state->setUniformTexture(kMaskUniform, mask->getTexture());
    return state;
}
