#include "rastermap/keptoverlay.h"

#include <QPen>

namespace tavisol::rastermap {

worldmap::OverlayPicture DrawOverlayPicture(const worldmap::OverlayPlan &plan, const OverlayFrame &frame) {
    return worldmap::OverlayPicture(plan, static_cast<int>(frame.SW), static_cast<int>(frame.SH),
                                    QPen(Qt::white, plan.pen()));
}

bool KeptOverlay::Paint(QPainter &p, const ShapeSet &shapes, const OverlayFrame &frame, const QColor &colour) {
    if (frame_ != frame) {
        // Nothing is kept while the new picture is made.
        frame_.reset();
        const worldmap::OverlayPlan plan = plan_(shapes, frame);
        refused_ = plan.overBudget();
        picture_ = refused_ ? worldmap::OverlayPicture() : DrawOverlayPicture(plan, frame);
        frame_ = frame;
    }
    if (refused_) return false;
    picture_.paint(p, colour);
    return true;
}

} // namespace tavisol::rastermap
