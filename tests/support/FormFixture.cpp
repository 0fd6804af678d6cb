// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include "app/SceneScale.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QTest>
#include <QWindow>

namespace testing_support {

// Builds the form under test as a window of its own or embedded in a scaled graphics view, picks
// cards from its game state, and drives it with mouse events. Tests give positions in the form's
// own pixels; these are translated through the hosting view, if there is one, so the same test
// code works both ways. Modal boxes are answered from a timer, because the code that opened them
// blocks until they close.
void FormTest::SetUp() {
    buildForm();
}

void FormTest::createForm() {
    // Kept when a test builds the form again, so the new form finds the files the earlier one
    // left.
    if (!workDir) {
        workDir = std::make_unique<TempWorkingDir>();
    }
    if (form) {
        form->hide(); // a shown window embedded in the view must not be destroyed in view
        form.reset();
    }
    // Only after the form is gone: a graphics proxy deletes the widget it embeds, which the form's
    // own pointer would then delete a second time.
    host.reset();
    form = std::make_unique<TForm1>();
    form->setCuePlayer(&cues);
    form->FormCreate();
    // The timers that run from creation keep their flags, but their ticks are held for the whole
    // test: on a busy machine a real tick of theirs (the rank blink, start-up opening the menu)
    // would land in the middle of what a test checks. Tests drive them with fire().
    form->Timer2->holdTicks(true);
    form->Timer3->holdTicks(true);
}

void FormTest::buildForm(int width, int height) {
    createForm();
    form->setGeometry(0, 0, width, height);
    form->show();
    // A fatal assertion leaves only this function, so a test that calls it directly runs on after
    // a failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->FormResize();
    form->ActivationPlacement();
}

void FormTest::buildHostedForm(double scale, QSize screen) {
    createForm();
    host = app::hostAtScale(form.get(), scale);
    host->setGeometry(QRect(QPoint(0, 0), screen));
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // The mouse and cursor helpers find the real window through this lookup.
    ASSERT_EQ(shownWindow(form.get()), host.get());
    form->FormResize();
    form->ActivationPlacement();
}

void FormTest::openMenuQuietly() {
    form->Timer2->setEnabled(false);
    form->Timer3->setEnabled(false);
    form->NewClick();
    ASSERT_TRUE(form->TimerOm->enabled());
    form->TimerOm->setEnabled(false);
    // Sounds of opening the menu are dropped, so a test sees only the cues it causes itself.
    cues.clear();
}

// Samples every third pixel, starting two pixels inside the edge, and returns the first where the
// picture is the topmost child, in the picture's own coordinates. Nothing comes back when other
// widgets cover all samples, or when a side is 4 pixels or shorter.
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

std::vector<int> FormTest::spotsOf(int face) const {
    std::vector<int> spots;
    for (int n = 1; n <= core::SpotCount; ++n) {
        if (form->GameState.CardFace[n] == face && form->GameState.OnBoard[n] == 1) {
            spots.push_back(n);
        }
    }
    return spots;
}

// The lowest face above the given one that still has a card on the board, or 0 when none is left;
// passing the last result steps through the faces.
int FormTest::faceInPlay(int after) const {
    for (int f = after + 1; f <= core::boardSize(form->GameState.SetSize).FaceCount; ++f) {
        if (!spotsOf(f).empty()) {
            return f;
        }
    }
    return 0;
}

std::vector<int> FormTest::matchSpots() const {
    return spotsOf(faceInPlay());
}

// Takes the spots of one face and swaps the last for a spot of the next face. With the first face
// on spots 3 and 8 and the second on 5 and 11, the result is 3 and 5.
std::vector<int> FormTest::missSpots() const {
    const int first = faceInPlay();
    const int second = faceInPlay(first);
    EXPECT_NE(second, 0) << "no second face for a miss";
    // EXPECT_NE records the failure but does not return, and front() needs a list that is not
    // empty.
    if (second == 0) {
        return spotsOf(first);
    }
    std::vector<int> spots = spotsOf(first);
    spots.back() = spotsOf(second).front();
    return spots;
}

void FormTest::TearDown() {
    if (form) {
        form->hide();
        form.reset();
    }
    host.reset();
    workDir.reset();
}

// A message box runs its own event loop, in which this timer still fires. The box is recorded
// first and accepted last, so the callback sees it while it is open.
BoxCloser::BoxCloser(std::function<void(const Box&)> onBox) : onBox_(std::move(onBox)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(ui::openBox())) {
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

BoxesInsideFullScreenWindow::BoxesInsideFullScreenWindow(QWidget* window) {
    window->setWindowState(Qt::WindowFullScreen);
    ui::setBoxOwner(window);
    ui::setBoxesInsideFullScreenWindow(true);
}

// Undoes the two box settings only; the window stays full screen.
BoxesInsideFullScreenWindow::~BoxesInsideFullScreenWindow() {
    ui::setBoxesInsideFullScreenWindow(false);
    ui::setBoxOwner(nullptr);
}

QWidget* shownWindow(QWidget* window) {
    QGraphicsView* host = app::hostOf(window);
    return host != nullptr ? static_cast<QWidget*>(host) : window;
}

QPoint shownPoint(QWidget* window, QPoint windowPoint) {
    const QGraphicsProxyWidget* proxy = window->graphicsProxyWidget();
    auto* view = qobject_cast<QGraphicsView*>(shownWindow(window));
    if (proxy == nullptr || view == nullptr) {
        return windowPoint;
    }
    // The centre of the window's pixel, so that the screen pixel maps back into it.
    const QPointF inScene = proxy->mapToScene(QPointF(windowPoint) + QPointF(0.5, 0.5));
    // The view maps to its viewport, while events are sent to the whole view, so the viewport's
    // position inside it is added.
    return view->viewport()->mapTo(view, view->mapFromScene(inScene));
}

// The point (-1, -1) stands for the widget's centre. The click goes to the native window, so Qt
// picks the receiver and a widget lying on top gets it, as with a real mouse.
void clickOn(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    if (at == QPoint(-1, -1)) {
        at = widget->rect().center();
    }
    const QPoint inWindow = widget->mapTo(window, at);
    QTest::mouseClick(shownWindow(window)->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      shownPoint(window, inWindow));
    QApplication::processEvents();
}

Qt::CursorShape shownCursor(QWidget* window) {
    QApplication::processEvents();
    return shownWindow(window)->windowHandle()->cursor().shape();
}

Qt::CursorShape cursorAt(QWidget* window, QPoint windowPoint) {
    QWindow* shown = shownWindow(window)->windowHandle();
    // Moving away first makes the second move a real change of position, even if the pointer was
    // already there.
    QTest::mouseMove(shown, QPoint(1, 1));
    QApplication::processEvents();
    QTest::mouseMove(shown, shownPoint(window, windowPoint));
    return shownCursor(window);
}

// Bare ground counts as the window itself, since childAt gives null there.
QWidget* widgetAt(QWidget* window, QPoint windowPoint) {
    QWidget* hit = window->childAt(windowPoint);
    return hit != nullptr ? hit : window;
}

} // namespace testing_support
