#pragma once
// A linked GLSL program with its uniform locations looked up by name.

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fo::frontend {

class GlProgram {
public:
    // A program that fails to compile logs the driver's message and stays unusable (valid()
    // is false), so the frame draws without it rather than crashing.
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    void Use() const;
    void Set(const char* name, float value);
    void Set(const char* name, int value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const glm::mat4& value);
    void Set(const char* name, const glm::vec4* values, int count);

private:
    // Looked up without making a string, so setting uniforms every frame allocates nothing.
    struct NameHash {
        using is_transparent = void;  // NOLINT(readability-identifier-naming): the library's name
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    // A uniform's location and the value last set (a program keeps its uniforms' values, so
    // setting the same value again is skipped: the UI sets its mode and shading per element).
    struct Uniform {
        int location = -1;
        std::array<float, 16> last{};
        int lastSize = 0;  // floats held in `last`; 0: nothing set yet
    };
    Uniform& Find(const char* name);
    // True when the uniform already holds those `count` floats; otherwise remembers them.
    static bool Unchanged(Uniform& uniform, const float* values, int count);

    unsigned program_ = 0;
    std::unordered_map<std::string, Uniform, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace fo::frontend
