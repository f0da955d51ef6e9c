#pragma once

// Typing into a widget as the dialogs' key filters see it: each key's press
// and release sent straight to the widget, whatever has the focus; and the
// ways a user pastes into a line edit.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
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

// Types the text key by key, as a user would.
inline void Type(QWidget *w, const QString &text) {
    for (QChar c : text)
        Key(w, c.toUpper().unicode(), QString(c));
}

enum class PasteWay { Key, Menu, MiddleButton, Drop };

// Pastes the text into the field as the user does it that way: the paste key
// or the field's menu at its cursor, the middle button (the mouse selection,
// where the platform has one) or a drop at `at`. The events that come after
// (a menu's action) are let through.
inline void Paste(QLineEdit *e, const QString &text, PasteWay way, QPoint at) {
    switch (way) {
    case PasteWay::Key:
        QGuiApplication::clipboard()->setText(text);
        Key(e, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        break;
    case PasteWay::Menu: {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, e->mapToGlobal(at));
        QCoreApplication::sendEvent(e, &ask);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (a->text().startsWith(QStringLiteral("&Paste")))
                    a->trigger();
            menu->close();
        }
        break;
    }
    case PasteWay::MiddleButton:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(e, Qt::MiddleButton, {}, at);
        break;
    case PasteWay::Drop: {
        QMimeData dragged;
        dragged.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &drop);
        break;
    }
    }
    QCoreApplication::processEvents();
}

} // namespace tavisol::testsupport
