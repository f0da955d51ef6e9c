#include "worldmap/overlaypicture.h"

#include <QPainter>

#include <algorithm>
#include <iterator>
#include <vector>

namespace tavisol::worldmap {

namespace {

// Lines handed to Qt at a time: one call for many, without a copy of all.
constexpr std::size_t LineBatch = 4096;

} // namespace

OverlayPicture::OverlayPicture(const OverlayPlan &plan, int width, int height, const QPen &pen)
    : mask_(std::max(0, width), std::max(0, height), QImage::Format_Alpha8) {
    if (mask_.isNull())
        return;
    mask_.fill(0);
    if (plan.overBudget())
        return;
    // Aliased drawing paints a pixel wholly or not at all, whatever the
    // format: the union of the two drawings is the drawing of all.
    const bool coarseDots = !plan.dots().empty() && !plan.fineDots();
    const bool coarseLines =
        std::any_of(plan.lines().begin(), plan.lines().end(), [&](const PixelLine &l) { return !plan.fine(l); });
    QImage coarse;
    if (coarseDots || coarseLines) {
        coarse = QImage(mask_.size(), QImage::Format_ARGB32_Premultiplied);
        coarse.fill(Qt::transparent);
    }
    {
        QPen opaque(pen);
        opaque.setColor(Qt::white);
        QPainter fineP(&mask_), coarseP;
        if (!coarse.isNull())
            coarseP.begin(&coarse);
        for (QPainter *p : {&fineP, &coarseP})
            if (p->isActive()) {
                p->setPen(opaque);
                p->setBrush(Qt::white);
            }
        std::vector<QLineF> fine, wide;
        const auto flush = [](QPainter &p, std::vector<QLineF> &batch) {
            p.drawLines(batch.data(), static_cast<int>(batch.size()));
            batch.clear();
        };
        for (const PixelLine &l : plan.lines()) {
            std::vector<QLineF> &batch = plan.fine(l) ? fine : wide;
            batch.emplace_back(l.X1, l.Y1, l.X2, l.Y2);
            if (batch.size() == LineBatch)
                flush(&batch == &fine ? fineP : coarseP, batch);
        }
        flush(fineP, fine);
        if (coarseP.isActive())
            flush(coarseP, wide);
        QPainter &dotP = coarseDots ? coarseP : fineP;
        const double r = plan.radius();
        for (const PixelDot &d : plan.dots())
            dotP.drawEllipse(QPointF(d.X, d.Y), r, r);
    }
    for (int y = 0; y < mask_.height(); ++y) {
        uchar *row = mask_.scanLine(y);
        if (!coarse.isNull()) {
            const auto *from = reinterpret_cast<const QRgb *>(coarse.constScanLine(y));
            for (int x = 0; x < mask_.width(); ++x)
                if (qAlpha(from[x]) != 0)
                    row[x] = 255;
        }
        const auto lit = [](uchar b) { return b != 0; };
        const uchar *begin = row, *end = row + mask_.width();
        const uchar *first = std::find_if(begin, end, lit);
        if (first == end)
            continue;
        const uchar *last =
            std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), lit).base();
        painted_ |= QRect(static_cast<int>(first - begin), y, static_cast<int>(last - first), 1);
    }
}

void OverlayPicture::paint(QPainter &p, const QColor &colour) const {
    if (painted_.isEmpty())
        return;
    // Only the rectangle that holds the overlay's pixels.
    QImage layer(painted_.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb ink = colour.rgb(); // opaque: the same premultiplied
    for (int y = 0; y < painted_.height(); ++y) {
        const uchar *from = mask_.constScanLine(painted_.top() + y) + painted_.left();
        auto *to = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < painted_.width(); ++x)
            to[x] = from[x] != 0 ? ink : 0;
    }
    p.drawImage(painted_.topLeft(), layer);
}

} // namespace tavisol::worldmap
