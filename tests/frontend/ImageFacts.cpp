// Checks simple facts about a screenshot the game took: its size, that it is not one flat
// colour, that the sky is at the top, that the level's gold stars are there, that a box
// holds readable lettering, that a box holds enough pixels of a colour (a health bar, a radar
// mark), and that the screen's edges are flushed red (the hit flash). Prints what it found;
// exits 1 on the first fact that does not hold, 2 when the file cannot be read.
//
//   image_facts FILE size WxH | varied | sky-top | gold | text L T R B
//                    | colour R G B L T R B FRACTION | red-edge | no-red-edge ...

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;

    float Channel(int x, int y, int c) const { return pixels[(y * width + x) * 4 + c] / 255.0f; }
    float Luminance(int x, int y) const {
        return 0.2126f * Channel(x, y, 0) + 0.7152f * Channel(x, y, 1) + 0.0722f * Channel(x, y, 2);
    }
};

bool Varied(const Picture& p) {
    double sum = 0;
    double sumSquares = 0;
    const int n = p.width * p.height;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double l = p.Luminance(x, y);
            sum += l;
            sumSquares += l * l;
        }
    }
    const double mean = sum / n;
    const double deviation = std::sqrt(std::max(0.0, sumSquares / n - mean * mean));
    std::printf("luminance mean %.3f, deviation %.3f\n", mean, deviation);
    return deviation > 0.03;
}

// A band near the top, below where a banner may sit and between the HUD's corner buttons, is
// bright and bluish.
bool SkyAtTop(const Picture& p) {
    double r = 0;
    double g = 0;
    double b = 0;
    int n = 0;
    for (int y = p.height * 14 / 100; y < p.height * 24 / 100; ++y) {
        for (int x = p.width * 3 / 10; x < p.width * 7 / 10; ++x) {
            r += p.Channel(x, y, 0);
            g += p.Channel(x, y, 1);
            b += p.Channel(x, y, 2);
            ++n;
        }
    }
    r /= n;
    g /= n;
    b /= n;
    std::printf("sky band average rgb %.2f %.2f %.2f\n", r, g, b);
    return b > r + 0.05 && b > 0.5;
}

// Enough pixels of the stars' gold to be a star, not a stray edge.
bool HasGold(const Picture& p) {
    int gold = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const float r = p.Channel(x, y, 0);
            const float g = p.Channel(x, y, 1);
            const float b = p.Channel(x, y, 2);
            gold += r > 0.85f && g > 0.6f && g < 0.9f && b < 0.35f;
        }
    }
    std::printf("%d gold pixels\n", gold);
    return gold > p.width * p.height / 400;
}

// Lettering in a box (fractions of the picture, from its top-left corner): text of a
// readable size leaves many sharp light-dark steps between neighbouring pixels, where a flat
// panel, a gradient or a few pixels of tiny text leave almost none.
bool HasText(const Picture& p, float left, float top, float right, float bottom) {
    const int x0 = std::max(1, static_cast<int>(left * p.width));
    const int x1 = std::min(p.width, static_cast<int>(right * p.width));
    const int y0 = std::max(0, static_cast<int>(top * p.height));
    const int y1 = std::min(p.height, static_cast<int>(bottom * p.height));
    int steps = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            steps += std::fabs(p.Luminance(x, y) - p.Luminance(x - 1, y)) > 0.25f;
        }
    }
    std::printf("%d sharp steps in the text box\n", steps);
    return steps >= 40;
}

// The share of a box's pixels (fractions from the top-left) within 0.16 of an 8-bit colour
// on every channel.
double ColourShare(const Picture& p, const float rgb[3], const float box[4]) {
    const int x0 = std::max(0, static_cast<int>(box[0] * p.width));
    const int x1 = std::min(p.width, static_cast<int>(box[2] * p.width));
    const int y0 = std::max(0, static_cast<int>(box[1] * p.height));
    const int y1 = std::min(p.height, static_cast<int>(box[3] * p.height));
    int near = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            bool close = true;
            for (int c = 0; c < 3; ++c) {
                close = close && std::fabs(p.Channel(x, y, c) - rgb[c] / 255.0f) < 0.16f;
            }
            near += close;
            ++n;
        }
    }
    const double share = n ? static_cast<double>(near) / n : 0.0;
    std::printf("%.4f of the box near %.0f %.0f %.0f\n", share, rgb[0], rgb[1], rgb[2]);
    return share;
}

// The share of the pixels in the outer 3% along the left and right edges that are plainly red.
double RedEdgeShare(const Picture& p) {
    const int band = std::max(1, p.width * 3 / 100);
    int red = 0;
    int n = 0;
    for (int y = p.height / 4; y < p.height * 3 / 4; ++y) {
        for (int x : {0, p.width - band}) {
            for (int i = x; i < x + band; ++i) {
                const float r = p.Channel(i, y, 0);
                red +=
                    r > 0.45f && r > p.Channel(i, y, 1) + 0.25f && r > p.Channel(i, y, 2) + 0.25f;
                ++n;
            }
        }
    }
    const double share = static_cast<double>(red) / n;
    std::printf("%.3f of the edge bands red\n", share);
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: image_facts FILE size WxH | varied | sky-top | gold | text L T R B | "
                     "colour R G B "
                     "L T R B FRACTION | red-edge | no-red-edge ...\n");
        return 2;
    }
    Picture p;
    int channels = 0;
    p.pixels = stbi_load(argv[1], &p.width, &p.height, &channels, 4);
    if (!p.pixels) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    int failed = 0;
    for (int i = 2; i < argc && !failed; ++i) {
        const std::string fact = argv[i];
        bool holds = false;
        if (fact == "size" && i + 1 < argc) {
            const std::string want = argv[++i];
            const std::string got = std::to_string(p.width) + "x" + std::to_string(p.height);
            std::printf("size %s\n", got.c_str());
            holds = got == want;
        } else if (fact == "varied") {
            holds = Varied(p);
        } else if (fact == "sky-top") {
            holds = SkyAtTop(p);
        } else if (fact == "gold") {
            holds = HasGold(p);
        } else if (fact == "text" && i + 4 < argc) {
            const float box[4] = {std::stof(argv[i + 1]), std::stof(argv[i + 2]),
                                  std::stof(argv[i + 3]), std::stof(argv[i + 4])};
            i += 4;
            holds = HasText(p, box[0], box[1], box[2], box[3]);
        } else if (fact == "colour" && i + 8 < argc) {
            const float rgb[3] = {std::stof(argv[i + 1]), std::stof(argv[i + 2]),
                                  std::stof(argv[i + 3])};
            const float box[4] = {std::stof(argv[i + 4]), std::stof(argv[i + 5]),
                                  std::stof(argv[i + 6]), std::stof(argv[i + 7])};
            const double least = std::stod(argv[i + 8]);
            i += 8;
            holds = ColourShare(p, rgb, box) >= least;
        } else if (fact == "red-edge") {
            holds = RedEdgeShare(p) > 0.5;
        } else if (fact == "no-red-edge") {
            holds = RedEdgeShare(p) < 0.1;
        } else {
            std::fprintf(stderr, "unknown fact %s\n", fact.c_str());
            stbi_image_free(p.pixels);
            return 2;
        }
        if (!holds) {
            std::printf("%s: %s does not hold\n", argv[1], fact.c_str());
            failed = 1;
        }
    }
    stbi_image_free(p.pixels);
    return failed;
}
