// Filling the list window's list, as the user starts it, with the list window
// open (the list shown as it fills):
//   BM_GridFill/<points>: the grid dialog's OK over the demo elevation raster;
//   BM_FileFill/<lines>: Set Locations from File, lines of name, longitude,
//     latitude and altitude.
// Counters: us_per_entry, the whole fill in ms (fill_ms), and what an
// accessibility bus would carry: list_changes_per_entry (the list's model
// changes; with a screen reader on, each one costs milliseconds).
// Both sizes in one run: 1,000 and 32,767 entries, the most a list holds.

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_list_window.h"
#include "batch/batchcommands.h"
#include "batch/grid_dialog.h"
#include "demo_data.h"
#include "shell/messages.h"
#include "shell/programfolders.h"

namespace {

using namespace tavisol;
namespace fs = std::filesystem;

QApplication &App() {
    static int argc = 1;
    static char name[] = "bench_listfill";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The list window open; the changes of its list counted, its fills timed.
struct Counted {
    Counted() {
        App();
        setProgramFolderForTesting(bench::DemoProgramFolder());
        SetMessageBoxHandler([](QWidget *, const Message &) { return MsgAnswer::Ok; });
        InstallBatchCommands();
        ShowListWindow();
        QAbstractItemModel *model = ListWindow().LstStations->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this] { ++changes; });
        QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { ++changes; });
    }
    ~Counted() {
        delete ListWindowIfCreated();
        SetMessageBoxHandler(nullptr);
    }
    // Times one fill.
    template <class Fill> void Time(Fill &&fill) {
        const auto start = std::chrono::steady_clock::now();
        fill();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    void Report(benchmark::State &state, double entries) const {
        const double filled = entries * runs;
        state.counters["us_per_entry"] = 1e6 * seconds / filled;
        state.counters["fill_ms"] = 1e3 * seconds / runs;
        state.counters["list_changes_per_entry"] = changes / filled;
        state.counters["entries"] = entries;
    }
    double changes = 0, seconds = 0;
    int runs = 0;
};

// Intervals whose points number the argument: 1,000 = 25 x 40, 32,767 = 151 x 217.
std::pair<int, int> Intervals(int points) { return points == 1000 ? std::pair{24, 39} : std::pair{150, 216}; }

void BM_GridFill(benchmark::State &state) {
    const int points = static_cast<int>(state.range(0));
    const auto [lat, lon] = Intervals(points);
    Counted counted;
    for (auto _ : state) {
        ShowGridDialog();
        GridDialog *g = OpenGridDialog();
        g->txtLongMin->setText("-10");
        g->txtLongMax->setText("30");
        g->txtLongStep->setText(QString::number(lon));
        g->txtLatMin->setText("35");
        g->txtLatMax->setText("60");
        g->txtLatStep->setText(QString::number(lat));
        counted.Time([g] { g->onOkClicked(); });
        if (ListWindow().locationCount() != points)
            state.SkipWithError("the grid did not fill the list");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    counted.Report(state, points);
}
BENCHMARK(BM_GridFill)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FileFill(benchmark::State &state) {
    const int lines = static_cast<int>(state.range(0));
    const fs::path file = fs::temp_directory_path() / ("tavisol_bench_listfill_" + std::to_string(::getpid()) + ".csv");
    {
        std::ofstream out(file, std::ios::binary);
        for (int k = 0; k < lines; ++k)
            out << "Place " << k << "," << -10 + 0.001 * k << "," << 35 + 0.0007 * k << "," << k % 3000 << "\r\n";
    }
    Counted counted;
    SetBatchDialogs({{}, {}, [&file](QWidget *, const QString &) { return QString::fromStdString(file.string()); }});
    for (auto _ : state) {
        counted.Time([] { ReadLocationsFromFile(nullptr); });
        if (ListWindow().locationCount() != lines)
            state.SkipWithError("the file did not fill the list");
    }
    SetBatchDialogs({});
    fs::remove(file);
    counted.Report(state, lines);
}
BENCHMARK(BM_FileFill)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
