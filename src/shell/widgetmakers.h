#pragma once

// How the windows make their controls: each one is made under its parent,
// with its caption where it has one, and carries an object name by which the
// windows and their tests find it again.

#include <QCheckBox>
#include <QLabel>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

#include <type_traits>

namespace tavisol {

template <class W> W *MakeNamed(QWidget *parent, const char *objectName, const QString &caption = {}) {
    W *w = nullptr;
    if constexpr (std::is_constructible_v<W, const QString &, QWidget *>) {
        w = new W(caption, parent);
    } else {
        Q_ASSERT(caption.isEmpty()); // this kind of widget has no caption to show it
        w = new W(parent);
    }
    w->setObjectName(QString::fromLatin1(objectName));
    return w;
}

inline QCheckBox *MakeCheckBox(QWidget *parent, const char *objectName, const QString &caption, bool ticked = false) {
    auto *box = MakeNamed<QCheckBox>(parent, objectName, caption);
    box->setChecked(ticked);
    return box;
}

// A control that comes and goes with what its window shows keeps its place in
// the layout while hidden: nothing the user aims at moves when it appears.
inline void KeepPlace(QWidget *w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// The line above a window's pages that says why they hold no values; hidden
// while it has nothing to say, and room for two lines kept all the while.
inline QLabel *MakeNoticeLabel(QWidget *parent, const QString &objectName) {
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #a00000"));
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    KeepPlace(label);
    label->hide();
    return label;
}

} // namespace tavisol
