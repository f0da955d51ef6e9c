#pragma once

// An overlay of the maps drawn once into a mask of its picture's size and
// painted from the mask in a colour: the pixels are those that the plan's
// lines (with the pen) and dots (of the plan's radius, outlined with the pen
// and filled) paint when each is drawn on its own. The world map keeps its
// overlays' pictures between redraws; a raster map keeps them for a frame.

#include <QImage>

#include "worldmap/overlayink.h"

class QColor;
class QPainter;
class QPen;

namespace tavisol::worldmap {

class OverlayPicture {
public:
    OverlayPicture() = default;
    // A plan over budget gives a picture of its size with nothing on it.
    OverlayPicture(const OverlayPlan &plan, int width, int height, const QPen &pen);

    QSize size() const { return mask_.size(); }
    // Paints the overlay's pixels in `colour`, the others left as they are.
    void paint(QPainter &p, const QColor &colour) const;

private:
    QImage mask_;    // Format_Alpha8: 255 on the overlay's pixels, 0 elsewhere
    QRect painted_;  // the smallest rectangle holding them
};

} // namespace tavisol::worldmap
