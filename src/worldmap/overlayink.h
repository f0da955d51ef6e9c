#pragma once

// What an overlay of the maps (boundaries, capitals) costs to draw, reckoned
// before it is drawn: every line is clipped to the picture it goes on and
// every dot outside it is dropped, and the pixels the rest would paint are
// counted. A draw whose count passes MaxOverlayInk is not made, so that no
// file within the readers' limits holds a window for long at any zoom.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavisol::worldmap {

// About a second of drawing on a slow machine; the world's boundaries at the
// detail a map of this program shows paint a few hundred thousand.
inline constexpr std::uint64_t MaxOverlayInk = std::uint64_t{1} << 24;

struct PixelLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const PixelLine &) const = default;
};

struct PixelDot {
    double X = 0, Y = 0;
    bool operator==(const PixelDot &) const = default;
};

// The lines and dots of one overlay on a picture width x height, drawn with a
// pen `pen` pixels wide (lines) or dots of radius `radius`.
class OverlayPlan {
public:
    OverlayPlan(int width, int height, int pen = 1, int radius = 0);

    // A line between two picture points; the part inside the picture (grown by
    // the pen) is kept.
    void line(double x1, double y1, double x2, double y2);
    // A dot centred on a picture point; kept when any of it shows.
    void dot(double x, double y);

    const std::vector<PixelLine> &lines() const { return lines_; }
    const std::vector<PixelDot> &dots() const { return dots_; }
    // Pixels the kept lines and dots paint, at most (their lengths by the pen,
    // the dots' squares).
    std::uint64_t ink() const { return ink_; }
    bool overBudget() const { return ink_ > MaxOverlayInk; }

private:
    double left_, top_, right_, bottom_;
    int pen_, radius_;
    std::uint64_t ink_ = 0;
    std::vector<PixelLine> lines_;
    std::vector<PixelDot> dots_;
};

// The message of a file whose overlay is refused, naming it.
std::string TooMuchToDrawText(const std::string &fileName);

} // namespace tavisol::worldmap
