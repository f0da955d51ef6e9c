#include "shell/fielddialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <utility>

#include "shell/messages.h"
#include "shell/widgetmakers.h"

namespace tavisol {

namespace {

// The field whose typing rule is running, if any.
QPointer<QLineEdit> &TypingRuleField() {
    static QPointer<QLineEdit> field;
    return field;
}

} // namespace

FieldDialog::FieldDialog(QWidget *parent) : QDialog(parent) { setModal(false); }

bool FieldDialog::showMessage(const Message &m) {
    // The box takes the keyboard: releases that come after it are not the
    // field's.
    forgetPressedKeys();
    if (ruleField_)
        fields_[ruleField_].saidFor = ruleField_->text();
    return Agreed(m, ShowMessage(this, m));
}

MessageSink FieldDialog::messageSink() {
    return [this](const Message &m) { return showMessage(m); };
}

void FieldDialog::placeOver(const QWidget *mainWindow, bool wholeHeight) {
    if (!mainWindow)
        return;
    const QPoint origin = mainWindow->mapToGlobal(QPoint(0, 0));
    const int left = mainWindow->width() / 2 - width() / 2;
    const int top = mainWindow->height() / 2 - (wholeHeight ? height() : height() / 2);
    move(origin + QPoint(left, top));
}

void FieldDialog::addField(QLineEdit *field, int id, int selectLength) {
    fields_.insert(field, Field{id, selectLength, {}, field->text(), std::nullopt});
    // The guard's filter is installed first, so the dialog's, installed
    // after it, sees each key first (Enter moves on before the guard hands
    // the key to the field).
    FieldGuard *guard = FieldGuard::of(field);
    guard->setKeys([this, id](char32_t key) { return keyDecision(id, key); });
    guard->setSink(messageSink());
    guard->setAfterEdit([this, field] { runRule(field, false); });
    field->installEventFilter(this);
}

void FieldDialog::addButton(QPushButton *button, ButtonRole role) {
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(this);
    buttons_.append(button);
    if (role != ButtonRole::Plain) {
        cancelButton_ = button;
        cancelDropsEntry_ = role == ButtonRole::Cancel;
    }
    if (role == ButtonRole::CancelKeepingEntry)
        // The leave rule of a field left by a mouse press on this Cancel runs
        // at the release, before the click: a message at the press would take
        // the release, and the click that should close the window with it.
        connect(button, &QPushButton::released, this, [this] { leaveAfterCancel(); });
}

void FieldDialog::leaveAfterCancel() {
    if (const std::optional<int> id = std::exchange(leaveAfterCancel_, std::nullopt))
        for (auto it = fields_.begin(); it != fields_.end(); ++it)
            if (it.value().id == *id)
                runRule(it.key(), true);
}

void FieldDialog::runRule(QLineEdit *field, bool leaving) {
    Field &f = fields_[field];
    if (f.saidFor && *f.saidFor == field->text())
        return;
    f.saidFor.reset();
    QLineEdit *outer = std::exchange(ruleField_, field);
    const QPointer<QLineEdit> typing = std::exchange(TypingRuleField(), leaving ? nullptr : field);
    if (leaving)
        fieldLeft(f.id);
    else
        keyReleased(f.id);
    TypingRuleField() = typing;
    ruleField_ = outer;
}

void FieldDialog::leaveFocusedField() {
    if (auto *field = qobject_cast<QLineEdit *>(focusWidget()); field && fields_.contains(field))
        runRule(field, true);
}

void FieldDialog::reject() {
    if (cancelButton_)
        cancelButton_->click();
    else
        QDialog::reject();
}

void FieldDialog::addCheckBox(QCheckBox *box) {
    box->installEventFilter(this);
    checkBoxes_.append(box);
}

void FieldDialog::setFocusOrder(std::initializer_list<QWidget *> widgets) {
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

dialogs::KeyDecision FieldDialog::keyDecision(int, char32_t key) {
    if (key == dialogs::KeyEnter)
        return {dialogs::KeyAction::MoveOn, std::nullopt};
    return {};
}

void FieldDialog::keyReleased(int) {}

void FieldDialog::showEvent(QShowEvent *e) {
    keptFocus_ = nullptr;
    QDialog::showEvent(e);
}

void FieldDialog::changeEvent(QEvent *e) {
    // Each activation after the first showing follows a deactivation, which
    // notes where the focus was.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        keptFocus_ = focusWidget();
    QDialog::changeEvent(e);
}

void FieldDialog::forgetPressedKeys() {
    for (Field &f : fields_)
        f.pressed.clear();
}

void FieldDialog::fieldLeft(int) {}

void FieldDialog::editEnded(int) {}

bool FieldDialog::eventFilter(QObject *watched, QEvent *e) {
    const auto enterPressed = [e] {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    if (auto *button = qobject_cast<QPushButton *>(watched); button && buttons_.contains(button)) {
        // A press on Cancel that was dragged off it: the field was left all the same.
        if (e->type() == QEvent::FocusOut && button == cancelButton_)
            leaveAfterCancel();
        if (!enterPressed())
            return QDialog::eventFilter(watched, e);
        button->click();
        return true;
    }
    if (auto *box = qobject_cast<QCheckBox *>(watched); box && checkBoxes_.contains(box)) {
        if (!enterPressed())
            return QDialog::eventFilter(watched, e);
        focusNextChild();
        return true;
    }
    auto *field = qobject_cast<QLineEdit *>(watched);
    const auto it = field ? fields_.constFind(field) : fields_.constEnd();
    if (it == fields_.constEnd())
        return QDialog::eventFilter(watched, e);
    const Field f = it.value();

    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *press = static_cast<QKeyEvent *>(e);
        if (fields_[field].pressed.isEmpty())
            fields_[field].atPress = field->text();
        fields_[field].pressed.append(press->key());
        if (const int key = press->key(); key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (keyDecision(f.id, dialogs::KeyEnter).action == dialogs::KeyAction::MoveOn) {
                focusNextChild();
                return true;
            }
        }
        // What the key types, the guard judges.
        break;
    }
    case QEvent::KeyRelease:
        // Only the release of a key pressed here: the rule may show a message,
        // and the key that closes it must not run the rule again.
        // A key that changed nothing runs no rule and says nothing.
        if (fields_[field].pressed.removeOne(static_cast<QKeyEvent *>(e)->key()) &&
            field->text() != fields_[field].atPress) {
            fields_[field].atPress = field->text();
            runRule(field, false);
        }
        break;
    case QEvent::FocusIn: {
        // The keyboard coming back from a message box or another window to the
        // field that had it is no move into the field: the text stays as the
        // user left it, so the next key goes on typing rather than replacing
        // it. A field given the focus meanwhile selects as usual.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        const bool returning =
            (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) &&
            keptFocus_ == field;
        if (f.selectLength < 0 || returning)
            break;
        // The field's own handling first, then the selection over it.
        static_cast<QObject *>(field)->event(e);
        field->setSelection(0, std::min<int>(f.selectLength, static_cast<int>(field->text().size())));
        return true;
    }
    case QEvent::FocusOut: {
        fields_[field].pressed.clear();
        static_cast<QObject *>(field)->event(e);
        // Only a move to another control of this dialog leaves the field; a
        // message box or another window taking over does not.
        switch (static_cast<QFocusEvent *>(e)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            if (!isVisible())
                break;
            editEnded(f.id);
            if (cancelButton_ && QApplication::focusWidget() == cancelButton_) {
                if (cancelDropsEntry_)
                    break;
                if (static_cast<QFocusEvent *>(e)->reason() == Qt::MouseFocusReason) {
                    leaveAfterCancel_ = f.id;
                    break;
                }
            }
            runRule(field, true);
            break;
        default:
            break;
        }
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

void SetFieldText(QLineEdit *field, const std::string &utf8) {
    const QString text = QString::fromStdString(utf8);
    if (field->text() == text)
        return;
    // The field whose typing rule runs keeps a text that only has its commas
    // where the new one has points: it reads the same, and writing it would
    // move the cursor to the end and empty the undo history.
    if (field == TypingRuleField() && QString(field->text()).replace(u',', u'.') == text)
        return;
    field->setText(text);
}

std::string FieldString(const QLineEdit *field) { return field->text().toStdString(); }

QLineEdit *MakeDialogField(QWidget *parent, const char *name, const char *text, int maxLength,
                           const char *tip, int width, FieldKind kind) {
    auto *e = MakeNamed<QLineEdit>(parent, name, QString::fromLatin1(text));
    FieldGuard *guard = FieldGuard::of(e);
    guard->setKind(kind);
    guard->setLimit(maxLength);
    if (tip)
        e->setToolTip(QString::fromLatin1(tip));
    e->setFont(QFont(QStringLiteral("Verdana")));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QHBoxLayout *MakeButtonRow(std::initializer_list<QPushButton *> buttons) {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

void LayOutGroup(QGroupBox *group, std::initializer_list<QCheckBox *> checks,
                 std::initializer_list<FieldRow> rows) {
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (QCheckBox *c : checks)
        grid->addWidget(c, row++, 0, 1, 3);
    for (const FieldRow &r : rows) {
        auto *label = new QLabel(r.label);
        label->setBuddy(r.field); // also names the field in its messages
        grid->addWidget(label, row, 0);
        grid->addWidget(r.field, row, 1);
        if (!r.unit.isEmpty())
            grid->addWidget(new QLabel(r.unit), row, 2);
        ++row;
    }
}

} // namespace tavisol
