#include "worldmap/overlayink.h"

#include <algorithm>
#include <cmath>

namespace tavisol::worldmap {

namespace {

// Costs in about nanoseconds, measured with bench_overlays and rounded up
// (bench/README.md): a point walked; a line or dot kept (clipped and stored);
// drawing a short line into the byte mask, a longer one into 32-bit pixels
// (along x, along y), a line of a wide pen; a dot by its radius, a dot centred
// on a pixel's corner taking Qt's faster way.
constexpr std::uint64_t WalkCost = 30, KeepCost = 40;
constexpr std::uint64_t FineLineCost = 50, FineLinePixelCost = 15;
constexpr std::uint64_t LineCost = 300, LineXCost = 8, LineYCost = 16;
constexpr std::uint64_t WidePenCost = 30, WideLinePixelCost = 6;
constexpr std::uint64_t WholeDotCost = 200, WholeDotRadiusCost = 100;
constexpr std::uint64_t DotCost = 1500, DotRadiusCost = 200;
constexpr std::uint64_t CoarseDotRadiusCost = 800;

} // namespace

OverlayPlan::OverlayPlan(int width, int height, int pen, int radius, std::uint64_t budget)
    : pen_(std::max(1, pen)), radius_(std::max(0, radius)), budget_(budget) {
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
    const auto in = [this](double x, double y) { return x >= left_ && x <= right_ && y >= top_ && y <= bottom_; };
    if (in(x1, y1) && in(x2, y2)) {
        keep({x1, y1, x2, y2});
        return;
    }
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
    keep({t0 == 0.0 ? x1 : x1 + t0 * dx, t0 == 0.0 ? y1 : y1 + t0 * dy, t1 == 1.0 ? x2 : x1 + t1 * dx,
          t1 == 1.0 ? y2 : y1 + t1 * dy});
}

void OverlayPlan::keep(const PixelLine &kept) {
    if (!lines_.empty() && lines_.back() == kept)
        return;
    const std::uint64_t length = pixels(kept);
    const auto pen = static_cast<std::uint64_t>(pen_);
    ink_ += length * pen;
    cost_ += KeepCost;
    if (pen > 1)
        cost_ += LineCost + WidePenCost * pen + WideLinePixelCost * length + length * pen / 64;
    else if (fine(kept))
        cost_ += FineLineCost + FineLinePixelCost * length;
    else
        cost_ += LineCost + LineXCost * static_cast<std::uint64_t>(std::fabs(kept.X2 - kept.X1)) +
                 LineYCost * static_cast<std::uint64_t>(std::fabs(kept.Y2 - kept.Y1));
    if (!overBudget())
        lines_.push_back(kept);
}

void OverlayPlan::dot(double x, double y) {
    if (!(x >= left_ && x <= right_ && y >= top_ && y <= bottom_))
        return;
    if (!dots_.empty() && dots_.back() == PixelDot{x, y})
        return;
    const auto side = static_cast<std::uint64_t>(2 * radius_ + 1);
    const auto radius = static_cast<std::uint64_t>(radius_);
    ink_ += side * side;
    cost_ += KeepCost;
    if (!fineDots())
        cost_ += CoarseDotRadiusCost * radius;
    else if (x == std::floor(x) && y == std::floor(y))
        cost_ += WholeDotCost + WholeDotRadiusCost * radius;
    else
        cost_ += DotCost + DotRadiusCost * radius;
    if (!overBudget())
        dots_.push_back({x, y});
}

void OverlayPlan::walk(std::size_t points) { cost_ += WalkCost * points; }

std::uint64_t OverlayPlan::pixels(const PixelLine &l) {
    return static_cast<std::uint64_t>(std::max(std::fabs(l.X2 - l.X1), std::fabs(l.Y2 - l.Y1))) + 1;
}

OverlayPlan BoundaryPlan(const ShapeSet &boundaries, int width, int height) {
    OverlayPlan plan(width, height);
    plan.walk(boundaries.allPoints().size());
    for (std::size_t s = 0; s < boundaries.size() && !plan.overBudget(); ++s) {
        const std::span<const MapPoint> pts = boundaries.points(s);
        for (std::size_t i = 1; i < pts.size() && !plan.overBudget(); ++i)
            plan.line(pts[i].X, pts[i].Y, pts[i - 1].X, pts[i - 1].Y);
    }
    return plan;
}

OverlayPlan CapitalPlan(const ShapeSet &capitals, int width, int height) {
    OverlayPlan plan(width, height, 1, CapitalRadius);
    plan.walk(capitals.allPoints().size());
    for (const MapPoint &pt : capitals.allPoints()) {
        plan.dot(pt.X, pt.Y);
        if (plan.overBudget())
            break;
    }
    return plan;
}

std::string TooMuchToDrawText(const std::string &fileName) {
    return "The shape file " + fileName +
           " holds more lines and points than the map can draw in good time; it is left off the map.";
}

} // namespace tavisol::worldmap
