#pragma once

// Where each named control of a window stands the first time it shows: a
// control that shows again elsewhere has moved under the user's pointer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QWidget>

#include <map>
#include <string>
#include <utility>

namespace tavisol::testsupport {

class Placements {
public:
    explicit Placements(QWidget *window) : window_(window) {}
    // Lets the layouts settle, then compares every named control shown.
    void Check(const std::string &state) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        for (QWidget *c : window_->findChildren<QWidget *>()) {
            if (c->objectName().isEmpty() || c->objectName().startsWith(QStringLiteral("qt_")) ||
                !c->isVisibleTo(window_))
                continue;
            const QRect at(c->mapTo(window_, QPoint(0, 0)), c->size());
            const auto [seen, first] = first_.emplace(c, std::pair{at, state});
            EXPECT_EQ(seen->second.first, at) << c->objectName().toStdString() << " at " << state
                                              << " stood elsewhere at " << seen->second.second;
            if (first)
                ++count_;
        }
    }
    // The controls seen.
    int count() const { return count_; }

private:
    QWidget *window_;
    std::map<QWidget *, std::pair<QRect, std::string>> first_;
    int count_ = 0;
};

} // namespace tavisol::testsupport
