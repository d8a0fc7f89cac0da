// Programs are linked with the engine's fixed attribute locations, so every program reads the renderer's one
// vertex layout. Uniform locations are looked up once per name.
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>
#include <glm/gtc/type_ptr.hpp>

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Builds GL programs from a vertex and a fragment source and, at draw time, loads the values kept
// in a ProgramState into them. A build replaces the program's handle, sources and locations only
// once linking has succeeded. ProgramState::apply binds the program first, then asks it for each
// location by name, since glUniform calls act on the program in use. Shared states live in one map
// keyed by program; each state holds a reference to its program, so a key stays valid while its
// entry exists.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating zero in the length, so 1 also means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(size_t(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

}  // namespace

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    if (!program->initWithByteArrays(vertexSource, fragmentSource)) {
        // The text belongs to the program object, so it is logged before the release.
        log("GLProgram: %s", program->getErrorLog().c_str());
        program->release();
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram::~GLProgram() {
    if (_program != 0) glDeleteProgram(_program);
}

// Returns 0 on failure, which GL never uses for a real shader. The log has to be read before the
// shader is deleted.
GLuint GLProgram::compile(GLenum type, const char* source, const char* stage) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    _errorLog = std::string(stage) + " shader failed to compile: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

// Each failure path deletes the GL objects made so far and leaves an earlier successful build in
// place; only the error text changes.
bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    _errorLog.clear();
    if (!vertexSource || !fragmentSource) {
        _errorLog = "missing shader source";
        return false;
    }
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, "vertex");
    if (!vertex) return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, "fragment");
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they come before glLinkProgram. Binding a name
    // that the shader does not use is no error.
    glBindAttribLocation(program, kAttribPosition, kAttributeNamePosition);
    glBindAttribLocation(program, kAttribColor, kAttributeNameColor);
    glBindAttribLocation(program, kAttribTexCoord, kAttributeNameTexCoord);
    glBindAttribLocation(program, kAttribNormal1, kAttributeNameNormal1);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        _errorLog = "program failed to link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (_program != 0) glDeleteProgram(_program);
    _program = program;
    // Kept for a rebuild after the GL context is lost.
    _vertexSource = vertexSource;
    _fragmentSource = fragmentSource;
    // Locations belong to one linked program, so those cached for an earlier build cannot be kept.
    _uniformLocations.clear();
    // The location is -1 when the attribute is not active, which includes one that is declared but
    // has no effect on the result.
    _usesNormal1 = glGetAttribLocation(program, kAttributeNameNormal1) >= 0;
    _projectionLocation = glGetUniformLocation(program, kUniformProjection);
    _mainTextureLocation = glGetUniformLocation(program, kUniformMainTexture);
    return true;
}

bool GLProgram::reload() {
    if (_vertexSource.empty() || _fragmentSource.empty()) return false;
    // Copies, since a successful build stores its sources again.
    const std::string vertex = _vertexSource;
    const std::string fragment = _fragmentSource;
    if (initWithByteArrays(vertex.c_str(), fragment.c_str())) return true;
    log("GLProgram: %s", _errorLog.c_str());
    return false;
}

void GLProgram::use() const {
    glUseProgram(_program);
}

// A miss is cached too: an unused name stores -1, and later calls return it without asking GL
// again.
int GLProgram::getUniformLocation(const std::string& name) const {
    auto found = _uniformLocations.find(name);
    if (found != _uniformLocations.end()) return found->second;
    const int location = glGetUniformLocation(_program, name.c_str());
    _uniformLocations.emplace(name, location);
    return location;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    return glGetAttribLocation(_program, name.c_str());
}

// The program must already be in use, as apply ensures. A shader may leave out either uniform; its
// location is then -1 and the call is skipped.
void GLProgram::setBuiltinUniforms(const glm::mat4& projection) const {
    if (_projectionLocation >= 0) glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, glm::value_ptr(projection));
    // A sampler uniform takes the number of a texture unit, not the name of a texture.
    if (_mainTextureLocation >= 0) glUniform1i(_mainTextureLocation, 0);
}

// ProgramState

namespace {

std::map<GLProgram*, RefPtr<ProgramState>>& sharedStates() {
    static std::map<GLProgram*, RefPtr<ProgramState>> states;
    return states;
}

}  // namespace

ProgramState* ProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* state = new ProgramState(program);
    state->autorelease();
    return state;
}

ProgramState* ProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    // For a new program the lookup inserts an empty entry, and the reference lets the next line
    // fill it in place.
    RefPtr<ProgramState>& state = sharedStates()[program];
    if (!state) state = makeRef<ProgramState>(program);
    return state;
}

ProgramState* ProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(ProgramCache::getInstance()->getGLProgram(name));
}

void ProgramState::clearSharedStates() {
    // Dropping a state can drop the last reference to its program, whose destructor then calls
    // glDeleteProgram.
    sharedStates().clear();
}

ProgramState::ProgramState(GLProgram* program) : _program(program) {}

// A texture gets its unit when its name is first stored and keeps it when replaced. With two
// textures set in turn, the units are 1 and 2; setting the first again leaves it on 1 and the
// counter at 3.
void ProgramState::store(const std::string& name, UniformValue value) {
    auto found = _uniforms.find(name);
    if (found != _uniforms.end()) {
        found->second.value = std::move(value);
        return;
    }
    Uniform uniform{std::move(value), 0};
    // The test reads uniform.value because the parameter has been moved from by now.
    if (std::holds_alternative<RefPtr<Texture2D>>(uniform.value)) uniform.unit = _nextTextureUnit++;
    _uniforms.emplace(name, std::move(uniform));
}

void ProgramState::setUniformInt(const std::string& name, int value) {
    store(name, value);
}
void ProgramState::setUniformFloat(const std::string& name, float value) {
    store(name, value);
}
void ProgramState::setUniformVec2(const std::string& name, const glm::vec2& value) {
    store(name, value);
}
void ProgramState::setUniformVec3(const std::string& name, const glm::vec3& value) {
    store(name, value);
}
void ProgramState::setUniformVec4(const std::string& name, const glm::vec4& value) {
    store(name, value);
}
void ProgramState::setUniformMat4(const std::string& name, const glm::mat4& value) {
    store(name, value);
}
// A null texture is stored like any other and takes a unit; apply then binds texture 0 there.
void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    store(name, RefPtr<Texture2D>(texture));
}

// Null can mean an unknown name, a value of another type or a texture that was set to null.
Texture2D* ProgramState::getUniformTexture(const std::string& name) const {
    auto found = _uniforms.find(name);
    if (found == _uniforms.end()) return nullptr;
    const auto* texture = std::get_if<RefPtr<Texture2D>>(&found->second.value);
    return texture ? texture->get() : nullptr;
}

void ProgramState::apply(const glm::mat4& projection) const {
    _program->use();
    _program->setBuiltinUniforms(projection);
    // The map runs in name order, not in the order of setting; each texture carries its own unit,
    // so the order does not matter.
    for (const auto& [name, uniform] : _uniforms) {
        const int location = _program->getUniformLocation(name);
        // A state may hold values that its program does not use; they are skipped.
        if (location < 0) continue;
        const UniformValue& v = uniform.value;
        if (const int* i = std::get_if<int>(&v)) {
            glUniform1i(location, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            glUniform1f(location, *f);
        } else if (const auto* v2 = std::get_if<glm::vec2>(&v)) {
            glUniform2fv(location, 1, glm::value_ptr(*v2));
        } else if (const auto* v3 = std::get_if<glm::vec3>(&v)) {
            glUniform3fv(location, 1, glm::value_ptr(*v3));
        } else if (const auto* v4 = std::get_if<glm::vec4>(&v)) {
            glUniform4fv(location, 1, glm::value_ptr(*v4));
        } else if (const auto* m = std::get_if<glm::mat4>(&v)) {
            glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(*m));
        } else if (const auto* t = std::get_if<RefPtr<Texture2D>>(&v)) {
            // The unit is selected before the bind, because glBindTexture acts on the active unit:
            // unit 2 selects GL_TEXTURE2, and the sampler is then given 2.
            glActiveTexture(GL_TEXTURE0 + GLenum(uniform.unit));
            glBindTexture(GL_TEXTURE_2D, *t ? (*t)->getName() : 0);
            glUniform1i(location, uniform.unit);
            // Unit 0 is made active again, so that a later bind of the main texture does not land
            // on this unit.
            glActiveTexture(GL_TEXTURE0);
        }
    }
}

}  // namespace engine
