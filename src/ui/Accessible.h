// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the components tell assistive technology (a screen reader reading the accessibility
// tree). Everything here does nothing while no assistive technology listens, so the game
// without one runs exactly as it would without this file.

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QObject;
class QWidget;

namespace ui {

// Whether assistive technology listens (Qt's accessibility is active).
bool accessibilityActive();
// Tests, whose platform has no accessibility bridge, assume that assistive technology listens.
void assumeAccessibilityActive(bool on);

// Sends an event to assistive technology (and to the observer).
void sendAccessibleEvent(QAccessibleEvent& event);
// Tests see the events the game sends (Qt passes none on while its accessibility is inactive).
void observeAccessibleEvents(std::function<void(QAccessibleEvent&)> observer);

// Tells assistive technology that an object's name changed (of one of its children when
// child is 0 or more).
void notifyNameChanged(QObject* object, int child = -1);
// Tells assistive technology that some of an object's states changed.
void notifyStateChanged(QObject* object, QAccessible::State changed);

// Announcements: what a player must hear as it happens (a turn's result, whose turn it is,
// an error). The window sets the announcer; without one, or without assistive technology,
// announce does nothing.
using Announcer = std::function<void(const QString&)>;
void setAnnouncer(Announcer announcer);
void announce(const QString& text);

// A rectangle of a widget (in its own coordinates) in the screen's pixels, as assistive
// technology measures the screen: through a host view that shows the widget shrunk, and times
// the device-pixel ratio of a scene drawn enlarged.
QRect screenRect(const QWidget* widget, const QRect& local);

} // namespace ui
