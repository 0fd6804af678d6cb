// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include <QApplication>
#include <QTest>

namespace testing_support {

void FormTest::SetUp() {
    buildForm();
}

void FormTest::buildForm(int width, int height) {
    if (!workDir) {
        workDir = std::make_unique<TempWorkingDir>();
    }
    form = std::make_unique<TForm1>();
    form->setCuePlayer(&cues);
    form->FormCreate();
    form->setGeometry(0, 0, width, height);
    // The timers that run from creation keep their flags, but their ticks are held for the whole
    // test: on a busy machine a real tick of theirs (the rank blink, start-up opening the menu)
    // would land in the middle of what a test checks. Tests drive them with fire().
    form->Timer2->holdTicks(true);
    form->Timer3->holdTicks(true);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->FormResize();
    form->ActivationPlacement();
}

void FormTest::openMenuQuietly() {
    form->Timer2->setEnabled(false);
    form->Timer3->setEnabled(false);
    form->NewClick();
    ASSERT_TRUE(form->TimerOm->enabled());
    form->TimerOm->setEnabled(false);
    cues.clear();
}

std::optional<QPoint> FormTest::visiblePoint(int spot) const {
    ui::Picture* image = form->Image[spot];
    for (int y = 2; y < image->height() - 2; y += 3) {
        for (int x = 2; x < image->width() - 2; x += 3) {
            if (form->childAt(image->mapTo(form.get(), QPoint(x, y))) == image) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

void FormTest::TearDown() {
    if (form) {
        form->hide();
        form.reset();
    }
    workDir.reset();
}

BoxCloser::BoxCloser(std::function<void(const Box&)> onBox) : onBox_(std::move(onBox)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            if (onBox_) {
                onBox_(boxes.back());
            }
            box->accept();
        }
    });
    timer_.start();
}

QStringList BoxCloser::texts() const {
    QStringList list;
    for (const Box& box : boxes) {
        list << box.text;
    }
    return list;
}

void clickOn(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    if (at == QPoint(-1, -1)) {
        at = widget->rect().center();
    }
    const QPoint inWindow = widget->mapTo(window, at);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    QApplication::processEvents();
}

QWidget* widgetAt(QWidget* window, QPoint windowPoint) {
    QWidget* hit = window->childAt(windowPoint);
    return hit != nullptr ? hit : window;
}

} // namespace testing_support
