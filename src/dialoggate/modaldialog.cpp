#include "dialoggate/modaldialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tavisol {

// Holds back the deferred deletions of widgets while a dialog is open.
class HeldDeletions : public QObject {
public:
    int open = 0;
    QList<QPointer<QObject>> held;

    bool eventFilter(QObject *watched, QEvent *e) override {
        if (open == 0 || e->type() != QEvent::DeferredDelete || !watched->isWidgetType())
            return false;
        held.append(watched);
        return true;
    }

    void release();
};

namespace {

// Deletes a held object when its own deferred deletion arrives. Not the
// object's deleteLater() again: Qt drops a second deferred deletion of an
// object that has other events waiting, as the first was never carried out.
class HeldDeletion : public QObject {
public:
    explicit HeldDeletion(QObject *target) : target_(target) {}
    ~HeldDeletion() override { delete target_.data(); }

private:
    QPointer<QObject> target_;
};

} // namespace

// Asked again from here: they go when the code that opened the dialogs has
// returned to the event loop.
void HeldDeletions::release() {
    for (const QPointer<QObject> &o : std::exchange(held, {}))
        if (o)
            (new HeldDeletion(o))->deleteLater();
}

namespace {

HeldDeletions *Held() {
    static QPointer<HeldDeletions> held;
    if (!held && QCoreApplication::instance()) {
        held = new HeldDeletions;
        held->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(held);
    }
    return held;
}

} // namespace

OpenModalDialog::OpenModalDialog(const ModalDialogRequest &request) : open_(ModalDialogMayOpen(request)) {
    if (open_ && (held_ = Held()))
        ++held_->open;
}

OpenModalDialog::~OpenModalDialog() {
    if (held_ && --held_->open == 0)
        held_->release();
}

void DeleteWhenNoDialogIsOpen(QWidget *widget) {
    const HeldDeletions *held = Held();
    if (held && held->open > 0)
        widget->deleteLater();
    else
        delete widget;
}

} // namespace tavisol
