// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SceneScale.h"

#include "core/SceneScale.h"
#include "ui/Components.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <vector>

namespace app {

namespace {

double g_scale = 1.0;
double g_hostScale = 1.0;

// The physical size of the primary screen (the whole of it: the game is shown full screen, over
// any panel), asked from the window system
// before the program's own application object exists.
QSize measurePrimaryScreen(int argc, char** argv) {
    // The probe may take the platform options out of its arguments: give it a copy.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    int probeArgc = argc;
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QGuiApplication probe(probeArgc, args.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize();
}

// The borderless black view that shows the main window shrunk to the screen.
class SceneHost : public QGraphicsView {
  public:
    SceneHost(QWidget* mainWindow, double scale) : scale_(scale) {
        setObjectName(QStringLiteral("SceneHost"));
        setWindowTitle(mainWindow->windowTitle());
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setBackgroundBrush(Qt::black);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        setTransform(QTransform::fromScale(scale, scale));
        setScene(&scene_);
        // The proxy and the window share their lifetime: destroying the host destroys the embedded
        // window too.
        proxy_ = scene_.addWidget(mainWindow);
        mainWindow_ = mainWindow;
    }

  protected:
    bool event(QEvent* event) override {
        // While none of the window's own widgets has the focus (the name box is the only one
        // that takes it), its keys go to the window itself: Tab and Shift+Tab too, which the
        // view would otherwise spend on moving the focus between the scene's items.
        if (event->type() == QEvent::KeyPress && mainWindow_ != nullptr &&
            mainWindow_->focusWidget() == nullptr) {
            event->setAccepted(false);
            QCoreApplication::sendEvent(mainWindow_, event);
            if (event->isAccepted()) {
                return true;
            }
        }
        return QGraphicsView::event(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        QGraphicsView::resizeEvent(event);
        // The window may already be gone, which the QPointer shows as null. At 0.75 a 1366 x 768
        // view gives 1821 x 1024 logical pixels; the 1e-6 keeps a quotient that lands just under a
        // whole number from losing a pixel.
        if (mainWindow_ != nullptr) {
            // The logical screen: the physical one divided by the factor.
            const QSize logical(static_cast<int>(std::floor(event->size().width() / scale_ + 1e-6)),
                                static_cast<int>(std::floor(event->size().height() / scale_ + 1e-6)));
            mainWindow_->resize(logical);
            scene_.setSceneRect(QRectF(QPointF(0, 0), QSizeF(logical)));
        }
    }

  private:
    double scale_;
    QGraphicsScene scene_;
    QGraphicsProxyWidget* proxy_ = nullptr;
    QPointer<QWidget> mainWindow_;
};

} // namespace

double prepareSceneScale(int argc, char** argv) {
    const QSize screen = measurePrimaryScreen(argc, argv);
    const core::ScaleChoice choice =
        core::chooseScale(screen.width(), screen.height(), core::scaleOption(argc, argv));
    if (!choice.warning.empty()) {
        std::fprintf(stderr, "%s\n", choice.warning.c_str());
    }
    g_scale = choice.factor;
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    if (g_scale >= 1.0) {
        g_hostScale = 1.0;
        // Seventeen significant digits carry the double through text unchanged. A factor of 1.5
        // goes here with a host scale of 1, while 0.75 goes wholly to the host.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(g_scale, 'g', 17));
    } else {
        g_hostScale = g_scale;
        qunsetenv("QT_SCALE_FACTOR");
    }
    return g_scale;
}

double sceneScale() {
    return g_scale;
}

double hostScale() {
    return g_hostScale;
}

std::unique_ptr<QWidget> hostFor(QWidget* mainWindow) {
    if (g_hostScale >= 1.0) {
        return nullptr;
    }
    return hostAtScale(mainWindow, g_hostScale);
}

std::unique_ptr<QWidget> hostAtScale(QWidget* mainWindow, double scale) {
    auto host = std::make_unique<SceneHost>(mainWindow, scale);
    host->setWindowIcon(mainWindow->windowIcon());
    mainWindow->show();
    return host;
}

void loadPictureVariants() {
    if (ui::pictureScaleFor(qApp->devicePixelRatio()) == 1) {
        return;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& file : {dir + QStringLiteral("/TeskraEarth-hidpi.rcc"),
                                dir + QStringLiteral("/../share/teskra-earth/TeskraEarth-hidpi.rcc")}) {
        // The first file that registers ends the search; if neither does, the function returns
        // silently.
        if (ui::registerPictureVariants(file)) {
            return;
        }
    }
}

QGraphicsView* hostOf(const QWidget* mainWindow) {
    const QGraphicsProxyWidget* proxy = mainWindow->graphicsProxyWidget();
    if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty()) {
        return nullptr;
    }
    return proxy->scene()->views().constFirst();
}

void activateMainWindow(QWidget* mainWindow) {
    QGraphicsView* host = hostOf(mainWindow);
    (host != nullptr ? static_cast<QWidget*>(host) : mainWindow)->activateWindow();
}

int physicalWidth(const QWidget* mainWindow) {
    if (const QGraphicsView* host = hostOf(mainWindow)) {
        return host->width();
    }
    // A logical width of 1280 at a ratio of 1.5 gives 1920; rounding absorbs the error of
    // fractional ratios.
    return static_cast<int>(std::lround(mainWindow->width() * mainWindow->devicePixelRatioF()));
}

} // namespace app
