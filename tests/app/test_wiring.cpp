#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/wiring.h"
#include "rastermap/fixture.h"
#include "rastermap/raster_map_window.h"
#include "shell/appstate.h"
#include "shell/commands.h"
#include "shell/icons.h"
#include "shell/main_window.h"
#include "dialoggate/dialoggate.h"
#include "shell/messages.h"
#include "shell/programfolders.h"
#include "shell/splash_window.h"
#include "support/files.h"
#include "vantrix/cutlibrary.h"
#include "vantrixbind/vantrixbind.h"
#include "worldmap/world_map_window.h"
#include "worldmap/worldmap.h"

namespace {

using tavisol::Command;

// A program folder of its own and no commands installed; everything put back
// afterwards.
class Wiring : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        tavisol::setProgramFolderForTesting(folder_.path().toStdString());
        tavisol::ClearCommandHandlers();
        tavisol::ResetAppState();
    }
    void TearDown() override {
        tavisol::SetMessageBoxHandler({});
        tavisol::ClearCommandHandlers();
        tavisol::setProgramFolderForTesting({});
        tavisol::ResetAppState();
    }

    QTemporaryDir folder_;
};

// Every menu command that opens a window of another subsystem reaches it, and
// the splash's loading steps are there before the main window exists.
TEST_F(Wiring, EveryCommandHasItsWindow) {
    tavisol::InstallEarlyCommands();
    EXPECT_TRUE(tavisol::HasCommandHandler(Command::WorldMapLoadBoundaries));
    EXPECT_TRUE(tavisol::HasCommandHandler(Command::WorldMapLoadCapitals));
    EXPECT_TRUE(tavisol::HasCommandHandler(Command::WorkBench));

    {
        tavisol::MainWindow mainWindow;
        tavisol::InstallMainWindowCommands(mainWindow);
        for (Command c : {Command::SaveViewData, Command::SaveWorkBench, Command::SaveGridOrFile,
                          Command::PrintViewData, Command::PrintWorkBench, Command::SetLocation,
                          Command::LocationMap, Command::VectMap, Command::LocationFile,
                          Command::LocationGrid, Command::ViewData, Command::WorkBench,
                          Command::ChangeSettings, Command::Coordinate, Command::UnloadSettings,
                          Command::UnloadResultsOutput})
            EXPECT_TRUE(tavisol::HasCommandHandler(c)) << static_cast<int>(c);
        // The main window's load chose the own format.
        EXPECT_EQ(tavisol::appState().OutputFormat, 1);
    }
}

QImage Picture(const QIcon &icon) { return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32); }
QImage Picture(tavisol::IconId id) {
    return tavisol::MakePixmap(id, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every window the menus open carries one of the program's own pictures,
// never an empty one or the toolkit's logo; each child window of the frame
// its own.
TEST_F(Wiring, EveryWindowCarriesItsOwnPicture) {
    using tavisol::IconId;
    tavisol::SetMessageBoxHandler([](QWidget *, const tavisol::Message &r) {
        return r.buttons == tavisol::MsgButtons::YesNo ? tavisol::MsgAnswer::No : tavisol::MsgAnswer::Ok;
    });
    tavisol::InstallEarlyCommands();
    {
        tavisol::MainWindow mainWindow;
        tavisol::InstallMainWindowCommands(mainWindow);
        mainWindow.show();
        EXPECT_EQ(Picture(mainWindow.windowIcon()), Picture(IconId::Program));
        for (const char *command : {"mn_ViewData", "mn_WorkBench", "mn_LocationMap", "mn_vectMap", "mn_saveGridOrFile",
                                    "mn_LocationGrid", "mn_SaveViewData", "mn_SaveWorkBench", "mn_SetLocation",
                                    "mnChangeSettings", "mn_Coordinate", "mn_About"}) {
            QAction *a = mainWindow.menuAction(QString::fromLatin1(command));
            ASSERT_NE(a, nullptr) << command;
            a->trigger();
            QApplication::processEvents();
        }
        const QImage logo = Picture(QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton));
        const std::map<std::string, IconId> children = {{"ResultsWindow", IconId::ViewData},
                                                         {"WorkbenchWindow", IconId::WorkBench},
                                                         {"WorldMapWindow", IconId::WorldMap},
                                                         {"RasterMapWindow", IconId::RasterMap}};
        std::map<std::string, int> seen;
        for (QMdiSubWindow *sub : mainWindow.mdiArea()->subWindowList()) {
            std::string name = sub->widget()->metaObject()->className();
            name = name.substr(name.rfind(':') + 1);
            ++seen[name];
            ASSERT_TRUE(children.count(name)) << name;
            // The title bar's picture, and the menu bar's when maximised.
            EXPECT_EQ(Picture(sub->windowIcon()), Picture(children.at(name))) << name;
        }
        EXPECT_EQ(seen.size(), children.size());
        int others = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == &mainWindow)
                continue;
            ++others;
            const QImage picture = Picture(w->windowIcon());
            EXPECT_FALSE(w->windowIcon().isNull()) << w->windowTitle().toStdString();
            EXPECT_NE(picture, logo) << w->windowTitle().toStdString();
            EXPECT_NE(picture, Picture(mainWindow.windowIcon())) << w->windowTitle().toStdString() << " has none of its own";
        }
        EXPECT_GE(others, 6);
    }
}

// What stands in a data file's place and is no file (a pipe, a folder, a
// device) is refused at once on every path that reads it, in the reader's words.
enum class Standing { Pipe, Folder, Device };

const struct {
    const char *file; // in the program folder
    std::function<void()> use;
} Uses[] = {
    {"TavisolData/10k8b.raw", [] { tavisol::SplashWindow splash([] {}); }},
    {"TavisolData/woma.bmp",
     [] {
         tavisol::InstallEarlyCommands();
         tavisol::RunCommand(Command::WorldMapLoadBoundaries);
         tavisol::DestroyWorldMap();
     }},
    {"Tavisol.chm", [] { tavisol::MainWindow().menuAction(QStringLiteral("mn_TOC"))->trigger(); }},
};

class NotAFile : public Wiring, public ::testing::WithParamInterface<std::tuple<std::size_t, Standing>> {};

TEST_P(NotAFile, IsRefusedAtOnceInTheReadersWords) {
    const auto [use, standing] = GetParam();
    const std::filesystem::path path = tavisol::programFolder() / Uses[use].file;
    std::filesystem::create_directories(path.parent_path());
    std::unique_ptr<tavisol::testsupport::PipeWithWriter> pipe;
    if (standing == Standing::Pipe)
        pipe = std::make_unique<tavisol::testsupport::PipeWithWriter>(path, "no data");
    else if (standing == Standing::Folder)
        std::filesystem::create_directories(path);
    else
        tavisol::testsupport::MakeNullDevice(path);
    std::vector<std::string> aboutIt;
    tavisol::SetMessageBoxHandler([&](QWidget *, const tavisol::Message &m) {
        if (m.text.find(path.string()) != std::string::npos)
            aboutIt.push_back(m.text);
        return tavisol::MsgAnswer::Ok;
    });
    tavisol::vantrix::setLibraryPath(QStringLiteral(TAVISOL_BIN_DIR "/libvantrix.so"));
    Uses[use].use();
    tavisol::vantrix::setLibraryPath({});
    EXPECT_EQ(aboutIt, std::vector<std::string>{"Cannot read the file " + path.string() +
                                                (standing == Standing::Folder ? ": it is a folder, not a file"
                                                                              : ": it is not a regular file")});
}

INSTANTIATE_TEST_SUITE_P(, NotAFile,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(Uses)),
                                            ::testing::Values(Standing::Pipe, Standing::Folder, Standing::Device)));

// A file that comes with the program, damaged as an interrupted copy or a
// bad disk leaves it, met through each menu command that uses it: the
// command does its work, or the damage is said once, naming the file, and the
// program goes on without it. A file cut short, or one with a tail of
// zeros where that cannot be whole, never does its work.
const struct {
    const char *file; // in the program folder
    std::vector<const char *> commands;
    bool zerosShow = true; // a picture's are black rows
} Bundled[] = {
    {"libvantrix.so", {"mn_TOC", "mn_vectMap"}},
    {"libtavisolhelp.so", {"mn_TOC", "mn_Index"}},
    {"Tavisol.chm", {"mn_TOC", "mn_Index"}},
    {"TavisolData/woma.bmp", {"mn_LocationMap"}, false},
};

bool ItsCommandWorked(const std::string &command) {
    if (command == "mn_vectMap")
        return !tavisol::rastermap::RasterMapWindow::instance()->MapPending();
    if (command == "mn_LocationMap")
        return !tavisol::WorldMap()->surface().isNull();
    bool help = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TavisolHelpWindow") && w->isVisible())
            help = w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return help;
}

using tavisol::testsupport::Damage;

class DamagedBundledFile : public Wiring, public ::testing::WithParamInterface<std::tuple<std::size_t, Damage>> {};

TEST_P(DamagedBundledFile, IsSaidOnceAndTheProgramGoesOn) {
    using namespace tavisol;
    const auto [row, damage] = GetParam();
    const std::filesystem::path program = programFolder(), bin = TAVISOL_BIN_DIR, damaged = program / Bundled[row].file;
    std::filesystem::create_directories(program / "TavisolData");
    QTemporaryDir own;
    QImage world(720, 360, QImage::Format_RGB32);
    world.fill(Qt::darkGreen);
    ASSERT_TRUE(world.save(own.filePath(QStringLiteral("woma.bmp"))));
    rastermap::testing::UseBuiltVantrix();
    rastermap::testing::WriteFixtureMap(program / "vistreldata", {});
    // The whole files are the built ones themselves, loaded once whatever
    // the row; the damaged one is a copy.
    for (const std::string file :
         {"libvantrix.so", "libtavisolhelp.so", "Tavisol.chm", "tavisolcheck", "TavisolData/woma.bmp"}) {
        const std::filesystem::path whole =
            file.ends_with(".bmp") ? own.filePath(QStringLiteral("woma.bmp")).toStdString() : (bin / file).string();
        if (program / file == damaged)
            testsupport::PutDamaged(whole, damage, damaged);
        else
            std::filesystem::create_symlink(whole, program / file);
    }
    std::vector<std::string> aboutIt;
    const auto heard = [&](const std::string &text) {
        if (text.find(damaged.string()) != std::string::npos)
            aboutIt.push_back(text);
    };
    SetMessageBoxHandler([&](QWidget *, const Message &m) {
        heard(m.text);
        return m.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    });
    const ModalDialogGate gate = SetModalDialogGate([&](const ModalDialogRequest &r) {
        if (!r.answered) // the Vantrix binding's own box
            heard(r.text);
        return r.answered;
    });
    vantrix::setLibraryPath(QString::fromStdString((program / "libvantrix.so").string()));
    InstallEarlyCommands();
    {
        MainWindow mainWindow;
        InstallMainWindowCommands(mainWindow);
        mainWindow.show();
        for (const char *command : Bundled[row].commands) {
            SCOPED_TRACE(command);
            aboutIt.clear();
            mainWindow.menuAction(QString::fromLatin1(command))->trigger();
            QApplication::processEvents();
            const bool whole = damage > (Bundled[row].zerosShow ? Damage::ZerosInTheLast4K : Damage::CutAtSevenEighths) &&
                               damage < Damage::CodeLoops;
            EXPECT_EQ(aboutIt.size(), ItsCommandWorked(command) && whole ? 0u : 1u)
                << (aboutIt.empty() ? "" : aboutIt.front());
            EXPECT_TRUE(damage != Damage::CodeLoops || aboutIt.empty() ||
                        aboutIt.front().find(" is damaged: it does not finish when it is tried.") != std::string::npos);
        }
    }
    DestroyWorldMap();
    SetModalDialogGate(gate);
    vantrix::setLibraryPath({});
}

// Every damage for each file; those of a library's parts and code for the
// libraries, those of a bitmap's header for the bitmap.
std::vector<std::tuple<std::size_t, Damage>> Damages() {
    using tavisol::testsupport::FirstOfABitmap, tavisol::testsupport::FirstOfEveryFile;
    std::vector<std::tuple<std::size_t, Damage>> rows;
    for (std::size_t file = 0; file < std::size(Bundled); ++file)
        for (int d = static_cast<int>(Damage::Empty); d < static_cast<int>(Damage::Count); ++d) {
            const std::string name = Bundled[file].file;
            const auto damage = static_cast<Damage>(d);
            const bool ofALibrary = (damage > Damage::Text && damage < FirstOfEveryFile) || damage == Damage::CodeLoops;
            if (damage >= FirstOfABitmap ? name.ends_with(".bmp") : !ofALibrary || name.ends_with(".so"))
                rows.emplace_back(file, damage);
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(, DamagedBundledFile, ::testing::ValuesIn(Damages()), [](const auto &info) {
    return std::filesystem::path(Bundled[std::get<0>(info.param)].file).stem().string() + "_" +
           tavisol::testsupport::DamageName(std::get<1>(info.param));
});

// Every library and help file the build puts beside the program has its rows.
TEST(DamagedBundledFiles, EveryOneHasItsRows) {
    for (const auto &entry : std::filesystem::directory_iterator(TAVISOL_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE((!name.ends_with(".so") && !name.ends_with(".chm")) ||
                    std::any_of(std::begin(Bundled), std::end(Bundled), [&](const auto &b) { return name == b.file; }))
            << name << " has no rows";
    }
}

} // namespace
