// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Accessibility.h"

#include "app/KeyFocus.h"
#include "app/TeskraEarthunit.h"
#include "core/Announcements.h"
#include "ui/Accessible.h"
#include "ui/Handler.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Children = std::vector<QAccessibleInterface*>;
using StateFn = std::function<void(QAccessible::State&)>;

// How a node of the tree reads, a component's or a part's.
struct Reading {
    QAccessible::Role role = QAccessible::NoRole;
    // The texts are functions, run at every query, so a caption, a score or a turned card reads as
    // it is at that moment and nothing has to refresh the tree when a component changes.
    std::function<QString()> name;
    std::function<QString()> description;
    // Whether it is there at all while shown (a label without text is not).
    std::function<bool()> present;
    // Runs after the flags the node has set itself, so what it writes wins. A Node starts from
    // Qt's state of the widget, an Item from an empty state.
    StateFn state;
    // The picture whose click the press action performs (nullptr while there is none).
    std::function<ui::Picture*()> press;
};

// What a component of the window means to a player. Components without a meaning are left out
// of the tree, their meaningful children taking their place.
struct Meaning : Reading {
    // Its children, in place of its shown meaningful components.
    std::function<Children()> children;
};

// A part of a component that has no component of its own: a strip entry (a lit picture and a
// click area, one shown at a time), a row of the high-score list, the board's result, the
// announcements.
struct ItemParts : Reading {
    // In screen coordinates, worked out at each query because the board, the list and the strip
    // can move or be scaled. Without it the item reports an empty rectangle.
    std::function<QRect()> rect;
};

// A text that is there while it is not empty (a label, a caption, the board's result).
Reading staticText(const std::function<QString()>& text) {
    // The same function serves as the name and as the presence test, so the two cannot disagree.
    // Callers pass trimmed text: a caption of blanks counts as empty and drops out of the tree.
    return Reading{QAccessible::StaticText, text, {}, [text] { return !text().isEmpty(); }, {}, {}};
}

std::function<ui::Picture*()> pressOf(ui::Picture* picture) {
    // The guarded pointer turns into nullptr once the picture is destroyed, and pressable refuses
    // nullptr, so a closure that outlives its picture presses nothing.
    return [p = QPointer<ui::Picture>(picture)] { return p.data(); };
}

// Just the name and the description are answered. For the other kinds a client may ask for (value,
// help, accelerator) the result is an empty string.
QString textOf(const Reading& r, QAccessible::Text kind) {
    if (kind == QAccessible::Name && r.name) {
        return r.name();
    }
    if (kind == QAccessible::Description && r.description) {
        return r.description();
    }
    return {};
}

class EntryWatcher;

// The state shared by everything below. installAccessibility sets form and host and has
// describeWidgets fill the meanings; makeItems adds the items later, on first need; forget puts
// the whole back to empty.
struct Tree {
    // Null means there is no tree: the factory then answers for message boxes alone, and
    // announcements are dropped. A handler on the form's destroyed signal clears it.
    TForm1* form = nullptr;
    QPointer<QWidget> host;
    QHash<const QWidget*, Meaning> meanings;
    // Plain pointers to interfaces registered with Qt, which holds them until forget deletes them
    // by their ids.
    std::vector<QAccessibleInterface*> entries;               // the strip's entries, in reading order
    // Keyed by the click area, not the lit picture, since the area is what the keyboard's focus
    // reports for an entry, even while the lit picture is the one shown.
    QHash<const QWidget*, QAccessibleInterface*> entryOfArea; // the entries by click area
    std::vector<QAccessibleInterface*> rows;                  // the high-score rows, rank 1 first
    QAccessibleInterface* result = nullptr;
    QAccessibleInterface* announcements = nullptr;
    QPointer<EntryWatcher> entryWatcher; // holds the entries' interfaces: goes with them
    QString lastAnnouncement;
    bool itemsMade = false;
};

// Closures made below keep a reference to this object. It stays valid across forget, which assigns
// a fresh Tree into the same storage instead of making another one.
Tree& tree() {
    static Tree t;
    return t;
}

// Qt returns the interface it has cached for the object, or asks the factory for one the first
// time. The same object therefore gives the same pointer, which indexIn relies on.
QAccessibleInterface* interfaceOf(QObject* object) {
    return object != nullptr ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The node that stands for the window: the host view when the window is shown through one.
QAccessibleInterface* windowNode() {
    Tree& t = tree();
    return interfaceOf(t.host ? static_cast<QWidget*>(t.host) : static_cast<QWidget*>(t.form));
}

// The nearest ancestor with a meaning (the window node for the window itself).
QAccessibleInterface* meaningfulParent(const QWidget* widget) {
    // The inverse of collect: it skips the components that collect looks through, so that a node's
    // parent is the node that lists it as a child. The result is nullptr for a widget outside the
    // window.
    Tree& t = tree();
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        // Tested before the meanings, because the form has a meaning too: looking it up there
        // would return the form's own node even when the host view stands for the window.
        if (up == t.form) {
            return windowNode();
        }
        if (t.meanings.contains(up)) {
            return interfaceOf(up);
        }
    }
    return nullptr;
}

// Whether a shown component lies wholly under an opaque screen stacked above it (the board
// under the menu screen).
bool covered(const QWidget* widget) {
    Tree& t = tree();
    const QWidget* top = widget;
    // Climbs to the direct child of the form that holds the widget, since stacking can be compared
    // between siblings only. The form itself and the host view never reach such a child and count
    // as uncovered.
    while (top->parentWidget() != nullptr && top->parentWidget() != t.form) {
        top = top->parentWidget();
    }
    if (top->parentWidget() != t.form) {
        return false;
    }
    // Qt keeps sibling widgets in stacking order in the parent's child list, bottom first, so a
    // higher index means drawn later and on top.
    const QObjectList& stack = t.form->children();
    const qsizetype at = stack.indexOf(const_cast<QWidget*>(top));
    // Mapped to the form's coordinates, the ones in which the screens' geometry is given. With a
    // screen at 0,0 of 640 by 480, a card at 600,100 of 80 by 80 sticks out to x 680 and is not
    // covered.
    const QRect area(widget->mapTo(t.form, QPoint(0, 0)), widget->size());
    for (QWidget* screen :
         {static_cast<QWidget*>(t.form->NewPanel), static_cast<QWidget*>(t.form->HighPanel)}) {
        // A screen does not cover its own contents, hence the comparison with top. One that is not
        // a direct child of the form has index -1 and covers nothing.
        if (screen != top && screen->isVisible() && stack.indexOf(screen) > at &&
            screen->geometry().contains(area)) {
            return true;
        }
    }
    return false;
}

bool exposed(const QWidget* widget) {
    if (!widget->isVisible() || covered(widget)) {
        return false;
    }
    // A widget without a meaning, or without a presence test, counts as exposed. collect needs
    // that to go on into plain containers and find the meaningful components inside.
    const auto it = tree().meanings.constFind(widget);
    return it == tree().meanings.cend() || !it->present || it->present();
}

// Walks depth first and stops at each meaningful component, whose own node lists what is below it.
// The result keeps the stacking order, bottom to top, which childAtPoint depends on. Windows of
// their own are left out, as they belong to the application node.
void collect(const QWidget* widget, Children& out) {
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || !exposed(child)) {
            continue;
        }
        if (tree().meanings.contains(child)) {
            out.push_back(interfaceOf(child));
        } else {
            collect(child, out);
        }
    }
}

// Whether a press may go to a component now: shown, taking clicks (a locked board does not),
// and not behind a message box.
bool pressable(const QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) {
        return false;
    }
    const QWidget* modal = ui::openBox();
    // With a box open, only what lies inside it can be pressed; isAncestorOf is false for the box
    // itself.
    return modal == nullptr || modal->isAncestorOf(widget);
}

void pressPicture(ui::Picture* picture) {
    if (pressable(picture)) {
        ui::runHandler([picture] { picture->click(); });
    }
}

// The action is listed whenever the reading has a press, even for a component that would refuse it
// at the moment, such as a locked card. pressable decides when the press arrives.
QStringList pressActions(const Reading& r) {
    return r.press ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList{};
}

void doPress(const Reading& r, const QString& action) {
    // The caller may send any action name, so the name and the presence of a press are checked
    // again here. The press function may still return nullptr, which pressPicture ignores.
    if (action == QAccessibleActionInterface::pressAction() && r.press) {
        pressPicture(r.press());
    }
}

// The item the keyboard's focus is on (a card, a strip entry or command), or nullptr.
QWidget* keyFocusItem() {
    const Tree& t = tree();
    return t.form != nullptr && t.form->keyFocus != nullptr ? t.form->keyFocus->focusedItem() : nullptr;
}

// Entries come first: their click areas have no meaning of their own and would be found in no
// other way. An item that is neither an entry nor a meaningful component gives nullptr, and no
// focus is reported for it.
QAccessibleInterface* interfaceOfFocus(QWidget* item) {
    Tree& t = tree();
    if (item == nullptr) {
        return nullptr;
    }
    if (QAccessibleInterface* entry = t.entryOfArea.value(item)) {
        return entry;
    }
    return t.meanings.contains(item) ? interfaceOf(item) : nullptr;
}

QAccessibleInterface* childIn(const Children& children, int index) {
    // The index comes from the client and may be stale, because the list is built anew for each
    // query; outside 0 to size - 1 the answer is nullptr.
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

int indexIn(const Children& children, const QAccessibleInterface* child) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QAccessibleInterface* childAtPoint(const Children& children, int x, int y) {
    // Topmost first: children come bottom to top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Looks at direct children only; a client that wants the deepest node asks the child found
        // here in turn.
        if ((*it)->rect().contains(x, y)) {
            return *it;
        }
    }
    return nullptr;
}

// A component with a meaning.
class Node : public QAccessibleWidget {
  public:
    // meaning is a static member, so it can be called here before the object is constructed.
    explicit Node(QWidget* widget) : QAccessibleWidget(widget, meaning(widget).role) {}

    QAccessible::Role role() const override { return meaning(widget()).role; }

    QString text(QAccessible::Text kind) const override { return textOf(meaning(widget()), kind); }

    QRect rect() const override { return ui::screenRect(widget(), widget()->rect()); }

    QAccessibleInterface* parent() const override {
        // The form and the host view are both windows to the tree and stand directly under the
        // application. Without this the form would look for a meaningful ancestor and could find
        // none.
        if (widget() == tree().form || widget() == tree().host) {
            return QAccessible::queryAccessibleInterface(qApp);
        }
        return meaningfulParent(widget());
    }

    // The children are gathered again on every call, so a count or index holds only until
    // something is shown, hidden or restacked.
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override { return childIn(children(), index); }
    int indexOfChild(const QAccessibleInterface* child) const override { return indexIn(children(), child); }
    QAccessibleInterface* childAt(int x, int y) const override { return childAtPoint(children(), x, y); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const Meaning& m = meaning(widget());
        // Components with a press take their focus from the game's own keyboard focus, not from
        // Qt's. The name box has no press and keeps the focus flags of Qt's widget state.
        if (m.press) {
            s.focusable = true;
            s.focused = keyFocusItem() == widget();
        }
        // Last, so that a component's own function can override what was set above.
        if (m.state) {
            m.state(s);
        }
        return s;
    }

    QAccessibleInterface* focusChild() const override {
        // Qt's focus widget does not tell which card or entry the keyboard is on, so the window
        // answers with the game's focused item and falls back to Qt's when there is none.
        if (widget() == tree().form || widget() == tree().host) {
            if (QAccessibleInterface* focused = interfaceOfFocus(keyFocusItem())) {
                return focused;
            }
        }
        return QAccessibleWidget::focusChild();
    }

    QStringList actionNames() const override { return pressActions(meaning(widget())); }
    void doAction(const QString& action) override { doPress(meaning(widget()), action); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // A widget that is not in the map, as after forget has emptied it, reads as the empty meaning:
    // no role, no text, no press. A node Qt still holds can thus be queried without a special
    // case.
    static const Meaning& meaning(const QWidget* widget) {
        static const Meaning none;
        const auto it = tree().meanings.constFind(widget);
        return it != tree().meanings.cend() ? *it : none;
    }

    Children children() const {
        const Meaning& m = meaning(widget());
        // An explicit list replaces the search through the widgets. It is used where parts have no
        // widget, or where the reading order must not follow the stacking.
        if (m.children) {
            return m.children();
        }
        Children c;
        collect(widget(), c);
        return c;
    }
};

// The name box: a node that reads its text back, as Qt's own interface of a line edit does
// (the edit sends its text's insert, remove and cursor events to it itself).
class EditNode : public Node, public QAccessibleTextInterface {
  public:
    explicit EditNode(QLineEdit* edit) : Node(edit) {}

    // The result is a void pointer, so the cast to the text interface has to happen here: with
    // several base classes that part lies at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : Node::interface_cast(type);
    }

    using Node::text;
    QString text(int startOffset, int endOffset) const override {
        // The end offset is exclusive, while mid takes a length: offsets 1 and 3 of "Anna" give
        // mid(1, 2), "nn".
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so any index but 0 is answered with the empty
        // range 0 to 0 set above.
        if (selectionIndex == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    // With room for a single selection, adding one replaces the one that is there.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // setSelection of the edit takes a start and a length: 2 and 5 select three
            // characters.
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }

    // From the cursor's rectangle, which follows the edit's scrolling and alignment.
    QRect characterRect(int offset) const override {
        const QString t = edit()->text();
        // The position after the last character is a valid cursor position but has no character,
        // so it gets an empty rectangle.
        if (offset < 0 || offset >= t.size()) {
            return {};
        }
        const QFontMetrics metrics(edit()->font());
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The distance between two text widths is added to the cursor's place. With characters 10
        // wide, the cursor after the third one at x 35 and offset 1, x is 35 + 10 - 30 = 15.
        const int x = cursor.x() + metrics.horizontalAdvance(t.left(offset)) -
                      metrics.horizontalAdvance(t.left(edit()->cursorPosition()));
        return ui::screenRect(edit(),
                              QRect(x, cursor.y(), metrics.horizontalAdvance(t.at(offset)), cursor.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        if (!rect().contains(point)) {
            return -1;
        }
        // The point comes in the screen's pixels, while mapFromGlobal wants logical ones: at a
        // ratio of 2, the point 300,200 becomes 150,100.
        const QPointF logical = QPointF(point) / edit()->window()->devicePixelRatioF();
        return edit()->cursorPositionAt(edit()->mapFromGlobal(logical).toPoint());
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The edit scrolls to keep its cursor in view. Going to the end first and the start last
        // leaves the start visible when both do not fit; the cursor stays at startIndex.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    // The text has no formatting, so one run without attributes spans all of it, whatever offset
    // is asked for.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// A part of a component, without a component of its own.
class Item : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    Item(QWidget* owner, ItemParts parts) : owner_(owner), parts_(std::move(parts)) {}

    bool isValid() const override { return !owner_.isNull(); }
    // No object stands behind an item, so the factory is never asked for one: makeItem registers
    // it by hand, and events about it are built from the interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        // With a host view the form is not the window on the screen, so the native window is the
        // host's.
        QWidget* shown = tree().host ? static_cast<QWidget*>(tree().host) : owner_.data();
        return shown != nullptr ? shown->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        if (owner_.isNull()) {
            return nullptr;
        }
        // The announcements belong to the form, but their parent must be the node that lists them,
        // which is the host's when there is one.
        return owner_ == tree().form ? windowNode() : interfaceOf(owner_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override { return textOf(parts_, kind); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parts_.rect ? parts_.rect() : QRect(); }
    QAccessible::Role role() const override { return parts_.role; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (parts_.state) {
            parts_.state(s);
        }
        return s;
    }

    // Not part of Qt's interface: presentItems asks it when a parent's children are listed. The
    // high-score rows are listed without it.
    bool present() const { return !owner_.isNull() && (!parts_.present || parts_.present()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // An item without a press (a row, the result, the announcements) offers no action
        // interface at all, so clients do not take it for a control.
        if (type == QAccessible::ActionInterface && parts_.press) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }
    QStringList actionNames() const override { return pressActions(parts_); }
    void doAction(const QString& action) override { doPress(parts_, action); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QWidget> owner_;
    ItemParts parts_;
};

void presentItems(const std::vector<QAccessibleInterface*>& items, Children& out) {
    for (QAccessibleInterface* item : items) {
        // The cast relies on the list holding makeItem's results and no null pointer. The factory
        // runs makeItems before it hands out a Node, so the items exist when children are first
        // listed.
        if (static_cast<Item*>(item)->present()) {
            out.push_back(item);
        }
    }
}

// The application: its shown windows, without the main window itself where a host view shows
// it (the view stands for it).
class ApplicationNode : public QAccessibleApplication {
  public:
    int childCount() const override { return static_cast<int>(windows().size()); }
    QAccessibleInterface* child(int index) const override { return childIn(windows(), index); }
    int indexOfChild(const QAccessibleInterface* child) const override { return indexIn(windows(), child); }

  private:
    static Children windows() {
        Children out;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            // Menus, tooltips of the popup kind and the desktop are not windows of the application
            // to a reader.
            if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::Desktop) {
                continue;
            }
            QAccessibleInterface* root = window->accessibleRoot();
            if (root == nullptr) {
                continue;
            }
            // A widget shown through a graphics scene is represented by the view that shows it;
            // listing it too would give the same window twice.
            if (const auto* widget = qobject_cast<const QWidget*>(root->object());
                widget != nullptr && widget->graphicsProxyWidget() != nullptr) {
                continue;
            }
            out.push_back(root);
        }
        return out;
    }
};

QString labelText(const QLabel* label) {
    return label->text().trimmed();
}

bool faceUp(const TForm1& form, int spot) {
    // The panel's bevel is what marks a card as turned: lowered is face up. The name and the
    // pressed state both go by it.
    return form.Panel[spot]->bevelInner() == ui::Bevel::Lowered;
}

QString cardName(const TForm1& form, int spot) {
    // The place is looked up only for a face-up card, so the name of a face-down one cannot give
    // away what is under it.
    const std::string place = faceUp(form, spot) ? core::spotPlace(form.GameState, spot) : std::string();
    return QString::fromStdString(core::cardName(spot, place));
}

void describeWidgets(Tree& t) {
    TForm1& f = *t.form;
    // Copies the string into the returned closure. The helpers below are used within this function
    // only, so their references to one another do not outlive it.
    const auto fixed = [](const QString& s) { return [s] { return s; }; };
    const auto label = [&t](ui::Label* l) {
        t.meanings.insert(l, Meaning{staticText([l] { return labelText(l); }), {}});
    };
    const auto caption = [&t](ui::Panel* p) {
        t.meanings.insert(p, Meaning{staticText([p] { return p->caption().trimmed(); }), {}});
    };
    const auto button = [&t, &fixed](ui::Picture* picture, const QString& name) {
        t.meanings.insert(picture,
                          Meaning{{QAccessible::Button, fixed(name), {}, {}, {}, pressOf(picture)}, {}});
    };

    const QString title = ui::applicationTitle();
    const auto windowChildren = [&t] {
        Children c;
        // Starts from the form whichever node asks, because the host view shares this function and
        // does not have the form's components as its own widget children.
        collect(t.form, c);
        // A box drawn inside the full-screen window is one of its parts, not a window of its own.
        if (QWidget* box = ui::openBox(); box != nullptr && !box->isWindow()) {
            c.push_back(interfaceOf(box));
        }
        // Still null if the children are asked for before makeItems has run.
        if (t.announcements != nullptr) {
            c.push_back(t.announcements);
        }
        return c;
    };
    t.meanings.insert(&f, Meaning{{QAccessible::Window, fixed(title), {}, {}, {}, {}}, windowChildren});
    if (t.host) {
        t.meanings.insert(t.host,
                          Meaning{{QAccessible::Window, fixed(title), {}, {}, {}, {}}, windowChildren});
    }

    caption(f.Paneltext);
    t.meanings.insert(f.SpelPanel,
                      Meaning{{QAccessible::Pane, fixed(QStringLiteral("Board")), {}, {}, {}, {}}, [&t] {
                                  Children c;
                                  // The cards come first and the result last, so a point on the
                                  // result's text finds the result before the card beneath it.
                                  collect(t.form->SpelPanel, c);
                                  presentItems({t.result}, c);
                                  return c;
                              }});
    for (int n = 1; n <= core::SpotCount; ++n) {
        TForm1* form = &f;
        // The node is the card's panel, but clicks and locking belong to the picture on it. The
        // disabled state and pressable read the same picture, so a card shown as disabled also
        // refuses the press.
        t.meanings.insert(f.Panel[n], Meaning{{QAccessible::Button,
                                               [form, n] { return cardName(*form, n); },
                                               {},
                                               {},
                                               [form, n](QAccessible::State& s) {
                                                   s.pressed = faceUp(*form, n);
                                                   s.disabled = !form->Image[n]->isEnabled();
                                               },
                                               pressOf(f.Image[n])},
                                              {}});
    }
    button(f.Imagemenu, QStringLiteral("MENU"));
    // Labels without text are absent, as staticText decides. The order in this list has no effect:
    // the tree follows the stacking of the components.
    for (ui::Label* l : {f.Player, f.Label2, f.Label3, f.ScOne, f.Label4, f.Label5, f.ScTwo, f.Label1,
                         f.Errors, f.Label12, f.ResultLabel, f.SaveNote}) {
        label(l);
    }

    caption(f.Panelfakta);
    t.meanings.insert(
        f.PanelVal,
        Meaning{{QAccessible::ToolBar, fixed(QStringLiteral("Menu")), {}, {}, {}, {}}, [&t] {
                    Children c;
                    presentItems(t.entries, c);
                    // This list bypasses collect, so visibility and covering have to be tested
                    // here.
                    for (QWidget* w : {t.form->Imagestart, t.form->Imagehigh, t.form->Imagequit}) {
                        if (exposed(w)) {
                            c.push_back(interfaceOf(w));
                        }
                    }
                    return c;
                }});
    button(f.Imagestart, QStringLiteral("START"));
    button(f.Imagehigh, QStringLiteral("HIGH-SCORE"));
    button(f.Imagequit, QStringLiteral("QUIT"));

    t.meanings.insert(f.HighPanel,
                      Meaning{{QAccessible::Pane, fixed(QStringLiteral("High scores")), {}, {}, {}, {}}, {}});
    t.meanings.insert(f.Hightext, Meaning{{QAccessible::EditableText,
                                           fixed(QStringLiteral("Name")),
                                           {},
                                           {},
                                           [edit = f.Hightext](QAccessible::State& s) {
                                               // Follows the edit's read-only flag at each query,
                                               // so the box reads as editable only while a name can
                                               // be typed.
                                               s.editable = !edit->isReadOnly();
                                               s.selectableText = true;
                                           },
                                           {}},
                                          {}});
    button(f.Imageok, QStringLiteral("OK"));
    t.meanings.insert(f.HighList,
                      Meaning{{QAccessible::List, fixed(QStringLiteral("High scores")), {}, {}, {}, {}},
                              [&t] { return t.rows; }});
}

// One entry of the strip: its lit picture while chosen, its click area otherwise.
struct Entry {
    QString words;
    ui::Picture* lit;
    ui::Picture* area;
};

// Choosing an entry shows its lit picture and hides another's. The watcher turns each such show or
// hide into a state change of the entry's item. It is a child of the strip and goes with it.
class EntryWatcher : public QObject {
  public:
    EntryWatcher(QObject* parent, std::vector<std::pair<ui::Picture*, QAccessibleInterface*>> lit)
        : QObject(parent), lit_(std::move(lit)) {
        for (const auto& [picture, item] : lit_) {
            picture->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            for (const auto& [picture, item] : lit_) {
                if (picture == watched && ui::accessibilityActive()) {
                    // In this event a flag says which state has changed, not its new value; so
                    // checked is set when a picture is hidden too, and the client reads the value
                    // from the item's state.
                    QAccessible::State changed;
                    changed.checked = true;
                    QAccessibleStateChangeEvent e(item, changed);
                    ui::sendAccessibleEvent(e);
                }
            }
        }
        // The event is only observed; returning true would keep it from the picture.
        return false;
    }

  private:
    std::vector<std::pair<ui::Picture*, QAccessibleInterface*>> lit_;
};

QAccessibleInterface* makeItem(QWidget* owner, ItemParts parts) {
    // Registering gives the item its id and hands it to Qt's cache, since no widget owns it.
    // Deleting it directly would leave the cache with a dangling pointer; forget goes through the
    // id.
    auto* item = new Item(owner, std::move(parts));
    QAccessible::registerAccessibleInterface(item);
    return item;
}

void makeEntries(Tree& t) {
    TForm1& f = *t.form;
    const QString gameRow = QStringLiteral("Type of game");
    std::vector<std::pair<Entry, std::function<QString()>>> entries;
    const auto row = [](const QString& s) { return std::function<QString()>([s] { return s; }); };
    // The order in which entries are added is the order in which they are read.
    entries.push_back({{QStringLiteral("One Player"), f.ImageOnePlayer, f.ImageOnePlayerTom}, row(gameRow)});
    entries.push_back({{QStringLiteral("Player / Computer"), f.Imageplayercomputer, f.Imageplayercomputertom},
                       row(gameRow)});
    entries.push_back(
        {{QStringLiteral("Player / Player"), f.Imageplayerplayer, f.Imageplayerplayertom}, row(gameRow)});
    TForm1* form = &f;
    // The same seven digits serve two questions, so the description is chosen at each query.
    // isHidden looks at the picture's own flag and is not affected by a hidden parent, as
    // isVisible would be.
    const std::function<QString()> digitRow = [form] {
        return form->ImageLevelmeny->isHidden() ? QStringLiteral("No. of cards (equal to each other)")
                                                : QStringLiteral("Choose level against computer (two cards)");
    };
    for (int d = 1; d <= 7; ++d) {
        entries.push_back({{QString::number(d), f.Imagec[d], f.Imagectom[d]}, digitRow});
    }
    entries.push_back(
        {{QStringLiteral("On"), f.ImageOnMusic, f.ImageOnMusictom}, row(QStringLiteral("Music in game"))});
    entries.push_back(
        {{QStringLiteral("Off"), f.ImageOffMusic, f.ImageOffMusicTom}, row(QStringLiteral("Music in game"))});

    std::vector<std::pair<ui::Picture*, QAccessibleInterface*>> watched;
    for (const auto& [entry, description] : entries) {
        ui::Picture* lit = entry.lit;
        ui::Picture* area = entry.area;
        // The picture that stands for the entry now. Both the rectangle and the press use it,
        // since pressable refuses a hidden picture.
        const auto shownOne = [lit, area] { return lit->isVisible() ? lit : area; };
        ItemParts parts;
        parts.role = QAccessible::RadioButton;
        parts.name = [words = entry.words] { return words; };
        parts.description = description;
        // With both pictures hidden the entry is not on offer and leaves the tool bar.
        parts.present = [lit, area] { return lit->isVisible() || area->isVisible(); };
        parts.rect = [shownOne] {
            ui::Picture* p = shownOne();
            return ui::screenRect(p, p->rect());
        };
        parts.state = [lit, area](QAccessible::State& s) {
            s.checkable = true;
            s.checked = lit->isVisible();
            s.focusable = true;
            // Compared with the area even while the lit picture is shown, matching the key of
            // entryOfArea.
            s.focused = keyFocusItem() == area;
        };
        parts.press = shownOne;
        QAccessibleInterface* item = makeItem(f.PanelVal, std::move(parts));
        t.entries.push_back(item);
        t.entryOfArea.insert(area, item);
        watched.emplace_back(lit, item);
    }
    t.entryWatcher = new EntryWatcher(f.PanelVal, std::move(watched));
}

void makeItems(Tree& t) {
    // Called from the factory, the announcer, the focus handler and the activation, whichever
    // comes first. The flag is set before the work, so a nested call returns at once instead of
    // making the items twice.
    if (t.itemsMade) {
        return;
    }
    t.itemsMade = true;
    TForm1& f = *t.form;
    makeEntries(t);

    ui::ListBox* list = f.HighList;
    for (int k = 1; k <= core::RankCount; ++k) {
        ItemParts parts;
        parts.role = QAccessible::StaticText;
        parts.name = [list, k] {
            // Ranks count from 1 and the list's items from 0, so rank 1 reads item 0. simplified
            // reduces runs of blanks between columns to single ones.
            return QStringLiteral("%1. %2").arg(k).arg(list->item(k - 1).simplified());
        };
        parts.rect = [list, k] {
            // With rows 20 high, rank 3 lies at y 40, (3 - 1) * 20.
            const int h = list->rowHeight();
            return ui::screenRect(list, QRect(0, (k - 1) * h, list->width(), h));
        };
        t.rows.push_back(makeItem(list, std::move(parts)));
    }

    ui::Panel* board = f.SpelPanel;
    ItemParts result{staticText([board] { return board->caption().trimmed(); }), {}};
    result.rect = [board] {
        // The result is the board's caption and has no widget to measure, so its rectangle is the
        // text's size in the caption's font, moved to the board's centre.
        QRect text = QFontMetrics(board->captionFont()).boundingRect(board->caption());
        text.moveCenter(board->rect().center());
        return ui::screenRect(board, text);
    };
    t.result = makeItem(board, std::move(result));

    ItemParts said;
    said.role = QAccessible::Notification;
    said.name = [&t] { return t.lastAnnouncement; };
    // An announcement is heard, not seen; it gets an empty rectangle at the window's top left.
    said.rect = [&t] { return ui::screenRect(t.form, QRect(0, 0, 0, 0)); };
    t.announcements = makeItem(t.form, std::move(said));
}

// A message box and its parts (its text, its icon, its OK). Qt's own interfaces read them
// but give their places in the box's logical pixels, which are not the screen's once the box is
// drawn scaled; these read the same and stand where the box is seen.
class BoxPart : public QAccessibleWidget {
  public:
    BoxPart(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        const QWidget* w = widget();
        if (kind == QAccessible::Name) {
            if (const auto* box = qobject_cast<const QMessageBox*>(w)) {
                return box->windowTitle();
            }
            if (const auto* label = qobject_cast<const QLabel*>(w)) {
                return label->text();
            }
            if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
                // The ampersand marks the shortcut letter in a button's text: "&OK" reads as "OK".
                return QString(button->text()).remove(QLatin1Char('&'));
            }
        }
        if (kind == QAccessible::Description) {
            if (const auto* box = qobject_cast<const QMessageBox*>(w)) {
                return box->text();
            }
        }
        return QAccessibleWidget::text(kind);
    }

    QRect rect() const override { return ui::screenRect(widget(), widget()->rect()); }

    // A box drawn inside the window stands in the window's node (the host view's, where one
    // shows the window), which lists it among its children.
    QAccessibleInterface* parent() const override {
        // Must match the window's child list, which adds such a box by hand; otherwise going up
        // from the box and down again would lead to different nodes.
        if (qobject_cast<const QMessageBox*>(widget()) != nullptr && !widget()->isWindow() &&
            tree().form != nullptr && widget()->parentWidget() == tree().form) {
            return windowNode();
        }
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<const QAbstractButton*>(widget()) != nullptr) {
            // Put first, ahead of the actions Qt's widget interface offers, because clients
            // commonly take the first action as the default one.
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& action) override {
        if (auto* button = qobject_cast<QAbstractButton*>(widget());
            button != nullptr && action == pressAction()) {
            button->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* boxPart(QWidget* widget) {
    if (qobject_cast<const QMessageBox*>(widget) != nullptr) {
        return new BoxPart(widget, QAccessible::AlertMessage);
    }
    // Its parts: a box drawn inside the window is not a window of its own.
    const QWidget* up = widget->parentWidget();
    // Climbs until a message box is found. Without one the widget is no part of a box, and the
    // factory goes on to the window's meanings.
    while (up != nullptr && qobject_cast<const QMessageBox*>(up) == nullptr) {
        up = up->parentWidget();
    }
    if (up == nullptr) {
        return nullptr;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A label without text is taken for the box's icon. The role is settled when the interface
        // is made and does not follow later text changes.
        return new BoxPart(widget, label->text().isEmpty() ? QAccessible::Graphic : QAccessible::StaticText);
    }
    if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        return new BoxPart(widget, QAccessible::PushButton);
    }
    if (qobject_cast<const QDialogButtonBox*>(widget) != nullptr) {
        return new BoxPart(widget, QAccessible::Grouping);
    }
    return nullptr;
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    // A null result lets Qt fall back to its own interface, which is then cached;
    // replaceEarlierInterfaces removes those when assistive technology starts listening.
    if (!ui::accessibilityActive()) {
        return nullptr;
    }
    // A box may open before the window's tree is made (one of the window's creation steps).
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (QAccessibleInterface* part = boxPart(widget)) {
            return part;
        }
    }
    Tree& t = tree();
    if (t.form == nullptr) {
        return nullptr;
    }
    if (object == qApp) {
        return new ApplicationNode;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !t.meanings.contains(widget)) {
        return nullptr;
    }
    // Before the node is returned, since its child list may include the items.
    makeItems(t);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return new EditNode(edit);
    }
    return new Node(widget);
}

// Interfaces asked for before assistive technology listened are Qt's own (a label asks for
// one whenever its text changes): they give way to the game's when it starts listening.
void replaceEarlierInterfaces() {
    Tree& t = tree();
    std::vector<QObject*> objects;
    if (t.form != nullptr) {
        objects.push_back(qApp);
    }
    // The keys cover the form, the host and every described component.
    for (auto it = t.meanings.cbegin(); it != t.meanings.cend(); ++it) {
        objects.push_back(const_cast<QWidget*>(it.key()));
    }
    // A box already open (a window of its own or drawn inside the window), and its parts.
    QWidgetList boxes = QApplication::topLevelWidgets();
    // A box drawn inside the window is not top-level and is missing from the list above.
    if (QWidget* inside = ui::openBox(); inside != nullptr && !inside->isWindow()) {
        boxes.push_back(inside);
    }
    for (QWidget* box : boxes) {
        if (qobject_cast<QMessageBox*>(box) != nullptr) {
            objects.push_back(box);
            for (QWidget* part : box->findChildren<QWidget*>()) {
                objects.push_back(part);
            }
        }
    }
    for (QObject* object : objects) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        // The query may itself have created one of the game's interfaces, which stays. Qt's own
        // are deleted from the cache, so the next query goes through the factory. EditNode passes
        // as a Node.
        if (iface != nullptr && dynamic_cast<Node*>(iface) == nullptr &&
            dynamic_cast<BoxPart*>(iface) == nullptr && dynamic_cast<ApplicationNode*>(iface) == nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
    if (t.form != nullptr) {
        makeItems(t);
    }
}

class Activation : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool active) override {
        // Nothing is undone when listening stops: existing nodes stay cached, and the factory
        // leaves new requests to Qt.
        if (active) {
            replaceEarlierInterfaces();
        }
    }
};

void announce(const QString& text) {
    Tree& t = tree();
    if (t.form == nullptr) {
        return;
    }
    makeItems(t);
    // Stored before the events are sent, because a client may read the item's name as soon as it
    // receives one.
    t.lastAnnouncement = text;
    QAccessibleEvent named(t.announcements, QAccessible::NameChanged);
    ui::sendAccessibleEvent(named);
    QAccessibleEvent shown(t.announcements, QAccessible::ObjectShow);
    ui::sendAccessibleEvent(shown);
}

void forget() {
    Tree& t = tree();
    // First, because the watcher holds pointers to the items deleted below and a show or hide
    // would use them. The guarded pointer is null if the strip has already taken the watcher
    // along, or if no items were made.
    delete t.entryWatcher.data();
    for (const auto& items :
         {t.entries, t.rows, std::vector<QAccessibleInterface*>{t.result, t.announcements}}) {
        for (QAccessibleInterface* item : items) {
            // The result and the announcements are null if makeItems never ran.
            if (item != nullptr) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
            }
        }
    }
    ui::setAnnouncer({});
    // Also resets itemsMade, so the next window gets items of its own.
    t = Tree{};
}

} // namespace

namespace app {

void installAccessibilityFactory() {
    static bool factoryInstalled = false;
    // Qt keeps just the pointer to the observer, so it has to live as long as the program.
    static Activation activation;
    if (!factoryInstalled) {
        factoryInstalled = true;
        QAccessible::installFactory(factory);
        QAccessible::installActivationObserver(&activation);
    }
}

void installAccessibility(TForm1* form, QWidget* host) {
    installAccessibilityFactory();
    Tree& t = tree();
    // One window is described at a time: a second call drops the first tree before building its
    // own.
    if (t.form != nullptr) {
        forget();
    }
    // Both are set before describeWidgets, which reads them from the tree.
    t.form = form;
    t.host = host;
    describeWidgets(t);
    ui::setAnnouncer(announce);
    QObject::connect(form, &QObject::destroyed, [form] {
        // The form may have been replaced by a newer one by the time it is destroyed; its end must
        // not clear the newer tree.
        if (tree().form == form) {
            forget();
        }
    });
    if (form->keyFocus != nullptr) {
        // The keyboard's focus is the focus assistive technology follows.
        QObject::connect(form->keyFocus, &app::KeyFocus::focusChanged, form, [](QWidget* item) {
            if (!ui::accessibilityActive() || tree().form == nullptr) {
                return;
            }
            // Needed before the lookup: entryOfArea is empty until the items are made, and focus
            // on an entry would go unreported.
            makeItems(tree());
            if (QAccessibleInterface* focused = interfaceOfFocus(item)) {
                QAccessibleEvent event(focused, QAccessible::Focus);
                ui::sendAccessibleEvent(event);
            }
        });
    }
    // If assistive technology is already listening, no activation change will follow, so the
    // exchange is done here.
    if (ui::accessibilityActive()) {
        replaceEarlierInterfaces();
    }
}

} // namespace app
