// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as built, component by component: parent, place and size, visibility, own
// cursor, bevel, colour, font and font colour, and the stacking within each parent, from the
// window's layout tables (placed for a 1024 x 768 window).
#include "FormFixture.h"

#include "ui/Fonts.h"

#include <QApplication>
#include <QLineEdit>

#include <map>
#include <optional>

using testing_support::FormTest;
using ui::Bevel;
using Face = ui::FontFace;

namespace {

// The typeface, pixel size and style that a table row expects of a widget's font. Rows fill it
// positionally, so the member order matters: Font{Face::SansSerif, 11, true, true} is 11 pixels,
// bold and italic, while Font{Face::Mono, 16} is neither.
struct Font {
    Face face;
    // Compared with QFont::pixelSize(), which gives -1 for a font set in points, so a widget's
    // font must be set in pixels to match.
    int pixelSize;
    bool bold = false;
    bool italic = false;
};

// One expected widget, a row of the table below. Rows use designated initialisers, which must
// follow the declaration order of these members; whatever a row omits keeps its default. An empty
// optional means something different per field: an empty bevel asserts that the widget is not a
// panel, while an empty colour, font or font colour leaves that property unchecked.
struct Component {
    // The widget's Qt object name, by which the tests find it. Names have to be unique within the
    // window, because the lookup yields a single match however many widgets share a name.
    const char* name;
    // Object name of the immediate parent, not just of some ancestor. "Form1" stands for the
    // window itself and has no row of its own.
    const char* parent;
    // Place in the parent and size; a zero width or height: sized to its text.
    QRect geometry;
    // The widget's own shown or hidden state, regardless of its ancestors: Imagehighscoreback is
    // true here although its parent HighPanel starts hidden.
    bool visible = true;
    // When false, the position alone goes unchecked. Parent, size, visibility and stacking are
    // still verified, so the Rb pictures must measure 135 x 120.
    bool placed = true;     // false: a picture source that is never shown, wherever it lies
    // Refers to a cursor set on this very widget. Panel2 has one and its child Image2 does not,
    // even though Qt shows the inherited hand over Image2 as well.
    bool hand = false;      // a hand cursor of its own
    // The height in geometry is then ignored; Label13's {4, 1, 13, 0} fixes the position and the
    // width 13 and accepts whatever height the widget has.
    bool anyHeight = false; // the layout gives the width alone
    // Doubles as the type check: a value, even Bevel::None, requires a ui::Panel, and leaving it
    // empty requires some other kind of widget. A new panel row therefore needs a bevel even when
    // none is drawn.
    std::optional<Bevel> bevel = std::nullopt;
    // Background colour, read from panels alone, so it has an effect only in rows that also give a
    // bevel.
    std::optional<QColor> colour = std::nullopt;
    std::optional<Font> font = std::nullopt;
    // Valid for panels and labels; on another kind of widget the test reports a failure, so the
    // expectation cannot go unnoticed.
    std::optional<QColor> fontColour = std::nullopt;
};

// Opaque, with alpha 255. QColor's comparison includes alpha, so this does not equal HighPanel's
// QColor(0, 0, 0, 0), though both have zero red, green and blue.
const QColor black(0, 0, 0);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor grey(0x80, 0x80, 0x80);
// A panel without an outer bevel, which is not the same as std::nullopt: that one says there is no
// panel at all.
constexpr Bevel none = Bevel::None;
constexpr Bevel raised = Bevel::Raised;

// Bottom to top within each parent.
// clang-format off
const Component components[] = {
    // The window's top-level components.
    {.name = "imageanim", .parent = "Form1", .geometry = {312, 3, 400, 100}, .visible = false},
    {.name = "Paneltext", .parent = "Form1", .geometry = {112, 98, 785, 25}, .visible = false, .bevel = none, .colour = black, .font = Font{Face::SansSerif, 13}, .fontColour = white},
    {.name = "SpelPanel", .parent = "Form1", .geometry = {12, 128, 1000, 537}, .bevel = none, .colour = black, .font = Font{Face::Comic, 27, true}, .fontColour = white},
    {.name = "PanelPlayer", .parent = "Form1", .geometry = {13, 129, 87, 79}, .bevel = none, .colour = black},
    {.name = "PanelStrack", .parent = "Form1", .geometry = {21, 165, 73, 3}, .bevel = raised, .colour = black},
    {.name = "PanelError", .parent = "Form1", .geometry = {13, 129, 87, 79}, .bevel = none, .colour = black, .fontColour = white},
    {.name = "NewPanel", .parent = "Form1", .geometry = {12, 128, 1000, 553}, .bevel = none, .colour = black},
    {.name = "PanelVal", .parent = "Form1", .geometry = {12, 85, 1000, 52}, .bevel = none, .colour = black, .fontColour = white},
    // Clear: the picture's rounded rim is the high-score panel's edge, with the window showing at its corners.
    {.name = "HighPanel", .parent = "Form1", .geometry = {246, 247, 532, 285}, .visible = false, .bevel = none, .colour = QColor(0, 0, 0, 0)},

    // The board and its spots.
    {.name = "Bakgrund2", .parent = "SpelPanel", .geometry = {0, 0, 1000, 533}},
    {.name = "Player", .parent = "SpelPanel", .geometry = {457, 14, 0, 0}, .font = Font{Face::SansSerif, 16, true}, .fontColour = white},
    {.name = "Imagemenu", .parent = "SpelPanel", .geometry = {886, 21, 81, 33}, .visible = false, .hand = true},
    {.name = "Panel2", .parent = "SpelPanel", .geometry = {240, 20, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image2", .parent = "Panel2", .geometry = {1, 1, 23, 23}},
    {.name = "Panel1", .parent = "SpelPanel", .geometry = {640, 310, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image1", .parent = "Panel1", .geometry = {1, 1, 23, 23}},
    {.name = "Panel3", .parent = "SpelPanel", .geometry = {676, 192, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image3", .parent = "Panel3", .geometry = {1, 1, 23, 23}},
    {.name = "Panel4", .parent = "SpelPanel", .geometry = {112, 32, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image4", .parent = "Panel4", .geometry = {1, 1, 23, 23}},
    {.name = "Panel5", .parent = "SpelPanel", .geometry = {832, 64, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image5", .parent = "Panel5", .geometry = {1, 1, 23, 23}},
    {.name = "Panel6", .parent = "SpelPanel", .geometry = {48, 184, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image6", .parent = "Panel6", .geometry = {1, 1, 23, 23}},
    {.name = "Panel7", .parent = "SpelPanel", .geometry = {56, 296, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image7", .parent = "Panel7", .geometry = {1, 1, 23, 23}},
    {.name = "Panel8", .parent = "SpelPanel", .geometry = {400, 96, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image8", .parent = "Panel8", .geometry = {1, 1, 23, 23}},
    {.name = "Panel9", .parent = "SpelPanel", .geometry = {488, 48, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image9", .parent = "Panel9", .geometry = {1, 1, 23, 23}},
    {.name = "Panel10", .parent = "SpelPanel", .geometry = {112, 272, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image10", .parent = "Panel10", .geometry = {1, 1, 23, 23}},
    {.name = "Panel11", .parent = "SpelPanel", .geometry = {640, 104, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image11", .parent = "Panel11", .geometry = {1, 1, 23, 23}},
    {.name = "Panel12", .parent = "SpelPanel", .geometry = {25, 104, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image12", .parent = "Panel12", .geometry = {1, 1, 23, 23}},
    {.name = "Panel13", .parent = "SpelPanel", .geometry = {160, 120, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image13", .parent = "Panel13", .geometry = {1, 1, 23, 23}},
    {.name = "Panel14", .parent = "SpelPanel", .geometry = {572, 384, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image14", .parent = "Panel14", .geometry = {1, 1, 23, 23}},
    {.name = "Panel15", .parent = "SpelPanel", .geometry = {280, 280, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image15", .parent = "Panel15", .geometry = {1, 1, 23, 23}},
    {.name = "Panel16", .parent = "SpelPanel", .geometry = {488, 304, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image16", .parent = "Panel16", .geometry = {1, 1, 23, 23}},
    {.name = "Panel17", .parent = "SpelPanel", .geometry = {304, 128, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image17", .parent = "Panel17", .geometry = {1, 1, 23, 23}},
    {.name = "Panel18", .parent = "SpelPanel", .geometry = {208, 216, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image18", .parent = "Panel18", .geometry = {1, 1, 23, 23}},
    {.name = "Panel19", .parent = "SpelPanel", .geometry = {384, 232, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image19", .parent = "Panel19", .geometry = {1, 1, 23, 23}},
    {.name = "Panel20", .parent = "SpelPanel", .geometry = {733, 392, 135, 120}, .hand = true, .bevel = raised},
    {.name = "Image20", .parent = "Panel20", .geometry = {1, 1, 133, 118}},
    {.name = "Panel21", .parent = "SpelPanel", .geometry = {410, 376, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image21", .parent = "Panel21", .geometry = {1, 1, 23, 23}},
    {.name = "Panel22", .parent = "SpelPanel", .geometry = {710, 24, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image22", .parent = "Panel22", .geometry = {1, 1, 23, 23}},
    {.name = "Panel23", .parent = "SpelPanel", .geometry = {845, 184, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image23", .parent = "Panel23", .geometry = {1, 1, 23, 23}},
    {.name = "Panel24", .parent = "SpelPanel", .geometry = {836, 328, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image24", .parent = "Panel24", .geometry = {1, 1, 23, 23}},
    {.name = "Panel25", .parent = "SpelPanel", .geometry = {88, 392, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image25", .parent = "Panel25", .geometry = {1, 1, 23, 23}},
    {.name = "Panel26", .parent = "SpelPanel", .geometry = {472, 192, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image26", .parent = "Panel26", .geometry = {1, 1, 23, 23}},
    {.name = "Panel27", .parent = "SpelPanel", .geometry = {236, 384, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image27", .parent = "Panel27", .geometry = {1, 1, 23, 23}},
    {.name = "Panel28", .parent = "SpelPanel", .geometry = {776, 248, 25, 25}, .hand = true, .bevel = raised},
    {.name = "Image28", .parent = "Panel28", .geometry = {1, 1, 23, 23}},

    // The score box and the wrong-move box.
    {.name = "Label2", .parent = "PanelPlayer", .geometry = {7, 3, 0, 0}, .font = Font{Face::SansSerif, 11, true, true}, .fontColour = white},
    {.name = "Label3", .parent = "PanelPlayer", .geometry = {11, 19, 0, 0}, .font = Font{Face::SansSerif, 11}, .fontColour = white},
    {.name = "ScOne", .parent = "PanelPlayer", .geometry = {46, 19, 0, 0}, .font = Font{Face::SansSerif, 11, true}, .fontColour = white},
    {.name = "Label4", .parent = "PanelPlayer", .geometry = {6, 42, 0, 0}, .font = Font{Face::SansSerif, 11, true, true}, .fontColour = white},
    {.name = "Label5", .parent = "PanelPlayer", .geometry = {11, 59, 0, 0}, .font = Font{Face::SansSerif, 11}, .fontColour = white},
    {.name = "ScTwo", .parent = "PanelPlayer", .geometry = {46, 59, 0, 0}, .font = Font{Face::SansSerif, 11, true}, .fontColour = white},
    {.name = "Label1", .parent = "PanelError", .geometry = {3, 7, 0, 0}, .font = Font{Face::SansSerif, 11, true}, .fontColour = white},
    {.name = "Errors", .parent = "PanelError", .geometry = {17, 24, 51, 11}, .font = Font{Face::SansSerif, 11, true}, .fontColour = white},

    // The menu screen.
    {.name = "StorBild1", .parent = "NewPanel", .geometry = {0, 0, 1000, 533}},
    {.name = "Rb1", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb2", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb3", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb4", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb5", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb6", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb7", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb8", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb9", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb10", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb11", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb12", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb13", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb14", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb15", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb16", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb17", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb18", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb19", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb20", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb21", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb22", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb23", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb24", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb25", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb26", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb27", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb28", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb29", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb30", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb31", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb32", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb33", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb34", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb35", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb36", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb37", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb38", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb39", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb40", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb41", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb42", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb43", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb44", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb45", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb46", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb47", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb48", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb49", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Rb50", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "Back", .parent = "NewPanel", .geometry = {0, 0, 135, 120}, .visible = false, .placed = false},
    {.name = "PanelOm", .parent = "NewPanel", .geometry = {2, 529, 1000, 25}, .bevel = none, .colour = black},
    {.name = "Panelmove1", .parent = "NewPanel", .geometry = {196, 296, 137, 122}, .bevel = none, .colour = black},
    {.name = "ImageMove1", .parent = "Panelmove1", .geometry = {1, 1, 135, 120}, .visible = false},
    {.name = "Imagenoise", .parent = "Panelmove1", .geometry = {1, 1, 135, 120}},
    {.name = "Panelfakta", .parent = "NewPanel", .geometry = {81, 433, 381, 25}, .bevel = none, .colour = black, .font = Font{Face::SansSerif, 11}, .fontColour = white},
    {.name = "Imagenoisewide", .parent = "Panelfakta", .geometry = {1, 1, 380, 23}},

    // The menu strip: base picture, lit pictures and click areas.
    {.name = "Imagemeny", .parent = "PanelVal", .geometry = {0, 1, 1000, 50}},
    {.name = "ImageLevelmeny", .parent = "PanelVal", .geometry = {355, 3, 280, 43}, .visible = false},
    {.name = "Imagehigh", .parent = "PanelVal", .geometry = {836, 19, 91, 31}, .visible = false, .hand = true},
    {.name = "Imagestart", .parent = "PanelVal", .geometry = {786, 16, 49, 34}, .visible = false, .hand = true},
    {.name = "Imagequit", .parent = "PanelVal", .geometry = {929, 18, 39, 32}, .visible = false, .hand = true},
    {.name = "ImageOnMusic", .parent = "PanelVal", .geometry = {679, 29, 26, 21}},
    {.name = "ImageOffMusic", .parent = "PanelVal", .geometry = {707, 30, 28, 20}, .visible = false},
    {.name = "ImageOnMusictom", .parent = "PanelVal", .geometry = {679, 29, 26, 21}, .visible = false, .hand = true},
    {.name = "ImageOffMusicTom", .parent = "PanelVal", .geometry = {707, 30, 28, 20}, .hand = true},
    {.name = "ImageOnePlayerTom", .parent = "PanelVal", .geometry = {32, 30, 69, 17}, .hand = true},
    {.name = "ImageOnePlayer", .parent = "PanelVal", .geometry = {24, 30, 90, 21}},
    {.name = "Imageplayercomputertom", .parent = "PanelVal", .geometry = {115, 27, 108, 21}, .hand = true},
    {.name = "Imageplayerplayertom", .parent = "PanelVal", .geometry = {239, 27, 90, 21}, .hand = true},
    {.name = "Imageplayercomputer", .parent = "PanelVal", .geometry = {98, 29, 143, 21}, .visible = false},
    {.name = "Imageplayerplayer", .parent = "PanelVal", .geometry = {223, 29, 120, 21}, .visible = false},
    {.name = "Imagec1", .parent = "PanelVal", .geometry = {381, 30, 15, 20}, .visible = false},
    {.name = "Imagec1tom", .parent = "PanelVal", .geometry = {381, 29, 13, 18}, .visible = false, .hand = true},
    {.name = "imagec2tom", .parent = "PanelVal", .geometry = {394, 29, 13, 18}, .hand = true},
    {.name = "Imagec3tom", .parent = "PanelVal", .geometry = {407, 29, 13, 18}, .hand = true},
    {.name = "Imagec4tom", .parent = "PanelVal", .geometry = {420, 29, 13, 18}, .hand = true},
    {.name = "Imagec5tom", .parent = "PanelVal", .geometry = {434, 29, 13, 18}, .hand = true},
    {.name = "Imagec6tom", .parent = "PanelVal", .geometry = {447, 29, 13, 18}, .hand = true},
    {.name = "Imagec7tom", .parent = "PanelVal", .geometry = {459, 28, 13, 18}, .hand = true},
    {.name = "Imagec2", .parent = "PanelVal", .geometry = {394, 30, 15, 20}},
    {.name = "Imagec3", .parent = "PanelVal", .geometry = {407, 30, 14, 20}, .visible = false},
    {.name = "Imagec4", .parent = "PanelVal", .geometry = {420, 29, 15, 21}, .visible = false},
    {.name = "Imagec7", .parent = "PanelVal", .geometry = {460, 29, 13, 21}, .visible = false},
    {.name = "Imagec5", .parent = "PanelVal", .geometry = {433, 30, 14, 20}, .visible = false},
    {.name = "Imagec6", .parent = "PanelVal", .geometry = {447, 29, 14, 21}, .visible = false},

    // The high-score panel.
    {.name = "Imagehighscoreback", .parent = "HighPanel", .geometry = {1, 1, 530, 283}},
    {.name = "Label12", .parent = "HighPanel", .geometry = {172, 234, 0, 0}, .font = Font{Face::SansSerif, 11, true}, .fontColour = white},
    {.name = "Hightext", .parent = "HighPanel", .geometry = {171, 250, 193, 21}},
    {.name = "PanelOK", .parent = "HighPanel", .geometry = {134, 235, 266, 38}, .bevel = none, .colour = black},
    {.name = "Imageok", .parent = "PanelOK", .geometry = {99, 6, 67, 28}, .visible = false, .hand = true},
    {.name = "Panelr", .parent = "HighPanel", .geometry = {112, 48, 313, 151}, .bevel = none, .colour = black},
    {.name = "Label13", .parent = "Panelr", .geometry = {4, 1, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label14", .parent = "Panelr", .geometry = {4, 17, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label15", .parent = "Panelr", .geometry = {4, 32, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label16", .parent = "Panelr", .geometry = {4, 48, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label17", .parent = "Panelr", .geometry = {4, 65, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label18", .parent = "Panelr", .geometry = {4, 81, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label19", .parent = "Panelr", .geometry = {4, 97, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label20", .parent = "Panelr", .geometry = {4, 113, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = grey},
    {.name = "Label21", .parent = "Panelr", .geometry = {4, 129, 13, 0}, .anyHeight = true, .font = Font{Face::Brush, 16}, .fontColour = white},
    {.name = "HighList", .parent = "Panelr", .geometry = {16, 2, 289, 148}, .font = Font{Face::Mono, 16}},
};
// clang-format on

bool sameFont(const QFont& shown, const Font& expected) {
    // Built by the application's own font function so that the expected family name comes from the
    // same face mapping as the window's fonts. The test thus needs no family names of its own.
    const QFont font = ui::layoutFont(expected.face, expected.pixelSize, expected.bold, expected.italic);
    // Only the family is taken from the built font. Size, bold and italic are compared with the
    // table's values directly, so a change to them inside layoutFont would show up here instead of
    // cancelling out. QFont::family() returns the requested name, not the font the system
    // substitutes, which keeps the result independent of the installed fonts at this step.
    return shown.family() == font.family() && shown.pixelSize() == expected.pixelSize &&
           shown.bold() == expected.bold && shown.italic() == expected.italic;
}

} // namespace

// Walks the table and checks each row against the live widget of that name. The EXPECT checks let
// the loop carry on, so one run can report many differences; the two ASSERT checks end the whole
// test, leaving later rows unexamined. Stacking order is left to the next test.
TEST_F(FormTest, EveryComponentAsBuiltAndPlaced) {
    for (const Component& c : components) {
        // Adds the component's name to failures raised in this iteration. Without it a failed
        // comparison would show two values and no hint of which row they belong to.
        SCOPED_TRACE(c.name);
        // Searches the whole tree below the window, at any depth, so finding the widget says
        // nothing yet about where it is nested.
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        // Fatal on purpose: the lines below dereference the pointer, and a missing widget would
        // crash the test program instead of failing one test.
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->parentWidget(), nullptr);
        // Completes the lookup by pinning the nesting. Positions are relative to the parent, so a
        // widget moved to another parent could keep its coordinates and still appear elsewhere.
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));

        // QSize::isEmpty() is true when either side is zero or less, so one zero is enough to
        // select the size hint. Player's {457, 14, 0, 0} must be as large as its hint, which
        // follows its text and font; Panel2's 25 x 25 is taken as written.
        QSize size = c.geometry.size().isEmpty() ? widget->sizeHint() : c.geometry.size();
        // Must come after the choice above, which picked the size hint for these rows because
        // their height is zero. Putting the widget's own height into the expected size makes that
        // half of the comparison pass, so for Label13 just the width 13 counts.
        if (c.anyHeight) {
            size = QSize(c.geometry.width(), widget->height());
        }
        // Rows that are not placed carry {0, 0} merely as filler, which must not be compared with
        // the real position.
        if (c.placed) {
            // Both sides are in the parent's coordinates. Image2 at {1, 1} with 23 x 23 leaves a
            // one-pixel margin on each side inside the 25 x 25 Panel2.
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
        }
        EXPECT_EQ(widget->size(), size);
        // isHidden() reflects the widget's own flag, whereas isVisible() would also be false for
        // children of a hidden parent and for a window not yet shown. Using isVisible() here would
        // fail rows such as Label12 inside the hidden HighPanel.
        EXPECT_EQ(!widget->isHidden(), c.visible);

        // Both conditions are needed. cursor() falls back to the parent's cursor when the widget
        // has none, so the shape alone would count Image2 as having a hand; the attribute is what
        // marks a cursor set on the widget itself.
        const bool ownHand =
            widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
        EXPECT_EQ(ownHand, c.hand);
        // The comparison above would accept an explicitly set arrow or wait cursor, since it is no
        // hand. Such a cursor would override the one inherited from the parent, so here no cursor
        // at all may be set.
        if (!c.hand && qobject_cast<QLineEdit*>(widget) == nullptr) { // an edit box has its text cursor
            EXPECT_FALSE(widget->testAttribute(Qt::WA_SetCursor)) << "a cursor of its own";
        }

        // Null when the widget is not a ui::Panel or derived from one; the checks below use that
        // to tell panels from other widgets.
        auto* panel = qobject_cast<ui::Panel*>(widget);
        // Works in both directions: it fails for a panel whose row has no bevel and for a row with
        // a bevel whose widget is something else.
        EXPECT_EQ(panel != nullptr, c.bevel.has_value()) << "a panel exactly where the layout has one";
        // The check above does not stop the test on failure, so either side may still be missing
        // here. Both have to be tested before the pointer and the optional are dereferenced.
        if (panel != nullptr && c.bevel) {
            EXPECT_EQ(panel->bevelOuter(), *c.bevel);
            // The inner bevel and the caption have no table field because the same values hold for
            // all the panels listed, including the raised ones. A panel that needs another value
            // would first need a new field.
            EXPECT_EQ(panel->bevelInner(), Bevel::None);
            EXPECT_TRUE(panel->caption().isEmpty());
        }
        // A panel row without a colour, such as Panel2, is skipped here, so its actual colour is
        // not asserted.
        if (panel != nullptr && c.colour) {
            EXPECT_EQ(panel->color(), *c.colour);
        }
        // Rows without a font make no claim about it; PanelError gives a font colour alone, and
        // HighList a font alone.
        if (c.font) {
            // sameFont returns a plain bool, so a failure would say no more than false. The
            // streamed family and pixel size show what the widget really has; bold and italic are
            // not printed.
            EXPECT_TRUE(sameFont(widget->font(), *c.font))
                << widget->font().family().toStdString() << " " << widget->font().pixelSize();
        }
        if (c.fontColour) {
            // Panels and labels each have their own fontColor(), read through the concrete type,
            // so the widget has to be cast before the colour can be compared.
            if (panel != nullptr) {
                EXPECT_EQ(panel->fontColor(), *c.fontColour);
            } else if (auto* label = qobject_cast<ui::Label*>(widget)) {
                EXPECT_EQ(label->fontColor(), *c.fontColour);
            } else {
                // Without this branch a font colour in an unsuitable row would be skipped silently
                // and look as if it had been checked. The failure is not fatal, and the loop goes
                // on.
                ADD_FAILURE() << "a font colour on neither a panel nor a label";
            }
        }
    }
}

// Within each parent the components lie in the order of the layout tables, bottom to top.
TEST_F(FormTest, EveryParentStacksItsComponentsInTableOrder) {
    // Groups the table by parent. Appending keeps the row order inside each list, so PanelPlayer
    // gets Label2, Label3, ScOne, Label4, Label5, ScTwo. The map sorts the parents by name, which
    // does not matter, as each parent is checked separately.
    std::map<QString, QStringList> expected;
    for (const Component& c : components) {
        expected[QString::fromLatin1(c.parent)] << QString::fromLatin1(c.name);
    }
    for (const auto& [parentName, names] : expected) {
        SCOPED_TRACE(parentName.toStdString());
        // findChild looks at descendants and not at the object it is called on, so the window has
        // to be supplied directly for its own rows.
        QWidget* parent =
            parentName == QStringLiteral("Form1") ? form.get() : form->findChild<QWidget*>(parentName);
        // Fatal because children() is called through the pointer next; a wrong parent name in the
        // table ends the test here.
        ASSERT_NE(parent, nullptr);
        QStringList stacked;
        // Qt keeps child widgets in stacking order in this list, bottom first, and raise() or
        // lower() moves them within it. Reading it therefore shows the real stacking, not just the
        // order of creation.
        for (const QObject* child : parent->children()) {
            // Children the table does not name, such as helper objects, are left out, so they may
            // sit anywhere in between without failing the test.
            if (names.contains(child->objectName())) {
                stacked << child->objectName();
            }
        }
        // Compares content as well as order: a listed child missing from this parent shortens the
        // list and fails too. The order matters where widgets overlap. PanelPlayer and PanelError
        // both occupy {13, 129, 87, 79}, and PanelError, the later row, has to lie on top.
        EXPECT_EQ(stacked, names);
    }
}

// Covers what the table cannot express: the window has no row of its own, and rows have no field
// for the enabled state.
TEST_F(FormTest, WindowIsBlackAndItsFontIsTheLayoutsSansSerif) {
    EXPECT_EQ(form->palette().color(QPalette::Window), black);
    // Has Qt fill the widget with the palette's Window colour before its paint event, which ties
    // the black checked above to what is drawn.
    EXPECT_TRUE(form->autoFillBackground());
    // Qt passes a widget's font down to children that set none, so this is also the starting point
    // for components without a font in their row.
    EXPECT_TRUE(sameFont(form->font(), Font{Face::SansSerif, 11}));
    // A cursor on the window would be inherited by every component that sets none, changing the
    // pointer well beyond the hand areas.
    EXPECT_FALSE(form->testAttribute(Qt::WA_SetCursor));
    // The name field and the list start disabled. Their place and size are checked through the
    // table, so this state has to be asserted separately.
    EXPECT_FALSE(form->Hightext->isEnabled());
    EXPECT_FALSE(form->HighList->isEnabled());
}
