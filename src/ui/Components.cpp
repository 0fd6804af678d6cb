// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Components.h"

#include "core/SceneScale.h"
#include "ui/Accessible.h"
#include "ui/Memory.h"
#include "ui/ScreenPixels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QValidator>
#include <QVariant>

#include <algorithm>

#include <cstring>

namespace ui {

QColor buttonFaceColor() {
    return QColor(0xF0, 0xF0, 0xF0);
}

namespace {

const QColor bevelLight(0xFF, 0xFF, 0xFF);
const QColor bevelShadow(0x80, 0x80, 0x80);

// Draws a frame one pixel wide just inside r. The bottom and right lines come second, so they own
// the two shared corners: on a raised 100 x 20 box at the origin, pixels (99, 0) and (0, 19) take
// the shadow colour. An empty rectangle draws nothing.
void drawBevel(QPainter& p, const QRect& r, Bevel bevel) {
    if (bevel == Bevel::None || r.width() <= 0 || r.height() <= 0) {
        return;
    }
    const QColor topLeft = bevel == Bevel::Raised ? bevelLight : bevelShadow;
    const QColor bottomRight = bevel == Bevel::Raised ? bevelShadow : bevelLight;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// Judges a whole text by its characters, one at a time. It never answers Intermediate, so a single
// refused character makes the edit box reject the entire change, a paste included. An empty text
// passes, since the loop has nothing to refuse. The accept function must not be empty, because it
// is called unchecked.
class CharValidator : public QValidator {
  public:
    CharValidator(QObject* parent, std::function<bool(QChar)> accept)
        : QValidator(parent), accept_(std::move(accept)) {}

    State validate(QString& input, int& /*pos*/) const override {
        for (const QChar c : input) {
            if (!accept_(c)) {
                return Invalid;
            }
        }
        return Acceptable;
    }

  private:
    std::function<bool(QChar)> accept_;
};

// Our components draw the same whether enabled or not: an enabled change needs no repaint.
bool skipsRepaint(const QEvent* event) {
    // The changeEvent overrides below drop these events before the base class sees them, because
    // QWidget answers an enabled change with a repaint. Every other change event still has to
    // reach the base class.
    return event->type() == QEvent::EnabledChange;
}

} // namespace

// ---------------------------------------------------------------------------------------------
Panel::Panel(QWidget* parent, const QString& name, QRect geometry, Bevel outer)
    : QWidget(parent), outer_(outer), color_(buttonFaceColor()) {
    setObjectName(name);
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
}

void Panel::setBevelOuter(Bevel bevel) {
    outer_ = bevel;
    // Adding or removing a bevel moves the inner area by a pixel on each side, so the filling
    // child is placed again before the repaint.
    layoutFill();
    update();
}

void Panel::setBevelInner(Bevel bevel) {
    if (inner_ == bevel) {
        return;
    }
    inner_ = bevel;
    layoutFill();
    update();
    // A card turns: its name says its face, its pressed state whether it is up.
    notifyNameChanged(this);
    QAccessible::State pressed;
    pressed.pressed = true;
    notifyStateChanged(this, pressed);
}

void Panel::setColor(const QColor& color) {
    color_ = color;
    // A colour with any transparency needs what lies beneath painted first, so the opaque promise
    // holds only at alpha 255; 254 already withdraws it.
    setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
    update();
}

void Panel::setCaption(const QString& caption) {
    if (caption_ != caption) {
        caption_ = caption;
        update();
        notifyNameChanged(this);
    }
}

void Panel::setBackdrop(const QPixmap& backdrop) {
    backdrop_ = backdrop;
    update();
}

void Panel::setFontColor(const QColor& color) {
    if (fontColor_ != color) {
        fontColor_ = color;
        if (!caption_.isEmpty()) { // only the caption's pixels change
            const QRect text =
                fontMetrics().boundingRect(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
            // The text is measured with the same rectangle and alignment that paintEvent uses, so
            // the two must change together. The two extra pixels on each side take in glyph edges
            // that reach past the measured box.
            update(text.adjusted(-2, -2, 2, 2));
        }
    }
}

// Each bevel present takes one pixel from every side. A 100 x 50 panel with both bevels leaves 96
// x 46 starting at (2, 2); with the outer one alone it leaves 98 x 48 at (1, 1).
QRect Panel::innerRect() const {
    int inset = 0;
    inset += outer_ == Bevel::None ? 0 : 1;
    inset += inner_ == Bevel::None ? 0 : 1;
    return rect().adjusted(inset, inset, -inset, -inset);
}

// Keeps a plain pointer without taking ownership, so the child must stay alive as long as the
// panel may be resized or change its bevels. Its geometry is set in panel coordinates, so it
// should be a direct child. A null pointer ends the filling.
void Panel::fillWith(QWidget* child) {
    fill_ = child;
    layoutFill();
}

void Panel::layoutFill() {
    if (fill_ != nullptr) {
        fill_->setGeometry(innerRect());
    }
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The order is from back to front: colour, backdrop, bevels, caption. The colour is painted
    // even under a backdrop, because the backdrop is drawn at its own size from the top left
    // corner and may be smaller than the panel or partly transparent.
    p.fillRect(rect(), color_);
    if (!backdrop_.isNull()) {
        p.drawPixmap(0, 0, backdrop_);
    }
    QRect r = rect();
    drawBevel(p, r, outer_);
    // The inner bevel moves in only when an outer one occupies the edge, which is the same rule
    // innerRect() uses.
    if (outer_ != Bevel::None) {
        r.adjust(1, 1, -1, -1);
    }
    drawBevel(p, r, inner_);
    if (!caption_.isEmpty()) {
        p.setPen(fontColor_);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

void Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutFill();
}

void Panel::changeEvent(QEvent* event) {
    if (!skipsRepaint(event)) {
        QWidget::changeEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------
namespace {
// A resource picture drawn pixel for pixel that holds at least this many decoded bytes (the
// menu's picture and the world map, 2 MiB each) gives them up this long after its last paint.
// Each time it has to be decoded again, it waits twice as long (up to a minute): a picture
// painted now and then (the world map under the turn holder's name) stays decoded while it is.
constexpr qint64 LargeDecodedBytes = qint64(1) << 20;
constexpr int IdleReleaseMs = 2000;
constexpr int LongestIdleReleaseMs = 64000;
} // namespace

Picture::Picture(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent) {
    setObjectName(name);
    setGeometry(geometry);
    idleRelease_.setSingleShot(true);
    idleRelease_.setInterval(IdleReleaseMs);
    idleRelease_.setTimerType(Qt::CoarseTimer);
    connect(&idleRelease_, &QTimer::timeout, this, [this] {
        releaseDecodedPixels();
        idleReleased_ = true;
        giveBackFreedMemorySoon();
    });
}

void Picture::releaseDecodedPixels() {
    if (resource_.isEmpty() || pixmap_.isNull() || !pendingResource_.isEmpty()) {
        return;
    }
    released_ = Released{pixmap_.size(), pixmap_.devicePixelRatio(), pixmap_.hasAlphaChannel()};
    pixmap_ = QPixmap();
    pendingResource_ = resource_;
}

void Picture::setStretch(bool on) {
    stretch_ = on;
    updateOpaque();
    update();
}

void Picture::setPixmap(const QPixmap& pixmap) {
    // Every other source is cleared first, so just one kind of picture is ever in force. With
    // resource_ empty there is nothing to decode again, so paintEvent keeps these pixels instead
    // of giving them up.
    animation_.reset();
    movieResource_.clear();
    pendingResource_.clear();
    resource_.clear();
    released_.reset();
    pixmap_ = pixmap;
    if (autoSize_ && !pixmap_.isNull()) {
        // The logical size counts here, not the pixels: a 200 x 100 pixmap with ratio 2 makes the
        // widget 100 x 50. A null pixmap leaves the size alone.
        resize(pixmap_.deviceIndependentSize().toSize());
    }
    updateOpaque();
    update();
}

void Picture::setPictureResource(const QString& fileName) {
    animation_.reset();
    movieResource_.clear();
    pixmap_ = QPixmap();
    pendingResource_ = fileName;
    resource_ = fileName;
    released_.reset();
    idleReleased_ = false;
    updateOpaque();
    update();
}

// Works from whichever source is in force, without calling pixmap(), which would decode a picture
// nobody has asked for. Until a resource is decoded its transparency is unknown, so it counts as
// not opaque. A released picture answers from the facts noted when its pixels went.
void Picture::updateOpaque() {
    bool opaque = false;
    QSizeF drawn;
    if (animation_) {
        opaque = animation_->isValid() && !animation_->hasAlphaChannel();
        drawn = animation_->frameSize();
    } else if (released_) {
        opaque = !released_->alpha;
        drawn = QSizeF(released_->pixels) / released_->ratio;
    } else if (pendingResource_.isEmpty() && !pixmap_.isNull()) {
        opaque = !pixmap_.hasAlphaChannel();
        drawn = pixmap_.deviceIndependentSize();
    }
    if (opaque && !stretch_) {
        // Unstretched, the picture must also reach the widget's right and bottom edges. 1600 x
        // 1200 pixels at ratio 2 cover an 800 x 600 widget, but not one 801 wide.
        opaque = drawn.width() >= width() && drawn.height() >= height();
    }
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

const QPixmap& Picture::pixmap() const {
    if (!pendingResource_.isEmpty()) {
        pixmap_ = pictureResource(pendingResource_);
        pendingResource_.clear();
        released_.reset();
        if (idleReleased_) {
            idleReleased_ = false;
            idleRelease_.setInterval(std::min(idleRelease_.interval() * 2, LongestIdleReleaseMs));
        }
        // Decoded at its first paint or copy (a picture that lies under an opaque one is never
        // decoded): from the next paint on it paints as opaque when it is.
        auto* self = const_cast<Picture*>(this);
        QMetaObject::invokeMethod(
            self, [self] { self->updateOpaque(); }, Qt::QueuedConnection);
    }
    return pixmap_;
}

void Picture::setAnimation(const QString& resource) {
    pixmap_ = QPixmap();
    pendingResource_.clear();
    resource_.clear();
    released_.reset();
    animation_.reset();
    movieResource_ = resource;
    updateOpaque();
    // A visible widget gets no further show event, so the animation must start here; a hidden one
    // waits for showEvent.
    if (isVisible()) {
        startMovie();
    }
    update();
}

// Runs at every show, but builds the animation only once; later shows just resume it. The
// automatic size is set before the opacity check, which compares the frame with the widget.
void Picture::startMovie() {
    if (!animation_ && !movieResource_.isEmpty()) {
        animation_ = std::make_unique<Animation>(pictureVariant(movieResource_));
        connect(animation_.get(), &Animation::changed, this, [this](const QRegion& r) { update(r); });
        if (autoSize_ && animation_->isValid()) {
            resize(animation_->frameSize());
        }
        updateOpaque();
    }
    if (animation_) {
        animation_->setPaused(false);
    }
}

void Picture::setHandCursor(bool on) {
    if (on) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void Picture::click() {
    if (onClick_) {
        onClick_();
    }
}

// Looks in three places, cheapest first: this picture's own last result, the shared pixmap cache,
// then a new scaling. The source's cache key stands for its content, so a picture decoded again
// gets a new key and is scaled afresh. The returned reference is to stretched_, which the next
// call may replace.
const QPixmap& Picture::scaledForScreen(const QPixmap& source, QSize target, qreal dpr) {
    if (stretchedFrom_ == source.cacheKey() && stretched_.size() == target &&
        qFuzzyCompare(stretched_.devicePixelRatio(), dpr)) {
        return stretched_;
    }
    stretchedFrom_ = source.cacheKey();
    // The key holds everything that shapes the result, for example "ui::Picture 42 800x600 1.25".
    // Pictures sharing one pixmap at one size and ratio therefore share one scaled copy.
    const QString key = QStringLiteral("ui::Picture %1 %2x%3 %4")
                            .arg(source.cacheKey())
                            .arg(target.width())
                            .arg(target.height())
                            .arg(dpr);
    if (QPixmapCache::find(key, &stretched_)) {
        return stretched_;
    }
    // Drawn with the same smooth transform a direct paint would use, so it looks the same.
    stretched_ = QPixmap::fromImage(smoothScaled(source.toImage(), target));
    // Set before the copy goes into the cache, so that a later hit already carries the ratio it is
    // drawn with.
    stretched_.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, stretched_);
    return stretched_;
}

void Picture::paintEvent(QPaintEvent* event) {
    if (animation_) {
        QPainter p(this);
        animation_->paint(p, stretch_ ? QSizeF(size()) : QSizeF(animation_->frameSize()), event->region());
        return;
    }
    // The picture's pixels and their ratio; a picture shown scaled before knows them without
    // being decoded again.
    QSize pixels;
    qreal ratio = 1.0;
    if (released_) {
        pixels = released_->pixels;
        ratio = released_->ratio;
    } else {
        const QPixmap& held = pixmap();
        if (held.isNull()) {
            return;
        }
        pixels = held.size();
        ratio = held.devicePixelRatio();
    }
    QPainter p(this);
    // The picture covers the widget when stretched, else its own size.
    const QSizeF logical = stretch_ ? QSizeF(size()) : QSizeF(pixels) / ratio;
    const QTransform toScreen = p.deviceTransform();
    const QSizeF device(logical.width() * toScreen.m11(), logical.height() * toScreen.m22());
    const bool pixelForPixel = QSizeF(pixels) == device;
    if (pixelForPixel || toScreen.type() > QTransform::TxScale) {
        // Smooth whenever the picture's pixels and the screen's differ.
        const QPixmap shown = pixmap();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRectF(QPointF(0, 0), logical), shown, shown.rect());
        if (pixelForPixel && !resource_.isEmpty() &&
            qint64(shown.width()) * shown.height() * (shown.depth() / 8) >= LargeDecodedBytes) {
            idleRelease_.start();
        }
        return;
    }
    // A still picture whose pixels differ from the screen's is scaled once per picture and
    // size, then copied pixel for pixel from the screen pixel where the widget begins.
    const ScreenPlacement place = placeOnScreen(toScreen, logical);
    if (released_ && stretched_.size() == place.pixels &&
        qFuzzyCompare(stretched_.devicePixelRatio(), place.ratio)) {
        p.drawPixmap(place.offset, stretched_);
        return;
    }
    const QPixmap shown = pixmap();
    p.drawPixmap(place.offset, scaledForScreen(shown, place.pixels, place.ratio));
    // Only the scaled copy is drawn from now on: a picture of the game's own files gives up its
    // decoded pixels, and decodes them again if it is ever asked for them.
    releaseDecodedPixels();
}

void Picture::mousePressEvent(QMouseEvent* event) {
    // A picture takes its clicks even without a handler: nothing under it sees them.
    event->accept();
    if (event->button() == Qt::LeftButton) {
        // Only notes the press; the click is decided on release. Qt's default double-click
        // handling also calls this method, so the second click of a fast pair counts too.
        pressed_ = true;
    }
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The press is forgotten before the handler runs and whichever button was released. Qt sends
    // the release to the widget that was pressed even when the pointer has left it, so the
    // position test lets a user drag off the picture to cancel.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint())) {
        runHandler(onClick_);
    }
}

void Picture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startMovie();
}

void Picture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A larger widget may no longer be covered by an unstretched picture, and a smaller one may
    // now be.
    updateOpaque();
}

void Picture::changeEvent(QEvent* event) {
    if (!skipsRepaint(event)) {
        QWidget::changeEvent(event);
    }
}

void Picture::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (animation_) {
        // Paused rather than destroyed, so the next show goes on without decoding again.
        animation_->setPaused(true);
    }
}

// ---------------------------------------------------------------------------------------------
Label::Label(QWidget* parent, const QString& name, QPoint position, const QString& caption, const QFont& font,
             const QColor& color, bool autoSize, QSize fixedSize)
    : QLabel(parent), autoSize_(autoSize) {
    setObjectName(name);
    // Captions are shown letter for letter: text that looks like markup is not interpreted.
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setFont(font);
    setFontColor(color);
    setAlignment(autoSize ? (Qt::AlignLeft | Qt::AlignTop) : Qt::AlignCenter);
    move(position);
    if (!autoSize) {
        resize(fixedSize);
    }
    // Last, because an automatic size comes from sizeHint(), which depends on the font, margin and
    // indent set above.
    setCaption(caption);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    if (autoSize_) {
        resize(sizeHint());
    }
}

void Label::setFontColor(const QColor& color) {
    color_ = color;
    colorPending_ = true;
    // While hidden, only the wanted colour is stored, so several changes cost one palette change
    // at the next show. The constructor's call is deferred in this way too.
    if (isVisible()) {
        applyFontColor();
    }
}

void Label::applyFontColor() {
    colorPending_ = false;
    QPalette pal = palette();
    // Setting a palette sends change events, so an unchanged colour stops here. The first test
    // reads the current colour group only, hence the separate one for the disabled group.
    if (pal.color(QPalette::WindowText) == color_ &&
        pal.color(QPalette::Disabled, QPalette::WindowText) == color_) {
        return;
    }
    pal.setColor(QPalette::WindowText, color_);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, color_);
    setPalette(pal);
}

void Label::showEvent(QShowEvent* event) {
    if (colorPending_) {
        applyFontColor();
    }
    QLabel::showEvent(event);
}

void Label::changeEvent(QEvent* event) {
    if (!skipsRepaint(event)) {
        QLabel::changeEvent(event);
    }
}

void Label::setOutline(const QColor& color) {
    outline_ = color;
    update();
}

void Label::paintEvent(QPaintEvent* event) {
    // A valid outline replaces QLabel's own painting altogether, and then the text is drawn as a
    // single line. Passing an invalid colour to setOutline() returns to the normal painting.
    if (!outline_.isValid()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const QRectF box = contentsRect();
    const int flags = static_cast<int>(alignment()) | Qt::TextSingleLine;
    // The soft rim first (two pixels out, half strength), then the crisp one, then the text.
    QColor soft = outline_;
    // An opaque outline gives 0.45 here. Neighbouring copies overlap and add up, so the rim is
    // denser near the letters and fades outwards; the corner offsets (2, 2) are left out, which
    // rounds it.
    soft.setAlphaF(outline_.alphaF() * 0.45f);
    p.setPen(soft);
    for (const QPointF d :
         {QPointF(-2, 0), QPointF(2, 0), QPointF(0, -2), QPointF(0, 2), QPointF(-2, -1), QPointF(-2, 1),
          QPointF(2, -1), QPointF(2, 1), QPointF(-1, -2), QPointF(1, -2), QPointF(-1, 2), QPointF(1, 2)}) {
        p.drawText(box.translated(d), flags, text());
    }
    p.setPen(outline_);
    for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(-1, -1),
                            QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)}) {
        p.drawText(box.translated(d), flags, text());
    }
    p.setPen(color_);
    p.drawText(box, flags, text());
}

// ---------------------------------------------------------------------------------------------
HiddenControl::HiddenControl(QObject* parent, const QString& name, const QString& caption, bool enabled)
    : QObject(parent), caption_(caption), enabled_(enabled) {
    setObjectName(name);
}

void HiddenControl::Click() {
    if (onClick_) {
        onClick_();
    }
}

ChoiceHolder::ChoiceHolder(QObject* parent, const QString& name, const QString& caption,
                           const QStringList& items, int itemIndex, bool enabled)
    : HiddenControl(parent, name, caption, enabled), items_(items), itemIndex_(itemIndex) {}

void ChoiceHolder::setItemIndex(int index) {
    // -1 means no choice. With three items, -1 to 2 are taken, while 3 is ignored and the earlier
    // choice stays.
    if (index >= -1 && index < items_.size()) {
        itemIndex_ = index;
    }
}

// ---------------------------------------------------------------------------------------------
namespace {
qint64 monotonicMs() {
    static const QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return start.elapsed();
}
} // namespace

Timer::Timer(QObject* parent, const QString& name, int intervalMs, bool enabled, Handler handler)
    : QObject(parent), handler_(std::move(handler)) {
    setObjectName(name);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    setEnabled(enabled);
}

Timer::~Timer() {
    if (shared_) {
        SharedClock::instance().remove(this);
    }
}

void Timer::tick() {
    if (!held_ && !ticking_) {
        ticking_ = true;
        runHandler(handler_);
        ticking_ = false;
    }
}

void Timer::shareWakeUps() {
    if (shared_) {
        return;
    }
    shared_ = true;
    if (enabled_) {
        timer_.stop();
        startInterval();
    }
}

void Timer::startInterval() {
    if (shared_) {
        dueMs_ = monotonicMs() + timer_.interval();
        SharedClock::instance().add(this);
    } else {
        timer_.start();
    }
}

void Timer::clockTick(int) {
    const qint64 now = monotonicMs();
    const int interval = std::max(timer_.interval(), 1);
    // The clock's tick nearest the time due is this timer's tick.
    if (now < dueMs_ - interval / 2) {
        return;
    }
    dueMs_ += interval;
    if (dueMs_ <= now) { // the program stood still: one tick, then on from now, as QTimer does
        dueMs_ = now + interval;
    }
    // Run after the clock's tick, in the same wake-up, so that a box the handler opens leaves
    // the clock and the animations running.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (enabled_) {
                tick();
            }
        },
        Qt::QueuedConnection);
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) {
        return;
    }
    enabled_ = on;
    if (on) {
        startInterval();
    } else if (shared_) {
        SharedClock::instance().remove(this);
    } else {
        timer_.stop();
    }
}

void Timer::setInterval(int ms) {
    timer_.setInterval(ms); // a running QTimer restarts with the new interval
    if (shared_ && enabled_) {
        startInterval();
    }
}

int Timer::remainingTime() const {
    if (!shared_) {
        return timer_.remainingTime();
    }
    return enabled_ ? static_cast<int>(std::max<qint64>(0, dueMs_ - monotonicMs())) : -1;
}

void Timer::fire() {
    // Neither the enabled flag nor the hold is consulted, and the running interval is left as it
    // is.
    if (handler_) {
        handler_();
    }
}

// ---------------------------------------------------------------------------------------------
EditBox::EditBox(QWidget* parent, const QString& name, QRect geometry) : QLineEdit(parent) {
    setObjectName(name);
    setGeometry(geometry);
}

void EditBox::setAcceptChar(std::function<bool(QChar)> accept) {
    // QLineEdit does not own its validator, so the box is made its parent and frees it.
    setValidator(new CharValidator(this, std::move(accept)));
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown_) {
        const int key = event->key();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        runHandler([this, key, modifiers] { onKeyDown_(key, modifiers); });
    }
    QLineEdit::keyPressEvent(event);
    // Return and Enter end what is typed: the hook has acted on them, and they go no further
    // (the window would otherwise take the same press as one of its own keys).
    if (onKeyDown_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
    }
}

// ---------------------------------------------------------------------------------------------
ListBox::ListBox(QWidget* parent, const QString& name, QRect geometry, int rowHeight)
    : QWidget(parent), rowHeight_(rowHeight) {
    setObjectName(name);
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole rectangle
}

void ListBox::setItems(const QStringList& items) {
    items_ = items;
    update();
    for (int i = 0; i < items_.size(); ++i) {
        notifyNameChanged(this, i);
    }
}

void ListBox::setItem(int index, const QString& text) {
    if (index >= 0 && index < items_.size()) {
        items_[index] = text;
        update();
        notifyNameChanged(this, index);
    }
}

void ListBox::setTextColor(const QColor& color) {
    text_ = color;
    update();
}

void ListBox::setTextIndent(int pixels) {
    indent_ = pixels;
    update();
}

void ListBox::changeEvent(QEvent* event) {
    if (!skipsRepaint(event)) {
        QWidget::changeEvent(event);
    }
}

QString ListBox::shownText(int index) const {
    // Texts may run up to the box's right edge (the layout's 30 characters just do).
    const int rowWidth = width() - indent_;
    const QFontMetrics metrics(font());
    // A text far longer than the row (a name typed on and on, a damaged file) is cut before
    // it is measured, so only about a row's worth is ever laid out.
    const qsizetype enough = 2 * rowWidth / std::max(1, metrics.averageCharWidth()) + 16;
    return metrics.elidedText(items_.value(index).left(enough), Qt::ElideRight, rowWidth);
}

void ListBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    p.setPen(text_);
    p.setFont(font());
    for (int i = 0; i < items_.size(); ++i) {
        p.drawText(QRect(indent_, i * rowHeight_, width() - indent_, rowHeight_),
                   Qt::AlignLeft | Qt::AlignVCenter, shownText(i));
    }
}

namespace {

// The cursor Qt shows over a widget of a window: the cursor of the nearest of it and its
// parents that has one of its own (or of the window), or the plain arrow where that one is
// disabled.
QCursor cursorShownOver(QWidget* widget, const QWidget* window) {
    QWidget* w = widget;
    while (w != window && w->parentWidget() != nullptr && !w->testAttribute(Qt::WA_SetCursor)) {
        w = w->parentWidget();
    }
    if (w != window && !w->testAttribute(Qt::WA_SetCursor)) {
        return QCursor(Qt::ArrowCursor);
    }
    return w->isEnabled() ? w->cursor() : QCursor(Qt::ArrowCursor);
}

// Below a scale of 1 the window is drawn inside a graphics view, which changes the screen's
// cursor only when the pointer moves from one component to another: a cursor change made
// while it rests must be handed to the view (and to the window's item in it) here.
void showCursorThroughHost(QWidget* window) {
    QGraphicsProxyWidget* proxy = window->graphicsProxyWidget();
    if (proxy == nullptr || proxy->scene() == nullptr) {
        return;
    }
    for (QGraphicsView* view : proxy->scene()->views()) {
        const QPointF inScene = view->mapToScene(view->viewport()->mapFromGlobal(QCursor::pos()));
        const QPoint at = proxy->mapFromScene(inScene).toPoint();
        QWidget* under = window->rect().contains(at) ? window->childAt(at) : nullptr;
        const QCursor cursor = cursorShownOver(under != nullptr ? under : window, window);
        proxy->setCursor(cursor);
        view->viewport()->setCursor(cursor);
    }
}

} // namespace

void setNoEntryCursor(QWidget* window, bool on) {
    static const char* const ownCursor = "teskraOwnCursor";
    const QList<QWidget*> components = window->findChildren<QWidget*>();
    if (on) {
        for (QWidget* w : components) {
            if (!w->isWindow() && w->testAttribute(Qt::WA_SetCursor)) {
                w->setProperty(ownCursor, static_cast<int>(w->cursor().shape()));
                w->unsetCursor();
            }
        }
        // Last, so the pointer's cursor is worked out once everything is in place.
        window->setCursor(Qt::ForbiddenCursor);
    } else {
        window->unsetCursor();
        for (QWidget* w : components) {
            const QVariant shape = w->property(ownCursor);
            if (shape.isValid()) {
                w->setProperty(ownCursor, QVariant());
                w->setCursor(static_cast<Qt::CursorShape>(shape.toInt()));
            }
        }
    }
    showCursorThroughHost(window);
}

void makeBorderlessBlackWindow(QWidget* window, const QString& name, const QString& caption) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // Changing the flags hides a window that is already showing, so this belongs before the first
    // show.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Without it a palette colour alone does not promise a filled background.
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Qt::black);
    window->setPalette(pal);
}

int pictureScaleFor(qreal devicePixelRatio) {
    // Up to an eighth above 1 the 1x pictures, smoothed a few percent, look the same as the 2x
    // ones drawn down, at a quarter of their memory and scaling work (and the scene is drawn at
    // 1:1 there unless a factor is forced: core::automaticScale).
    if (devicePixelRatio <= core::OneToOneUpTo) {
        return 1;
    }
    return devicePixelRatio <= 2.0 ? 2 : 3;
}

QString pictureVariant(const QString& path) {
    // Without an application object the ratio counts as 1, so the plain path comes back.
    const int k = pictureScaleFor(qApp != nullptr ? qApp->devicePixelRatio() : 1.0);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (k == 1 || dot < 0) {
        return path;
    }
    const QString variant = path.left(dot) + QStringLiteral("@%1x").arg(k) + path.mid(dot);
    return QFile::exists(variant) ? variant : path;
}

QPixmap pictureResource(const QString& fileName) {
    const QString path = pictureVariant(QStringLiteral(":/pictures/") + fileName);
    // Decoded without QPixmap::load, which would keep a copy in the pixmap cache as well.
    QPixmap pixmap = QPixmap::fromImage(QImageReader(path).read());
    if (!pixmap.isNull()) {
        pixmap.setDevicePixelRatio(filePixelRatio(path));
    }
    return pixmap;
}

bool registerPictureVariants(const QString& rccFile) {
    // Register before pictures are decoded: pictureVariant() looks for the files at each load, and
    // a picture already decoded keeps what it has.
    return QFile::exists(rccFile) && QResource::registerResource(rccFile);
}

} // namespace ui
