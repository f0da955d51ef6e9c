#include "shell/fieldguard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <string>
#include <utility>

#include "shell/messages.h"

namespace tavisol {

namespace {

std::u32string U32(const QString &s) {
    std::u32string out;
    for (const char32_t c : s.toUcs4())
        out.push_back(c);
    return out;
}

QString FromU32(const std::u32string &s) { return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())); }

// What an edit that turned `before` into `after` put in: the part between
// their common beginning and end (empty for a deletion).
QString Inserted(const QString &before, const QString &after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return after.mid(head, after.size() - head - tail);
}

// Where an edit that turned `before` into `after` put `in` whole: the part
// of `before` it took the place of.
std::optional<std::pair<int, int>> PlaceOf(const QString &before, const QString &after, const QString &in) {
    for (qsizetype at = after.indexOf(in); at >= 0; at = after.indexOf(in, at + 1)) {
        const qsizetype rest = after.size() - at - in.size();
        if (at + rest <= before.size() && before.startsWith(after.left(at)) && before.endsWith(after.right(rest)))
            return std::pair{static_cast<int>(at), static_cast<int>(before.size() - rest)};
    }
    return std::nullopt;
}

} // namespace

FieldGuard::FieldGuard(QLineEdit *field) : QValidator(field), field_(field), shown_(field->text()) {
    field->setValidator(this);
    field->installEventFilter(this);
    // The text is what the user typed: no completion writes in what a list
    // holds (it would also empty the undo history), and Enter adds no typed
    // text to an editable box's list.
    field->setCompleter(nullptr);
    if (auto *box = qobject_cast<QComboBox *>(field->parentWidget()); box && box->lineEdit() == field) {
        box_ = box;
        box->setInsertPolicy(QComboBox::NoInsert);
        box->installEventFilter(this);
    }
    connect(field, &QLineEdit::textChanged, this, [this] { shown_ = field_->text(); });
    connect(field, &QLineEdit::textEdited, this, [this] {
        if (keyPress_)
            return;
        edited_ = true;
        flushSoon();
    });
}

FieldGuard *FieldGuard::of(QLineEdit *field) {
    if (const FieldGuard *g = installedOn(field))
        return const_cast<FieldGuard *>(g);
    return new FieldGuard(field);
}

const FieldGuard *FieldGuard::installedOn(const QLineEdit *field) {
    return field ? qobject_cast<const FieldGuard *>(field->validator()) : nullptr;
}

QValidator::State FieldGuard::validate(QString &input, int &) const {
    // Only an edit made by the field's editing (it can be undone), neither an
    // undo nor a redo, nor a text the program put in.
    if (restoring_ || !field_->isUndoAvailable() || field_->isRedoAvailable())
        return Acceptable;
    QString inserted = Inserted(shown_, input);
    if (inserted.isEmpty())
        return Acceptable;
    if (keyText_) {
        inserted = *keyText_;
    } else {
        // Pasted whole: by the paste key or the field's menu, the clipboard
        // (an empty one pasted nothing: the edit came another way).
        if (const QString whole = inserting_ ? *inserting_ : QGuiApplication::clipboard()->text();
            !whole.isEmpty() && input.contains(whole))
            inserted = whole;
        // Cleaned once only: what a second line end leaves is judged as it is.
        const QString taken =
            cleaned_ ? inserted : FromU32(dialogs::TakenPaste(U32(inserted), kind_ == FieldKind::Number));
        if (taken != inserted) {
            if (const auto place = PlaceOf(shown_, input, inserted); place && !taken.isEmpty())
                toInsert_ = Reinsert{taken, shown_, place->first, place->second};
            flushSoon();
            return Invalid;
        }
    }
    const dialogs::PasteDecision d = dialogs::InsertionDecision(
        U32(inserted), keyText_.has_value(), U32(shown_), U32(input), static_cast<std::size_t>(limit_),
        [this](char32_t key) { return keys_ ? keys_(key) : dialogs::KeyDecision{}; }, caption().toStdString());
    if (d.message) {
        toSay_ = d.message;
        flushSoon();
    }
    return d.taken ? Acceptable : Invalid;
}

bool FieldGuard::eventFilter(QObject *watched, QEvent *e) {
    if (watched != field_ && watched != box_)
        return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *press = static_cast<QKeyEvent *>(e);
        // Its edits are the key's: the release runs the window's rules.
        const QScopedValueRollback<bool> key(keyPress_, true);
        restoring_ = press->matches(QKeySequence::Undo) || press->matches(QKeySequence::Redo);
        // The paste key types nothing of its own: what it pastes is judged
        // as a pasted text.
        if (!restoring_ && !press->matches(QKeySequence::Paste))
            keyText_ = press->text();
        // The comma key types the point where the field reads a comma as one.
        if (keyText_ == QStringLiteral(",") && keys_ && keys_(U',').action == dialogs::KeyAction::TypePoint) {
            keyText_ = QStringLiteral(".");
            QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, press->modifiers() & ~Qt::KeypadModifier, *keyText_,
                            press->isAutoRepeat(), press->count());
            deliver(watched, &point);
            return true;
        }
        deliver(watched, e);
        return true;
    }
    case QEvent::Drop:
        // Said once the drop is over: the dragging program waits till then.
        inserting_ = static_cast<QDropEvent *>(e)->mimeData()->text();
        deliver(watched, e, false);
        return true;
    case QEvent::InputMethod:
        inserting_ = static_cast<QInputMethodEvent *>(e)->commitString();
        deliver(watched, e);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(e)->button() != Qt::MiddleButton)
            return false;
        inserting_ = QGuiApplication::clipboard()->text(QClipboard::Selection);
        deliver(watched, e);
        return true;
    default:
        return false;
    }
}

void FieldGuard::deliver(QObject *watched, QEvent *e, bool sayAtOnce) {
    ++delivering_;
    watched->event(e);
    --delivering_;
    keyText_.reset();
    restoring_ = false;
    inserting_.reset();
    if (delivering_ == 0 && sayAtOnce)
        flush();
    else
        flushSoon();
}

void FieldGuard::flushSoon() const {
    if (delivering_ > 0 || flushDue_)
        return;
    flushDue_ = true;
    QMetaObject::invokeMethod(const_cast<FieldGuard *>(this), [this] { const_cast<FieldGuard *>(this)->flush(); },
                              Qt::QueuedConnection);
}

void FieldGuard::flush() {
    flushDue_ = false;
    // The pasted text without what lies around it, pasted where the text as it
    // came would have gone.
    while (const std::optional<Reinsert> r = std::exchange(toInsert_, std::nullopt)) {
        if (field_->text() != r->onto)
            break;
        field_->setSelection(r->from, r->to - r->from);
        ++delivering_;
        inserting_ = r->text;
        cleaned_ = true;
        field_->insert(r->text);
        cleaned_ = false;
        inserting_.reset();
        --delivering_;
    }
    if (const std::optional<Message> m = std::exchange(toSay_, std::nullopt)) {
        if (say_)
            say_(*m);
        else
            ShowMessage(field_->window(), *m);
    }
    if (std::exchange(edited_, false) && afterEdit_)
        afterEdit_();
}

QString FieldGuard::caption() const {
    for (const QLabel *label : field_->window()->findChildren<QLabel *>())
        if (label->buddy() == field_) {
            QString name = label->text().trimmed();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            return name.trimmed();
        }
    return {};
}

} // namespace tavisol
