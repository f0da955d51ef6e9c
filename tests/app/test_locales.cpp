// Every output written with the process locale set as the program gets it at
// its start (C.UTF-8, de_DE.UTF-8 with a decimal comma and digit grouping,
// en_US.UTF-8 with grouping by commas), each compared with its rule: the same
// bytes in every locale, or the user's decimal mark and digit grouping.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "batch/batch_list_window.h"
#include "batch/batchcommands.h"
#include "batch/locations.h"
#include "batch/runs.h"
#include "engine/engine.h"
#include "numfmt/numfmt_qt.h"
#include "outdlg/dialogs.h"
#include "outdlg/install.h"
#include "rastermap/fixture.h"
#include "rastermap/raster_map_window.h"
#include "report/printreport.h"
#include "shell/appstate.h"
#include "shell/main_window.h"
#include "shell/outputformats.h"
#include "shell/messages.h"
#include "shell/programfolders.h"
#include "shell/sharedsettings.h"
#include "support/activation.h"
#include "support/datafolder.h"
#include "support/files.h"
#include "support/localechild.h"
#include "support/printrecorder.h"
#include "support/programstate.h"
#include "worldmap/worldmap.h"

namespace {

using namespace tavisol;
namespace fs = std::filesystem;

// ---- What each output's rule says ------------------------------------------------

enum class Rule {
    Same,     // byte for byte the C.UTF-8 output
    UserForm, // the C.UTF-8 output with the user's decimal mark and digit grouping
};

struct Row {
    const char *output; // regular expression over the output's path in its locale's folder
    Rule rule;
    // Lines of a Same output that begin so follow the user's locale all the same.
    const char *userLines = nullptr;
    // Comma-separated: each row has the fields of the column line, whatever
    // its location's name holds (a quote, the user's decimal comma).
    bool csv = false;
};

// Location outputs are "viewdata" and "workbench" with the format, saved
// (their files) or printed (".printed"); list runs "run<format>_<workers>".
const std::vector<Row> &Rows() {
    static const std::vector<Row> rows = {
        {R"(viewdata1\.tvs)", Rule::UserForm},
        {R"(viewdata1\.printed)", Rule::UserForm},
        {R"(viewdata2\.dat)", Rule::Same, "Station Name = "},
        {R"(viewdata2\.printed)", Rule::UserForm},
        {R"(viewdata3\.csv)", Rule::Same, nullptr, true},
        {R"(viewdata3\.printed)", Rule::Same},
        {R"(viewdata4\.csv)", Rule::Same, nullptr, true},
        {R"(viewdata4\.printed)", Rule::Same},
        {R"(viewdata5\.dat)", Rule::Same, nullptr, true},
        {R"(viewdata5\.printed)", Rule::Same},
        {R"(viewdata7\.Lst)", Rule::UserForm},
        {R"(East of Rome\.PEN)", Rule::Same},
        {R"(East of Rome\.CLI)", Rule::UserForm},
        {R"(viewdata7\.printed)", Rule::UserForm},
        {R"(workbench1\.tvs)", Rule::UserForm},
        {R"(workbench1\.printed)", Rule::UserForm},
        {R"(workbench2\.dat)", Rule::Same, "Station Name = "},
        {R"(workbench2\.printed)", Rule::UserForm},
        {R"(workbench5\.dat)", Rule::Same, nullptr, true},
        {R"(workbench5\.printed)", Rule::Same},
        {R"(run1_w[08]/.*\.tvs)", Rule::UserForm},
        {R"(run2_w[08]/run\.dat)", Rule::Same, "Station Name = "},
        {R"(run[345]_w[08]/run\.dat)", Rule::Same, nullptr, true},
        {R"(run[25]_w[08]/.*_INFORMATION\.tvs)", Rule::UserForm},
        {R"(run7_w[08]/(run\.dat|.*\.CLI))", Rule::UserForm},
        {R"(run7_w[08]/.*\.PEN)", Rule::Same},
        {R"(raster/export\.(img|clr|cty|bnd))", Rule::Same},
    };
    return rows;
}

// ---- Making every output in one locale ------------------------------------------------

// Names typed or pasted in decomposed form under de_DE, composed elsewhere:
// the outputs hold them alike, also where a name is cut to its column.
std::string Accented(const std::string &composed, const std::string &decomposed) {
    return testsupport::LocaleChild().rfind("de_DE", 0) == 0 ? decomposed : composed;
}

// Stations around Rome whose values give negative numbers, numbers of four
// digits and growing seasons that begin and end within months; their names
// longer than the reports' columns.
std::string StationsOf(int variable) {
    static const double rain[12] = {300, 600, 700, 200, 400, 800, 1800, 1800, 900, 300, 300, 300};
    std::vector<testsupport::Station> stations;
    for (int k = 0; k < 8; ++k) {
        testsupport::Station s;
        s.lat = 41.7 + 0.07 * k;
        s.lon = 12.6 + 0.11 * ((k * 3) % 8);
        s.alt = 15.0 + 60.0 * k;
        for (int m = 0; m < 12; ++m) {
            double v = -3.25 + 2.5 * m + 0.37 * k + variable;
            if (variable == 3)
                v = rain[m];
            if (variable == 5)
                v = 1000;
            if (variable == 7)
                v = 0.31 + 0.02 * m + 0.01 * k;
            s.values[static_cast<std::size_t>(m)] = v;
        }
        s.name = Accented("Caf\u00e9 \u00c5re Tivoli ", "Cafe\u0301 A\u030Are Tivoli ") + std::to_string(k);
        stations.push_back(s);
    }
    return "\xEF\xBB\xBF" + testsupport::StationFile(stations);
}

enum class Place { ViewData, Workbench, ListRun, RasterExport };

class EveryOutput {
public:
    explicit EveryOutput(const fs::path &into) : into_(into) {
        fs::create_directories(into_);
        testsupport::StartProgramIn(program_.path());
        const fs::path data = program_.path() / "TavisolData";
        for (const auto &[lon, lat] : {std::pair{13.01F, 41.99F}, std::pair{12.5F, 41.5F}})
            testsupport::WriteStationFilesAt(data, lat, lon, StationsOf);
        testsupport::WriteElevationRaster(data, 3);
        QImage world(720, 360, QImage::Format_RGB32);
        world.fill(Qt::white);
        world.save(QString::fromStdString((data / "woma.bmp").string()), "BMP");
        WriteMap();

        SetMessageBoxHandler([this](QWidget *, const Message &m) {
            if (m.buttons != MsgButtons::YesNo)
                messages_.push_back(m.text);
            else
                questions_.push_back(m.text);
            return m.buttons != MsgButtons::YesNo ? MsgAnswer::Ok : replace_ ? MsgAnswer::Yes : MsgAnswer::No;
        });
        // The name typed in each opening of a save dialog, empty for Cancel.
        const auto typing = [this](const QString &filter) {
            filter_ = filter;
            if (typed_.empty())
                return next_;
            const QString name = typed_.front();
            typed_.pop_front();
            return name;
        };
        outdlg::SetSaveFileDialog([typing](QWidget *, const QString &f, const QString &) { return typing(f); });
        SetBatchDialogs({[typing](QWidget *, const QString &) { return typing({}); },
                         [typing](QWidget *, const QString &f, const QString &) { return typing(f); }, {}});
        SetRunClock([] { return batch::DateTime{2026, 12, 13, 5, 6, 7}; });
        outdlg::SetPrinterDialog([this](QWidget *) -> QPagedPaintDevice * {
            printer_ = std::make_unique<testsupport::PrintRecorder>();
            return printer_.get();
        });
        rastermap::RasterMapWindow::SetSaveDialog(
            [typing](QWidget *, const QString &, const QString &f) { return typing(f); });
        InstallEarlyCommands();
        main_ = std::make_unique<MainWindow>();
        InstallMainWindowCommands(*main_);
        main_->show();
        testsupport::Activate(main_.get());
    }
    ~EveryOutput() {
        main_.reset();
        DestroyWorldMap();
        outdlg::SetSaveFileDialog({});
        outdlg::SetPrinterDialog({});
        rastermap::RasterMapWindow::SetSaveDialog({});
        SetBatchDialogs({});
        SetRunClock({});
        testsupport::EndProgram();
    }

    void LocationOutputs() {
        Trigger("mn_ViewData");
        Trigger("mn_WorkBench");
        const std::map<int, const char *> formats = {{1, "mn_OutputTavisol"}, {2, "mn_Quorrel"},
                                                     {3, "mn_TillwickInput"}, {4, "mn_TillwickOutput"},
                                                     {5, "mn_Ketlo"},         {7, "mn_Furrowin"}};
        const std::map<int, const char *> extension = {{1, ".tvs"}, {2, ".dat"}, {3, ".csv"},
                                                       {4, ".csv"}, {5, ".dat"}, {7, ".Lst"}};
        for (const auto &[format, command] : formats) {
            Trigger(command);
            const std::string name = "viewdata" + std::to_string(format);
            Save(name + extension.at(format), "mn_SaveViewData", TickedResults);
            Print(name + ".printed", "mn_PrintViewData", TickedResults);
            if (format == 1 || format == 2 || format == 5) {
                const std::string bench = "workbench" + std::to_string(format);
                Save(bench + extension.at(format), "mn_SaveWorkBench", TickedWorkbench);
                Print(bench + ".printed", "mn_PrintWorkBench", TickedWorkbench);
            }
        }
    }

    // The runs of the list window, with no worker threads and with eight.
    void ListRuns() {
        const numfmt::Locale user = numfmt::userLocale();
        const batch::LocationList list = {batch::GridEntry(13.5F, 42.1F, 120, user),
                                          batch::GridEntry(12.75F, 41.85F, -20, user),
                                          {"Rome \"centre, west\"", numfmt::general(12.5F, user),
                                           numfmt::general(41.9F, user), "21"},
                                          // Written as it shows, nothing said.
                                          {Accented("Caf\u00e9 Tivoli", "Cafe\u0301 Tivoli"), numfmt::general(12.8F, user),
                                           numfmt::general(41.96F, user), "230"}};
        batch::BatchChoices choices;
        choices.Variables = {true, false, false, true, false, false, false, true};
        for (int o = 0; o < batch::OutputCount; ++o)
            choices.Outputs[static_cast<std::size_t>(o)] = true;
        choices.Summary = true;
        const batch::DateTime now{2026, 12, 9, 6, 30, 5};
        for (const unsigned workers : {0U, 8U}) {
            for (const int format : {1, 2, 3, 4, 5, 7}) {
                batch::RunHost host;
                host.Choices = [&] { return choices; };
                host.Message = [this](const Message &m) {
                    messages_.push_back(m.text);
                    return true;
                };
                host.Locale = user;
                host.Workers = workers;
                engine::EngineState state;
                state.UseSettings(sharedSettings());
                state.DataFolder = dataFolder();
                const fs::path folder = into_ / ("run" + std::to_string(format) + "_w" + std::to_string(workers));
                fs::create_directories(folder);
                const batch::RunEnd end =
                    format == 1 ? batch::RunOwnFormat(state, list, folder, now, host)
                                : batch::RunOtherFormat(state, format, list, folder / "run.dat", folder, now, host);
                EXPECT_EQ(end, batch::RunEnd::Completed) << format;
                if (format == 7) {
                    // The Furrowin files' names leave out what file names cannot hold, and say so.
                    // The name with apostrophes for its quotes inside them, too.
                    ASSERT_EQ(messages_.size(), 1u);
                    EXPECT_EQ(messages_[0].rfind("Data Saved Correctly\r4 names were written otherwise", 0), 0u);
                    EXPECT_NE(messages_[0].find("\"Rome \"centre, west\"\" as \"Rome centre, west\""),
                              std::string::npos);
                    EXPECT_NE(messages_[0].find("\"Rome \"centre, west\"\" as \"Rome 'centre, west'\""),
                              std::string::npos);
                    messages_.clear();
                    continue;
                }
                // Files that quote the name hold its quotes as apostrophes, and say so.
                bool apostrophes = false;
                for (const auto &e : fs::recursive_directory_iterator(folder))
                    apostrophes = apostrophes || (e.is_regular_file() && testsupport::Slurp(e.path()).find(
                                                                             "Rome 'centre, west'") != std::string::npos);
                ExpectMessages({apostrophes ? "Data Saved Correctly\r1 name was written otherwise than given, for "
                                              "characters that the files cannot hold:\r\"Rome \"centre, west\"\" as "
                                              "\"Rome 'centre, west'\""
                                            : "Data Saved Correctly"});
            }
        }
    }

    // An image of precipitation over the map, with its legend.
    void RasterExport(bool named = true) {
        Trigger("mn_vectMap");
        rastermap::RasterMapWindow *w = rastermap::RasterMapWindow::instance();
        ASSERT_NE(w, nullptr);
        w->exportVariableBox->setCurrentIndex(3);
        w->TxtLonStart->setText(QStringLiteral("12.5"));
        w->TxtLonEnd->setText(QStringLiteral("13.5"));
        w->TxtLatStart->setText(QStringLiteral("42.5"));
        w->TxtLatEnd->setText(QStringLiteral("41.5"));
        w->exportResolutionBox->setEditText(QString::fromStdString(numfmt::general(0.25, numfmt::userLocale())));
        if (!named) {
            w->onExportSaveClicked();
            return;
        }
        fs::create_directories(into_ / "raster");
        next_ = QString::fromStdString((into_ / "raster" / "export.img").string());
        w->onExportSaveClicked();
        ExpectMessages({"Data Saved Correctly"});
    }

    // The output formats as the menu offers them, by the format each sets.
    std::map<int, QAction *> FormatCommands() {
        std::map<int, QAction *> commands;
        std::vector<QMenu *> menus{main_->menuAction(QStringLiteral("mn_Output"))->menu()};
        while (!menus.empty()) {
            QMenu *menu = menus.back();
            menus.pop_back();
            for (QAction *a : menu->actions()) {
                if (a->menu()) {
                    menus.push_back(a->menu());
                } else if (!a->isSeparator()) {
                    a->trigger();
                    commands[appState().OutputFormat] = a;
                }
            }
        }
        return commands;
    }

    // A save of `place` in the format set by `command` (the raster export:
    // none), with the names typed one per opening of the save dialog; the
    // questions it asked, answered Yes where `replace`.
    std::vector<std::string> Make(Place place, QAction *command, std::vector<QString> typed, bool replace) {
        typed_.assign(typed.begin(), typed.end());
        next_.clear();
        replace_ = replace;
        questions_.clear();
        messages_.clear();
        if (command)
            command->trigger();
        switch (place) {
        case Place::ViewData:
            Trigger("mn_ViewData");
            Trigger("mn_SaveViewData");
            TickedResults().CmdSave->click();
            break;
        case Place::Workbench:
            Trigger("mn_WorkBench");
            Trigger("mn_SaveWorkBench");
            TickedWorkbench().CmdSave->click();
            break;
        case Place::ListRun: {
            Trigger("mn_saveGridOrFile");
            BatchListWindow &list = ListWindow();
            if (list.LstStations->topLevelItemCount() == 0)
                list.addLocation({"Why? Rome", numfmt::general(12.5F, numfmt::userLocale()),
                                  numfmt::general(41.9F, numfmt::userLocale()), "21"});
            list.chkMean->setChecked(true);
            list.ChkBest->setChecked(true);
            list.CmdSave->click();
            break;
        }
        case Place::RasterExport:
            RasterExport(false);
            break;
        }
        QCoreApplication::processEvents();
        replace_ = true;
        return questions_;
    }
    // The filter of the save dialog last opened.
    const QString &Filter() const { return filter_; }
    bool TypedAll() const { return typed_.empty(); }
    const std::vector<std::string> &Messages() const { return messages_; }

private:
    void Trigger(const char *command) {
        QAction *a = main_->menuAction(QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << command;
        a->trigger();
        QCoreApplication::processEvents();
    }

    static outdlg::OutputDialog &TickedResults() {
        outdlg::ResultsOutputDialog &d = outdlg::ResultsOutput();
        for (QCheckBox *b : {d.chkMean, d.chkPrec, d.chkSun, d.ChkBest, d.ChkHigh, d.ChkError, d.chkStat, d.chkObs})
            if (b->isEnabled())
                b->setChecked(true);
        return d;
    }
    static outdlg::OutputDialog &TickedWorkbench() {
        outdlg::WorkbenchOutputDialog &d = outdlg::WorkbenchOutput();
        for (QCheckBox *b : {d.ChkBest, d.ChkHigh, d.ChkError, d.ChkBias, d.chkStat, d.chkObs, d.chkDek, d.chkDay,
                             d.chkThr})
            if (b->isEnabled())
                b->setChecked(true);
        return d;
    }

    void Save(const std::string &file, const char *command, outdlg::OutputDialog &(*ticked)()) {
        next_ = QString::fromStdString((into_ / file).string());
        Trigger(command);
        ticked().CmdSave->click();
        ExpectMessages({"Data Saved Correctly"});
    }

    // What the print put on paper, its date line (the user's date form, at
    // any moment the print took, however long) marked as such.
    void Print(const std::string &file, const char *command, outdlg::OutputDialog &(*ticked)()) {
        const QDateTime before = QDateTime::currentDateTime();
        Trigger(command);
        ticked().CmdPrint->click();
        const QDateTime after = QDateTime::currentDateTime();
        ASSERT_TRUE(printer_) << file;
        std::string lines = printer_->Lines();
        for (QDateTime when = before.addMSecs(-before.time().msec()); when <= after; when = when.addSecs(1)) {
            const std::string date = report::GeneralDateText(when);
            for (std::size_t at = lines.find(date); !date.empty() && at != std::string::npos; at = lines.find(date))
                lines.replace(at, date.size(), "<date>");
        }
        EXPECT_FALSE(lines.empty()) << file;
        testsupport::Put(into_ / file, lines);
        printer_.reset();
        ExpectMessages({});
    }

    void ExpectMessages(const std::vector<std::string> &expected) {
        EXPECT_EQ(messages_, expected);
        messages_.clear();
    }

    // A map over Rome, a quarter of a degree a cell.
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

    fs::path into_;
    testsupport::TempFolder program_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<testsupport::PrintRecorder> printer_;
    std::vector<std::string> messages_;
    QString next_;
    std::deque<QString> typed_;
    QString filter_;
    std::vector<std::string> questions_;
    bool replace_ = true;
};

// ---- Comparing with the C.UTF-8 output ----------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with each run of blanks and line ends as one blank, and the days
// of the daily tables ("1.1. (1)", "1.1 (1)"), which are no numbers, marked.
std::string Plain(const std::string &text) {
    static const std::regex day(R"((\d{1,2})\.(\d{1,2})(\.? \(\d+\)))");
    std::string out;
    for (const char ch : std::regex_replace(text, day, "$1<day>$2$3")) {
        const bool blank = ch == ' ' || ch == '\r' || ch == '\n';
        if (!blank || out.empty() || out.back() != ' ')
            out += blank ? ' ' : ch;
    }
    return out;
}

// Where `user` differs from `c` other than as the user's locale `loc` writes
// numbers: each decimal point of `c` (also of " .5") is loc's decimal mark,
// and loc's group separator may stand between the digits of a number's
// integer part; once a number is longer so, it may take a blank that stood
// before the next field, or a line may break sooner. Empty when there is no
// such place.
std::string UserFormMismatch(const std::string &cText, const std::string &userText, const numfmt::Locale &loc) {
    const std::string c = Plain(cText), user = Plain(userText);
    const auto between = [](const std::string &s, std::size_t at, std::size_t width) {
        return at > 0 && IsDigit(s[at - 1]) && at + width < s.size() && IsDigit(s[at + width]);
    };
    std::size_t i = 0, j = 0;
    int groups = 0;
    while (i < c.size() && j < user.size()) {
        // A decimal point: before a digit, after a digit or a sign or none (" .5").
        if (c[i] == '.' && i + 1 < c.size() && IsDigit(c[i + 1]) &&
            (i == 0 || !std::isalpha(static_cast<unsigned char>(c[i - 1])))) {
            if (user.compare(j, loc.decimal.size(), loc.decimal) != 0)
                break;
            ++i;
            j += loc.decimal.size();
        } else if (!loc.group.empty() && IsDigit(c[i]) && user.compare(j, loc.group.size(), loc.group) == 0 &&
                   between(user, j, loc.group.size())) {
            j += loc.group.size();
            ++groups;
        } else if (c[i] == user[j]) {
            ++i;
            ++j;
        } else if (groups > 0 && c[i] == ' ') {
            ++i;
        } else if (groups > 0 && user[j] == ' ') {
            ++j;
        } else {
            break;
        }
    }
    if (i == c.size() && j == user.size())
        return {};
    return "C.UTF-8: \"" + c.substr(i > 30 ? i - 30 : 0, 70) + "\"\n  user: \"" + user.substr(j > 30 ? j - 30 : 0, 70) +
           "\"";
}

std::vector<std::string> LinesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        lines.push_back(text.substr(start, lf + 1 - start));
        start = lf + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The names a list run makes for locations read without one are the
// location's name in the user's form (" Lon : 13,5 Lat : 42,1 Alt : 120",
// and "Lon 13,5 Lat 42,1 Alt 120" as a file name): here in the C.UTF-8 form.
std::string PointNames(std::string text, const numfmt::Locale &loc) {
    static const std::regex made(R"(Lon :? ?[-0-9.,]+ Lat :? ?[-0-9.,]+ Alt)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), made); it != std::sregex_iterator(); ++it)
        for (std::size_t at = text.find(loc.decimal, static_cast<std::size_t>(it->position()));
             at < static_cast<std::size_t>(it->position() + it->length()); at = text.find(loc.decimal, at + 1))
            text.replace(at, loc.decimal.size(), ".");
    return text;
}

// A Same output: the C.UTF-8 bytes, but for the names made for locations and
// the lines that begin with `userLines`, which follow the user's locale.
std::string SameMismatch(const std::string &c, const std::string &user, const numfmt::Locale &loc,
                         const char *userLines) {
    const std::vector<std::string> a = LinesOf(c), b = LinesOf(user);
    if (a.size() != b.size())
        return "line count " + std::to_string(a.size()) + " against " + std::to_string(b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (userLines && a[k].rfind(userLines, 0) == 0) {
            if (std::string why = UserFormMismatch(a[k], b[k], loc); !why.empty())
                return "line " + std::to_string(k + 1) + ": " + why;
        } else if (PointNames(b[k], loc) != a[k]) {
            return "line " + std::to_string(k + 1) + ": \"" + a[k] + "\" against \"" + b[k] + "\"";
        }
    }
    return {};
}

// A row of fields other than the column line's count, or none.
std::string FieldCountMismatch(const std::string &text) {
    std::size_t columns = 0;
    for (const std::string &line : LinesOf(text)) {
        std::size_t fields = 1;
        bool quoted = false;
        for (const char ch : line) {
            if (ch == '"')
                quoted = !quoted;
            else if (ch == ',' && !quoted)
                ++fields;
        }
        if (line.rfind(",\"", 0) == 0 || line.rfind("\"STN-NAME\"", 0) == 0)
            columns = fields;
        else if (line.rfind("\"", 0) == 0 && fields != columns)
            return line;
    }
    return {};
}

const Row *RowOf(const std::string &output) {
    for (const Row &row : Rows())
        if (std::regex_match(output, std::regex(row.output)))
            return &row;
    return nullptr;
}

// The outputs of a folder by their paths in it (the Furrowin files of a list
// run are named after their locations).
std::map<std::string, std::string> Outputs(const fs::path &folder, const numfmt::Locale &loc) {
    std::map<std::string, std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[PointNames(fs::relative(e.path(), folder).string(), loc)] = testsupport::Slurp(e.path());
    return files;
}

// The record of the program's locale as a child under `locale` gets it.
numfmt::Locale RecordOf(const std::string &locale) {
    numfmt::Locale loc = numfmt::Locale::english();
    if (locale.rfind("de_DE", 0) == 0)
        loc = numfmt::Locale::decimalComma();
    return loc;
}

} // namespace

// Each output saved and printed from View Data and the workbench in every
// format, each list run with no worker threads and with eight, and a raster
// export, written by a child process per locale; each compared with the
// C.UTF-8 one as its row says.
TEST(EveryOutput, FollowsItsRuleInEveryLocale) {
    if (const std::string locale = testsupport::LocaleChild(); !locale.empty()) {
        EveryOutput make(testsupport::ChildFolder());
        make.LocationOutputs();
        make.ListRuns();
        make.RasterExport();
        return;
    }
    const testsupport::TempFolder root("locales");
    const std::vector<std::string> locales = {"C.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"};
    for (const std::string &locale : locales)
        ASSERT_TRUE(testsupport::RunTestInLocale(locale, root.path() / locale)) << locale;
    const std::map<std::string, std::string> c = Outputs(root.path() / "C.UTF-8", numfmt::Locale::english());
    ASSERT_FALSE(c.empty());
    // Every row is met, and every output has its row.
    for (const Row &row : Rows())
        EXPECT_TRUE(std::any_of(c.begin(), c.end(), [&](const auto &f) { return RowOf(f.first) == &row; }))
            << "no output " << row.output;
    for (const std::string &locale : {locales[1], locales[2]}) {
        const numfmt::Locale loc = RecordOf(locale);
        const std::map<std::string, std::string> user = Outputs(root.path() / locale, loc);
        EXPECT_EQ(user.size(), c.size()) << locale;
        for (const auto &[output, bytes] : c) {
            const Row *row = RowOf(output);
            EXPECT_NE(row, nullptr) << "no row for " << output;
            const auto it = user.find(output);
            if (!row || it == user.end()) {
                ADD_FAILURE() << output << " missing under " << locale;
                continue;
            }
            const std::string why = row->rule == Rule::Same ? SameMismatch(bytes, it->second, loc, row->userLines)
                                                            : UserFormMismatch(bytes, it->second, loc);
            EXPECT_EQ(why, "") << output << " under " << locale;
            if (row->csv) {
                EXPECT_EQ(FieldCountMismatch(it->second), "") << output << " under " << locale;
            }
        }
    }
}

// ---- Every save against the files it meets ------------------------------------------------

namespace {

struct SaveRow {
    Place place;
    int format;          // 0: the raster export
    bool offered = true; // false: the program refuses the format there
};

const std::vector<SaveRow> &SaveRows() {
    static const std::vector<SaveRow> rows = [] {
        std::vector<SaveRow> r;
        for (int f = kFirstOutputFormat; f <= kLastOutputFormat; ++f) {
            r.push_back({Place::ViewData, f});
            r.push_back({Place::Workbench, f, f == 1 || f == 2 || f == 5});
            r.push_back({Place::ListRun, f});
        }
        r.push_back({Place::RasterExport, 0});
        return r;
    }();
    return rows;
}

// What the folder holds before the save, made from the files the save
// writes there: `own` of the typed name ("out", or one that names a folder:
// "out/", "out/.", "out/.." or `own` followed by "/"; "out." and `own`
// followed by a blank name `own`, its extension alone none), `beside` the
// others; OneFile: all of them names of the first; BesidesOneFile: the
// others names of the first, `own` not there.
enum class Meets { Own, Beside, Every, FolderOfTheName, LinksToNothing, LinksToFiles, CaseTwins, NameWithSeparator,
                   NameWithDot, NameWithDots, OwnWithSeparator, FolderBeside, ReadOnly, EndingInDot,
                   OwnEndingInBlank, OnlyExtension, OneFile, BesidesOneFile };

// The name typed, and the folder it names (none: a file).
std::pair<std::string, std::string> TypedFor(Meets m, const std::string &own) {
    switch (m) {
    case Meets::NameWithSeparator: return {"out/", "out"};
    case Meets::NameWithDot: return {"out/.", "out"};
    case Meets::NameWithDots: return {"out/..", "out"};
    case Meets::OwnWithSeparator: return {own + "/", own};
    case Meets::EndingInDot: return {"out.", ""};
    case Meets::OwnEndingInBlank: return {own + " ", ""};
    case Meets::OnlyExtension: return {own.substr(std::min(own.find('.'), own.size())), ""};
    default: return {"out", ""};
    }
}

void Make(Meets m, const fs::path &f, const std::string &own, const std::vector<std::string> &beside) {
    std::vector<std::string> names = beside;
    if (!own.empty() && m != Meets::Beside && m != Meets::BesidesOneFile)
        names.push_back(own);
    if (m == Meets::Own || m == Meets::EndingInDot || m == Meets::OwnEndingInBlank || m == Meets::OnlyExtension)
        names = own.empty() ? std::vector<std::string>{} : std::vector<std::string>{own};
    if (m == Meets::OneFile && !own.empty())
        std::rotate(names.rbegin(), names.rbegin() + 1, names.rend());  // `own` first
    for (const std::string &n : names) {
        if (m == Meets::FolderOfTheName || m == Meets::FolderBeside) {
            if ((n == own) == (m == Meets::FolderOfTheName))
                fs::create_directories(f / n / "inside");
        } else if (m == Meets::ReadOnly) {
            testsupport::Put(f / n, "earlier " + n);
            fs::permissions(f / n, fs::perms::owner_read);
        } else if ((m == Meets::OneFile || m == Meets::BesidesOneFile) && n != names.front()) {
            fs::create_symlink(f / names.front(), f / n);
        } else if (m == Meets::LinksToNothing) {
            fs::create_symlink(f / ("gone " + n), f / n);
        } else if (m == Meets::LinksToFiles) {
            const fs::path to = f.parent_path() / (f.filename().string() + " linked") / n;
            fs::create_directories(to.parent_path());
            testsupport::Put(to, "earlier " + n);
            fs::create_symlink(to, f / n);
        } else if (m == Meets::CaseTwins) {
            std::string twin = n;
            for (char &c : twin)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (twin != n)
                testsupport::Put(f / twin, "twin");
        } else {
            testsupport::Put(f / n, "earlier " + n);
        }
    }
}

// A folder's entries: a file's bytes, a link's target and what it holds.
std::map<std::string, std::string> Entries(const fs::path &folder) {
    std::map<std::string, std::string> s;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        s[it->path().lexically_relative(folder).string()] =
            it->is_symlink()     ? "-> " + fs::read_symlink(it->path()).string() +
                                   (fs::exists(it->path()) ? ": " + testsupport::Slurp(it->path()) : "")
            : it->is_directory() ? "folder"
                                 : testsupport::Slurp(it->path());
    return s;
}

class EverySave : public ::testing::TestWithParam<SaveRow> {};

} // namespace

// Each save driven through the program's save path, in every format each
// place offers: where it meets files it would write, one question names each
// of them and no other, a link with the file it leads to; No leaves every
// file byte for byte, Yes replaces exactly those named. A folder of the name
// or a name typed with a folder part at its end writes nothing and says there
// is no such folder; letter-case twins stay as they are. A name ending in a
// dot or blank names the file with its extension; a name that is only an
// extension, and files of one save that are one file, are refused before
// anything is asked. Each format the menu offers has its row in every place.
TEST_P(EverySave, AsksOnceAboutEveryFileItWouldReplace) {
    const SaveRow row = GetParam();
    const testsupport::TempFolder work("saves");
    EveryOutput program(work.path() / "program");
    const std::map<int, QAction *> formats = program.FormatCommands();
    for (const auto &[format, command] : formats)
        EXPECT_TRUE(std::any_of(SaveRows().begin(), SaveRows().end(), [&](const SaveRow &r) {
            return r.format == format;
        })) << "no row for format " << format;
    QAction *command = row.format ? formats.at(row.format) : nullptr;
    const bool folderRun = row.place == Place::ListRun && row.format == 1;
    // Into an empty folder: what the save writes, nothing asked.
    const fs::path empty = work.path() / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(program.Make(row.place, command, {QString::fromStdString((empty / (folderRun ? "" : "out")).string())},
                           true),
              std::vector<std::string>{});
    const auto written = Entries(empty);
    ASSERT_EQ(written.empty(), !row.offered) << (program.Messages().empty() ? "" : program.Messages().back());
    if (!row.offered)
        return;
    // The file of the typed name has the extension of the dialog's filter.
    const std::string extension = program.Filter().section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).mid(1).toLower().toStdString();
    std::string own;
    std::vector<std::string> beside;
    for (const auto &[name, bytes] : written)
        (!folderRun && QString::fromStdString(name).toLower().toStdString() == "out" + extension ? own : beside.emplace_back()) = name;
    ASSERT_TRUE(folderRun || !own.empty());
    int n = 0;
    for (const Meets m : {Meets::Own, Meets::Beside, Meets::Every, Meets::FolderOfTheName, Meets::LinksToNothing,
                          Meets::LinksToFiles, Meets::CaseTwins, Meets::NameWithSeparator, Meets::NameWithDot,
                          Meets::NameWithDots, Meets::OwnWithSeparator, Meets::FolderBeside, Meets::ReadOnly,
                          Meets::EndingInDot, Meets::OwnEndingInBlank, Meets::OnlyExtension, Meets::OneFile,
                          Meets::BesidesOneFile}) {
        const auto [typedName, folderNamed] = TypedFor(m, own);
        // Files that are one file: refused before anything is asked.
        const bool oneFile =
            (m == Meets::OneFile && written.size() > 1) || (m == Meets::BesidesOneFile && beside.size() > 1);
        const bool asks = folderNamed.empty() && m != Meets::FolderOfTheName && m != Meets::CaseTwins &&
                          m != Meets::FolderBeside && m != Meets::OnlyExtension && !oneFile;
        if (folderRun && !asks && !oneFile)
            continue;
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(static_cast<int>(m) * 2 + yes);
            const fs::path f = work.path() / std::to_string(++n);
            fs::create_directories(f);
            Make(m, f, own, beside);
            const auto before = Entries(f);
            if (before.empty())
                break;
            // After a No, a refusal or a folder the dialog comes again: Cancel.
            const QString name = QString::fromStdString(folderRun ? f.string() : (f / typedName).string());
            const bool again = !folderRun && m != Meets::CaseTwins && (!yes || !asks);
            const std::vector<std::string> questions =
                program.Make(row.place, command, again ? std::vector<QString>{name, {}} : std::vector<QString>{name}, yes);
            EXPECT_TRUE(program.TypedAll());
            const auto after = Entries(f);
            std::set<std::string> named, changed;
            for (const auto &[entry, bytes] : before) {
                if (!questions.empty() && questions[0].find((f / entry).string()) != std::string::npos)
                    named.insert(entry);
                if (!after.count(entry) || after.at(entry) != bytes)
                    changed.insert(entry);
            }
            if (!asks) {
                EXPECT_EQ(questions, std::vector<std::string>{});
                EXPECT_EQ(changed, std::set<std::string>{});
                for (const auto &[entry, bytes] : after)
                    EXPECT_TRUE(before.count(entry) || (m == Meets::CaseTwins && written.count(entry))) << entry;
                // A name that names a folder, as typed: there is none.
                if (!folderNamed.empty()) {
                    EXPECT_EQ(program.Messages(), std::vector<std::string>{(f / folderNamed).string() +
                                                                           " is not a folder.\nChoose another name."});
                }
                if (m == Meets::OnlyExtension) {
                    EXPECT_EQ(program.Messages(), std::vector<std::string>{(f / typedName).string() +
                                                                           " has no name before its extension.\n"
                                                                           "Choose another name."});
                }
                if (oneFile) {
                    ASSERT_EQ(program.Messages().size(), 1u);
                    // Besides that are one another come as the save lists them.
                    const std::string first = folderRun ? beside.front() : own;
                    const std::string &said = program.Messages()[0];
                    const std::string same = ": it is the same file as ";
                    EXPECT_NE(said.find(m == Meets::BesidesOneFile ? same : same + first), std::string::npos) << said;
                }
                break;
            }
            ASSERT_EQ(questions.size(), 1u);
            // Every file the save writes that is there, and what a link leads to.
            std::set<std::string> there;
            for (const auto &[entry, bytes] : before)
                if (written.count(entry))
                    there.insert(entry);
            EXPECT_EQ(named, there) << questions[0];
            for (const std::string &entry : there) {
                if (fs::is_symlink(f / entry)) {
                    EXPECT_NE(questions[0].find((f / entry).string() + ", a link to " +
                                                fs::read_symlink(f / entry).string()),
                              std::string::npos)
                        << questions[0];
                }
            }
            // A read-only file is not written over: the save says so.
            EXPECT_EQ(changed, yes && m != Meets::ReadOnly ? named : std::set<std::string>{}) << questions[0];
            if (yes && m == Meets::ReadOnly) {
                EXPECT_FALSE(program.Messages().empty());
                for (const std::string &said : program.Messages())
                    EXPECT_EQ(said.find("Saved Correctly"), std::string::npos) << said;
            }
            if (!yes) {
                EXPECT_EQ(after, before);
            }
        }
    }
}

std::string SaveRowName(const ::testing::TestParamInfo<SaveRow> &info) {
    static const char *const places[] = {"ViewData", "Workbench", "ListRun", "RasterExport"};
    return places[static_cast<int>(info.param.place)] + std::to_string(info.param.format);
}

INSTANTIATE_TEST_SUITE_P(, EverySave, ::testing::ValuesIn(SaveRows()), SaveRowName);
