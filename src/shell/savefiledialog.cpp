#include "shell/savefiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialoggate/modaldialog.h"
#include "numfmt/bytefile.h"
#include "shell/messages.h"

namespace tavisol {

QString FilterExtension(const QString &filter) {
    QString first = filter.section(QStringLiteral(";;"), 0, 0);
    const qsizetype open = first.lastIndexOf(QLatin1Char('('));
    const qsizetype close = first.lastIndexOf(QLatin1Char(')'));
    if (open >= 0 && close > open)
        first = first.mid(open + 1, close - open - 1);
    const QString pattern = first.trimmed().section(QLatin1Char(' '), 0, 0);
    if (!pattern.startsWith(QStringLiteral("*.")))
        return {};
    const QString extension = pattern.mid(1);
    if (extension.size() < 2 || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ||
        extension.indexOf(QLatin1Char('.'), 1) >= 0)
        return {};
    return extension;
}

namespace {

// A name whose last part names a folder: a separator at its end, "." or "..".
bool NamesAFolder(const QString &name) {
    const QString last = name.section(QLatin1Char('/'), -1);
    return last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..");
}

} // namespace

QString WithFilterExtension(const QString &given, const QString &filter) {
    if (NamesAFolder(given))
        return given;
    // Dots and blanks at the end are no part of a file name (the systems the
    // files are read on drop them): "run." and "run.Dat " are run.Dat.
    QString name = given;
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    const QString file = name.section(QLatin1Char('/'), -1);
    if (file.isEmpty() || file.contains(QLatin1Char('.')))
        return name;
    return name + FilterExtension(filter);
}

namespace {

bool ExistsOrLinks(const QString &name) {
    const QFileInfo file(name);
    return file.exists() || file.isSymLink();
}

// The names of a typed text, read as the dialog reads quotes: each part in
// quotes, and each other part that is not blank (which the dialog would drop).
QStringList TypedNames(const QString &text) {
    if (!text.contains(QLatin1Char('"')))
        return {text};
    QStringList names;
    const QStringList parts = text.split(QLatin1Char('"'));
    for (qsizetype k = 0; k < parts.size(); ++k)
        if (k % 2 == 1 ? !parts[k].isEmpty() : !parts[k].trimmed().isEmpty())
            names << parts[k];
    return names;
}

// The name typed, as typed (before the dialog cleans it: "nofolder/." would
// come back as "nofolder", "out.Dat/" as the file out.Dat it selects), read
// as the dialog reads it: a name in quotes is that name, "~" the home folder
// (unless `folder` holds one). A text of several names stays as typed; none
// gives an empty name.
QString TypedName(const QString &text, const QString &folder) {
    const QStringList names = TypedNames(text);
    if (names.size() != 1)
        return names.isEmpty() ? QString() : text;
    QString name = names.front();
    if ((name == QStringLiteral("~") || name.startsWith(QStringLiteral("~/"))) &&
        !QFileInfo::exists(QDir(folder).filePath(name)))
        name = QDir::homePath() + name.mid(1);
    return name;
}

QString TypedInDialog(const QFileDialog &dialog) {
    const auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return TypedName(box ? box->text() : QString(), dialog.directory().absolutePath());
}

// The dialog would clean a typed name that names a folder before anything
// else sees it ("nofolder/.." going up to this folder), or even take it for
// the file it ends in ("out.Dat/"), and of several names take the first:
// such a text is handed on as typed.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        const QString typed = TypedInDialog(*this);
        if (!typed.isEmpty() && (NamesAFolder(typed) || typed.contains(QLatin1Char('"'))))
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

// The folder such a name is about, as typed: "a/out/.." is about "a/out".
QString FolderPart(QString name) {
    while (name.size() > 1 && NamesAFolder(name))
        name.truncate(std::max<qsizetype>(name.lastIndexOf(QLatin1Char('/')), 1));
    return name;
}

// Why the dialog comes again: the name, what is wrong with it, and the way on.
void ChooseAnother(QWidget *parent, const QString &name, const QString &why) {
    ShowMessage(parent, MsgIcon::Information,
                QDir::toNativeSeparators(name) + why + QStringLiteral("\rChoose another name."));
}

} // namespace

QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
                        const QString &extension, const SaveFilesOf &besides, const TypedSaveName &typed) {
    SaveDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would complete a typed name by looking it up in the process's
    // working folder, and ask about replacing the file it found there: the
    // program completes the name and asks about the files it will write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The program's own dialog, whose typed name can be read as typed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QString in = folder;
    for (;;) {
        // Opened again after a No as well: each opening waits for a user.
        const OpenModalDialog open({"save dialog", caption.toStdString(), {}, static_cast<bool>(typed)});
        if (!open)
            return {};
        QString entered;
        QString chosenFilter = filter;
        if (typed) {
            entered = TypedName(typed(parent, in, filter), in);
        } else {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            in = dialog.directory().absolutePath();
            entered = TypedInDialog(dialog);
            if (entered.isEmpty())
                entered = dialog.selectedFiles().constFirst();
            chosenFilter = dialog.selectedNameFilter();
        }
        if (entered.isEmpty())
            return {};
        const QString typedName = QDir(in).absoluteFilePath(entered);
        // One save writes one file of that name: a name is never dropped.
        if (entered.contains(QLatin1Char('"'))) {
            ChooseAnother(parent, typedName, QStringLiteral(" names more than one file."));
            continue;
        }
        if (NamesAFolder(entered)) {
            // A folder part names a folder, never a file beside it; where it
            // leads the system says ("nofolder/.." leads nowhere without a
            // folder nofolder), not the text cleaned.
            std::error_code ec;
            const std::filesystem::path asTyped = typedName.toStdString();
            if (std::filesystem::is_directory(asTyped, ec)) {
                in = QDir::cleanPath(typedName);
                if (!std::filesystem::equivalent(asTyped, in.toStdString(), ec))
                    in = QString::fromStdString(std::filesystem::canonical(asTyped, ec).string());
                dialog.setDirectory(in);
                dialog.selectFile(QString());
            } else {
                ChooseAnother(parent, FolderPart(typedName), QStringLiteral(" is not a folder."));
            }
            continue;
        }
        const QString completed =
            WithFilterExtension(typedName, extension.isEmpty() ? chosenFilter : QLatin1Char('*') + extension);
        // A name that is only an extension would be hidden where it is saved.
        const QString fileName = completed.section(QLatin1Char('/'), -1);
        if (fileName.isEmpty() ||
            (fileName.startsWith(QLatin1Char('.')) && fileName.indexOf(QLatin1Char('.'), 1) < 0)) {
            ChooseAnother(parent, typedName, QStringLiteral(" has no name before its extension."));
            continue;
        }
        const QString name = QDir::cleanPath(completed);
        const QFileInfo file(name);
        if (file.isDir()) {
            ChooseAnother(parent, name, QStringLiteral(" is a folder."));
            dialog.selectFile(QString());
            continue;
        }
        const SaveFiles plan = besides ? besides(name) : SaveFiles{};
        // A folder where the save writes a file beside stops it as one of
        // the typed name does: no file could replace it.
        const auto folderBeside = std::find_if(plan.Besides.begin(), plan.Besides.end(),
                                               [](const QString &written) { return QFileInfo(written).isDir(); });
        // So do two files of the save that are one (a link to the other, or
        // its name in another letter case): one would take the other's place.
        // A file beside that two parts of the save write counts once.
        QStringList all{name};
        for (const QString &written : plan.Besides)
            if (const QString beside = QDir::cleanPath(written); !all.sliced(1).contains(beside))
                all << beside;
        std::vector<std::filesystem::path> paths;
        for (const QString &written : all)
            paths.push_back(written.toStdString());
        const std::optional<numfmt::FileSetFailure> same = numfmt::SameTarget(paths);
        std::vector<std::filesystem::path> existing;
        if (!plan.Refusal.isEmpty()) {
            ShowMessage(parent, MsgIcon::Information, plan.Refusal);
        } else if (folderBeside != plan.Besides.end()) {
            ChooseAnother(parent, QDir::cleanPath(*folderBeside), QStringLiteral(" is a folder."));
        } else if (same) {
            ChooseAnother(parent, all[static_cast<qsizetype>(same->file)],
                          QStringLiteral(": ") + QString::fromStdString(same->failure.reason()) + u'.');
        } else {
            // Each a file of its own, as SameTarget found.
            for (const QString &written : all)
                if (ExistsOrLinks(written))
                    existing.push_back(written.toStdString());
            if (existing.empty() || ShowMessage(parent, ReplaceQuestion(existing)) == MsgAnswer::Yes)
                return name;
        }
        // Back to the dialog for another name, as after its own question.
        in = file.absolutePath();
        dialog.setDirectory(in);
        dialog.selectFile(file.fileName());
    }
}

} // namespace tavisol
