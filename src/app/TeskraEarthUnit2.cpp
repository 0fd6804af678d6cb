// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TeskraEarthUnit2.h"

#include "app/Accessibility.h"
#include "app/SceneScale.h"
#include "app/TeskraEarthunit.h"
#include "ui/Fonts.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QWindow>

#include <csignal>

TForm2::TForm2() : QWidget(nullptr) {
    // The window's text is the application title: until the main window exists this window
    // is the program's one taskbar entry.
    ui::makeBorderlessBlackWindow(this, QStringLiteral("Form2"), ui::applicationTitle());
    setFixedSize(200, 166);

    StorBild1 = new ui::Picture(this, QStringLiteral("StorBild1"), QRect(0, 0, 200, 200));
    StorBild1->setAutoSize(true);
    StorBild1->setPixmap(ui::pictureResource(QStringLiteral("Form2_StorBild1.png")));

    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 1000, true, [this] { Timer1Timer(); });
}

TForm2::~TForm2() = default;

void TForm2::Timer1Timer() {
    if (form1_) {
        return; // built already: a tick that comes while an error box of the build is open
    }
    app::installAccessibilityFactory();
    form1_ = std::make_unique<TForm1>(this);
    ui::runHandler([this] { form1_->FormCreate(); });
    if (ended_) {
        return; // the program ended inside a message box of the creation steps
    }

    TForm1* main = form1_.get();
    // Below a scale of 1 the main window is shown shrunk inside a host view of the screen's size.
    host_ = app::hostFor(main);
    app::installAccessibility(main, host_.get());
    QWidget* shownWindow = host_ != nullptr ? host_.get() : static_cast<QWidget*>(main);
    // Full screen over any panel: the window manager's full-screen state. Maximised beneath it,
    // so that leaving full screen (the window manager's keys) gives the screen beside the panels;
    // the window lays out for whatever size it gets. Without a window manager the states set no
    // size, hence the geometry of the whole screen first.
    shownWindow->setGeometry(main->ScreenGeometry());
    const bool shown = isVisible();
    StandBy(shownWindow);
    showAgain_ = shown;
    shownWindow->setWindowState(Qt::WindowFullScreen | Qt::WindowMaximized);
    shownWindow->show();
    ui::setBoxOwner(shownWindow);
    shownWindow->activateWindow();
    ui::runHandler([this, main] {
        try {
            main->FormActivate();
        } catch (...) {
            // The activation ended before it hid this window: it stays in view, also behind
            // the error box that is about to open.
            keepInView();
            throw;
        }
    });
    keepInView();

    Timer1->setEnabled(false);
}

void TForm2::StandBy(QWidget* main) {
    // From now on the main window is the program's taskbar entry: this one becomes a splash
    // window kept above the main window. Changing its kind hides it. On Wayland a window cannot
    // place itself, and a compositor may keep a full-screen window above every other window of
    // the desktop: there it becomes a popup of the main window instead, which is always drawn
    // above it, at the place given relative to it (the full-screen window's centre is the
    // screen's).
    setWindowFlags((ui::onWayland() ? Qt::ToolTip : Qt::SplashScreen) | Qt::FramelessWindowHint);
    main->winId();
    winId();
    windowHandle()->setTransientParent(main->windowHandle());
}

void TForm2::keepInView() {
    if (showAgain_) {
        showAgain_ = false;
        ShowCentred();
    }
}

void TForm2::HideLoading() {
    showAgain_ = false;
    hide();
}

void TForm2::ShowCentred() {
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    show();
    raise();
    // An open box stays in front. Its stay-on-top hint is not enough where the main window is
    // full screen: the window manager then keeps the main window's transient windows, this one
    // and the box alike, in the full-screen layer, in the order they were raised.
    if (QWidget* box = ui::openBox(); box != nullptr && box != this) {
        box->raise();
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && windowType() == Qt::ToolTip) {
        // A compositor that dismisses the popup on Wayland: the loading window goes out of view,
        // the program goes on.
        event->ignore();
        hide();
        return;
    }
    // The loading window is the program's main window: closing it ends the message loop.
    event->accept();
    ended_ = true;
    if (form1_) {
        form1_->hide();
    }
    QCoreApplication::quit();
}

void NameProgram() {
    // The desktop ties the windows to the menu entry by these: the desktop file name is the
    // Wayland app id, and the application name is the class of X11's WM_CLASS (after the
    // program's own name, TeskraEarth), which the entry's StartupWMClass names. The windows'
    // text stays the application title.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.teskra.TeskraEarth"));
    QApplication::setApplicationName(QStringLiteral("TeskraEarth"));
    QApplication::setApplicationDisplayName(ui::applicationTitle());
}

std::unique_ptr<TForm2> StartProgram() {
    // A write beyond a file-size limit (ulimit -f) fails with "File too large" and is reported
    // like any other write error, instead of ending the program by the limit's signal.
    std::signal(SIGXFSZ, SIG_IGN);
    NameProgram();
    QIcon icon;
    for (const int size : {32, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/pictures/icon%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    ui::loadFonts();
    auto form2 = std::make_unique<TForm2>();
    ui::setBoxOwner(form2.get());
    form2->ShowCentred();
    return form2;
}
