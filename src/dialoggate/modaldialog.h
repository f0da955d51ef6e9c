#pragma once

// A modal dialog runs an event loop of its own, in which the user, a screen
// reader or the program may close or delete the very window the dialog is
// over, and with it the dialog and the code waiting for the answer. So while
// a modal dialog of the program is open, every widget deletion asked for
// (deleteLater, a window closed with WA_DeleteOnClose) waits until the last
// open dialog has returned. Every modal dialog passes the gate here.

#include <QPointer>

#include <utility>

#include "dialoggate/dialoggate.h"

class QWidget;

namespace tavisol {

class HeldDeletions;

class OpenModalDialog {
public:
    // Passes the gate; when it lets the dialog open, widget deletions wait
    // until this is gone.
    explicit OpenModalDialog(const ModalDialogRequest &request);
    ~OpenModalDialog();
    OpenModalDialog(const OpenModalDialog &) = delete;
    OpenModalDialog &operator=(const OpenModalDialog &) = delete;

    // False: the gate refused it; the caller goes on as if it was cancelled.
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
    QPointer<HeldDeletions> held_;
};

// run() shows the dialog and returns its answer; a refused dialog answers
// `refused`.
template <class Run, class Answer = decltype(std::declval<Run>()())>
Answer RunModalDialog(const ModalDialogRequest &request, Run &&run, Answer refused = {}) {
    const OpenModalDialog open(request);
    return open ? std::forward<Run>(run)() : refused;
}

// Deletes the widget now, or once no modal dialog is open any more.
void DeleteWhenNoDialogIsOpen(QWidget *widget);

} // namespace tavisol
