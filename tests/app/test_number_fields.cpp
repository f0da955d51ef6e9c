// Every number field of every window, typed into as a user types, with one
// shared set of hostile texts: either the whole text is a number and exactly
// that number is in force, or the field is refused once, with its message,
// and nothing changes. A key that changes nothing says nothing. A line edit
// that a window holds without a row here fails the table.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "batch/batch_list_window.h"
#include "batch/batchcommands.h"
#include "batch/grid_dialog.h"
#include "numfmt/numfmt.h"
#include "numfmt/numfmt_qt.h"
#include "rastermap/fixture.h"
#include "rastermap/raster_map_window.h"
#include "rastermap/window_fixture.h"
#include "shell/appstate.h"
#include "shell/coordinate_dialog.h"
#include "shell/dialogcommands.h"
#include "shell/location_dialog.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/settings_dialog.h"
#include "shell/sharedsettings.h"
#include "support/activation.h"
#include "support/datafolder.h"
#include "support/hostilenumbers.h"
#include "support/programstate.h"
#include "support/typing.h"
#include "worldmap/world_map_window.h"
#include "worldmap/worldmap.h"

namespace {

using namespace tavisol;

enum class Window { WorldMap, RasterMap, Settings, Coordinates, Location, List, Grid };

constexpr const char *kWindowNames[] = {"WorldMap", "RasterMap", "Settings", "Coordinates", "Location", "List", "Grid"};

const char *WindowName(Window w) { return kWindowNames[static_cast<int>(w)]; }

class NumberFields;

struct FieldRow {
    Window window;
    const char *field; // the line edit's name (an editable combo box: the box's)
    // The moment the window uses the text: a click on OK or Set Location, or
    // leaving the box where the window checks on leaving. Null: a text field.
    std::function<void(NumberFields &)> use;
    // The value in force that the field sets; null where no window shows it.
    std::function<double()> inForce;
    double tolerance = 0; // of the stored form (0.01 degree, whole metres)
    bool eachChange = false; // the list window: each typed change is in force
    bool emptyHasMeaning = false; // an empty box is read as its window says
    // Fields that show values taken from this one: empty while it holds none.
    std::vector<const char *> derived = {};
};

void PrintTo(const FieldRow &row, std::ostream *os) { *os << WindowName(row.window) << "." << row.field; }

// An elevation raster, the world picture and a raster map.
void WriteProgram(const std::filesystem::path &program) {
    const auto data = program / "TavisolData";
    testsupport::WriteElevationRaster(data, 3);
    QImage world(720, 360, QImage::Format_RGB32);
    world.fill(Qt::white);
    world.save(QString::fromStdString((data / "woma.bmp").string()), "BMP");
    rastermap::testing::WriteFixtureMap(program / "vistreldata", rastermap::testing::FixtureMap{});
}

class NumberFields : public ::testing::TestWithParam<FieldRow> {
public:
    void SetUp() override {
        rastermap::testing::UseBuiltVantrix();
        testsupport::StartProgramIn(program.path());
        WriteProgram(program.path());
        SetMessageBoxHandler([this](QWidget *, const Message &m) {
            messages.push_back(m);
            return m.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
        });
        // An export asked for its file has taken its numbers; the file is not
        // written.
        rastermap::RasterMapWindow::SetSaveDialog([this](QWidget *, const QString &, const QString &) {
            ++exportsAsked;
            return QString();
        });
        InstallEarlyCommands();
        main = std::make_unique<MainWindow>();
        InstallMainWindowCommands(*main);
        main->show();
        testsupport::Activate(main.get());
        SetCurrentLocation("Here", 12.5f, 41.9f, 20, RecalcMarks::None);
    }
    void TearDown() override {
        rastermap::RasterMapWindow::SetSaveDialog({});
        main.reset();
        DestroyWorldMap();
        testsupport::EndProgram();
    }

    void Trigger(const char *command) {
        main->menuAction(QString::fromLatin1(command))->trigger();
        QCoreApplication::processEvents();
    }

    // The window shown with valid numbers in every other field.
    QWidget *Open(Window w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        switch (w) {
        case Window::WorldMap:
            Trigger("mn_LocationMap");
            return WorldMap();
        case Window::RasterMap: {
            Trigger("mn_vectMap");
            rastermap::RasterMapWindow *m = rastermap::RasterMapWindow::instance();
            m->resize(800, 600);
            m->onActivated();
            rastermap::testing::TypeExportArea(*m, "10", "11", "50", "49");
            m->exportFrame->show();
            return m;
        }
        case Window::Settings: {
            Trigger("mnChangeSettings");
            SettingsDialog *d = OpenSettingsDialog();
            if (!d->chkNeighbAlt->isChecked())
                d->chkNeighbAlt->click();
            return d;
        }
        case Window::Coordinates:
            Trigger("mn_Coordinate");
            return CoordDialog();
        case Window::Location:
            Trigger("mn_SetLocation");
            return OpenLocationDialog();
        case Window::List: {
            Trigger("mn_saveGridOrFile");
            BatchListWindow &l = ListWindow();
            if (!l.chkNeighbAlt->isChecked())
                l.chkNeighbAlt->click();
            return &l;
        }
        case Window::Grid: {
            Trigger("mn_LocationGrid");
            GridDialog *d = OpenGridDialog();
            d->setFields({"12", "13", "1", "41", "42", "1"});
            d->setElevation([](float, float) { return 10; }); // long grids stay quick
            return d;
        }
        }
        return nullptr;
    }

    // What any field may set: a change of one of them is a change in force.
    struct InForce {
        float lon, lat, alt;
        engine::EngineSettings settings;
        int listed;
        int exports;
        bool operator==(const InForce &) const = default;
    };
    InForce Snapshot() const {
        const BatchListWindow *l = ListWindowIfCreated();
        return {appState().CurLongitude, appState().CurLatitude, appState().CurElevation, sharedSettings(),
                l ? l->locationCount() : 0, exportsAsked};
    }

    testsupport::TempFolder program;
    std::unique_ptr<MainWindow> main;
    std::vector<Message> messages;
    int exportsAsked = 0;
    QLineEdit *typedInto = nullptr;
};

// A line edit's name in the table: its own, or that of the combo box it edits.
QString NameOf(const QLineEdit *e) {
    if (auto *box = qobject_cast<const QComboBox *>(e->parent()))
        return box->objectName();
    return e->objectName();
}

QLineEdit *FieldOf(QWidget *window, const char *name) {
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (NameOf(e) == QLatin1String(name))
            return e;
    return nullptr;
}

// Leaving the box for the next control with Tab.
void Leave(NumberFields &t) { QTest::keyClick(t.typedInto, Qt::Key_Tab); }

// The list's first or last point, as the grid dialog put it there.
double Listed(bool last, int column) {
    const QTreeWidget *list = ListWindow().LstStations;
    const QTreeWidgetItem *item = list->topLevelItem(last ? list->topLevelItemCount() - 1 : 0);
    return item ? numfmt::parseRegional(item->text(column).toStdString(), numfmt::userLocale()).value_or(NAN) : NAN;
}

const std::vector<FieldRow> &Rows() {
    // A click on the button that uses the typed text.
    const auto clickOn = [](QPushButton *(*button)()) { return [button](NumberFields &) { button()->click(); }; };
    const auto worldRun = [] { return WorldMap()->CmdRun; };
    const auto worldSave = [] { return WorldMap()->CmdSave; };
    const auto rasterRun = [] { return rastermap::RasterMapWindow::instance()->CmdRun; };
    const auto rasterSave = [] { return rastermap::RasterMapWindow::instance()->CmdSave; };
    const auto exportOk = [] { return rastermap::RasterMapWindow::instance()->exportSaveButton; };
    const auto settingsOk = [] { return OpenSettingsDialog()->okButton; };
    const auto coordinatesOk = [] { return CoordDialog()->cmdBack; };
    const auto locationOk = [] { return OpenLocationDialog()->cmdBack; };
    const auto gridOk = [] { return OpenGridDialog()->CmdRun; };
    // OK of the grid, where a long grid's fill of the list is left to the
    // grid's own tests: the count is taken, the points not listed.
    const auto gridIntervals = [](std::string batch::GridFields::*box) {
        return [box](NumberFields &) {
            const std::optional<double> count = testsupport::WholeNumber(OpenGridDialog()->fields().*box);
            if (!count || std::fabs(*count) <= 100)
                OpenGridDialog()->CmdRun->click();
        };
    };
    const auto lon = [] { return static_cast<double>(appState().CurLongitude); };
    const auto lat = [] { return static_cast<double>(appState().CurLatitude); };
    const auto alt = [] { return static_cast<double>(appState().CurElevation); };
    const auto setting = [](auto engine::EngineSettings::*s) {
        return [s] { return static_cast<double>(sharedSettings().*s); };
    };
    using S = engine::EngineSettings;
    static const std::vector<FieldRow> rows = {
        {Window::WorldMap, "txtlong", clickOn(worldRun), lon, 0.005},
        {Window::WorldMap, "txtLat", clickOn(worldRun), lat, 0.005},
        {Window::WorldMap, "txtElev", clickOn(worldSave), alt, 0.5},
        {Window::WorldMap, "txtName", nullptr, nullptr},
        {Window::RasterMap, "txtlong", clickOn(rasterRun), lon, 0.005},
        {Window::RasterMap, "txtLat", clickOn(rasterSave), lat, 0.005},
        {Window::RasterMap, "txtElev", clickOn(rasterRun), alt, 0.5},
        {Window::RasterMap, "txtName", nullptr, nullptr},
        {Window::RasterMap, "TxtLonStart", clickOn(exportOk), nullptr},
        {Window::RasterMap, "TxtLonEnd", clickOn(exportOk), nullptr},
        {Window::RasterMap, "TxtLatStart", clickOn(exportOk), nullptr},
        {Window::RasterMap, "TxtLatEnd", clickOn(exportOk), nullptr},
        {Window::RasterMap, "exportResolutionBox", clickOn(exportOk), nullptr},
        {Window::Settings, "txtMaxDist", clickOn(settingsOk), setting(&S::MaxDistance)},
        {Window::Settings, "txtMaxStat", clickOn(settingsOk), setting(&S::MaxStations)},
        {Window::Settings, "txtPowExp", clickOn(settingsOk), setting(&S::IdwPower)},
        {Window::Settings, "txtMinDist", clickOn(settingsOk), setting(&S::MinDistance)},
        {Window::Settings, "txtShad", clickOn(settingsOk), setting(&S::ShadowCoef)},
        {Window::Settings, "txtMinHigh", clickOn(settingsOk), setting(&S::MinAltitude)},
        {Window::Settings, "txtMaxHigh", clickOn(settingsOk), setting(&S::MaxAltitude)},
        {Window::Coordinates, "txtlong", clickOn(coordinatesOk), lon, 0.005, false, false,
         {"txtLongGrad", "txtLongMin", "txtLongSec", "txtLongOW"}},
        {Window::Coordinates, "txtLat", clickOn(coordinatesOk), lat, 0.005, false, false,
         {"txtLatGrad", "txtLatMin", "txtLatSec", "txtLatNS"}},
        {Window::Coordinates, "txtLongGrad", clickOn(coordinatesOk), nullptr, 0, false, false, {"txtlong"}},
        {Window::Coordinates, "txtLongMin", clickOn(coordinatesOk), nullptr, 0, false, false, {"txtlong"}},
        {Window::Coordinates, "txtLongSec", clickOn(coordinatesOk), nullptr, 0, false, false, {"txtlong"}},
        {Window::Coordinates, "txtLatGrad", clickOn(coordinatesOk), nullptr, 0, false, false, {"txtLat"}},
        {Window::Coordinates, "txtLatMin", clickOn(coordinatesOk), nullptr, 0, false, false, {"txtLat"}},
        {Window::Coordinates, "txtLatSec", clickOn(coordinatesOk), nullptr, 0, false, false, {"txtLat"}},
        {Window::Coordinates, "txtLongOW", nullptr, nullptr},
        {Window::Coordinates, "txtLatNS", nullptr, nullptr},
        {Window::Location, "txtlong", clickOn(locationOk), lon, 0.005},
        {Window::Location, "txtLat", clickOn(locationOk), lat, 0.005},
        {Window::Location, "txtElev", clickOn(locationOk), alt, 0.5},
        {Window::Location, "txtName", nullptr, nullptr},
        {Window::List, "txtMaxDist", Leave, setting(&S::MaxDistance), 0, true},
        {Window::List, "txtMaxStat", Leave, setting(&S::MaxStations), 0.5, true},
        {Window::List, "txtPowExp", Leave, setting(&S::IdwPower), 0, true},
        {Window::List, "txtMinDist", Leave, setting(&S::MinDistance), 0, true},
        {Window::List, "txtShad", Leave, nullptr, 0, true},
        {Window::List, "txtMinHigh", Leave, setting(&S::MinAltitude), 0, true},
        {Window::List, "txtMaxHigh", Leave, setting(&S::MaxAltitude), 0, true},
        {Window::Grid, "txtLongMin", clickOn(gridOk), [] { return Listed(false, 1); }, 0.005},
        {Window::Grid, "txtLongMax", clickOn(gridOk), [] { return Listed(true, 1); }, 0.005},
        {Window::Grid, "txtLongStep", gridIntervals(&batch::GridFields::LongStep), nullptr, 0, false, true},
        {Window::Grid, "txtLatMin", clickOn(gridOk), [] { return Listed(false, 2); }, 0.005},
        {Window::Grid, "txtLatMax", clickOn(gridOk), [] { return Listed(true, 2); }, 0.005},
        {Window::Grid, "txtLatStep", gridIntervals(&batch::GridFields::LatStep), nullptr, 0, false, true},
    };
    return rows;
}

bool SaysNoNumber(const Message &m) {
    return m.text.find("no number") != std::string::npos;
}

TEST_P(NumberFields, EachTextIsItsNumberOrRefusedOnce) {
    const FieldRow &row = GetParam();
    for (const testsupport::HostileNumber &hostile : testsupport::HostileNumbers()) {
        // A tab key moves on rather than typing: the list reader's table has them.
        if (hostile.text.find('\t') != std::string::npos)
            continue;
        SCOPED_TRACE(hostile.text);
        QWidget *window = Open(row.window);
        testsupport::Activate(window->window());
        // A map is the active child of the main window, as after a click on it.
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            if (sub->widget() == window)
                main->mdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        QLineEdit *field = FieldOf(window, row.field);
        ASSERT_NE(field, nullptr);
        if (!row.use)
            break; // a text field
        typedInto = field;
        field->setFocus();
        // A text typed anew, so that what the field says is about this one.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_1);
        // A real Backspace over the whole text empties the field.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), QString());
        const InForce before = Snapshot();
        messages.clear();
        std::optional<double> last; // the last number the field held while typed
        const auto seen = QObject::connect(field, &QLineEdit::textChanged, [&last](const QString &now) {
            if (const auto v = testsupport::WholeNumber(now.toStdString()))
                last = v;
        });
        testsupport::Type(field, QString::fromStdString(hostile.text));
        QObject::disconnect(seen);
        // Keys that change nothing say nothing, whatever the text.
        const std::size_t said = messages.size();
        for (const Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right})
            QTest::keyClick(field, k);
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(messages.size(), said) << "a key that changed nothing spoke";

        const std::string text = field->text().toStdString();
        const std::optional<double> expected = testsupport::WholeNumber(text);
        if (!expected) {
            for (const char *other : row.derived)
                EXPECT_EQ(FieldOf(window, other)->text(), QString()) << other << " shows a value while " << text;
        }
        const InForce typedInForce = Snapshot();
        messages.clear();
        row.use(*this);
        QCoreApplication::processEvents();
        // A redraw the use started holds the window's input back while it
        // draws; the keyboard is where the user left it once it has drawn.
        const QWidget *focus = field->window()->focusWidget();
        if (auto *redraw = window->findChild<QTimer *>(QStringLiteral("redrawTimer"))) {
            EXPECT_TRUE(QTest::qWaitFor([redraw] { return !redraw->isActive(); }, 60000));
        }
        EXPECT_EQ(field->window()->focusWidget(), focus) << "a redraw took the keyboard from " << (focus ? focus->objectName().toStdString() + " " + focus->metaObject()->className() : "");
        SCOPED_TRACE("field text: " + text);
        if (!expected) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(SaysNoNumber(messages[0]) || row.window == Window::RasterMap ||
                        (row.emptyHasMeaning && text.empty()))
                << messages[0].text;
            if (row.eachChange) {
                EXPECT_TRUE(Snapshot() == typedInForce); // the last number typed stays in force
            } else {
                EXPECT_TRUE(Snapshot() == before);
                // The field to mend has its window's keyboard (an editable
                // combo box's: the box).
                EXPECT_TRUE(focus == field || (focus && focus == field->parentWidget() &&
                                               qobject_cast<const QComboBox *>(focus)))
                    << (focus ? focus->objectName().toStdString() : "no focus");
            }
        } else {
            for (const Message &m : messages)
                EXPECT_FALSE(SaysNoNumber(m)) << m.text;
            if (messages.empty() && row.inForce) {
                EXPECT_NEAR(row.inForce(), *expected, row.tolerance + 1e-6 * std::fabs(*expected));
            } else if (!messages.empty() && !row.eachChange) {
                EXPECT_EQ(messages.size(), 1u);
            }
        }
        // While the box held no number the list window kept the last number
        // it held in force.
        if (row.eachChange && row.inForce) {
            if (!last) {
                EXPECT_TRUE(typedInForce == before);
            } else if (!expected) {
                EXPECT_TRUE(std::fabs(row.inForce() - *last) <= row.tolerance + 1e-6 * std::fabs(*last) ||
                            typedInForce == before)
                    << row.inForce() << " in force after " << *last;
            }
        }
        // Back to where the next text starts.
        if (QWidget *active = QApplication::activeModalWidget())
            active->close();
        SetCurrentLocation("Here", 12.5f, 41.9f, 20, RecalcMarks::None);
        if (BatchListWindow *l = ListWindowIfCreated())
            l->clearLocations();
    }
}

INSTANTIATE_TEST_SUITE_P(, NumberFields, ::testing::ValuesIn(Rows()), [](const auto &info) {
    return std::string(WindowName(info.param.window)) + "_" + info.param.field;
});

// Every line edit each window holds has its row, and with every window open
// the program holds no line edit outside them.
TEST_F(NumberFields, EveryFieldOfEveryWindowHasARow) {
    std::vector<QWidget *> windows;
    for (std::size_t i = 0; i < std::size(kWindowNames); ++i) {
        const auto w = static_cast<Window>(i);
        QWidget *window = Open(w);
        windows.push_back(window);
        std::set<QString> rows;
        for (const FieldRow &r : Rows())
            if (r.window == w)
                rows.insert(QString::fromLatin1(r.field));
        for (const QLineEdit *e : window->findChildren<QLineEdit *>())
            EXPECT_TRUE(rows.count(NameOf(e))) << WindowName(w) << " holds " << NameOf(e).toStdString()
                                               << " without a row";
    }
    for (QWidget *w : QApplication::allWidgets())
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            bool known = false;
            for (QWidget *window : windows)
                known = known || window->isAncestorOf(e);
            EXPECT_TRUE(known) << NameOf(e).toStdString() << " of " << e->window()->objectName().toStdString()
                               << " is in no window of the table";
        }
}

} // namespace
