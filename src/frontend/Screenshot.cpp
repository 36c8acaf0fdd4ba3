/*
 * Reads the back buffer into memory and writes RGBA pixels to a PNG file. ReadFramePixels needs
 * the current GL context and must run after drawing but before the swap, which leaves the back
 * buffer undefined; its result has the layout WritePng takes.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace fo::frontend {

std::vector<std::uint8_t> ReadFramePixels(glm::ivec2 size) {
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < size.y; ++y) {
        // GL returns the bottom row first: at height 3, output row 0 comes from row 2.
        std::memcpy(&topDown[y * row], &bottomUp[(size.y - 1 - y) * row], row);
    }
    for (std::size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;  // the window is opaque whatever the blending left in alpha
    }
    return topDown;
}

std::string WritePng(const std::filesystem::path& file, glm::ivec2 size,
                     const std::vector<std::uint8_t>& rgba) {
    std::error_code ec;
    if (file.has_parent_path()) {
        // A failure here is not reported by itself; the write below then fails and gives the
        // message.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        return "cannot write " + file.string();
    }
    return {};
}

}  // namespace fo::frontend
