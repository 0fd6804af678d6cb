// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message mode: `TeskraEarth --message=TEXT` shows only the game's error box.
#include "app/StartMessage.h"

#include "FormFixture.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Pairs each argument list with the expected result: std::nullopt means no message was asked for,
// while an engaged but empty string means the option was given with no text.
TEST(StartMessage, FoundAmongTheArguments) {
    struct Case {
        QStringList arguments;
        std::optional<QString> text;
    };
    // The first entry is skipped as the program's name, and the option counts only with its equals
    // sign. Only the first one splits it, so "--message=x=y" gives "x=y".
    const Case cases[] = {
        {{"TeskraEarth"}, std::nullopt},
        {{"TeskraEarth", "--scale=2"}, std::nullopt},
        {{"TeskraEarth", "--message"}, std::nullopt},
        {{"--message=the program's own name is not an argument"}, std::nullopt},
        {{"TeskraEarth", "--message=Cannot write /home/a b"}, QString("Cannot write /home/a b")},
        {{"TeskraEarth", "--scale=2", "--message=x=y"}, QString("x=y")},
        {{"TeskraEarth", "--message="}, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startMessage(c.arguments), c.text) << c.arguments.join(' ').toStdString();
    }
}

TEST(StartMessage, ShowsTheErrorBoxAloneAndFails) {
    testing_support::BoxCloser closer([](const testing_support::BoxCloser::Box&) {
        // Only the box is open: no game window is built for a message.
        int visibleWindows = 0;
        // topLevelWidgets() also returns hidden widgets, hence the visibility test; message boxes
        // are left out of the count.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<QMessageBox*>(widget) == nullptr) {
                ++visibleWindows;
            }
        }
        EXPECT_EQ(visibleWindows, 0);
    });
    EXPECT_EQ(showStartMessage(QStringLiteral("Teskra Earth cannot create or write its data folder /x")), 1);
    // Stops the test here on a wrong count, since boxes[0] below would be out of range if no box
    // was recorded.
    ASSERT_EQ(closer.boxes.size(), 1u);
    EXPECT_EQ(closer.boxes[0].title, QStringLiteral("Teskra Dunmira"));
    // The text passed in has no full stop; the box adds it.
    EXPECT_EQ(closer.boxes[0].text,
              QStringLiteral("Teskra Earth cannot create or write its data folder /x."));
    EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Critical);
}

} // namespace
