// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Handler.h"

#include "ui/Accessible.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <exception>

namespace ui {

namespace {
QStringList& errorLog() {
    static QStringList log;
    return log;
}
bool recording = false;

QPointer<QWidget>& owner() {
    static QPointer<QWidget> window;
    return window;
}

// On Wayland a compositor may keep a full-screen window above every other window, its own
// dialogs and popups included: weston's desktop shell puts it back on top each time it draws,
// and the game draws all the time. A box of a full-screen window is drawn inside it there: a
// child widget at its centre, in the window's own picture, which nothing can cover. It keeps
// the modality of a box by itself: while it is open, the presses, moves, wheel turns and keys
// meant for the rest of its window are dropped, and the keyboard's focus stays in it (Return and
// Escape close it, as a box's do).
bool& insideForced() {
    static bool forced = false;
    return forced;
}

bool insideWindow(const QWidget* window) {
    const bool wanted = insideForced() || onWayland();
    return wanted && window != nullptr && window->isWindow() &&
           (window->windowState() & Qt::WindowFullScreen) != 0;
}

class BoxesInside : public QObject {
  public:
    static BoxesInside& instance() {
        static auto* boxes = new BoxesInside(qApp);
        return *boxes;
    }

    void add(QMessageBox* box) {
        if (open_.isEmpty()) {
            qApp->installEventFilter(this);
        }
        open_.append(box);
    }

    QWidget* top() const {
        for (auto it = open_.crbegin(); it != open_.crend(); ++it) {
            if (*it != nullptr && (*it)->isVisible()) {
                return *it;
            }
        }
        return nullptr;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        open_.removeAll(nullptr);
        if (open_.isEmpty()) {
            qApp->removeEventFilter(this);
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && open_.contains(box)) {
            if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
                centre(box);
            }
            if (event->type() == QEvent::Show) {
                box->raise();
                QMetaObject::invokeMethod(
                    box, [box] { focus(box); }, Qt::QueuedConnection);
            }
            return false;
        }
        QWidget* shown = top();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (shown == nullptr || widget == nullptr || widget->window() != shown->window() || widget == shown ||
            shown->isAncestorOf(widget)) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::FocusIn:
            QMetaObject::invokeMethod(
                shown, [shown] { focus(shown); }, Qt::QueuedConnection);
            return false;
        default:
            return false;
        }
    }

  private:
    using QObject::QObject;

    static void centre(QWidget* box) {
        const QWidget* window = box->parentWidget();
        if (window != nullptr) {
            box->move((window->width() - box->width()) / 2, (window->height() - box->height()) / 2);
        }
    }
    static void focus(QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        QWidget* button = box->defaultButton();
        if (button == nullptr && !box->buttons().isEmpty()) {
            button = box->buttons().constFirst();
        }
        (button != nullptr ? button : box)->setFocus(Qt::OtherFocusReason);
    }

    // Held as widgets: a box being taken down is no longer a QMessageBox while its parts go,
    // and events of those parts still pass through the filter.
    QList<QPointer<QWidget>> open_;
};

// The box drawn inside WINDOW: a framed panel in the desktop's own colours and font, not the
// window's.
void placeInside(QMessageBox& box, QWidget* window) {
    box.setParent(window, Qt::Widget);
    QPalette palette = QApplication::palette(&box);
    palette.setResolveMask(~QPalette::ResolveMask(0));
    box.setPalette(palette);
    QFont font = QApplication::font(&box);
    font.setResolveMask(QFont::AllPropertiesResolved);
    box.setFont(font);
    box.setAutoFillBackground(true);
    BoxesInside::instance().add(&box);
}
} // namespace

QString applicationTitle() {
    return QStringLiteral("Teskra Dunmira");
}

void runHandler(const Handler& handler) {
    if (!handler) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
}

void setBoxOwner(QWidget* window) {
    owner() = window;
}

QWidget* boxOwner() {
    return owner().data();
}

void prepareBox(QMessageBox& box) {
    QWidget* window = boxOwner();
    if (insideWindow(window)) {
        placeInside(box, window);
        box.setWindowTitle(applicationTitle());
        return;
    }
    if (window != nullptr && box.parentWidget() != window) {
        box.setParent(window, box.windowFlags());
    }
    box.setWindowTitle(applicationTitle());
    // The loading window is shown again above the main window during start-up: a box keeps
    // in front of it whenever that happens.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

void showError(const QString& text) {
    QString message = text;
    if (!message.endsWith(QLatin1Char('.'))) {
        message += QLatin1Char('.');
    }
    if (recording) {
        errorLog().append(message);
    }
    announce(message);
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    prepareBox(box);
    box.exec();
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QWidget* openBox() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
        return modal;
    }
    return BoxesInside::instance().top();
}

void setBoxesInsideFullScreenWindow(bool on) {
    insideForced() = on;
}

void setErrorRecording(bool on) {
    recording = on;
    if (!on) {
        errorLog().clear();
    }
}

const QStringList& shownErrors() {
    return errorLog();
}

} // namespace ui
