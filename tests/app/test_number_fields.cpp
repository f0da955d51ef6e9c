// Every number field of every window, typed into as a user types, with one
// shared set of hostile texts: either the whole text is a number and exactly
// that number is in force, or the field is refused once, with its message,
// and nothing changes. A key that changes nothing says nothing. Each field
// meets every edit too, its text worked out from the edit and what the field
// takes. A line edit that a window holds without a row here fails the table.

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
            rastermap::testing::TypeExportArea(*m, "10.3", "11.7", "50.2", "49.1");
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
    // The resolution 0.3 chosen from the list snaps the region, then OK.
    const auto snapThenOk = [](NumberFields &) {
        rastermap::RasterMapWindow::instance()->exportResolutionBox->setCurrentIndex(8);
        rastermap::RasterMapWindow::instance()->exportSaveButton->click();
    };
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
        {Window::RasterMap, "TxtLonStart", snapThenOk, nullptr},
        {Window::RasterMap, "TxtLonEnd", snapThenOk, nullptr},
        {Window::RasterMap, "TxtLatStart", snapThenOk, nullptr},
        {Window::RasterMap, "TxtLatEnd", snapThenOk, nullptr},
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

// What a key types in each field (null: every printable key; a comma listed:
// the comma key types the point, a pasted comma is taken) and how many
// characters can be typed or pasted there (0: no limit), as each window is
// described.
struct Typing {
    const char *takes = nullptr;
    int limit = 0;
};

Typing TypingOf(const FieldRow &row) {
    const std::string_view f = row.field;
    const char *digits = "0123456789", *decimals = "0123456789.,", *anySign = "0123456789.,-";
    const bool list = row.window == Window::List, sign = f.ends_with("High") || (list && f == "txtMaxStat");
    switch (row.window) {
    case Window::Location: return {nullptr, f == "txtName" ? 25 : f == "txtElev" ? 4 : 8};
    case Window::Grid: return {f.ends_with("Step") ? "0123456789.-" : anySign};
    case Window::Coordinates:
        if (f == "txtLatNS" || f == "txtLongOW")
            return {f == "txtLatNS" ? "NSns" : "EWew", 2};
        return f == "txtlong" || f == "txtLat" ? Typing{anySign, 8} : Typing{digits, f == "txtLongSec" ? 3 : 5};
    case Window::Settings:
    case Window::List:
        return {sign ? anySign : f == "txtMaxStat" ? digits : decimals,
                list ? 0 : f == "txtMaxStat" ? 2 : f == "txtPowExp" ? 1 : f == "txtMinDist" || f == "txtShad" ? 4 : 5};
    default: return {}; // the maps
    }
}

bool Digit(QChar c) { return c >= u'0' && c <= u'9'; }

// What any line edit does with a text put in place of [from, to), when the
// field takes it: no character that no key types there, and no longer than
// its limit (a blank between two digits counting for none) unless no longer
// than before. Whole or not at all; true when taken.
bool Put(const Typing &t, QString &text, int &from, int &to, const QString &in) {
    for (const QChar c : in)
        if (c.unicode() < 32 || (c.unicode() >= 127 && c.unicode() < 160) || (t.takes && !QString(t.takes).contains(c)))
            return false;
    const QString after = QString(text).replace(from, to - from, in);
    qsizetype counted = after.size();
    for (qsizetype i = 1; i + 1 < after.size(); ++i)
        counted -= QStringLiteral(" \t\u00a0\u202f").contains(after[i]) && Digit(after[i - 1]) && Digit(after[i + 1]);
    if (t.limit && after.size() > text.size() && counted > t.limit)
        return false;
    text = after;
    from = to = from + static_cast<int>(in.size());
    return true;
}

// The text typing the keys at [from, to) gives: Backspace ("\b"), Delete,
// select-all, copy and cut (Ctrl+A, C, X) as in any line edit, the keys the
// field refuses left out.
QString Typed(const Typing &t, QString text, int from, int to, const QString &keys) {
    for (QChar c : keys) {
        if (c == u'\x01')
            from = 0, to = static_cast<int>(text.size());
        if (c < u' ' && c != u'\b' && c != u'\x18')
            continue;
        if (from == to && (c == u'\b' || c == u'\x7f'))
            (c == u'\b' ? from : to) += (c == u'\b' ? -(from > 0) : to < text.size());
        if (c == u',' && t.takes && QString(t.takes).contains(u','))
            c = u'.';
        Put(t, text, from, to, c == u'\b' || c == u'\x7f' || c == u'\x18' ? QString() : QString(c));
    }
    return text;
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
        const QString typed = QString::fromStdString(hostile.text);
        testsupport::Type(field, typed);
        // Keys that change nothing say nothing, whatever the text.
        const std::size_t said = messages.size();
        for (const Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right})
            QTest::keyClick(field, k);
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(messages.size(), said) << "a key that changed nothing spoke";

        // The keys the field takes, typed at its end.
        const QString meant = Typed(TypingOf(row), QString(), 0, 0, typed);
        EXPECT_EQ(field->text(), meant);
        const std::string text = meant.toStdString();
        const std::optional<double> expected = testsupport::WholeNumber(text);
        if (!expected) {
            for (const char *other : row.derived)
                EXPECT_EQ(FieldOf(window, other)->text(), QString()) << other << " shows a value while " << text;
        }
        // The resolution snaps the region as typed into the boxes, whatever it
        // snapped to on the way, a whole one written without a point rounding
        // them to whole degrees first; one the export does not take leaves it.
        if (std::string_view(row.field) == "exportResolutionBox") {
            const double r = expected ? std::round(*expected * 1000) / 1000 : 0;
            const bool whole = r == std::floor(r) && !meant.contains(u'.') && !meant.contains(u',');
            const auto *m = rastermap::RasterMapWindow::instance();
            for (const auto &[box, drawn] : {std::pair{m->TxtLonStart, 10.3}, {m->TxtLonEnd, 11.7}, {m->TxtLatStart, 50.2},
                                             {m->TxtLatEnd, 49.1}})
                EXPECT_NEAR(testsupport::WholeNumber(box->text().toStdString()).value_or(NAN),
                            r >= 0.001 && r <= 2 ? std::floor((whole ? std::round(drawn) : drawn) / r + 1e-9) * r : drawn, 1e-6);
            // Enter puts no typed text into the list to choose from.
            const int items = m->exportResolutionBox->count();
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(m->exportResolutionBox->count(), items);
        }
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
            // Nothing the field holds is put in force, and a region box that
            // holds no number is left as typed.
            EXPECT_TRUE(Snapshot() == before);
            if (std::string_view(row.field).starts_with("Txt")) {
                EXPECT_EQ(field->text(), meant);
            }
            if (!row.eachChange) {
                // The field to mend has its window's keyboard (an editable
                // combo box's: the box).
                EXPECT_TRUE(focus == field || (focus && focus == field->parentWidget() &&
                                               qobject_cast<const QComboBox *>(focus)))
                    << (focus ? focus->objectName().toStdString() : "no focus");
            }
            // Used again unchanged: OK says it again, once; leaving again says
            // nothing more.
            field->setFocus();
            QCoreApplication::processEvents();
            row.use(*this);
            QCoreApplication::processEvents();
            EXPECT_EQ(messages.size(), row.eachChange ? 1u : 2u);
            // Nor does Escape from the field, closing a dialog; the main
            // window is then the active one.
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
            EXPECT_EQ(messages.size(), row.eachChange ? 1u : 2u);
            testsupport::Activate(main.get());
        } else {
            for (const Message &m : messages)
                EXPECT_FALSE(SaysNoNumber(m)) << m.text;
            if (messages.empty() && row.inForce) {
                EXPECT_NEAR(row.inForce(), *expected, row.tolerance + 1e-6 * std::fabs(*expected));
            } else if (!messages.empty() && !row.eachChange) {
                EXPECT_EQ(messages.size(), 1u);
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

// Every edit a user makes in a field, on the text it holds: typing at its
// start, in its middle and over a selection, Backspace and Delete inside it,
// emptying it by Backspace, the editing keys, and a paste by each way of a
// text that fits (with a blank and a line end around it), of one longer than
// the field takes, of one it refuses and of one with two line ends (only one
// is dropped). Each gives the text any line edit
// gives, or, refused whole, leaves the text and the value in force as they
// were and says so once; Ctrl+Z then gives the text back and Ctrl+Shift+Z
// the edit again, neither judged.
TEST_P(NumberFields, EveryEditGivesTheTextMeant) {
    const FieldRow &row = GetParam();
    const Typing typing = TypingOf(row);
    QWidget *window = Open(row.window);
    testsupport::Activate(window->window());
    QLineEdit *field = FieldOf(window, row.field);
    // The text before each edit and the keys typed: a name, a hemisphere
    // letter, or digits up to one short of the field's limit, with a decimal
    // comma as a window writes one in the user's form where the field takes it.
    const bool name = std::string_view(row.field) == "txtName", letters = typing.takes && !Digit(*typing.takes);
    QString held = name      ? QStringLiteral("East of Rome")
                   : letters ? QString(QLatin1Char(*typing.takes))
                             : QStringLiteral("4321").left(typing.limit ? std::max(1, typing.limit - 1) : 4);
    if (!name && !letters && held.size() > 2 && (!typing.takes || QString(typing.takes).contains(u',')))
        held[1] = u',';
    const QString keys = name ? QStringLiteral("AB") : letters ? QString(typing.takes + 1).left(2) : QStringLiteral("78");
    const QString fits = keys.left(1), tooLong(typing.limit ? typing.limit + 1 : 40, keys[0]);
    const QString refused = keys[0] + QString(typing.takes ? "x" : "\v") + keys[1];
    const int end = static_cast<int>(held.size());
    using Way = testsupport::PasteWay;
    struct Edit {
        int from, to; // the selection, or the cursor where they are equal
        QString in;   // typed, or pasted
        std::optional<Way> by = std::nullopt;
    };
    std::vector<Edit> edits = {{0, 0, keys}, {1, 1, fits}, {0, 1, keys}, {1, 1, "\b"}, {0, 0, "\x7f"},
                               {end, end, QString(end, u'\b')}, {0, 0, "\x01\x03\x18"}};
    for (const Way by : {Way::Key, Way::Menu, Way::MiddleButton, Way::Drop, Way::InputMethod})
        for (const Edit &e : {Edit{0, end, fits}, Edit{end, end, tooLong}, Edit{0, 0, refused},
                              Edit{0, end, fits + QStringLiteral("\n\n")}})
            edits.push_back({e.from, e.to, e.in, by});
    for (Edit e : edits) {
        SCOPED_TRACE(e.in.toStdString() + " at " + std::to_string(e.from) + " by " + std::to_string(int(e.by.value_or(Way(-1)))));
        field->setFocus();
        QCoreApplication::processEvents();
        field->setText(held);
        field->setSelection(e.from, e.to - e.from);
        const InForce before = Snapshot();
        messages.clear();
        QString meant = held;
        bool refusedWhole = false;
        if (!e.by) {
            meant = Typed(typing, held, e.from, e.to, e.in);
            testsupport::Type(field, e.in);
        } else {
            // The mouse's ways put the text where the mouse is, the middle
            // button only where the platform has a mouse selection.
            const QPoint at(field->width() - 2, field->height() / 2);
            if (*e.by == Way::MiddleButton || *e.by == Way::Drop)
                e.from = e.to = field->cursorPositionAt(at);
            refusedWhole = (*e.by != Way::MiddleButton || QGuiApplication::clipboard()->supportsSelection()) &&
                           !Put(typing, meant, e.from, e.to, e.in);
            testsupport::Paste(field, e.in == fits ? (name ? fits : u' ' + fits) + u'\n' : e.in, *e.by, at);
            if (refusedWhole) { EXPECT_EQ(messages.size(), 1u); }
        }
        EXPECT_EQ(field->text().toStdString(), meant.toStdString());
        if (e.in.contains(u'\x03')) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), held);
            EXPECT_TRUE(messages.empty());
        }
        // A refused edit puts nothing in force; nor does a live box whose text
        // holds no number: the value it began with stands.
        if (meant == held || (row.eachChange && !testsupport::WholeNumber(meant.toStdString()))) {
            EXPECT_TRUE(Snapshot() == before);
        }
        for (const auto &[shift, back] : {std::pair{Qt::NoModifier, held}, std::pair{Qt::ShiftModifier, meant}}) {
            testsupport::Key(field, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | shift);
            EXPECT_EQ(field->text().toStdString(), back.toStdString());
        }
        for (std::size_t k = refusedWhole ? 1 : 0; k < messages.size(); ++k)
            EXPECT_NE(messages[k].title, "Problem") << messages[k].text;
        if (QWidget *active = QApplication::activeModalWidget())
            active->close();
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
