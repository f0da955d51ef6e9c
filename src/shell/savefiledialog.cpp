#include "shell/savefiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "dialoggate/modaldialog.h"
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

QString WithFilterExtension(const QString &name, const QString &filter) {
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
        return name;
    if (QFileInfo(name).fileName().contains(QLatin1Char('.')))
        return name;
    return name + FilterExtension(filter);
}

namespace {

bool ExistsOrLinks(const QString &name) {
    const QFileInfo file(name);
    return file.exists() || file.isSymLink();
}

} // namespace

QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
                        const QString &extension, const SaveFilesOf &besides, const TypedSaveName &typed) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would complete a typed name by looking it up in the process's
    // working folder, and ask about replacing the file it found there: the
    // program completes the name and asks about the files it will write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString in = folder;
    for (;;) {
        // Opened again after a No as well: each opening waits for a user.
        const OpenModalDialog open({"save dialog", caption.toStdString(), {}, static_cast<bool>(typed)});
        if (!open)
            return {};
        QString entered;
        QString chosenFilter = filter;
        if (typed) {
            entered = typed(parent, in, filter);
        } else {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            entered = dialog.selectedFiles().constFirst();
            chosenFilter = dialog.selectedNameFilter();
            in = dialog.directory().absolutePath();
        }
        if (entered.isEmpty())
            return {};
        const QString typedName = QDir(in).absoluteFilePath(entered);
        if (typedName.endsWith(QLatin1Char('/')) || entered.endsWith(QLatin1Char('/'))) {
            // A folder part names a folder, never a file beside it.
            const QString named = QDir::cleanPath(typedName);
            if (QFileInfo(named).isDir()) {
                in = named;
                dialog.setDirectory(in);
                dialog.selectFile(QString());
            } else {
                ShowMessage(parent, MsgIcon::Information,
                            QDir::toNativeSeparators(named) + QStringLiteral(" is not a folder.\rChoose another name."));
            }
            continue;
        }
        const QString name = QDir::cleanPath(
            WithFilterExtension(typedName, extension.isEmpty() ? chosenFilter : QLatin1Char('*') + extension));
        const QFileInfo file(name);
        if (file.isDir()) {
            ShowMessage(parent, MsgIcon::Information,
                        QDir::toNativeSeparators(name) + QStringLiteral(" is a folder.\rChoose another name."));
            dialog.selectFile(QString());
            continue;
        }
        const SaveFiles plan = besides ? besides(name) : SaveFiles{};
        // A folder where the save writes a file beside stops it as one of
        // the typed name does: no file could replace it.
        const auto folderBeside = std::find_if(plan.Besides.begin(), plan.Besides.end(),
                                               [](const QString &written) { return QFileInfo(written).isDir(); });
        std::vector<std::string> existing;
        if (!plan.Refusal.isEmpty()) {
            ShowMessage(parent, MsgIcon::Information, plan.Refusal);
        } else if (folderBeside != plan.Besides.end()) {
            ShowMessage(parent, MsgIcon::Information,
                        QDir::toNativeSeparators(QDir::cleanPath(*folderBeside)) +
                            QStringLiteral(" is a folder.\rChoose another name."));
        } else {
            for (const QString &written : QStringList{name} + plan.Besides) {
                const std::string shown = QDir::toNativeSeparators(QDir::cleanPath(written)).toStdString();
                if (ExistsOrLinks(written) && std::find(existing.begin(), existing.end(), shown) == existing.end())
                    existing.push_back(shown);
            }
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
