// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small component layer the windows are built from. Each component carries its layout
// name as objectName, so tests and tools find it with findChild.
//
// Stacking: within one parent, children are created bottom to top; drawn components
// (pictures, labels) are created before the windowed ones (panels, edit and list boxes) of
// the same parent, so they lie beneath them. Clicks go to the topmost visible widget under
// the pointer; a picture without a click handler takes the click and does nothing, and a
// disabled widget passes it to its nearest enabled ancestor.
//
// Painting: panels, list boxes and pictures that cover themselves with an opaque picture are
// opaque painters (nothing beneath them is painted for them), and panels, pictures, labels and
// list boxes look the same enabled or disabled, so locking the board repaints nothing.

#include "ui/Animation.h"
#include "ui/Handler.h"
#include "ui/SharedClock.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

enum class Bevel { None, Raised, Lowered };

// The platform's face colour of a panel that has not been given one.
QColor buttonFaceColor();

class Panel : public QWidget {
    Q_OBJECT
  public:
    Panel(QWidget* parent, const QString& name, QRect geometry, Bevel outer = Bevel::Raised);

    Bevel bevelOuter() const { return outer_; }
    Bevel bevelInner() const { return inner_; }
    void setBevelOuter(Bevel bevel);
    void setBevelInner(Bevel bevel);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // A picture painted in place of the plain colour, under the caption and the children.
    void setBackdrop(const QPixmap& backdrop);

    QFont captionFont() const { return font(); }
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);

    // The area inside the bevels, where a filling child goes.
    QRect innerRect() const;

    // Keeps a child sized to innerRect() whenever the panel or its bevels change.
    void fillWith(QWidget* child);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void layoutFill();

    Bevel outer_;
    Bevel inner_ = Bevel::None;
    QColor color_;
    QColor fontColor_ = Qt::black;
    QString caption_;
    QPixmap backdrop_;
    QWidget* fill_ = nullptr;
};

class Picture : public QWidget {
    Q_OBJECT
  public:
    // A picture sized to its picture (autoSize) takes the picture's size when one is set.
    Picture(QWidget* parent, const QString& name, QRect geometry);

    void setAutoSize(bool on) { autoSize_ = on; }
    void setStretch(bool on);
    bool stretch() const { return stretch_; }

    // A still picture; replaces any animation.
    void setPixmap(const QPixmap& pixmap);
    // A still picture from a resource, decoded the first time it is painted or copied, so
    // hidden picture sources and pictures under opaque ones cost nothing until they are used.
    void setPictureResource(const QString& fileName);
    const QPixmap& pixmap() const;
    // Copies what another picture shows (its still picture).
    void assignFrom(const Picture& source) { setPixmap(source.pixmap()); }

    // An animated GIF from a resource; it plays looping while the picture is visible (it is
    // decoded when first shown).
    void setAnimation(const QString& resource);
    // The animation once it has been shown (null before).
    Animation* animation() const { return animation_.get(); }
    // Whether the decoded pixels of its picture are in memory now (for checks).
    bool holdsDecodedPixels() const { return !pixmap_.isNull(); }

    void setHandCursor(bool on);
    void setOnClick(Handler handler) { onClick_ = std::move(handler); }

    // The click as if the user had clicked (runs the handler directly).
    void click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void startMovie();
    // Marks the picture as an opaque painter while what it shows covers it without
    // transparency, so nothing beneath it is painted again with every frame.
    void updateOpaque();
    // The picture smooth-scaled to a size in screen pixels, once per picture and size.
    const QPixmap& scaledForScreen(const QPixmap& source, QSize target, qreal dpr);
    // A resource picture gives up its decoded pixels; the next paint or copy decodes them again.
    void releaseDecodedPixels();

    mutable QPixmap pixmap_;
    QPixmap stretched_;
    qint64 stretchedFrom_ = 0; // the cache key of the picture stretched_ was scaled from

    mutable QString pendingResource_;
    QString resource_; // the resource the still picture comes from, if it does
    // What a resource picture that gave up its decoded pixels held (it draws its scaled copy).
    struct Released {
        QSize pixels;
        qreal ratio = 1.0;
        bool alpha = false;
    };
    mutable std::optional<Released> released_;
    // A large resource picture drawn pixel for pixel lets its decoded pixels go a while after
    // its last paint (it is seldom painted again: the screen keeps what it showed).
    mutable QTimer idleRelease_;
    mutable bool idleReleased_ = false; // its pixels went for that: decoded again, it waits longer
    QString movieResource_;
    std::unique_ptr<Animation> animation_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool pressed_ = false;
    Handler onClick_;
};

class Label : public QLabel {
    Q_OBJECT
  public:
    // With autoSize the label grows to the right from its left edge as its text grows;
    // otherwise it keeps its box and centres the text.
    Label(QWidget* parent, const QString& name, QPoint position, const QString& caption, const QFont& font,
          const QColor& color, bool autoSize = true, QSize fixedSize = {});

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

    QColor fontColor() const { return color_; }
    // A hidden label takes its new colour when it is shown again.
    void setFontColor(const QColor& color);

    // A dark rim drawn with the text (a crisp 1-pixel outline and a softer one around it), so
    // the text stays readable over any picture; the label's size and text place stay as they are.
    void setOutline(const QColor& color);
    QColor outline() const { return outline_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyFontColor();

    bool autoSize_;
    QColor color_;
    bool colorPending_ = false;
    QColor outline_; // invalid: no outline
};

// A control that is never shown: its caption and enabled flag are state, and its click is
// performed by code (it runs the handler whatever the flag says).
class HiddenControl : public QObject {
    Q_OBJECT
  public:
    HiddenControl(QObject* parent, const QString& name, const QString& caption, bool enabled);

    QString caption() const { return caption_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void setOnClick(Handler handler) { onClick_ = std::move(handler); }
    void Click();

  private:
    QString caption_;
    bool enabled_;
    Handler onClick_;
};

// A button that is never shown.
class HiddenButton : public HiddenControl {
    Q_OBJECT
  public:
    using HiddenControl::HiddenControl;
};

// A radio group that is never shown: it holds a choice as an item index.
class ChoiceHolder : public HiddenControl {
    Q_OBJECT
  public:
    ChoiceHolder(QObject* parent, const QString& name, const QString& caption, const QStringList& items,
                 int itemIndex, bool enabled);

    const QStringList& items() const { return items_; }
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);

  private:
    QStringList items_;
    int itemIndex_;
};

// A message-loop timer. Enabling a disabled timer starts a fresh interval; setting the flag
// to the value it already has changes nothing. It never fires before its interval is over.
class Timer : public QObject, private SharedClock::Client {
    Q_OBJECT
  public:
    Timer(QObject* parent, const QString& name, int intervalMs, bool enabled, Handler handler = {});
    ~Timer() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return timer_.interval(); }
    void setInterval(int ms);
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // From now on the timer ticks on the shared clock of the animations (ui::SharedClock)
    // instead of on its own precise one, so that its ticks and the animations' frames come in
    // one wake-up: a tick may then come up to half an interval early or late, and the ticks
    // keep their rate. Only for a timer whose ticks need no precision.
    void shareWakeUps();

    // Runs the handler as a tick of the timer would (tests drive timers this way).
    void fire();
    // While held, the clock's ticks are dropped and only fire() runs the handler; the enabled
    // flag and its intervals behave as always. Tests hold the timers that run from creation.
    void holdTicks(bool held) { held_ = held; }

    // Milliseconds left of the running interval (-1 while disabled) and the timer's precision.
    int remainingTime() const;
    Qt::TimerType timerType() const { return shared_ ? Qt::CoarseTimer : timer_.timerType(); }

  private:
    int tickInterval() const override { return enabled_ ? timer_.interval() : 0; }
    void clockTick(int milliseconds) override;
    void tick();
    void startInterval();

    QTimer timer_;
    bool enabled_ = false;
    bool held_ = false;
    bool shared_ = false;
    bool ticking_ = false;  // its handler runs (a box it opened runs a loop of its own)
    qint64 dueMs_ = 0;      // on the shared clock: when the next tick is due (monotonic ms)
    Handler handler_;
};

// A single-line edit box with a key-down hook that sees each key before the box does. With a
// hook, Return and Enter stop at the box; other keys it does not use go on to its parents.
class EditBox : public QLineEdit {
    Q_OBJECT
  public:
    using KeyHook = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;

    EditBox(QWidget* parent, const QString& name, QRect geometry);
    void setOnKeyDown(KeyHook hook) { onKeyDown_ = std::move(hook); }
    // Characters the box refuses (the hook decides, for example what a file cannot hold).
    // Only text made of accepted characters can be typed or pasted into the box.
    void setAcceptChar(std::function<bool(QChar)> accept);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    KeyHook onKeyDown_;
};

// A borderless list box drawn as fixed rows of text.
class ListBox : public QWidget {
    Q_OBJECT
  public:
    ListBox(QWidget* parent, const QString& name, QRect geometry, int rowHeight);

    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items);
    QString item(int index) const { return items_.value(index); }
    void setItem(int index, const QString& text);
    // The item as its row shows it: cut with "…" where it is wider than the row.
    QString shownText(int index) const;

    void setTextColor(const QColor& color);
    // Where each row's text begins, in pixels from the box's left edge (2 unless set).
    void setTextIndent(int pixels);
    int rowHeight() const { return rowHeight_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QStringList items_;
    int rowHeight_;
    int indent_ = 2;
    QColor text_ = Qt::gray;
    QColor background_ = Qt::black;
};

// The no-entry cursor over the whole window, or the cursors as built again. A component with
// a cursor of its own (a hand) gives it up meanwhile, so the window's cursor shows over it
// too, also where the component is disabled (a disabled component shows no cursor of its own).
void setNoEntryCursor(QWidget* window, bool on);

// Makes a top-level window borderless (no title bar, frame or buttons) and black.
void makeBorderlessBlackWindow(QWidget* window, const QString& name, const QString& caption);

// Loads a picture resource ":/pictures/<name>" (a null pixmap when it is missing): the 2x or 3x
// variant that fits the program's device-pixel ratio when it is there, with that pixel ratio set,
// so it is drawn at the picture's own logical size.
QPixmap pictureResource(const QString& fileName);

// 1, 2 or 3: the picture variant for a device-pixel ratio (1 up to 1.125, 2 up to 2, 3 above).
int pictureScaleFor(qreal devicePixelRatio);
// The resource path of the variant of a picture that fits the program's device-pixel ratio, or
// the path itself when there is no such variant.
QString pictureVariant(const QString& path);
// Makes the 2x and 3x pictures of a resource file (.rcc) available; false when it is missing.
bool registerPictureVariants(const QString& rccFile);

} // namespace ui
