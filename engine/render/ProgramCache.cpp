// The engine's default programs, built on first request.
#include <utility>

#include "engine/render/GLProgram.h"

namespace engine {
namespace {

// Hands out shader programs by name. A lookup goes to the cache's map first; on a miss the name is
// matched against a small table of GLSL sources, and a program built from them is stored for the
// next request. The same table serves rebuilding, which keeps the program objects and gives them
// their sources again. One shared cache is made on first use and can be destroyed and made anew.
ProgramCache* g_instance = nullptr;

// Positions need just the projection, because the renderer has already moved them into world
// points.
constexpr const char* kVertexPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_projection;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
}
)";

constexpr const char* kFragmentPositionColor = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The vertex alpha counts too: a texel of alpha 0.8 under a vertex alpha of 0.5 gives 0.4 and is
// dropped at a threshold of 0.5. A discarded fragment also leaves the stencil untouched, which is
// how a stencil mask takes the shape of a picture.
constexpr const char* kFragmentAlphaTest = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
uniform float u_alphaThreshold;
void main() {
    vec4 colour = v_color * texture2D(u_mainTexture, v_texCoord);
    if (colour.a <= u_alphaThreshold) discard;
    gl_FragColor = colour;
}
)";

// Rec. 709 luminance; alpha and premultiplication are kept.
constexpr const char* kFragmentGrey = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
void main() {
    vec4 colour = v_color * texture2D(u_mainTexture, v_texCoord);
    float grey = dot(colour.rgb, vec3(0.2126, 0.7152, 0.0722));
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
)";

}  // namespace

// Shared by the three textured defaults; its varyings must keep matching theirs in name and type,
// or those programs fail to link.
const char* const ProgramCache::kVertexShaderPositionTextureColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const ProgramCache::kFragmentShaderPositionTextureColor = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
void main() {
    gl_FragColor = v_color * texture2D(u_mainTexture, v_texCoord);
}
)";

// There is no lock, so first use must not race between threads.
ProgramCache* ProgramCache::getInstance() {
    if (!g_instance) g_instance = new ProgramCache();
    return g_instance;
}

// The shared states go first, while the programs they may point at still exist. The pointer is
// nulled as well, so a later getInstance starts with a fresh cache.
void ProgramCache::destroyInstance() {
    ProgramState::clearSharedStates();
    delete std::exchange(g_instance, nullptr);
}

namespace {

struct DefaultProgram {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Compares the text, case included, and returns an entry of a static table, so the pointer stays
// valid; null means the name is no default.
const DefaultProgram* findDefault(const std::string& name) {
    static const DefaultProgram kDefaults[] = {
        {ProgramCache::kPositionTextureColor, ProgramCache::kVertexShaderPositionTextureColor,
         ProgramCache::kFragmentShaderPositionTextureColor},
        {ProgramCache::kPositionColor, kVertexPositionColor, kFragmentPositionColor},
        {ProgramCache::kPositionTextureColorAlphaTest, ProgramCache::kVertexShaderPositionTextureColor,
         kFragmentAlphaTest},
        {ProgramCache::kGrey, ProgramCache::kVertexShaderPositionTextureColor, kFragmentGrey},
    };
    for (const DefaultProgram& program : kDefaults) {
        if (name == program.name) return &program;
    }
    return nullptr;
}

}  // namespace

GLProgram* ProgramCache::buildDefault(const std::string& name) {
    const DefaultProgram* sources = findDefault(name);
    return sources ? GLProgram::createWithByteArrays(sources->vertex, sources->fragment) : nullptr;
}

// A failed build is not stored, so the next request for that name tries again.
GLProgram* ProgramCache::getGLProgram(const std::string& name) {
    auto found = _programs.find(name);
    if (found != _programs.end()) return found->second;
    GLProgram* program = buildDefault(name);
    if (program) _programs[name] = program;
    return program;
}

// Replaces what the name held. Under a default's name the added program wins lookups, but a reload
// gives it the engine's sources.
void ProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (program) _programs[name] = program;
}

void ProgramCache::reloadDefaultGLPrograms() {
    // In place, so that program states keep pointing at valid programs. A default program is built from the
    // engine's sources, any other from the sources it was last built with.
    for (auto& [name, program] : _programs) {
        if (const DefaultProgram* sources = findDefault(name)) {
            program->initWithByteArrays(sources->vertex, sources->fragment);
        } else {
            program->reload();
        }
    }
}

}  // namespace engine
