// What the maps' overlays cost to open and to redraw, by what their files hold.
//   BM_WorldMapOpen/<file>: reading the world map's boundary file, reckoning
//     its overlay on a 4320 x 2160 bitmap and drawing it, as the map opens.
//   BM_WorldMapRedraw/<file>: the reckoning and drawing again, as each
//     Set Location redraws.
//   BM_RasterOverlayRedraw/<file>/<zoom>: the same file's lines drawn on a
//     raster map's picture of 1000 x 700 with the pen of the zoom (1: one
//     pixel, 255: the widest); counter `drawn`: 0 where the draw is refused.
// Files: 0 the heaviest one drawn (long segments across the map, just under
//   the overlay's limit), 1 long segments up to the shape files' 64 MiB limit
//   (refused: reckoned, not drawn), 2 the heaviest one a raster map draws at
//   the widest pen. Counter `ink`: the pixels reckoned.
// The files are made in a temporary folder and removed at exit.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "worldmap/overlayink.h"
#include "worldmap/shapefile.h"

namespace {

using namespace tavisol;
namespace fs = std::filesystem;

constexpr int BW = 4320, BH = 2160;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("tavisol_bench_overlays_" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

// A zigzag from one side of the world to the other, row by row: each segment
// crosses the whole bitmap.
fs::path Zigzag(int file) {
    static Folder folder;
    const fs::path path = folder.path / ("zigzag" + std::to_string(file) + ".bna");
    if (fs::exists(path))
        return path;
    const std::uint64_t perSegment = BW - 8;
    const std::size_t maxBytes = file == 0 ? SIZE_MAX : worldmap::MaxShapeFileBytes;
    const std::uint64_t segments = file == 0   ? worldmap::MaxOverlayInk / perSegment - 2
                                   : file == 2 ? worldmap::MaxOverlayInk / (1000 * 128) - 2
                                               : UINT64_MAX;
    std::string text = "\"Zigzag\",\"Z\",1\r\n";
    for (std::uint64_t i = 0; i <= segments; ++i) {
        std::string line = (i % 2 ? "179.5," : "-179.5,") + std::to_string(-80.0 + (i % 6400) * 0.025) + "\r\n";
        if (text.size() + line.size() > maxBytes)
            break;
        text += line;
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

worldmap::OverlayPlan Plan(const worldmap::ShapeSet &shapes, int width, int height, int pen, double scale) {
    worldmap::OverlayPlan plan(width, height, pen);
    for (std::size_t s = 0; s < shapes.size() && !plan.overBudget(); ++s) {
        const auto pts = shapes.points(s);
        for (std::size_t i = 1; i < pts.size() && !plan.overBudget(); ++i)
            plan.line(pts[i].X * scale, pts[i].Y * scale, pts[i - 1].X * scale, pts[i - 1].Y * scale);
    }
    return plan;
}

void Draw(QImage &image, const worldmap::OverlayPlan &plan, int pen) {
    if (plan.overBudget())
        return;
    QPainter p(&image);
    p.setPen(QPen(Qt::white, pen == 1 ? 0 : pen));
    for (const worldmap::PixelLine &l : plan.lines())
        p.drawLine(QLineF(l.X1, l.Y1, l.X2, l.Y2));
}

worldmap::ShapeSet Read(int file) {
    return worldmap::ReadShapeFile(Zigzag(file), worldmap::ShapeKind::Boundaries, BW, BH, [] {}).Shapes;
}

void BM_WorldMapOpen(benchmark::State &state) {
    const fs::path file = Zigzag(static_cast<int>(state.range(0)));
    QImage bitmap(BW, BH, QImage::Format_RGB32);
    double ink = 0;
    for (auto _ : state) {
        const worldmap::ShapeSet shapes = Read(static_cast<int>(state.range(0)));
        const worldmap::OverlayPlan plan = Plan(shapes, BW, BH, 1, 1.0);
        Draw(bitmap, plan, 1);
        ink = static_cast<double>(plan.ink());
    }
    state.counters["ink"] = ink;
}
BENCHMARK(BM_WorldMapOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorldMapRedraw(benchmark::State &state) {
    const worldmap::ShapeSet shapes = Read(static_cast<int>(state.range(0)));
    QImage bitmap(BW, BH, QImage::Format_RGB32);
    double ink = 0;
    for (auto _ : state) {
        const worldmap::OverlayPlan plan = Plan(shapes, BW, BH, 1, 1.0);
        Draw(bitmap, plan, 1);
        ink = static_cast<double>(plan.ink());
    }
    state.counters["ink"] = ink;
}
BENCHMARK(BM_WorldMapRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RasterOverlayRedraw(benchmark::State &state) {
    const worldmap::ShapeSet shapes = Read(static_cast<int>(state.range(0)));
    const int zoom = static_cast<int>(state.range(1));
    constexpr int PW = 1000, PH = 700;
    const int pen = zoom / 2 + 1;
    QImage picture(PW, PH, QImage::Format_RGB32);
    double ink = 0, drawn = 0;
    for (auto _ : state) {
        // The whole map on the picture: at a zoom the same lines are longer
        // and only what crosses the picture is kept.
        const worldmap::OverlayPlan plan = Plan(shapes, PW, PH, pen, static_cast<double>(PW) / BW);
        Draw(picture, plan, pen);
        ink = static_cast<double>(plan.ink());
        drawn = plan.overBudget() ? 0 : 1;
    }
    state.counters["ink"] = ink;
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_RasterOverlayRedraw)
    ->ArgsProduct({{0, 1, 2}, {1, 255}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
