#include "vantrixbind/vantrixbind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMessageBox>
#include <QProcess>

#include <memory>
#include <optional>

#include "dialoggate/modaldialog.h"
#include "numfmt/libraryfile.h"
#include "numfmt/textread.h"

namespace tavisol::vantrix {

namespace {

enum Export { kShowTOC, kShowIndex, kReal48ToDouble, kDoubleToReal48, kExportCount };
constexpr const char *kExportNames[kExportCount] = {"ShowTOC", "ShowIndex", "Real48ToDouble", "DoubleToReal48"};

struct Binding {
    QString explicitPath;
    std::unique_ptr<QLibrary> library;
    QFunctionPointer functions[kExportCount] = {};
    QString helpDamage; // the library failed its check on the way to the help
};

Binding &binding() {
    static Binding b;
    return b;
}

QString programFolder() {
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void fail(BindError *error, int number, const QString &description) {
    if (error != nullptr)
        *error = BindError{number, description};
}

// ---- The file check -----------------------------------------------------------------------

// A file named by the check that did not hold, and what is wrong with it.
struct Damage {
    QString kind, file, text;
};

// What a file was like when it was tried whole: it is not tried again
// while it stays so.
QString FileState(const QString &path) {
    const QFileInfo f(path);
    return QString::number(f.size()) + QLatin1Char(' ') +
           QString::number(f.lastModified().toMSecsSinceEpoch()) + QLatin1Char(' ') +
           QString::number(f.metadataChangeTime().toMSecsSinceEpoch());
}

// Runs the program's file check (the check program beside the library, or
// beside the program) with `arguments`. Nothing when every file it tried
// held, or when there is no check program to run.
std::optional<Damage> CheckFiles(const QString &library, const QStringList &arguments) {
    static QHash<QString, QList<QPair<QString, QString>>> whole; // tried files and their states
    const QString key = arguments.join(QLatin1Char('\n'));
    if (const auto it = whole.constFind(key); it != whole.constEnd()) {
        bool same = true;
        for (const auto &[file, state] : *it)
            same = same && FileState(file) == state;
        if (same)
            return std::nullopt;
    }
    QString check;
    for (const QString &folder : {QFileInfo(library).absolutePath(), programFolder()})
        if (check.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("tavisolcheck"))).isExecutable())
            check = QDir(folder).filePath(QStringLiteral("tavisolcheck"));
    if (check.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(check, arguments);
    // A check that does not end in a minute has met a file that holds it.
    const bool ended = process.waitForFinished(60000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    Damage damage{QStringLiteral("file check"), check, {}};
    // A file missing now is tried when it comes.
    QList<QPair<QString, QString>> tried;
    for (const QString &file : arguments.mid(1))
        tried.append({file, FileState(file)});
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        if (text.startsWith(QLatin1String("file "))) {
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            damage = {text.mid(5, tab - 5), text.mid(tab + 1), {}};
            tried.append({damage.file, FileState(damage.file)});
        } else if (text.startsWith(QLatin1String("fault "))) {
            damage.text = text.mid(6);
        }
    }
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        whole.insert(key, tried);
        return std::nullopt;
    }
    if (damage.text.isEmpty())
        damage.text = QString::fromStdString(numfmt::DamagedFile(damage.kind.toStdString(), damage.file.toStdString(),
                                                                  "it fails when it is tried"));
    return damage;
}

// Loads one candidate: a path (must exist) or a plain name for the usual
// search for libraries. Fills *why on failure.
std::unique_ptr<QLibrary> tryLoad(const QString &name, bool isPath, QString *why) {
    if (isPath && !QFileInfo::exists(name)) {
        *why = QStringLiteral("File not found: ") + name;
        return nullptr;
    }
    // The loader would wait for ever on a pipe in the library's place, and
    // map a cut-short file's missing pages for the program to fall on; other
    // damage shows only when the library is tried, in a process of its own.
    if (isPath) {
        if (const auto failure = numfmt::CheckLibraryToLoad(name.toStdString())) {
            *why = QString::fromStdString(*failure);
            return nullptr;
        }
        if (const auto damage = CheckFiles(name, {QStringLiteral("library"), name})) {
            *why = damage->text;
            return nullptr;
        }
    }
    auto lib = std::make_unique<QLibrary>(name);
    if (lib->load())
        return lib;
    *why = isPath ? lib->errorString() : QStringLiteral("File not found: ") + name;
    return nullptr;
}

bool loadLibrary(BindError *error) {
    Binding &b = binding();
    if (b.library && b.library->isLoaded())
        return true;
    QString why;
    std::unique_ptr<QLibrary> lib;
    if (!b.explicitPath.isEmpty()) {
        lib = tryLoad(b.explicitPath, true, &why);
    } else {
        // The program folder first, then the usual search by plain name.
        lib = tryLoad(QDir(programFolder()).filePath(QStringLiteral("libvantrix.so")), true, &why);
        if (!lib) {
            QString plainWhy;
            lib = tryLoad(QStringLiteral("libvantrix.so"), false, &plainWhy);
        }
    }
    if (!lib) {
        fail(error, kErrLibraryNotFound, why);
        return false;
    }
    b.library = std::move(lib);
    for (auto &f : b.functions)
        f = nullptr;
    return true;
}

QFunctionPointer function(Export which, BindError *error) {
    if (!loadLibrary(error))
        return nullptr;
    Binding &b = binding();
    if (b.functions[which] == nullptr) {
        b.functions[which] = b.library->resolve(kExportNames[which]);
        if (b.functions[which] == nullptr) {
            fail(error, kErrEntryNotFound,
                 QStringLiteral("Can't find entry point %1 in %2")
                     .arg(QLatin1String(kExportNames[which]), b.library->fileName()));
            return nullptr;
        }
    }
    return b.functions[which];
}

bool show(Export which, const QString &helpFile, bool *shown, BindError *error, QString *damaged) {
    const auto f = reinterpret_cast<VantrixShowFn>(function(which, error));
    if (f == nullptr)
        return false;
    // The library, the help control it loads and the help file, tried as
    // the help command uses them: one that fails is not used.
    Binding &b = binding();
    if (b.helpDamage.isEmpty()) {
        const QString library = b.library->fileName();
        if (const auto damage = CheckFiles(library, {QStringLiteral("help"), library, helpFile})) {
            if (damage->file != library) {
                if (shown != nullptr)
                    *shown = false;
                if (damaged != nullptr)
                    *damaged = damage->text;
                return true;
            }
            b.helpDamage = damage->text;
        }
    }
    if (!b.helpDamage.isEmpty()) {
        fail(error, kErrLibraryNotFound, b.helpDamage);
        return false;
    }
    const QByteArray path = helpFile.toLocal8Bit();
    const bool result = f(path.constData()) != 0;
    if (shown != nullptr)
        *shown = result;
    return true;
}

void showBox(const QString &text, QWidget *parent) {
    RunModalDialog({"message box", "Tavisol", text.toStdString()},
                   [&] { return QMessageBox::information(parent, QStringLiteral("Tavisol"), text, QMessageBox::Ok); });
}

BindError helpCommand(Export which, const QString &helpFile, QWidget *parent) {
    BindError error;
    QString damaged;
    if (!show(which, helpFile, nullptr, &error, &damaged))
        showErrorMessage(error, parent);
    else if (!damaged.isEmpty())
        showBox(damaged, parent);
    return error;
}

} // namespace

void setLibraryPath(const QString &path) {
    Binding &b = binding();
    b.explicitPath = path;
    // Forgetting the handle does not unload the library: a help window it
    // opened may still be running its code.
    b.library.reset();
    b.helpDamage.clear();
    for (auto &f : b.functions)
        f = nullptr;
}

bool showTOC(const QString &helpFile, bool *shown, BindError *error, QString *damaged) {
    return show(kShowTOC, helpFile, shown, error, damaged);
}

bool showIndex(const QString &helpFile, bool *shown, BindError *error, QString *damaged) {
    return show(kShowIndex, helpFile, shown, error, damaged);
}

bool real48ToDouble(const Real48Rec &record, double *value, BindError *error) {
    const auto f = reinterpret_cast<VantrixReal48ToDoubleFn>(function(kReal48ToDouble, error));
    if (f == nullptr)
        return false;
    *value = f(&record);
    return true;
}

bool doubleToReal48(double value, Real48Rec *record, BindError *error) {
    const auto f = reinterpret_cast<VantrixDoubleToReal48Fn>(function(kDoubleToReal48, error));
    if (f == nullptr)
        return false;
    f(value, record);
    return true;
}

Real48Rec real48FromBytes(const std::array<std::uint8_t, 6> &bytes) {
    Real48Rec r{};
    r.Exp = bytes[0];
    r.Lo = static_cast<std::uint16_t>(bytes[1] | (bytes[2] << 8));
    r.Mid = static_cast<std::uint16_t>(bytes[3] | (bytes[4] << 8));
    r.Hi = bytes[5];
    return r;
}

std::array<std::uint8_t, 6> real48ToBytes(const Real48Rec &record) {
    return {record.Exp,
            static_cast<std::uint8_t>(record.Lo & 0xFF),
            static_cast<std::uint8_t>(record.Lo >> 8),
            static_cast<std::uint8_t>(record.Mid & 0xFF),
            static_cast<std::uint8_t>(record.Mid >> 8),
            record.Hi};
}

QString helpErrorMessage(int number, const QString &description) {
    return QStringLiteral("Error --> Number : ") + QString::number(number) + QStringLiteral("\r\n(") + description +
           QStringLiteral(")");
}

void showErrorMessage(const BindError &error, QWidget *parent) {
    showBox(helpErrorMessage(error.number, error.description), parent);
}

BindError openHelpContents(const QString &helpFile, QWidget *parent) { return helpCommand(kShowTOC, helpFile, parent); }

BindError openHelpIndex(const QString &helpFile, QWidget *parent) { return helpCommand(kShowIndex, helpFile, parent); }

} // namespace tavisol::vantrix
