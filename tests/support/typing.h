#pragma once

// Typing into a widget as the dialogs' key filters see it: each key's press
// and release sent straight to the widget, whatever has the focus; and the
// ways a user pastes into a line edit.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tavisol::testsupport {

inline void Key(QWidget *w, int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &release);
}

// Types the text key by key, as a user would; a control character by the key
// that types it: Backspace "\b", Delete, Ctrl and a letter ("\x01" Ctrl+A).
inline void Type(QWidget *w, const QString &text) {
    for (QChar c : text) {
        if (c == u'\b' || c == u'\x7f')
            Key(w, c == u'\b' ? Qt::Key_Backspace : Qt::Key_Delete, QString(c));
        else if (c < u' ' && c != u'\t')
            Key(w, Qt::Key_A + c.unicode() - 1, QString(c), Qt::ControlModifier);
        else
            Key(w, c.toUpper().unicode(), QString(c));
    }
}

enum class PasteWay { Key, Menu, MiddleButton, Drop, InputMethod };

// Pastes the text into the field that way: the paste key, the field's menu
// or an input method at its cursor, the middle button (the mouse selection,
// where the platform has one) or a drop at `at`; then lets the events that
// follow through.
inline void Paste(QLineEdit *e, const QString &text, PasteWay way, QPoint at) {
    QGuiApplication::clipboard()->setText(text, way == PasteWay::MiddleButton ? QClipboard::Selection : QClipboard::Clipboard);
    QMimeData dragged;
    dragged.setText(text);
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, e->mapToGlobal(at));
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    if (way == PasteWay::InputMethod)
        QCoreApplication::sendEvent(e, &commit);
    else if (way == PasteWay::Key)
        Key(e, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    else if (way == PasteWay::MiddleButton)
        QTest::mouseClick(e, Qt::MiddleButton, {}, at);
    else if (way == PasteWay::Drop)
        QCoreApplication::sendEvent(e, &enter), QCoreApplication::sendEvent(e, &drop);
    else if (QCoreApplication::sendEvent(e, &ask); auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")))
                a->trigger();
        menu->close();
    }
    QCoreApplication::processEvents();
}

} // namespace tavisol::testsupport
