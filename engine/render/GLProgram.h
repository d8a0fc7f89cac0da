/// Shader programs and what a draw needs of them. A GLProgram is one compiled and linked GLES 2 program with the
/// engine's attribute layout bound; a ProgramState is a program plus uniform values and extra textures, which
/// nodes share or own; the ProgramCache keeps programs by name and holds the engine's default ones.
///
/// Names a shader uses to work with the engine's drawing:
///   attributes  a_position (vec4), a_color (vec4, 0..1), a_texCoord (vec2), a_normal1 (vec4, the extra vector)
///   uniforms    u_projection (mat4, world points to clip space), u_mainTexture (sampler2D, unit 0),
///               u_alphaThreshold (float, the alpha-test programs)
/// Vertices arrive in world points; a vertex shader computes `u_projection * a_position`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Texture2D;

class GLProgram : public Ref {
public:
    /// Fixed attribute locations, bound before linking.
    enum Attribute : uint32_t { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2, kAttribNormal1 = 3 };

    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kAttributeNameNormal1 = "a_normal1";
    static constexpr const char* kUniformProjection = "u_projection";
    static constexpr const char* kUniformMainTexture = "u_mainTexture";
    static constexpr const char* kUniformAlphaThreshold = "u_alphaThreshold";

    /// Compiles and links; null on failure, with the compiler's or linker's log written to the engine log.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    GLProgram() = default;
    ~GLProgram() override;

    /// False on failure; `getErrorLog` then says which stage failed and why.
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    /// Compiles and links the sources of the last successful build once more, as a new GL program (after the GL
    /// context was lost). False when the program was never built or the build fails.
    bool reload();
    const std::string& getErrorLog() const { return _errorLog; }

    uint32_t getProgram() const { return _program; }
    void use() const;
    /// -1 for a name the program does not use.
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;
    bool usesNormal1() const { return _usesNormal1; }
    /// Sets the projection and the main texture unit of the bound program.
    void setBuiltinUniforms(const glm::mat4& projection) const;

private:
    uint32_t compile(uint32_t type, const char* source, const char* stage);

    uint32_t _program = 0;
    std::string _vertexSource;
    std::string _fragmentSource;
    bool _usesNormal1 = false;
    int _projectionLocation = -1;
    int _mainTextureLocation = -1;
    std::string _errorLog;
    mutable std::map<std::string, int> _uniformLocations;
};

/// A program with uniform values and extra textures. Texture uniforms take units 1 and up, in the order they were
/// first set; unit 0 is the drawn quad's own texture.
class ProgramState : public Ref {
public:
    static ProgramState* create(GLProgram* program);
    /// The one state shared by everything drawn with this program and no values of its own.
    static ProgramState* getOrCreateWithGLProgram(GLProgram* program);
    /// The shared state of a cached program; null for an unknown name.
    static ProgramState* getOrCreateWithGLProgramName(const std::string& name);
    /// Forgets the shared states (tests and the director's teardown).
    static void clearSharedStates();

    explicit ProgramState(GLProgram* program);

    GLProgram* getGLProgram() const { return _program; }
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const glm::vec2& value);
    void setUniformVec3(const std::string& name, const glm::vec3& value);
    void setUniformVec4(const std::string& name, const glm::vec4& value);
    void setUniformMat4(const std::string& name, const glm::mat4& value);
    /// A second (or further) texture for the fragment shader; the state holds it.
    void setUniformTexture(const std::string& name, Texture2D* texture);
    Texture2D* getUniformTexture(const std::string& name) const;

    /// Binds the program and sets the built-in uniforms and every value of this state.
    void apply(const glm::mat4& projection) const;

private:
    using UniformValue = std::variant<int, float, glm::vec2, glm::vec3, glm::vec4, glm::mat4, RefPtr<Texture2D>>;
    struct Uniform {
        UniformValue value;
        int unit = 0;
    };
    void store(const std::string& name, UniformValue value);

    RefPtr<GLProgram> _program;
    std::map<std::string, Uniform> _uniforms;
    int _nextTextureUnit = 1;
};

/// Programs by name. The default programs are built on first request (a GL context must be current).
class ProgramCache {
public:
    /// Textured, coloured quads: colour = vertex colour x texture.
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";
    /// Untextured, coloured geometry.
    static constexpr const char* kPositionColor = "PositionColor";
    /// Textured quads that discard fragments whose alpha is not above u_alphaThreshold (stencils).
    static constexpr const char* kPositionTextureColorAlphaTest = "PositionTextureColorAlphaTest";
    /// Textured quads drawn in grey, keeping alpha.
    static constexpr const char* kGrey = "Grey";

    /// The vertex shader of the default textured program, for programs that only change the fragment stage.
    static const char* const kVertexShaderPositionTextureColor;
    static const char* const kFragmentShaderPositionTextureColor;

    static ProgramCache* getInstance();
    static void destroyInstance();

    /// The program of a name; a default program is built on first request. Null for an unknown name.
    GLProgram* getGLProgram(const std::string& name);
    void addGLProgram(GLProgram* program, const std::string& name);
    /// Compiles every cached program again (after the GL context was lost): the default ones and those the
    /// game added, each from its own sources.
    void reloadDefaultGLPrograms();

private:
    GLProgram* buildDefault(const std::string& name);
    std::map<std::string, RefPtr<GLProgram>> _programs;
};

}  // namespace engine
