#pragma once

// What an overlay of the maps (boundaries, capitals) costs to draw, reckoned
// before it is drawn: every line is clipped to the picture it goes on and
// every dot outside it is dropped, a line or dot the same as the one before is
// dropped (it paints nothing new), and the rest is costed by the points walked,
// the drawing calls and the pixels painted. A draw whose cost passes its
// budget (MaxOverlayCost or a share of it) is not made, so that no file within
// the readers' limits holds a window for long at any zoom, however many short
// lines or dots it holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "worldmap/shapefile.h"

namespace tavisol::worldmap {

// The cost of an overlay in about nanoseconds of this program's walk and
// drawing on the machine of bench/README.md: at most about a quarter of a
// second for one overlay. Boundaries of a million points on a world bitmap of
// 4320 x 2160 cost about two thirds of it.
inline constexpr std::uint64_t MaxOverlayCost = 250'000'000;

struct PixelLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const PixelLine &) const = default;
};

struct PixelDot {
    double X = 0, Y = 0;
    bool operator==(const PixelDot &) const = default;
};

// The lines and dots of one overlay on a picture width x height, drawn with a
// pen `pen` pixels wide (lines) or dots of radius `radius`, within `budget`
// (a map that draws two overlays at a time gives each a share).
class OverlayPlan {
public:
    OverlayPlan(int width, int height, int pen = 1, int radius = 0, std::uint64_t budget = MaxOverlayCost);

    // A line between two picture points; the part inside the picture (grown by
    // the pen) is kept.
    void line(double x1, double y1, double x2, double y2);
    // A dot centred on a picture point; kept when any of it shows.
    void dot(double x, double y);

    // So many points walked to reckon the overlay, whether they give a line
    // or dot or not (told before the walk, which is not made when over budget).
    void walk(std::size_t points);

    const std::vector<PixelLine> &lines() const { return lines_; }
    const std::vector<PixelDot> &dots() const { return dots_; }
    int pen() const { return pen_; }
    int radius() const { return radius_; }
    // Pixels the kept lines and dots paint, at most (their lengths by the pen,
    // the dots' squares).
    std::uint64_t ink() const { return ink_; }
    // The walk and the drawing of what is kept, in MaxOverlayCost's units.
    std::uint64_t cost() const { return cost_; }
    bool overBudget() const { return cost_ > budget_; }

    // Whether a kept line or dot is drawn into a mask of a byte a pixel, where
    // Qt draws short lines and small dots two to four times faster than into
    // 32-bit pixels (and long lines and wide pens far slower).
    bool fine(const PixelLine &l) const { return pen_ == 1 && pixels(l) <= FineLinePixels; }
    bool fineDots() const { return radius_ <= FineDotRadius; }

private:
    static constexpr std::uint64_t FineLinePixels = 17;
    static constexpr int FineDotRadius = 16;

    void keep(const PixelLine &kept);
    static std::uint64_t pixels(const PixelLine &l);

    double left_, top_, right_, bottom_;
    int pen_, radius_;
    std::uint64_t ink_ = 0;
    std::uint64_t cost_ = 0;
    std::uint64_t budget_;
    std::vector<PixelLine> lines_;
    std::vector<PixelDot> dots_;
};

// The world map's overlays on its bitmap of width x height, in whose pixels
// the shapes' points lie: the boundaries as lines joining each shape's
// points, the capitals as dots of CapitalRadius. The walk stops where the
// plan passes its budget.
inline constexpr int CapitalRadius = 2;
OverlayPlan BoundaryPlan(const ShapeSet &boundaries, int width, int height);
OverlayPlan CapitalPlan(const ShapeSet &capitals, int width, int height);

// The message of a file whose overlay is refused, naming it.
std::string TooMuchToDrawText(const std::string &fileName);

} // namespace tavisol::worldmap
