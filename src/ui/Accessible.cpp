// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessible.h"

#include <QAccessibleEvent>
#include <QWidget>

#include <cmath>
#include <utility>

namespace ui {

namespace {
// Passes accessibility events and spoken announcements from the components to Qt and to whoever
// registered for them. The notify functions and announce first ask accessibilityActive and drop
// their work when nobody listens, while sendAccessibleEvent forwards without asking. The
// assumed-active flag, the observer and the announcer are shared by the whole process, and setting
// one replaces the one before.
bool assumedActive = false;

// Built at the first call, so it is ready even for code that runs during static initialisation.
std::function<void(QAccessibleEvent&)>& observerSlot() {
    static std::function<void(QAccessibleEvent&)> observer;
    return observer;
}

Announcer& announcerSlot() {
    static Announcer announcer;
    return announcer;
}
} // namespace

bool accessibilityActive() {
    return assumedActive || QAccessible::isActive();
}

void assumeAccessibilityActive(bool on) {
    assumedActive = on;
}

void sendAccessibleEvent(QAccessibleEvent& event) {
    // The observer runs first, and also while Qt's accessibility is inactive; an empty one is
    // skipped.
    if (observerSlot()) {
        observerSlot()(event);
    }
    QAccessible::updateAccessibility(&event);
}

void observeAccessibleEvents(std::function<void(QAccessibleEvent&)> observer) {
    observerSlot() = std::move(observer);
}

void notifyNameChanged(QObject* object, int child) {
    if (!accessibilityActive() || object == nullptr) {
        return;
    }
    QAccessibleEvent event(object, QAccessible::NameChanged);
    if (child >= 0) {
        // Only a part the object's interface has (a list's rows, once they are made).
        const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        // With 3 children, indices 0 to 2 pass and 3 is dropped, as is any child of an object
        // without an interface.
        if (iface == nullptr || child >= iface->childCount()) {
            return;
        }
        event.setChild(child);
    }
    sendAccessibleEvent(event);
}

void notifyStateChanged(QObject* object, QAccessible::State changed) {
    if (!accessibilityActive() || object == nullptr) {
        return;
    }
    QAccessibleStateChangeEvent event(object, changed);
    sendAccessibleEvent(event);
}

void setAnnouncer(Announcer announcer) {
    announcerSlot() = std::move(announcer);
}

void announce(const QString& text) {
    if (accessibilityActive() && announcerSlot()) {
        announcerSlot()(text);
    }
}

QRect screenRect(const QWidget* widget, const QRect& local) {
    // mapToGlobal goes through a graphics view that shows the window; the screen's pixels are
    // the logical ones times the ratio Qt draws the window at.
    const qreal ratio = widget->window()->devicePixelRatioF();
    const QPointF topLeft = widget->mapToGlobal(QPointF(local.topLeft())) * ratio;
    // Computed from x plus width, because QRect's own bottomRight lies one pixel inside the edge.
    const QPointF bottomRight =
        widget->mapToGlobal(QPointF(local.x() + local.width(), local.y() + local.height())) * ratio;
    const QPoint a(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y())));
    const QPoint b(static_cast<int>(std::lround(bottomRight.x())),
                   static_cast<int>(std::lround(bottomRight.y())));
    // The size comes from the rounded corners, so neighbours meet without a gap: at ratio 1.5 from
    // a window at 0, x 1 with width 1 spans 1.5 to 3, giving left 2 and width 1, and the next
    // rectangle starts at 3.
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

} // namespace ui
