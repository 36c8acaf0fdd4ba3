#include "frontend/GlProgram.h"
#include "frontend/GlCounters.h"

#include "platform/engine/Log.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace fo::frontend {
namespace {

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
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(program_, sizeof message, nullptr, message);
        Log::Errorf("shader {} does not link: {}", name, message);
        glDeleteProgram(program_);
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

int GlProgram::Location(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it != locations_.end()) {
        return it->second;
    }
    const int location = program_ ? glGetUniformLocation(program_, name) : -1;
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, float value) {
    ++GlFrameCounters().uniformSets;
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, int value) {
    ++GlFrameCounters().uniformSets;
    glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, const glm::vec2& value) {
    ++GlFrameCounters().uniformSets;
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
    ++GlFrameCounters().uniformSets;
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    ++GlFrameCounters().uniformSets;
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat3& value) {
    ++GlFrameCounters().uniformSets;
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4* values, int count) {
    ++GlFrameCounters().uniformSets;
    glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    ++GlFrameCounters().uniformSets;
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace fo::frontend
