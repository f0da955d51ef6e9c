// Tries the files the program is about to use, as the program will use them:
//   tavisolcheck library <Vantrix library>
//   tavisolcheck help <Vantrix library> <help file>
// Before each file it writes "file <kind>\t<path>" to its output, and a
// fault it finds itself as "fault <text>"; it ends with 0 when every file
// held. A file that ends this process (a signal, a loader that gives up) is
// the last one named; one that keeps it working past its few seconds of
// processor time is said not to finish.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "helpctl/chmarchive.h"
#include "helpctl/helpcontrol.h"
#include "helpctl/sitemap.h"
#include "numfmt/libraryfile.h"
#include "numfmt/textread.h"
#include "vantrix/vantrix.h"

// The check's own leaks are no fault of the files it tries.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }

namespace {

std::string g_kind, g_path; // the file being tried
std::string g_unfinished;   // what is said of it when it does not finish

// A file tried whole takes a small part of a second: a damaged one that
// makes its code loop is stopped after this much of the processor's time,
// however busy the machine.
constexpr rlim_t SecondsOfWork = 3;

extern "C" void OutOfTime(int) {
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, g_unfinished.data(), g_unfinished.size());
    _exit(2);
}

void Trying(const char *kind, const std::string &path) {
    g_kind = kind;
    g_path = path;
    g_unfinished = "fault " + tavisol::numfmt::DamagedFile(g_kind, path, "it does not finish when it is tried") + "\n";
    std::printf("file %s\t%s\n", kind, path.c_str());
    std::fflush(stdout);
}

// What is wrong with the file being tried, as a whole sentence.
[[noreturn]] void Said(const std::string &sentence) {
    std::printf("fault %s\n", sentence.c_str());
    std::fflush(stdout);
    std::_Exit(2);
}

[[noreturn]] void Fault(const std::string &why) { Said(tavisol::numfmt::DamagedFile(g_kind, g_path, why)); }

constexpr std::size_t ZeroTail = 512;

std::string Tail(const std::string &path) {
    std::string bytes;
    std::uint64_t size = 0;
    if (tavisol::numfmt::ReadFileAt(path, 0, 0, bytes, &size) || size < ZeroTail ||
        tavisol::numfmt::ReadFileAt(path, size - ZeroTail, ZeroTail, bytes))
        return {};
    return bytes;
}

void *Open(const std::string &path) {
    // The loader maps a cut-short file's missing pages: said in the check's words.
    if (const auto cut = tavisol::numfmt::CheckLibraryToLoad(path))
        Said(*cut);
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *why = dlerror();
        Fault(std::string("the loader refuses it: ") + (why ? why : "no reason given"));
    }
    return handle;
}

// Loads the Vantrix library and has it convert both ways.
void *TryVantrix(const std::string &path) {
    Trying("library", path);
    void *lib = Open(path);
    const auto toDouble = reinterpret_cast<VantrixReal48ToDoubleFn>(dlsym(lib, "Real48ToDouble"));
    const auto toReal48 = reinterpret_cast<VantrixDoubleToReal48Fn>(dlsym(lib, "DoubleToReal48"));
    // A missing entry is the binding's to report, by name.
    if (toDouble != nullptr && toReal48 != nullptr)
        for (const double v : {12.5, -0.75, 41.99, 1.0e6}) {
            Real48Rec r{};
            toReal48(v, &r);
            if (!(std::fabs(toDouble(&r) - v) < 1e-3))
                Fault("it converts " + std::to_string(v) + " wrongly");
        }
    return lib;
}

int TryHelp(const std::string &vantrix, const std::string &helpFile, int argc, char **argv) {
    // The windows are shown nowhere; a platform that will not start is the
    // check's own failure, before any file is named.
    qputenv("QT_QPA_PLATFORM", "offscreen;minimal");
    QApplication app(argc, argv);
    void *lib = TryVantrix(vantrix);
    // The help control Vantrix loads from beside itself.
    const std::string control =
        (std::filesystem::path(vantrix).parent_path() / TAVISOL_HELP_CONTROL_FILE).string();
    TavisolHtmlHelpFn entry = nullptr;
    std::error_code ec;
    if (std::filesystem::exists(control, ec)) {
        Trying("help control", control);
        entry = reinterpret_cast<TavisolHtmlHelpFn>(dlsym(Open(control), TAVISOL_HELP_CONTROL_ENTRY));
    }
    if (std::filesystem::exists(helpFile, ec)) {
        Trying("help file", helpFile);
        tavisol::help::ChmArchive archive;
        if (!archive.open(helpFile))
            Fault("it is not a compiled help file");
        if (!archive.unreadable().empty())
            Fault("its part " + archive.unreadable().front() + " cannot be read");
        // Nothing in a help file makes it end in zeros; a copy cut short does.
        if (const std::string tail = Tail(helpFile); tail.size() == ZeroTail && tail == std::string(ZeroTail, '\0'))
            Fault("it ends in zeros, as a copy that stopped short leaves it");
        const auto contents = archive.read(archive.contentsPath());
        if (!contents)
            Fault("it holds no table of contents");
        tavisol::help::parseSitemap(*contents);
        tavisol::help::parseSitemap(archive.read(archive.indexPath()).value_or(""));
    }
    // Then as the help commands show it: the control's window, and through Vantrix.
    if (entry != nullptr) {
        Trying("help control", control);
        entry(nullptr, helpFile.c_str(), TAVISOL_HELP_DISPLAY_TOC, 0);
        entry(nullptr, helpFile.c_str(), TAVISOL_HELP_DISPLAY_INDEX, 0);
        QCoreApplication::processEvents();
    }
    Trying("library", vantrix);
    for (const char *name : {"ShowTOC", "ShowIndex"})
        if (const auto show = reinterpret_cast<VantrixShowFn>(dlsym(lib, name)))
            show(helpFile.c_str());
    QCoreApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const rlimit work{SecondsOfWork, SecondsOfWork + 1}, noCore{0, 0};
    setrlimit(RLIMIT_CPU, &work);
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXCPU, OutOfTime);
    const std::string mode = argc > 1 ? argv[1] : "";
    int result = 1;
    if (mode == "library" && argc == 3) {
        TryVantrix(argv[2]);
        result = 0;
    } else if (mode == "help" && argc == 4) {
        result = TryHelp(argv[2], argv[3], argc, argv);
    }
    std::fflush(stdout);
    // No clean-up: the windows and libraries tried have done their part.
    std::_Exit(result);
}
