/*
 * Builds a GL program from two sources and sets its uniforms by name, skipping calls that would
 * change nothing. Each single-value Set finds the uniform's record through Find, asks Unchanged
 * whether the value is already there, and only then counts and makes the GL call. The glUniform
 * calls act on the program in use, so Use must come before any Set; otherwise the value is
 * remembered here but never reaches this program.
 */
#include "frontend/GlProgram.h"
#include "frontend/GlCounters.h"

#include "platform/engine/Log.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace fo::frontend {
namespace {

// Returns 0 on failure, after logging the driver's message, so the constructor can test the result
// like a flag.
GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::Errorf("shader {} ({}) does not compile: {}", name,
                    kind == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // One of the two may have compiled and must be freed; glDeleteShader ignores 0, so both can be
    // passed.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(program_, sizeof message, nullptr, message);
        Log::Errorf("shader {} does not link: {}", name, message);
        glDeleteProgram(program_);
        // Zero is what valid() and the destructor test, so a failed link is not deleted twice.
        program_ = 0;
    }
}

GlProgram::~GlProgram() {
    if (program_) {
        glDeleteProgram(program_);
    }
}

void GlProgram::Use() const {
    ++GlFrameCounters().programBinds;
    glUseProgram(program_);
}

// The first lookup of a name asks GL and stores the answer, even -1 for a name the program lacks,
// so GL is asked once per name. The returned reference stays good as the map grows, since
// unordered_map does not move its elements.
GlProgram::Uniform& GlProgram::Find(const char* name) {
    auto it = uniforms_.find(std::string_view(name));
    if (it != uniforms_.end()) {
        return it->second;
    }
    Uniform uniform;
    uniform.location = program_ ? glGetUniformLocation(program_, name) : -1;
    return uniforms_.emplace(name, uniform).first->second;
}

bool GlProgram::Unchanged(Uniform& uniform, const float* values, int count) {
    if (uniform.location < 0) {
        return true;  // not in the program: nothing to set
    }
    // A new record has lastSize 0 and so never matches, which lets a first value of 0 through.
    // After Set(name, 0.5f) the size is 1 and a second 0.5f is skipped.
    if (uniform.lastSize == count && std::equal(values, values + count, uniform.last.begin())) {
        return true;
    }
    std::copy(values, values + count, uniform.last.begin());
    uniform.lastSize = count;
    return false;
}

void GlProgram::Set(const char* name, float value) {
    Uniform& u = Find(name);
    if (!Unchanged(u, &value, 1)) {
        ++GlFrameCounters().uniformSets;
        glUniform1f(u.location, value);
    }
}
void GlProgram::Set(const char* name, int value) {
    Uniform& u = Find(name);
    const float asFloat = static_cast<float>(value);  // exact for the small ints uniforms hold
    if (!Unchanged(u, &asFloat, 1)) {
        ++GlFrameCounters().uniformSets;
        glUniform1i(u.location, value);
    }
}
void GlProgram::Set(const char* name, const glm::vec2& value) {
    Uniform& u = Find(name);
    if (!Unchanged(u, glm::value_ptr(value), 2)) {
        ++GlFrameCounters().uniformSets;
        glUniform2fv(u.location, 1, glm::value_ptr(value));
    }
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
    Uniform& u = Find(name);
    if (!Unchanged(u, glm::value_ptr(value), 3)) {
        ++GlFrameCounters().uniformSets;
        glUniform3fv(u.location, 1, glm::value_ptr(value));
    }
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    Uniform& u = Find(name);
    if (!Unchanged(u, glm::value_ptr(value), 4)) {
        ++GlFrameCounters().uniformSets;
        glUniform4fv(u.location, 1, glm::value_ptr(value));
    }
}
// glm stores matrices column by column, as GL reads them, hence GL_FALSE for transpose.
void GlProgram::Set(const char* name, const glm::mat3& value) {
    Uniform& u = Find(name);
    if (!Unchanged(u, glm::value_ptr(value), 9)) {
        ++GlFrameCounters().uniformSets;
        glUniformMatrix3fv(u.location, 1, GL_FALSE, glm::value_ptr(value));
    }
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    Uniform& u = Find(name);
    if (!Unchanged(u, glm::value_ptr(value), 16)) {
        ++GlFrameCounters().uniformSets;
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(value));
    }
}
// Arrays (the shadows) change with the scene and are set as they come.
void GlProgram::Set(const char* name, const glm::vec4* values, int count) {
    // This path neither reads nor updates the remembered value. At least one element is needed, as
    // values[0] is read; a location of -1 is ignored by GL.
    ++GlFrameCounters().uniformSets;
    glUniform4fv(Find(name).location, count, glm::value_ptr(values[0]));
}

}  // namespace fo::frontend
