// What the maps' overlays cost to open and to redraw, by what their files hold.
//   BM_WorldMapOpen/<file>: reading the world map's boundary or capital file,
//     reckoning its overlay on a 4320 x 2160 bitmap and drawing it, as the map
//     opens.
//   BM_WorldMapRedraw/<file>: the kept picture painted again, as each
//     Set Location redraws after reading the bitmap again (BM_WorldBitmapReload).
//   BM_RasterOverlayRedraw/<file>/<zoom>: the same file drawn as a raster
//     map's overlay, a map of the whole world on a picture of 1000 x 500, at
//     zoom 1 (the whole map, pen 1) and 255 (the centre, the widest pen).
//   BM_RasterRealisticWidth/<width>: file 4 the same at zoom 1 on wider pictures.
//   BM_RasterMapRedraw/<same>: a raster map's whole draw on that picture, the
//     fill from the raster and both overlays at their bound (files 7 and 8):
//     0 each draw of a new frame (a zoom, a resize), 1 the same frame again
//     (a repaint, an overlay switched on, a colour changed), the kept pictures.
// Files, each within the shape files' limits:
//   0 long segments across the map, the heaviest the world map drew while only
//     the pixels were counted (just under 2^24 pixels);
//   1 long segments up to the shape files' 64 MiB;
//   2 short segments: a walk of one-pixel steps of the world bitmap up to 64 MiB;
//   3 capitals: 671 088 dots, as many as 2^24 pixels allowed;
//   4 a realistic boundary file: 4 000 rings of 250 points (a million points);
//   5, 6 the most of file 2, 3 that the world map draws (at the bound);
//   7, 8 the most of file 2, 3 that a raster map draws at zoom 1 (each within
//     its overlay's share of the bound).
// Counters: `ink` the pixels reckoned, `drawn` 0 where the draw is refused
// (the overlays drawn, for a whole draw, with the files' `points` and
// `capitals`).
// The files are made in a temporary folder and removed at exit.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rastermap/dib_bitmap.h"
#include "rastermap/georef.h"
#include "rastermap/keptoverlay.h"
#include "rastermap/mapview.h"
#include "worldmap/mapmath.h"
#include "worldmap/overlayink.h"
#include "worldmap/overlaypicture.h"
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

std::string Number(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.4f", v);
    return s;
}

std::string Point(double lon, double lat) { return Number(lon) + "," + Number(lat) + "\r\n"; }

struct Made {
    std::string text;
    std::vector<std::size_t> ends; // where each point (file 2) or capital (file 3) ends
};

// The text of a file, up to the shape files' limit.
Made Text(int file) {
    Made made;
    std::string &text = made.text;
    const auto add = [&text](const std::string &s) {
        if (text.size() + s.size() > worldmap::MaxShapeFileBytes)
            return false;
        text += s;
        return true;
    };
    std::uint64_t seed = 42;
    const auto next = [&seed](int n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
    };
    switch (file) {
    case 0:
    case 1: {
        // A zigzag from one side of the world to the other, row by row.
        const std::uint64_t segments = file == 0 ? (std::uint64_t{1} << 24) / (BW - 8) - 2 : UINT64_MAX;
        add("\"Zigzag\",\"Z\",1\r\n");
        for (std::uint64_t i = 0; i <= segments; ++i)
            if (!add((i % 2 ? "179.5," : "-179.5,") + std::to_string(-80.0 + (i % 6400) * 0.025) + "\r\n"))
                break;
        break;
    }
    case 2: {
        // One-pixel steps to a neighbour, never back to the pixel before.
        add("\"Walk\",\"W\",1\r\n");
        int x = BW / 2, y = BH / 2, px = -1, py = -1;
        for (;;) {
            int nx = x, ny = y;
            while ((nx == x && ny == y) || (nx == px && ny == py) || nx < 0 || ny < 0 || nx >= BW || ny >= BH) {
                nx = x + next(3) - 1;
                ny = y + next(3) - 1;
            }
            px = x, py = y, x = nx, y = ny;
            if (!add(Point(-180.0 + (x + 0.5) * 360.0 / BW, 90.0 - (y + 0.5) * 180.0 / BH)))
                break;
            made.ends.push_back(text.size());
        }
        break;
    }
    case 3: {
        // A grid of dots a few pixels apart over the world.
        for (int i = 0; i < 671088; ++i) {
            add("\"C\",1\r\n" + Point(-179.0 + (i % 1432) * 0.25, -80.0 + (i / 1432) * 0.34));
            made.ends.push_back(text.size());
        }
        break;
    }
    case 4: {
        // Rings of various sizes, each closed, with a wobbling radius.
        for (int s = 0; s < 4000; ++s) {
            const double lon = -170.0 + next(3400) * 0.1, lat = -70.0 + next(1400) * 0.1;
            const double r = 0.3 + next(570) * 0.01;
            add("\"Ring " + std::to_string(s) + "\",\"R\",250\r\n");
            for (int k = 0; k < 250; ++k) {
                const double a = 2 * M_PI * (k % 249) / 249, rr = r * (0.9 + next(21) * 0.01);
                add(Point(lon + rr * std::cos(a), lat + rr * std::sin(a)));
            }
        }
        break;
    }
    }
    return made;
}

bool IsCapitals(int file) { return file == 3 || file == 6 || file == 8; }

worldmap::ShapeKind WorldKind(int file) {
    return IsCapitals(file) ? worldmap::ShapeKind::Capitals : worldmap::ShapeKind::Boundaries;
}

fs::path File(int file);

worldmap::ShapeSet Read(int file, worldmap::ShapeKind kind) {
    return worldmap::ReadShapeFile(File(file), kind, BW, BH, [] {}).Shapes;
}

// The first n points of a walk or capitals of a grid.
worldmap::ShapeSet Prefix(const worldmap::ShapeSet &all, std::size_t n, bool capitals) {
    worldmap::ShapeSet set;
    if (capitals) {
        for (std::size_t i = 0; i < n; ++i)
            set.addShape(all.name(i), {all.points(i)[0]});
        return set;
    }
    set.addShape(all.name(0));
    for (std::size_t i = 0; i < n; ++i)
        set.addPoint(all.points(0)[i]);
    return set;
}

worldmap::OverlayPlan WorldPlan(const worldmap::ShapeSet &shapes, bool capitals);
struct RasterMap;
worldmap::OverlayPlan RasterPlan(const RasterMap &m, const worldmap::ShapeSet &shapes, bool capitals);
const RasterMap &RasterAtZoom1();

// Files 5 to 8: the most of file 2 or 3 that the world map (5, 6) or a raster
// map at zoom 1 (7, 8) still draws.
std::string AtBound(int file) {
    const int base = file % 2 == 1 ? 2 : 3;
    const bool capitals = base == 3, world = file <= 6;
    const Made made = Text(base);
    const worldmap::ShapeSet all = Read(base, world ? WorldKind(base) : worldmap::ShapeKind::Degrees);
    const auto drawn = [&](std::size_t n) {
        const worldmap::ShapeSet set = Prefix(all, n, capitals);
        return !(world ? WorldPlan(set, capitals) : RasterPlan(RasterAtZoom1(), set, capitals)).overBudget();
    };
    std::size_t lo = 0, hi = made.ends.size();
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (drawn(mid) ? lo : hi) = mid;
    }
    return made.text.substr(0, lo == 0 ? 0 : made.ends[lo - 1]);
}

fs::path File(int file) {
    static Folder folder;
    const fs::path path = folder.path / ("overlay" + std::to_string(file) + ".bna");
    if (!fs::exists(path))
        std::ofstream(path, std::ios::binary) << (file >= 5 ? AtBound(file) : Text(file).text);
    return path;
}

// The world map's reckoning, as its window does.
worldmap::OverlayPlan WorldPlan(const worldmap::ShapeSet &shapes, bool capitals) {
    return capitals ? worldmap::CapitalPlan(shapes, BW, BH) : worldmap::BoundaryPlan(shapes, BW, BH);
}

QPen WorldPen(bool capitals) { return QPen(capitals ? Qt::black : Qt::white, 0); }

worldmap::OverlayPicture WorldPicture(const worldmap::OverlayPlan &plan, bool capitals) {
    return worldmap::OverlayPicture(plan, BW, BH, WorldPen(capitals));
}

void WorldPaint(QImage &bitmap, const worldmap::OverlayPicture &picture, bool capitals) {
    QPainter p(&bitmap);
    picture.paint(p, WorldPen(capitals).color());
}

void BM_WorldMapOpen(benchmark::State &state) {
    const int file = static_cast<int>(state.range(0));
    const bool capitals = IsCapitals(file);
    File(file);
    QImage bitmap(BW, BH, QImage::Format_RGB32);
    double ink = 0, drawn = 0, cost = 0;
    for (auto _ : state) {
        const worldmap::ShapeSet shapes = Read(file, WorldKind(file));
        const worldmap::OverlayPlan plan = WorldPlan(shapes, capitals);
        WorldPaint(bitmap, WorldPicture(plan, capitals), capitals);
        ink = static_cast<double>(plan.ink());
        drawn = plan.overBudget() ? 0 : 1;
        cost = static_cast<double>(plan.cost()) / 1e6;
    }
    state.counters["ink"] = ink;
    state.counters["drawn"] = drawn;
    state.counters["cost_ms"] = cost;
}
BENCHMARK(BM_WorldMapOpen)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorldMapRedraw(benchmark::State &state) {
    const int file = static_cast<int>(state.range(0));
    const bool capitals = IsCapitals(file);
    const worldmap::ShapeSet shapes = Read(file, WorldKind(file));
    const worldmap::OverlayPlan plan = WorldPlan(shapes, capitals);
    const worldmap::OverlayPicture picture = WorldPicture(plan, capitals);
    QImage bitmap(BW, BH, QImage::Format_RGB32);
    for (auto _ : state)
        WorldPaint(bitmap, picture, capitals);
    state.counters["ink"] = static_cast<double>(plan.ink());
    state.counters["drawn"] = plan.overBudget() ? 0 : 1;
}
BENCHMARK(BM_WorldMapRedraw)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rest of a Set Location's redraw: the bitmap read again from its bytes
// (a 24-bit BMP of 4320 x 2160), made 32-bit and copied for the drawing.
void BM_WorldBitmapReload(benchmark::State &state) {
    QByteArray bytes;
    {
        QImage image(BW, BH, QImage::Format_RGB888);
        image.fill(QColor(20, 90, 160));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
    }
    for (auto _ : state) {
        const QImage original = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        QImage surface = original.copy();
        benchmark::DoNotOptimize(surface.bits());
    }
}
BENCHMARK(BM_WorldBitmapReload)->Unit(benchmark::kMillisecond)->Iterations(3);

// A raster map of the whole world in cells of 0.36 degree, as its window
// reckons and draws the overlays on a picture of 1000 x 500.
struct RasterMap {
    rastermap::Georeference geo{0, 0, 500, 250, 0.36, 0.36};
    int columns = 1001, rows = 501;
    double SW, SH;
    rastermap::ViewWindow view = rastermap::WholeMapView(geo, columns, rows);
    rastermap::ZoomState zoom;

    explicit RasterMap(int z, double width = 1000) : SW(width), SH(width / 2) {
        // Zoomed in step by step at the picture's centre.
        while (zoom.Zoom < z)
            rastermap::PointZoom(zoom, true, SW / 2 / zoom.Zoom, SH / 2 / zoom.Zoom, SW, SH, columns, rows);
    }
    rastermap::OverlayFrame frame() const { return {geo, columns, rows, view, zoom, SW, SH}; }
};

const RasterMap &RasterAtZoom1() {
    static const RasterMap map(1);
    return map;
}

worldmap::OverlayPlan RasterPlan(const RasterMap &m, const worldmap::ShapeSet &shapes, bool capitals) {
    return capitals ? rastermap::CapitalPlan(shapes, m.frame()) : rastermap::BoundaryPlan(shapes, m.frame());
}

// As the window's kept overlay draws a new frame.
void RasterDraw(QImage &picture, const RasterMap &m, const worldmap::OverlayPlan &plan, bool capitals) {
    if (plan.overBudget())
        return;
    const worldmap::OverlayPicture overlay = rastermap::DrawOverlayPicture(plan, m.frame());
    QPainter p(&picture);
    overlay.paint(p, capitals ? Qt::red : Qt::white);
}

// The file reckoned and drawn as the map's overlay at every iteration.
void RasterOverlayRuns(benchmark::State &state, int file, const RasterMap &map) {
    const bool capitals = IsCapitals(file);
    const worldmap::ShapeSet shapes = Read(file, worldmap::ShapeKind::Degrees);
    QImage picture(static_cast<int>(map.SW), static_cast<int>(map.SH), QImage::Format_ARGB32_Premultiplied);
    double ink = 0, drawn = 0, cost = 0;
    for (auto _ : state) {
        const worldmap::OverlayPlan plan = RasterPlan(map, shapes, capitals);
        RasterDraw(picture, map, plan, capitals);
        ink = static_cast<double>(plan.ink());
        drawn = plan.overBudget() ? 0 : 1;
        cost = static_cast<double>(plan.cost()) / 1e6;
    }
    state.counters["ink"] = ink;
    state.counters["drawn"] = drawn;
    state.counters["cost_ms"] = cost;
}

void BM_RasterOverlayRedraw(benchmark::State &state) {
    RasterOverlayRuns(state, static_cast<int>(state.range(0)), RasterMap(static_cast<int>(state.range(1))));
}
BENCHMARK(BM_RasterOverlayRedraw)
    ->ArgsProduct({{0, 1, 2, 3, 4, 7, 8}, {1, 255}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The realistic file 4 at zoom 1 on pictures of the whole world as wide as
// the argument: the boundaries' share must draw it on the widest.
void BM_RasterRealisticWidth(benchmark::State &state) {
    RasterOverlayRuns(state, 4, RasterMap(1, static_cast<double>(state.range(0))));
}
BENCHMARK(BM_RasterRealisticWidth)
    ->Arg(1430)
    ->Arg(1920)
    ->Arg(2880)
    ->Arg(4320)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_RasterMapRedraw(benchmark::State &state) {
    const bool sameFrame = state.range(0) == 1;
    const worldmap::ShapeSet boundaries = Read(7, worldmap::ShapeKind::Degrees);
    const worldmap::ShapeSet capitals = Read(8, worldmap::ShapeKind::Degrees);
    const RasterMap &map = RasterAtZoom1();
    const rastermap::OverlayFrame frame = map.frame();
    rastermap::RasterImage raster;
    raster.Columns = map.columns;
    raster.Rows = map.rows;
    for (int r = 0; r < raster.Rows; ++r)
        for (int c = 0; c < raster.Columns; ++c)
            raster.Cells.push_back(static_cast<std::uint8_t>((c / 7 + r / 5) % 12));
    rastermap::ColorTable colours;
    for (std::size_t k = 0; k < colours.size(); ++k)
        colours[k] = {"", static_cast<std::uint8_t>(k * 20), static_cast<std::uint8_t>(k * 7), 90};
    QImage picture(static_cast<int>(map.SW), static_cast<int>(map.SH), QImage::Format_RGB32);
    rastermap::KeptOverlay keptBoundaries(rastermap::BoundaryPlan), keptCapitals(rastermap::CapitalPlan);
    int drawn = 0;
    const auto draw = [&] {
        rastermap::DibBitmap dib;
        dib.Create(picture.width(), picture.height());
        dib.RandomiseBits2(raster, colours, map.zoom);
        QPainter p(&picture);
        dib.PaintPicture(p, 0, 0);
        drawn = keptBoundaries.Paint(p, boundaries, frame, Qt::white) + keptCapitals.Paint(p, capitals, frame, Qt::red);
    };
    // The frame drawn once before.
    draw();
    for (auto _ : state) {
        if (!sameFrame) {
            keptBoundaries.Forget();
            keptCapitals.Forget();
        }
        draw();
    }
    state.counters["drawn"] = drawn;
    state.counters["points"] = static_cast<double>(boundaries.allPoints().size());
    state.counters["capitals"] = static_cast<double>(capitals.allPoints().size());
}
BENCHMARK(BM_RasterMapRedraw)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
