// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyFocus.h"

#include "app/SceneScale.h"
#include "app/TeskraEarthunit.h"
#include "core/Navigation.h"

#include <QApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <cstddef>
#include <optional>

namespace app {

namespace {

// The bottom of a face-up card where its picture carries the caption (the picture's caption
// band with the shading above it).
constexpr int CaptionBand = 20;

bool isActivation(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isCardKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return isActivation(key);
    }
}

core::SpotCentre centreOf(const TForm1& form, int spot) {
    const QRectF r = form.Panel[spot]->geometry();
    return {spot, r.center().x(), r.center().y()};
}

std::vector<core::SpotCentre> cardsInPlay(const TForm1& form) {
    std::vector<core::SpotCentre> cards;
    for (int n = 1; n <= core::SpotCount; ++n) {
        if (!form.Panel[n]->isHidden()) {
            cards.push_back(centreOf(form, n));
        }
    }
    return cards;
}

void runClick(ui::Picture* picture) {
    ui::runHandler([picture] { picture->click(); });
}

} // namespace

// The focus ring: a dark line, a light band and a dark line, so that one of them stands out
// against anything around it. It lies on top of the window and takes no clicks; the parts
// over the caption of a face-up card are left out.
class FocusRing : public QWidget {
  public:
    explicit FocusRing(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // The bands' width in logical pixels: one screen pixel at least where the scene is drawn
    // shrunk (the light band then two), so the dark lines are not blurred away.
    double unit() const {
        const QGraphicsView* host = hostOf(parentWidget());
        if (host == nullptr) {
            return 1.0;
        }
        const double shrink = host->transform().m11();
        return shrink > 0 && shrink < 1.0 ? 1.0 / shrink : 1.0;
    }

    // Puts the ring round the item, `across` units outside it to the left and right and
    // `above` units above and below (four units hold the bands and a line's gap).
    void place(const QRect& item, double across, double above, const QRegion& keepClear) {
        const int dx = static_cast<int>(std::ceil(across * unit() - 1e-9));
        const int dy = static_cast<int>(std::ceil(above * unit() - 1e-9));
        const QRect area = item.adjusted(-dx, -dy, dx, dy);
        keepClear_ = keepClear.translated(-area.topLeft());
        setGeometry(area);
        raise();
        show();
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setClipRegion(QRegion(rect()).subtracted(keepClear_));
        const double u = unit();
        const QColor dark(0x00, 0x00, 0x00);
        const QColor light(0xFF, 0xFF, 0xFF);
        const QRectF r(rect());
        frame(p, r, u, dark);
        frame(p, r.adjusted(u, u, -u, -u), 2 * u, light);
        frame(p, r.adjusted(3 * u, 3 * u, -3 * u, -3 * u), u, dark);
    }

  private:
    static void frame(QPainter& p, const QRectF& r, double w, const QColor& c) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), w), c);
        p.fillRect(QRectF(r.left(), r.bottom() - w, r.width(), w), c);
        p.fillRect(QRectF(r.left(), r.top() + w, w, r.height() - 2 * w), c);
        p.fillRect(QRectF(r.right() - w, r.top() + w, w, r.height() - 2 * w), c);
    }

    QRegion keepClear_;
};

KeyFocus::KeyFocus(TForm1& form) : QObject(&form), form_(form) {
    setObjectName(QStringLiteral("KeyFocus"));
    qRegisterMetaType<QWidget*>(); // focusChanged's item, for queued connections and spies
    rows_ = {
        {{form.ImageOnePlayerTom, form.ImageOnePlayer},
         {form.Imageplayercomputertom, form.Imageplayercomputer},
         {form.Imageplayerplayertom, form.Imageplayerplayer}},
        {},
        {{form.ImageOnMusictom, form.ImageOnMusic}, {form.ImageOffMusicTom, form.ImageOffMusic}},
        {{form.Imagestart, form.Imagestart}},
        {{form.Imagehigh, form.Imagehigh}},
        {{form.Imagequit, form.Imagequit}},
    };
    for (int d = 1; d <= 7; ++d) {
        rows_[1].push_back({form.Imagectom[d], form.Imagec[d]});
    }

    // What moves the focus by itself: the screens changing, cards leaving or joining the board
    // (and being raised), strip entries hidden or shown.
    for (QWidget* w : {static_cast<QWidget*>(form.PanelVal), static_cast<QWidget*>(form.NewPanel),
                       static_cast<QWidget*>(form.SpelPanel), static_cast<QWidget*>(form.HighPanel)}) {
        watched_.insert(w);
    }
    for (int n = 1; n <= core::SpotCount; ++n) {
        watched_.insert(form.Panel[n]);
    }
    for (const auto& row : rows_) {
        for (const Entry& e : row) {
            watched_.insert(e.area);
            watched_.insert(e.lit);
        }
    }
    watched_.insert(form.Hightext);
    // Through the application: the changes of the components above, and a mouse click anywhere,
    // which hides the ring.
    qApp->installEventFilter(this);
}

KeyFocus::~KeyFocus() {
    qApp->removeEventFilter(this);
}

KeyFocus::Screen KeyFocus::screen() const {
    if (form_.nameEntryOpen()) {
        return Screen::None;
    }
    if (form_.PanelVal->isVisible()) {
        return Screen::Strip;
    }
    if (form_.SpelPanel->isVisible() && form_.NewPanel->isHidden() && boardFocus() != 0) {
        return Screen::Board;
    }
    return Screen::None;
}

QWidget* KeyFocus::focusedItem() const {
    switch (screen()) {
    case Screen::Strip: {
        const auto [r, e] = stripFocus();
        return rows_[r][e].area;
    }
    case Screen::Board:
        return form_.Panel[boardFocus()];
    case Screen::None:
        break;
    }
    return nullptr;
}

int KeyFocus::focusedSpot() const {
    return screen() == Screen::Board ? boardFocus() : 0;
}

QRect KeyFocus::focusedRect() const {
    switch (screen()) {
    case Screen::Strip: {
        const auto [r, e] = stripFocus();
        const Entry& entry = rows_[r][e];
        // Where the entry shows lit when it is chosen: its word or digit drawn highlighted.
        const QRect inStrip = entry.lit->geometry();
        return inStrip.translated(form_.PanelVal->mapTo(&form_, QPoint(0, 0)));
    }
    case Screen::Board: {
        const QRect inBoard = form_.Panel[boardFocus()]->geometry();
        return inBoard.translated(form_.SpelPanel->mapTo(&form_, QPoint(0, 0)));
    }
    case Screen::None:
        break;
    }
    return {};
}

bool KeyFocus::available(const Entry& entry) const {
    return !entry.area->isHidden() || !entry.lit->isHidden();
}

int KeyFocus::chosenIn(int row) const {
    const auto& entries = rows_[static_cast<std::size_t>(row)];
    int first = -1;
    for (int e = 0; e < static_cast<int>(entries.size()); ++e) {
        const Entry& entry = entries[static_cast<std::size_t>(e)];
        if (!available(entry)) {
            continue;
        }
        if (!entry.lit->isHidden()) {
            return e;
        }
        if (first < 0) {
            first = e;
        }
    }
    return first < 0 ? 0 : first;
}

std::pair<int, int> KeyFocus::stripFocus() const {
    const auto& entries = rows_[static_cast<std::size_t>(row_)];
    if (entry_ >= 0 && entry_ < static_cast<int>(entries.size()) &&
        available(entries[static_cast<std::size_t>(entry_)])) {
        return {row_, entry_};
    }
    return {row_, chosenIn(row_)};
}

int KeyFocus::boardFocus() const {
    const std::vector<core::SpotCentre> cards = cardsInPlay(form_);
    if (cards.empty()) {
        return 0;
    }
    if (spot_ == 0) {
        return cards.front().spot;
    }
    if (!form_.Panel[spot_]->isHidden()) {
        return spot_;
    }
    // The card left the board: the focus goes to the card in play nearest to where it lay.
    const core::SpotCentre lost = centreOf(form_, spot_);
    return core::nearestTo(cards, lost.x, lost.y);
}

bool KeyFocus::keyPress(const QKeyEvent& event) {
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    const int key = event.key();
    bool taken = false;
    if (form_.nameEntryOpen()) {
        // The name box keeps every key it uses (Return and Enter included, which file the
        // name); the others come on from it, and of them only Escape counts: it stands for MENU.
        taken = key == Qt::Key_Escape && clickMenu();
    } else if (form_.HighPanel->isVisible() && form_.Imageok->isVisible() &&
               (key == Qt::Key_Return || key == Qt::Key_Enter ||
                (key == Qt::Key_Escape && form_.PanelVal->isVisible()))) {
        taken = clickListOk();
    } else if (form_.PanelVal->isVisible()) {
        taken = stripKey(key);
    } else if (form_.SpelPanel->isVisible() && form_.NewPanel->isHidden()) {
        taken = key == Qt::Key_Escape ? clickMenu() : boardKey(key);
    }
    if (taken) {
        showRing(true);
        settle();
    }
    return taken;
}

bool KeyFocus::stripKey(int key) {
    switch (key) {
    case Qt::Key_Left:
        moveInRow(-1);
        return true;
    case Qt::Key_Right:
        moveInRow(1);
        return true;
    case Qt::Key_Tab:
        moveBetweenRows(1);
        return true;
    case Qt::Key_Backtab:
        moveBetweenRows(-1);
        return true;
    default:
        break;
    }
    if (isActivation(key)) {
        chooseEntry();
        return true;
    }
    return false;
}

void KeyFocus::moveInRow(int step) {
    const auto [r, e] = stripFocus();
    row_ = r;
    entry_ = e;
    const auto& entries = rows_[static_cast<std::size_t>(r)];
    for (int i = e + step; i >= 0 && i < static_cast<int>(entries.size()); i += step) {
        if (available(entries[static_cast<std::size_t>(i)])) {
            entry_ = i;
            return;
        }
    }
}

void KeyFocus::moveBetweenRows(int step) {
    const int count = static_cast<int>(rows_.size());
    row_ = (stripFocus().first + step + count) % count;
    entry_ = -1; // a row is entered at its chosen entry
}

void KeyFocus::chooseEntry() {
    const auto [r, e] = stripFocus();
    row_ = r;
    entry_ = e;
    // The click at the middle of the entry: whatever lies on top there takes it, so a lit
    // picture over its own click area takes it and nothing happens, as with the mouse.
    QWidget* area = rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(e)].area;
    QWidget* hit = form_.PanelVal->childAt(area->geometry().center());
    while (hit != nullptr && !hit->isEnabled()) {
        hit = hit->parentWidget();
    }
    if (auto* picture = qobject_cast<ui::Picture*>(hit)) {
        runClick(picture);
    }
}

bool KeyFocus::boardKey(int key) {
    if (!isCardKey(key)) {
        return false;
    }
    if (!form_.SpelPanel->isEnabled()) {
        return true; // the locked board takes no card key
    }
    const int spot = boardFocus();
    if (spot == 0) {
        return false;
    }
    // Tab and Shift+Tab walk the cards by number, round: the arrows alone can pass a card by on
    // a thinned board (one that lies diagonally from every other), the numbers never do.
    std::optional<core::Move> move;
    switch (key) {
    case Qt::Key_Left:
        move = core::Move::Left;
        break;
    case Qt::Key_Right:
        move = core::Move::Right;
        break;
    case Qt::Key_Up:
        move = core::Move::Up;
        break;
    case Qt::Key_Down:
        move = core::Move::Down;
        break;
    case Qt::Key_Home:
        move = core::Move::First;
        break;
    case Qt::Key_End:
        move = core::Move::Last;
        break;
    case Qt::Key_Tab:
        move = core::Move::Next;
        break;
    case Qt::Key_Backtab:
        move = core::Move::Previous;
        break;
    default:
        break;
    }
    if (move) {
        spot_ = core::moveFocus(cardsInPlay(form_), spot, *move);
        return true;
    }
    spot_ = spot;
    // The click on the card: a card already face up (its picture disabled) takes none.
    if (form_.Image[spot]->isEnabled()) {
        runClick(form_.Image[spot]);
    }
    return true;
}

bool KeyFocus::clickListOk() {
    if (!form_.Imageok->isEnabled()) {
        return false;
    }
    runClick(form_.Imageok);
    return true;
}

bool KeyFocus::clickMenu() {
    // MENU lies on the board: a locked board takes its clicks too.
    if (!form_.Imagemenu->isVisible() || !form_.Imagemenu->isEnabled()) {
        return false;
    }
    runClick(form_.Imagemenu);
    return true;
}

void KeyFocus::showRing(bool on) {
    if (ringShown_ == on) {
        return;
    }
    ringShown_ = on;
    placeRing();
    emit ringShownChanged(on);
}

void KeyFocus::settleSoon() {
    if (settlePending_) {
        return;
    }
    settlePending_ = true;
    QTimer::singleShot(0, this, [this] {
        settlePending_ = false;
        settle();
    });
}

void KeyFocus::settle() {
    switch (screen()) {
    case Screen::Strip:
        std::tie(row_, entry_) = stripFocus();
        break;
    case Screen::Board:
        spot_ = boardFocus();
        break;
    case Screen::None:
        break;
    }
    QWidget* item = focusedItem();
    if (item != lastItem_) {
        lastItem_ = item;
        emit focusChanged(item);
    }
    placeRing();
}

void KeyFocus::placeRing() {
    const Screen shown = screen();
    if (!ringShown_ || shown == Screen::None) {
        if (ring_ != nullptr) {
            ring_->hide();
        }
        return;
    }
    if (ring_ == nullptr) {
        ring_ = new FocusRing(&form_);
    }
    QRegion captions;
    if (shown == Screen::Board) {
        const int focused = boardFocus();
        const QPoint board = form_.SpelPanel->mapTo(&form_, QPoint(0, 0));
        for (int n = 1; n <= core::SpotCount; ++n) {
            const ui::Panel* panel = form_.Panel[n];
            if (n != focused && !panel->isHidden() && panel->bevelInner() == ui::Bevel::Lowered) {
                const QRect r = panel->geometry().translated(board);
                captions += QRect(r.left(), r.bottom() - CaptionBand + 1, r.width(), CaptionBand);
            }
        }
    }
    // On the strip the words and digits stand close together: the ring keeps to the gaps
    // between them at the sides.
    const double across = shown == Screen::Strip ? 3 : 4;
    ring_->place(focusedRect(), across, 4, captions);
}

bool KeyFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType()) {
            showRing(false);
        }
        break;
    case QEvent::Hide:
        if (watched == form_.PanelVal) {
            spot_ = 0; // a new game: the focus starts on its first card
        }
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::ZOrderChange:
    case QEvent::EnabledChange:
        if (watched_.contains(watched)) {
            settleSoon();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace app
