#include "worldmap/overlayink.h"

#include <algorithm>
#include <cmath>

namespace tavisol::worldmap {

OverlayPlan::OverlayPlan(int width, int height, int pen, int radius)
    : pen_(std::max(1, pen)), radius_(std::max(0, radius)) {
    // Grown by the pen or dot reaching in from outside, and a pixel more.
    const double margin = std::max(pen_, radius_) + 1.0;
    left_ = -margin;
    top_ = -margin;
    right_ = std::max(0, width) + margin;
    bottom_ = std::max(0, height) + margin;
}

void OverlayPlan::line(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    // Liang-Barsky: the span of t in [0, 1] where the line is inside.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const auto edge = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, x1 - left_) || !edge(dx, right_ - x1) || !edge(-dy, y1 - top_) || !edge(dy, bottom_ - y1))
        return;
    // An end inside keeps its own place, so that a line wholly inside is drawn
    // as it was given.
    const PixelLine kept{t0 == 0.0 ? x1 : x1 + t0 * dx, t0 == 0.0 ? y1 : y1 + t0 * dy, t1 == 1.0 ? x2 : x1 + t1 * dx,
                         t1 == 1.0 ? y2 : y1 + t1 * dy};
    const auto length =
        static_cast<std::uint64_t>(std::max(std::fabs(kept.X2 - kept.X1), std::fabs(kept.Y2 - kept.Y1))) + 1;
    ink_ += length * static_cast<std::uint64_t>(pen_);
    if (!overBudget())
        lines_.push_back(kept);
}

void OverlayPlan::dot(double x, double y) {
    if (!(x >= left_ && x <= right_ && y >= top_ && y <= bottom_))
        return;
    const auto side = static_cast<std::uint64_t>(2 * radius_ + 1);
    ink_ += side * side;
    if (!overBudget())
        dots_.push_back({x, y});
}

std::string TooMuchToDrawText(const std::string &fileName) {
    return "The shape file " + fileName +
           " holds more lines and points than the map can draw in good time; it is left off the map.";
}

} // namespace tavisol::worldmap
