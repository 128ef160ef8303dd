// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The navigator as the window tests start and end it.

#include "ui/windows/navigator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <memory>

namespace zephran::test {

// A navigator started and past the start window, as a user who pressed PROCEED has it; each
// window it loads and unloads is written into `journal` as "+NAME" and "-NAME".
inline std::unique_ptr<ui::Navigator> startedNavigator(QStringList& journal) {
    auto nav = std::make_unique<ui::Navigator>();
    journal.clear();
    QObject::connect(nav.get(), &ui::Navigator::loaded, nav.get(),
                     [&journal](const QString& w) { journal << "+" + w; });
    QObject::connect(nav.get(), &ui::Navigator::unloaded, nav.get(),
                     [&journal](const QString& w) { journal << "-" + w; });
    nav->start();
    nav->proceed();
    return nav;
}

// Ends the navigator, which takes its windows with it, and deletes what they left to delete.
inline void endNavigator(std::unique_ptr<ui::Navigator>& nav) {
    nav.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace zephran::test
