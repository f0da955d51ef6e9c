#pragma once

// Where each named control of a window stands the first time it shows: a
// control that shows again elsewhere has moved under the user's pointer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavisol::testsupport {

// The states a panel is driven through, each named.
using PanelStates = std::vector<std::pair<const char *, std::function<void()>>>;

// Lets the layouts settle at first and after each state, and compares every
// named control shown with where it first stood; more than `controls` seen.
inline void ExpectNoControlMoves(QWidget *window, const std::string &panel, const PanelStates &states,
                                 int controls) {
    std::map<QWidget *, std::pair<QRect, std::string>> first;
    const auto check = [&](const std::string &state) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        for (QWidget *c : window->findChildren<QWidget *>()) {
            if (c->objectName().isEmpty() || c->objectName().startsWith(QStringLiteral("qt_")) ||
                !c->isVisibleTo(window))
                continue;
            const QRect at(c->mapTo(window, QPoint(0, 0)), c->size());
            const auto seen = first.emplace(c, std::pair{at, state}).first;
            EXPECT_EQ(seen->second.first, at) << c->objectName().toStdString() << " at " << state
                                              << " stood elsewhere at " << seen->second.second;
        }
    };
    check(panel + ": at first");
    for (const auto &[state, step] : states) {
        step();
        check(panel + ": " + state);
    }
    EXPECT_GT(first.size(), static_cast<std::size_t>(controls)) << panel;
}

} // namespace tavisol::testsupport
