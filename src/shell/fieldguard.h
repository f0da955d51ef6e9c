#pragma once

// The one judge of every edit of a typed field. It is the field's validator:
// Qt asks it about each edit whole, before the text changes, whichever way
// the edit came (a typed key, the paste key, the field's menu, the middle
// button, a drop, an input method). A refused edit leaves the text, the
// cursor and the undo history as they were, so nothing is ever put in force
// from it; a taken one keeps the cursor where the edit left it and can be
// undone. Undo and redo, select-all, copy and cut are never judged.
//
// A pasted, dropped or input-method text has the blanks and the line end
// around it dropped first (dialogs::TakenPaste): the text as it came is
// refused and the dropped-down one is put in its place in one more edit.
// What a refusal (or a taken key) says is said once, after the edit.

#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>
#include <optional>

#include "shell/dialoglogic.h"

class QLineEdit;

namespace tavisol {

enum class FieldKind { Number, Text };

class FieldGuard : public QValidator {
    Q_OBJECT
public:
    // The guard of the field, installed on first asking; it takes every
    // printable key, has no limit and says its messages over the field's
    // window until told otherwise.
    static FieldGuard *of(QLineEdit *field);
    // The guard installed on the field, if any.
    static const FieldGuard *installedOn(const QLineEdit *field);

    void setKind(FieldKind kind) { kind_ = kind; }
    // At most this many characters can be typed or pasted (0: no limit); a
    // longer text put in by the program stays whole and can be shortened.
    void setLimit(int limit) { limit_ = limit; }
    int limit() const { return limit_; }
    // Which keys the field takes, and what each says.
    void setKeys(std::function<dialogs::KeyDecision(char32_t)> keys) { keys_ = std::move(keys); }
    void setSink(MessageSink say) { say_ = std::move(say); }
    // Runs after an edit that no typed key made (the key's release runs the
    // window's rules for those), once its message has been said.
    void setAfterEdit(std::function<void()> afterEdit) { afterEdit_ = std::move(afterEdit); }

    State validate(QString &input, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    explicit FieldGuard(QLineEdit *field);
    // Hands an event that may edit the field to it, then says what its edit
    // calls for, at once or next in the event loop.
    void deliver(QObject *watched, QEvent *e, bool sayAtOnce = true);
    // The refusal's message, the dropped-down paste and the rules after the
    // edit: at the end of the event that made it, or next in the event loop
    // for an edit from elsewhere (the field's menu).
    void flush();
    void flushSoon() const;
    QString caption() const;

    QLineEdit *field_;
    QPointer<QObject> box_; // an editable combo box hands its keys on to the field
    FieldKind kind_ = FieldKind::Number;
    int limit_ = 0;
    std::function<dialogs::KeyDecision(char32_t)> keys_;
    MessageSink say_;
    std::function<void()> afterEdit_;

    QString shown_;                   // the text before the edit being judged
    int delivering_ = 0;              // events being handed to the field
    std::optional<QString> keyText_;  // what the key being handed on types
    bool restoring_ = false;          // the key being handed on undoes or redoes
    bool keyPress_ = false;           // a key press is being handed on
    std::optional<QString> inserting_; // what a drop, the middle button or an input method puts in
    bool cleaned_ = false;            // inserting_ is a paste already rid of what lay around it
    mutable std::optional<Message> toSay_;
    // A paste without what lay around it, to put in place of [from, to) of
    // the text it was pasted onto.
    struct Reinsert {
        QString text, onto;
        int from = 0, to = 0;
    };
    mutable std::optional<Reinsert> toInsert_;
    bool edited_ = false;
    mutable bool flushDue_ = false;
};

} // namespace tavisol
