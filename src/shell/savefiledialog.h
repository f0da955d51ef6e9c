#pragma once

// The program's save dialogs: a file name typed without an extension gets
// the extension of the filter chosen in the dialog, so the file is found by
// name and by the program's own lists afterwards.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tavisol {

// The fixed extension of a dialog filter's first pattern: "Data (*.Dat)" and
// "*.Dat" give ".Dat"; a pattern without one ("*", "*.*", "*.t?s") gives "".
// Of several filters (";;") the first counts.
QString FilterExtension(const QString &filter);

// `name` with the filter's extension added when its file name has none (no
// "." after the last folder separator), once the dots and blanks at its end
// are dropped ("run." and "run " are run.Dat); a name of a folder unchanged.
QString WithFilterExtension(const QString &name, const QString &filter);

// What a save under a complete name writes besides that file, and why it
// cannot use the name (said, then the dialog again); empty: nothing beside.
struct SaveFiles {
    QStringList Besides;
    QString Refusal;
};
using SaveFilesOf = std::function<SaveFiles(const QString &name)>;

// A stand-in for the user's typing in the dialog (the test programs): the
// name typed in `folder`, empty for Cancel.
using TypedSaveName = std::function<QString(QWidget *parent, const QString &folder, const QString &filter)>;

// A save dialog whose chosen filter's extension (or `extension`, e.g. ".img",
// when given) is added to a name typed without one; it returns the complete
// name of the file the save writes. The name is taken in the dialog's folder,
// whatever the working folder holds, as typed (before the dialog cleans it).
// A name whose last part names a folder (a separator at its end, "." or
// "..") names that folder: the dialog goes into it, or says there is none.
// Several names (in quotes), a name that is only an extension, and two files
// of the save that are one (the name and `besides` of it) are refused. Every
// existing file the save would write is named in one question; No, a
// folder of the name or a refusal: the dialog again.
// Every opening passes the modal-dialog gate. Empty when the user cancelled.
QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
                        const QString &extension = {}, const SaveFilesOf &besides = {},
                        const TypedSaveName &typed = {});

} // namespace tavisol
