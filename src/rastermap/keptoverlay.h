#pragma once

// A raster map's overlay drawn for one frame (the map, the part shown, the
// zoom, the picture's size) and kept: a draw of the same frame, as a repaint,
// an overlay switched back on or a colour changed makes, paints the kept
// picture again instead of walking the file.

#include <optional>

#include "rastermap/mapfiles.h"
#include "rastermap/mapview.h"
#include "worldmap/overlaypicture.h"

class QColor;
class QPainter;

namespace tavisol::rastermap {

// The plan's lines (with its pen) and dots drawn into a picture of the frame's
// size; nothing on it for a plan over its budget.
worldmap::OverlayPicture DrawOverlayPicture(const worldmap::OverlayPlan &plan, const OverlayFrame &frame);

class KeptOverlay {
public:
    using Plan = worldmap::OverlayPlan (*)(const ShapeSet &, const OverlayFrame &);
    explicit KeptOverlay(Plan plan) : plan_(plan) {}

    // Paints the overlay of `shapes` on the frame's picture in `colour`; false,
    // painting nothing, when it would pass its budget. Reckons and draws only
    // for a frame other than the last one's.
    bool Paint(QPainter &p, const ShapeSet &shapes, const OverlayFrame &frame, const QColor &colour);
    // The files were read again: the next draw starts afresh.
    void Forget() { frame_.reset(); }

private:
    Plan plan_;
    std::optional<OverlayFrame> frame_;
    bool refused_ = false;
    worldmap::OverlayPicture picture_;
};

} // namespace tavisol::rastermap
