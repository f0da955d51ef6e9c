// Every save the user can make, each driven through the program's own save
// path, against a folder that already holds what the save meets: the files
// it writes (under the typed name and beside it), a folder or a link of that
// name, a letter-case twin, a name typed with a folder separator at its end.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "batch/batch_list_window.h"
#include "batch/batchcommands.h"
#include "outdlg/dialogs.h"
#include "outdlg/install.h"
#include "rastermap/fixture.h"
#include "rastermap/raster_map_window.h"
#include "shell/appstate.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/outputformats.h"
#include "support/activation.h"
#include "support/datafolder.h"
#include "support/files.h"
#include "support/programstate.h"
#include "worldmap/worldmap.h"

namespace {

using namespace tavisol;
namespace fs = std::filesystem;

enum class Save { ViewData, Workbench, ListRun, RasterExport };

// One save: where and in which format, and whether the program offers it.
struct Row {
    Save save;
    int format;  // 0: the raster export
    bool offered = true;
};

const std::vector<Row> &Rows() {
    static const std::vector<Row> rows = {
        {Save::ViewData, 1},          {Save::ViewData, 2},         {Save::ViewData, 3},
        {Save::ViewData, 4},          {Save::ViewData, 5},         {Save::ViewData, 6},
        {Save::ViewData, 7},          {Save::Workbench, 1},        {Save::Workbench, 2},
        {Save::Workbench, 3, false},  {Save::Workbench, 4, false}, {Save::Workbench, 5},
        {Save::Workbench, 6, false},  {Save::Workbench, 7, false}, {Save::ListRun, 1},
        {Save::ListRun, 2},           {Save::ListRun, 3},          {Save::ListRun, 4},
        {Save::ListRun, 5},           {Save::ListRun, 6},          {Save::ListRun, 7},
        {Save::RasterExport, 0},
    };
    return rows;
}

std::string NameOf(const Row &row) {
    static const char *const saves[] = {"View Data", "workbench", "list run", "raster export"};
    return std::string(saves[static_cast<int>(row.save)]) + " format " + std::to_string(row.format);
}

std::string Upper(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A folder's entries by their paths in it: a file's bytes, a link's target.
using Snapshot = std::map<std::string, std::string>;
Snapshot SnapshotOf(const fs::path &folder) {
    Snapshot s;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            s[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            s[name] = "folder";
        else
            s[name] = testsupport::Slurp(it->path());
    }
    return s;
}

class EverySave : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartProgramIn(program_.path());
        const fs::path data = program_.path() / "TavisolData";
        testsupport::WriteStationFilesEverywhere(data, Stations());
        testsupport::WriteElevationRaster(data, 3);
        QImage world(720, 360, QImage::Format_RGB32);
        world.fill(Qt::white);
        world.save(QString::fromStdString((data / "woma.bmp").string()), "BMP");
        WriteMap();
        SetMessageBoxHandler([this](QWidget *, const Message &m) {
            messages_.push_back(m);
            return m.buttons != MsgButtons::YesNo ? MsgAnswer::Ok : replace_ ? MsgAnswer::Yes : MsgAnswer::No;
        });
        const auto typing = [this](const QString &filter) {
            filter_ = filter;
            if (typed_.empty())
                return QString();
            const QString next = typed_.front();
            typed_.pop_front();
            return next;
        };
        outdlg::SetSaveFileDialog([typing](QWidget *, const QString &filter, const QString &) { return typing(filter); });
        rastermap::RasterMapWindow::SetSaveDialog(
            [typing](QWidget *, const QString &, const QString &filter) { return typing(filter); });
        SetBatchDialogs({[typing](QWidget *, const QString &) { return typing({}); },
                         [typing](QWidget *, const QString &filter, const QString &) { return typing(filter); }, {}});
        SetRunClock([] { return batch::DateTime{2026, 12, 13, 5, 6, 7}; });
        InstallEarlyCommands();
        main_ = std::make_unique<MainWindow>();
        InstallMainWindowCommands(*main_);
        main_->show();
        testsupport::Activate(main_.get());
    }
    void TearDown() override {
        main_.reset();
        DestroyWorldMap();
        outdlg::SetSaveFileDialog({});
        rastermap::RasterMapWindow::SetSaveDialog({});
        SetBatchDialogs({});
        SetRunClock({});
        testsupport::EndProgram();
    }

    static std::string Stations() {
        std::vector<testsupport::Station> stations;
        for (int k = 0; k < 8; ++k) {
            testsupport::Station s;
            s.lat = 41.7 + 0.07 * k;
            s.lon = 12.6 + 0.11 * ((k * 3) % 8);
            s.alt = 15.0 + 60.0 * k;
            for (int m = 0; m < 12; ++m)
                s.values[static_cast<std::size_t>(m)] = 1 + 2.5 * m + 0.37 * k;
            s.name = "S" + std::to_string(k);
            stations.push_back(s);
        }
        return testsupport::StationFile(stations);
    }
    void WriteMap() {
        rastermap::testing::UseBuiltVantrix();
        rastermap::testing::FixtureMap map;
        map.Columns = 12;
        map.Rows = 8;
        map.West = 12;
        map.North = 43;
        map.Cell = 0.25;
        map.Capitals = "\"Rome\",1\r\n12.5,41.9\r\n";
        map.Boundaries = "\"Coast\",2\r\n12.1,42.9\r\n13.9,41.2\r\n";
        rastermap::testing::WriteFixtureMap(program_.path() / "vistreldata", map);
    }

    void Trigger(QAction *a) {
        a->trigger();
        QCoreApplication::processEvents();
    }
    void Trigger(const char *command) {
        QAction *a = main_->menuAction(QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << command;
        Trigger(a);
    }

    // The output formats as the menu offers them, by the format each sets.
    std::map<int, QAction *> FormatCommands() {
        std::map<int, QAction *> commands;
        QMenu *output = main_->menuAction(QStringLiteral("mn_Output"))->menu();
        std::vector<QMenu *> menus{output};
        while (!menus.empty()) {
            QMenu *menu = menus.back();
            menus.pop_back();
            for (QAction *a : menu->actions()) {
                if (a->menu()) {
                    menus.push_back(a->menu());
                } else if (!a->isSeparator()) {
                    Trigger(a);
                    commands[appState().OutputFormat] = a;
                }
            }
        }
        return commands;
    }

    // The save of the row with the names typed, one per dialog opening.
    void Make(const Row &row, std::vector<QString> typed) {
        typed_.assign(typed.begin(), typed.end());
        if (row.format != 0)
            Trigger(formats_.at(row.format));
        switch (row.save) {
        case Save::ViewData: {
            Trigger("mn_ViewData");
            Trigger("mn_SaveViewData");
            outdlg::ResultsOutputDialog &d = outdlg::ResultsOutput();
            for (QCheckBox *b : {d.chkMean, d.chkPrec, d.ChkBest})
                if (b->isEnabled())
                    b->setChecked(true);
            d.CmdSave->click();
            break;
        }
        case Save::Workbench: {
            Trigger("mn_WorkBench");
            Trigger("mn_SaveWorkBench");
            outdlg::WorkbenchOutputDialog &d = outdlg::WorkbenchOutput();
            if (d.ChkBest->isEnabled())
                d.ChkBest->setChecked(true);
            d.CmdSave->click();
            break;
        }
        case Save::ListRun: {
            Trigger("mn_saveGridOrFile");
            BatchListWindow &list = ListWindow();
            if (list.LstStations->topLevelItemCount() == 0)
                list.addLocation({"Why? Rome", "12.5", "41.9", "21"});
            list.chkMean->setChecked(true);
            list.ChkBest->setChecked(true);
            list.CmdSave->click();
            break;
        }
        case Save::RasterExport: {
            Trigger("mn_vectMap");
            rastermap::RasterMapWindow *w = rastermap::RasterMapWindow::instance();
            ASSERT_NE(w, nullptr);
            w->TxtLonStart->setText(QStringLiteral("12.5"));
            w->TxtLonEnd->setText(QStringLiteral("13.5"));
            w->TxtLatStart->setText(QStringLiteral("42.5"));
            w->TxtLatEnd->setText(QStringLiteral("41.5"));
            w->exportResolutionBox->setEditText(QStringLiteral("0.25"));
            w->onExportSaveClicked();
            break;
        }
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(typed_.empty() || !row.offered) << NameOf(row) << ": the dialog came fewer times than typed";
    }

    std::vector<Message> Questions() const {
        std::vector<Message> q;
        for (const Message &m : messages_)
            if (m.buttons == MsgButtons::YesNo)
                q.push_back(m);
        return q;
    }

    testsupport::TempFolder program_, work_;
    std::unique_ptr<MainWindow> main_;
    std::map<int, QAction *> formats_;
    std::deque<QString> typed_;
    QString filter_;  // of the dialog last opened
    std::vector<Message> messages_;
    bool replace_ = false;
};

// What the folder holds before the save; the typed name is "out" in it, or
// "out/" where `separator`.
struct Situation {
    const char *name;
    // Makes it in `folder` from the save's files there (`own`: the file of
    // the typed name, none for a folder's run; `beside`: the others).
    std::function<void(const fs::path &folder, const std::string &own, const std::vector<std::string> &beside)> make;
    bool separator = false;
    bool asks = true;  // the save meets a file it would write
    bool writes = false;  // the save goes on unasked, beside what is there
};

const std::vector<Situation> &Situations() {
    static const std::vector<Situation> situations = {
        {"a file of the typed name",
         [](const fs::path &f, const std::string &own, const auto &) {
             if (!own.empty())
                 testsupport::Put(f / own, "earlier");
         }},
        {"the files the save writes beside it",
         [](const fs::path &f, const std::string &, const auto &beside) {
             for (const std::string &b : beside)
                 testsupport::Put(f / b, "earlier " + b);
         }},
        {"every file the save writes",
         [](const fs::path &f, const std::string &own, const auto &beside) {
             for (const std::string &b : beside)
                 testsupport::Put(f / b, "earlier " + b);
             if (!own.empty())
                 testsupport::Put(f / own, "earlier");
         }},
        {"a folder of the typed name",
         [](const fs::path &f, const std::string &own, const auto &) {
             if (!own.empty()) {
                 fs::create_directory(f / own);
                 testsupport::Put(f / own / "inside", "kept");
             }
         },
         false, false},
        {"a link of each name, leading nowhere",
         [](const fs::path &f, const std::string &own, const auto &beside) {
             for (const std::string &b : beside)
                 fs::create_symlink(f / ("gone " + b), f / b);
             if (!own.empty())
                 fs::create_symlink(f / ("gone " + own), f / own);
         }},
        {"a letter-case twin of each name",
         [](const fs::path &f, const std::string &own, const auto &beside) {
             for (const std::string &b : beside)
                 if (Upper(b) != b)
                     testsupport::Put(f / Upper(b), "twin");
             if (!own.empty())
                 testsupport::Put(f / Upper(own), "twin");
         },
         false, false, true},
        {"a name typed with a folder separator at its end",
         [](const fs::path &f, const std::string &own, const auto &beside) {
             for (const std::string &b : beside)
                 testsupport::Put(f / b, "earlier " + b);
             if (!own.empty())
                 testsupport::Put(f / own, "earlier");
         },
         true, false},
    };
    return situations;
}

class SaveRows : public EverySave, public ::testing::WithParamInterface<Row> {};

// Every format the menu offers has a row in every place that saves, so that
// a save added later fails the table until it has its row.
TEST_F(EverySave, EveryFormatOfEveryPlaceHasItsRow) {
    formats_ = FormatCommands();
    ASSERT_FALSE(formats_.empty());
    for (const auto &[format, command] : formats_) {
        EXPECT_TRUE(IsOutputFormat(format)) << format;
        for (const Save save : {Save::ViewData, Save::Workbench, Save::ListRun})
            EXPECT_TRUE(std::any_of(Rows().begin(), Rows().end(),
                                    [&](const Row &r) { return r.save == save && r.format == format; }))
                << "no row for " << NameOf({save, format});
    }
}

// Each save, against each situation: one question that names each existing
// file the save would write, and no other; No leaves every file byte for
// byte; Yes replaces exactly the files named. Where no file it writes exists,
// nothing is asked and nothing there changes.
TEST_P(SaveRows, AsksOnceAboutEveryFileItWouldReplaceAndNoLeavesEachAsItWas) {
    formats_ = FormatCommands();
    int tried = 0;
    {
        const Row &row = GetParam();
        if (row.format != 0 && !formats_.count(row.format))
            GTEST_SKIP() << "the menu does not offer format " << row.format;
        const bool folderRun = row.save == Save::ListRun && row.format == FormatTavisol;
        const auto typedIn = [&](const fs::path &f, bool separator) {
            return QString::fromStdString(folderRun ? f.string() : (f / (separator ? "out/" : "out")).string());
        };
        // Into an empty folder: what the save writes, asked nothing.
        const fs::path empty = work_.path() / ("empty" + std::to_string(++tried));
        fs::create_directories(empty);
        messages_.clear();
        Make(row, {typedIn(empty, false)});
        EXPECT_TRUE(Questions().empty()) << (Questions().empty() ? "" : Questions()[0].text);
        const Snapshot written = SnapshotOf(empty);
        if (!row.offered) {
            EXPECT_TRUE(written.empty());
            return;
        }
        ASSERT_FALSE(written.empty()) << (messages_.empty() ? "" : messages_.back().text);
        // The file of the typed name has the extension of the dialog's filter.
        const QString pattern = filter_.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        const std::string extension = pattern.mid(1).toStdString();
        std::string own;
        std::vector<std::string> beside;
        for (const auto &[name, bytes] : written) {
            if (!folderRun && Upper(name) == Upper("out" + extension))
                own = name;
            else
                beside.push_back(name);
        }
        EXPECT_TRUE(folderRun || !own.empty()) << "no file of the typed name";
        for (const Situation &s : Situations()) {
            SCOPED_TRACE(s.name);
            if (folderRun && (s.separator || !s.asks))
                continue;
            for (const bool yes : {false, true}) {
                const fs::path f = work_.path() / ("s" + std::to_string(++tried));
                fs::create_directories(f);
                s.make(f, own, beside);
                const Snapshot before = SnapshotOf(f);
                if (before.empty())
                    break;  // nothing to meet beside this save
                messages_.clear();
                replace_ = yes;
                // After a No, a refusal or a folder the dialog comes again: Cancel.
                const QString name = typedIn(f, s.separator);
                const bool again = !folderRun && !s.writes && (!yes || !s.asks);
                Make(row, again ? std::vector<QString>{name, QString()} : std::vector<QString>{name});
                const Snapshot after = SnapshotOf(f);
                const std::vector<Message> questions = Questions();
                std::set<std::string> named;
                if (!questions.empty())
                    for (const auto &[name, bytes] : before)
                        if (questions[0].text.find((f / name).string()) != std::string::npos)
                            named.insert(name);
                std::set<std::string> changed;
                for (const auto &[name, bytes] : before)
                    if (!after.count(name) || after.at(name) != bytes)
                        changed.insert(name);
                if (s.asks) {
                    ASSERT_EQ(questions.size(), 1u);
                    EXPECT_FALSE(named.empty()) << questions[0].text;
                    if (yes)
                        EXPECT_EQ(changed, named) << questions[0].text;
                    else
                        EXPECT_EQ(after, before);
                } else {
                    EXPECT_TRUE(questions.empty()) << questions[0].text;
                    EXPECT_TRUE(changed.empty());
                    // A twin is another file: the save writes its own, and only those.
                    for (const auto &[name, bytes] : after)
                        EXPECT_TRUE(before.count(name) || (s.writes && written.count(name))) << name;
                    break;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, SaveRows, ::testing::ValuesIn(Rows()), [](const ::testing::TestParamInfo<Row> &info) {
    std::string name = NameOf(info.param);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
