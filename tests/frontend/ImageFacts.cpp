// Checks simple facts about a screenshot the game took: its size, that it is not one flat
// colour, that the sky is at the top, that the level's gold stars are there, that a box holds
// readable lettering, that a box holds enough pixels of a colour (a health bar, a radar mark),
// that the screen's edges are flushed red (the hit flash), that a box holds a muzzle flash's
// hot colours, that a box differs from the same box of another screenshot, and that a box is
// sharper than in another (a lower resolution scale blurs it). Boxes are fractions of the
// picture from its top-left corner. Prints what it found; exits 1 on the first fact that does
// not hold, 2 when a file cannot be read.
//
//   image_facts FILE size WxH | varied | sky-top | gold | text L T R B
//               | colour R G B L T R B FRACTION | red-edge | no-red-edge | [no-]flash L T R B
//               | differs OTHER L T R B MIN | sharper OTHER L T R B ...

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

struct Box {
    int x0, y0, x1, y1;
};

Box BoxOf(const Picture& p, const float f[4]) {
    return {std::max(1, static_cast<int>(f[0] * p.width)),
            std::max(0, static_cast<int>(f[1] * p.height)),
            std::min(p.width, static_cast<int>(f[2] * p.width)),
            std::min(p.height, static_cast<int>(f[3] * p.height))};
}

// The hot yellow-orange of a muzzle flash: bright, red well above blue. Sky, grass, walls and
// the HUD's whites and greys never are (the ad badge's yellow is, so boxes keep clear of it).
bool HasFlash(const Picture& p, const float f[4]) {
    const Box b = BoxOf(p, f);
    int hot = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            const float r = p.Channel(x, y, 0);
            const float g = p.Channel(x, y, 1);
            const float bl = p.Channel(x, y, 2);
            hot += r > 0.85f && g > 0.45f && r - bl > 0.35f;
        }
    }
    std::printf("%d flash-coloured pixels in the box\n", hot);
    return hot >= 12;
}

// Mean difference of the colour channels between the same box of two pictures.
double Difference(const Picture& a, const Picture& b, const float f[4]) {
    const Box box = BoxOf(a, f);
    double sum = 0;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                sum += std::fabs(a.Channel(x, y, c) - b.Channel(x, y, c));
            }
            ++n;
        }
    }
    return n ? sum / (3.0 * n) : 0.0;
}

// Neighbouring pixels that differ clearly: many for a sharp picture, fewer for a blurred one.
int Steps(const Picture& p, const float f[4]) {
    const Box b = BoxOf(p, f);
    int steps = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            steps += std::fabs(p.Luminance(x, y) - p.Luminance(x - 1, y)) > 0.04f;
        }
    }
    return steps;
}

bool Load(const char* file, Picture& out) {
    int channels = 0;
    out.pixels = stbi_load(file, &out.width, &out.height, &channels, 4);
    if (!out.pixels) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: image_facts FILE size WxH | varied | sky-top | gold | text L T R B | "
                     "colour R G B L T R B FRACTION | red-edge | no-red-edge | [no-]flash "
                     "L T R B | differs OTHER L T R B MIN | sharper OTHER L T R B ...\n");
        return 2;
    }
    Picture p;
    if (!Load(argv[1], p)) {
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
        } else if ((fact == "flash" || fact == "no-flash") && i + 4 < argc) {
            const float box[4] = {std::stof(argv[i + 1]), std::stof(argv[i + 2]),
                                  std::stof(argv[i + 3]), std::stof(argv[i + 4])};
            i += 4;
            holds = HasFlash(p, box) == (fact == "flash");
        } else if ((fact == "differs" && i + 6 < argc) || (fact == "sharper" && i + 5 < argc)) {
            Picture other;
            if (!Load(argv[i + 1], other)) {
                stbi_image_free(p.pixels);
                return 2;
            }
            const float box[4] = {std::stof(argv[i + 2]), std::stof(argv[i + 3]),
                                  std::stof(argv[i + 4]), std::stof(argv[i + 5])};
            if (other.width != p.width || other.height != p.height) {
                std::printf("%s is %dx%d, not %dx%d\n", argv[i + 1], other.width, other.height,
                            p.width, p.height);
            } else if (fact == "differs") {
                const double difference = Difference(p, other, box);
                const double least = std::stod(argv[i + 6]);
                std::printf("mean difference from %s %.4f (at least %.4f)\n", argv[i + 1],
                            difference, least);
                holds = difference >= least;
            } else {
                const int mine = Steps(p, box);
                const int theirs = Steps(other, box);
                std::printf("%d sharp steps, %d in %s\n", mine, theirs, argv[i + 1]);
                holds = mine > theirs + theirs / 5;
            }
            i += fact == "differs" ? 6 : 5;
            stbi_image_free(other.pixels);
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
