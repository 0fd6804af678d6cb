// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TeskraEarthunit.h"

#include "app/KeyFocus.h"

#include "core/HighScores.h"
#include "ui/Fonts.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>

#include <vector>

namespace {

using ui::Bevel;
using ui::FontFace;
using ui::layoutFont;

const QColor white(0xFF, 0xFF, 0xFF);
const QColor grey(0x80, 0x80, 0x80);

// Design positions of the 28 spots on the board, by spot number.
constexpr core::OneBased<QPoint, core::SpotCount> spotPositions({
    QPoint(640, 310), QPoint(240, 20),  QPoint(676, 192), QPoint(112, 32),  QPoint(832, 64),
    QPoint(48, 184),  QPoint(56, 296),  QPoint(400, 96),  QPoint(488, 48),  QPoint(112, 272),
    QPoint(640, 104), QPoint(25, 104),  QPoint(160, 120), QPoint(572, 384), QPoint(280, 280),
    QPoint(488, 304), QPoint(304, 128), QPoint(208, 216), QPoint(384, 232), QPoint(733, 392),
    QPoint(410, 376), QPoint(710, 24),  QPoint(845, 184), QPoint(836, 328), QPoint(88, 392),
    QPoint(472, 192), QPoint(236, 384), QPoint(776, 248),
});

// The colour is set after construction and only the bevel has a default, so a caller that wants a
// raised edge passes Bevel::Raised, as PanelStrack does.
ui::Panel* blackPanel(QWidget* parent, const QString& name, QRect geometry, Bevel bevel = Bevel::None) {
    auto* panel = new ui::Panel(parent, name, geometry, bevel);
    panel->setColor(Qt::black);
    return panel;
}

// A picture showing a resource at its own size.
ui::Picture* picture(QWidget* parent, const QString& name, QRect geometry, const QString& resource) {
    auto* p = new ui::Picture(parent, name, geometry);
    p->setAutoSize(true);
    p->setPictureResource(resource);
    return p;
}

// A picture of the menu strip showing the resource named after it.
ui::Picture* stripPicture(QWidget* strip, const QString& name, QRect geometry) {
    // The object name doubles as the file name: "Imagemeny" looks up "Imagemeny.png". Renaming a
    // strip component therefore changes the picture it asks for.
    return picture(strip, name, geometry, name + QStringLiteral(".png"));
}

// A picture-less click area with the hand cursor.
ui::Picture* clickArea(QWidget* parent, const QString& name, QRect geometry) {
    // Nothing happens on a click until connectHandlers sets the handler, so a new area needs an
    // entry there as well.
    auto* p = new ui::Picture(parent, name, geometry);
    p->setHandCursor(true);
    return p;
}

} // namespace

// The parts are built in stacking order, since Qt puts a later sibling above an earlier one: the
// board, the score boxes, the menu screen, the strip, then the high-score panel. connectHandlers
// reaches through the pointers the builders fill, so it must follow all of them. The keyboard
// comes last, when the components it is given through *this exist; until then event() finds
// keyFocus null and leaves keys to QWidget.
TForm1::TForm1(TForm2* loadingWindow) : QWidget(nullptr), Form2(loadingWindow) {
    // The window's text is the application title: it is what the taskbar shows.
    ui::makeBorderlessBlackWindow(this, QStringLiteral("Form1"), ui::applicationTitle());
    setFont(layoutFont(FontFace::SansSerif, 11));
    // The window is not shown yet, so Qt holds the resize event back until it is. FormResize moves
    // panels that do not exist at this point, and must not run here.
    resize(1013, 658);

    // The window's own panels are all created at 0, 0: FormResize and ActivationPlacement move
    // them to their places, and only the sizes given here count. This banner is created first and
    // so lies beneath every later panel it overlaps.
    imageanim = new ui::Picture(this, QStringLiteral("imageanim"), QRect(0, 0, 400, 100));
    imageanim->setAutoSize(true);
    imageanim->setAnimation(QStringLiteral(":/pictures/imageanim.gif"));
    imageanim->hide();

    Paneltext = blackPanel(this, QStringLiteral("Paneltext"), QRect(0, 0, 785, 25));
    Paneltext->setFont(layoutFont(FontFace::SansSerif, 13));
    Paneltext->setFontColor(white);
    Paneltext->hide();

    buildBoard();
    buildScoreBoxes();
    showScoreboard();
    buildMenuScreen();
    buildMenuStrip();
    buildHighScorePanel();
    buildHiddenControls();
    buildTimers();
    connectHandlers();
    keyFocus = new app::KeyFocus(*this);
}

// Only keyFocus is deleted by hand. The panels have the window as parent and go with it in the
// QWidget destructor, which runs after this body.
TForm1::~TForm1() {
    // The keyboard watches the components through the application: it goes first, before the
    // window's parts are taken down.
    delete keyFocus;
    keyFocus = nullptr;
}

// Everything on the board is a child of SpelPanel and moves with it, so the positions below are
// relative to the panel. The map is created first, so that the player's name, the menu picture and
// the spots lie on top of it.
void TForm1::buildBoard() {
    SpelPanel = blackPanel(this, QStringLiteral("SpelPanel"), QRect(0, 0, 1000, 537));
    SpelPanel->setFont(layoutFont(FontFace::Comic, 27, true));
    SpelPanel->setFontColor(white);

    Bakgrund2 = picture(SpelPanel, QStringLiteral("Bakgrund2"), QRect(0, 0, 1000, 533),
                        QStringLiteral("Bakgrund2.png"));
    Player = new ui::Label(SpelPanel, QStringLiteral("Player"), QPoint(457, 14), QString(),
                           layoutFont(FontFace::SansSerif, 16, true), white);
    Player->setOutline(QColor(0, 0, 0, 235)); // it lies on the map, bright ice included
    Imagemenu = picture(SpelPanel, QStringLiteral("Imagemenu"), QRect(886, 21, 81, 33),
                        QStringLiteral("Imagemenu.png"));
    Imagemenu->setHandCursor(true);
    Imagemenu->hide();

    // Spots stack bottom to top as Panel2, Panel1, Panel3 .. Panel28.
    std::vector<int> order = {2, 1};
    for (int n = 3; n <= core::SpotCount; ++n) {
        order.push_back(n);
    }
    // The order matters once the spots have card size, 135 x 120. Panel1 then covers x 640 to 775
    // and y 310 to 430, while Panel14 starts at 572, 384 and reaches x 707: the two overlap, and
    // Panel14 lies on top because it is created later.
    for (const int n : order) {
        const QPoint at = spotPositions[n];
        // The design sizes: only Panel20 was laid out at card size; Start gives every spot the
        // card size.
        const QSize size = n == 20 ? QSize(135, 120) : QSize(25, 25);
        auto* panel =
            new ui::Panel(SpelPanel, QStringLiteral("Panel%1").arg(n), QRect(at, size), Bevel::Raised);
        panel->setCursor(Qt::PointingHandCursor);
        // The picture is given an empty rectangle because fillWith, below, puts it over the panel.
        // It covers the spot, which is why connectHandlers hooks the click on Image[n] and not on
        // Panel[n].
        auto* image = new ui::Picture(panel, QStringLiteral("Image%1").arg(n), QRect());
        image->setStretch(true);
        panel->fillWith(image);
        // Stored by spot number, not by order of creation: the first two passes fill slots 2 and
        // 1. Code that walks 1 to SpotCount need not know the stacking order.
        Panel[n] = panel;
        Image[n] = image;
    }
}

// ScOne, ScTwo and Errors are created without text, and the constructor calls showScoreboard
// straight after this method. Each "Points:" caption starts at x 11 and its number at x 46 on the
// same row, so a caption wider than 35 pixels would run into the number.
void TForm1::buildScoreBoxes() {
    const QFont plain = layoutFont(FontFace::SansSerif, 11);
    const QFont bold = layoutFont(FontFace::SansSerif, 11, true);
    const QFont boldItalic = layoutFont(FontFace::SansSerif, 11, true, true);

    PanelPlayer = blackPanel(this, QStringLiteral("PanelPlayer"), QRect(0, 0, 87, 79));
    PanelPlayer->setBackdrop(ui::pictureResource(QStringLiteral("PanelPlayer.png")));
    Label2 = new ui::Label(PanelPlayer, QStringLiteral("Label2"), QPoint(7, 3), QStringLiteral("Player One"),
                           boldItalic, white);
    Label3 = new ui::Label(PanelPlayer, QStringLiteral("Label3"), QPoint(11, 19), QStringLiteral("Points:"),
                           plain, white);
    ScOne = new ui::Label(PanelPlayer, QStringLiteral("ScOne"), QPoint(46, 19), QString(), bold, white);
    Label4 = new ui::Label(PanelPlayer, QStringLiteral("Label4"), QPoint(6, 42), QStringLiteral("Player Two"),
                           boldItalic, white);
    Label5 = new ui::Label(PanelPlayer, QStringLiteral("Label5"), QPoint(11, 59), QStringLiteral("Points:"),
                           plain, white);
    ScTwo = new ui::Label(PanelPlayer, QStringLiteral("ScTwo"), QPoint(46, 59), QString(), bold, white);

    PanelStrack = blackPanel(this, QStringLiteral("PanelStrack"), QRect(0, 0, 73, 3), Bevel::Raised);

    PanelError = blackPanel(this, QStringLiteral("PanelError"), QRect(0, 0, 87, 79));
    PanelError->setFontColor(white);
    PanelError->setBackdrop(ui::pictureResource(QStringLiteral("PanelError.png")));
    Label1 = new ui::Label(PanelError, QStringLiteral("Label1"), QPoint(3, 7), QStringLiteral("Wrong Moves:"),
                           bold, white);
    // This label has a fixed field, x 17 to 68 in a panel 87 wide, where the other labels of the
    // score boxes are given only a position.
    Errors = new ui::Label(PanelError, QStringLiteral("Errors"), QPoint(17, 24), QString(), bold, white,
                           false, QSize(51, 11));
}

// NewPanel is created after the board and the score boxes, so it covers them where they overlap
// while it is visible. Its children are placed relative to it.
void TForm1::buildMenuScreen() {
    NewPanel = blackPanel(this, QStringLiteral("NewPanel"), QRect(0, 0, 1000, 553));
    StorBild1 = picture(NewPanel, QStringLiteral("StorBild1"), QRect(0, 0, 1000, 533),
                        QStringLiteral("StorBild1.png"));
    // Each holder loads its own picture once, here, and starts hidden at 0, 0, so the stacked
    // holders do not show over the menu picture. Rb is indexed from 1, matching the numbers in the
    // file names.
    for (int k = 1; k <= core::PictureCount; ++k) {
        auto* holder = picture(NewPanel, QStringLiteral("Rb%1").arg(k), QRect(0, 0, 135, 120),
                               QStringLiteral("Rb%1.png").arg(k));
        holder->hide();
        Rb[k] = holder;
    }
    Back = picture(NewPanel, QStringLiteral("Back"), QRect(0, 0, 135, 120), QStringLiteral("Back.png"));
    Back->hide();

    // It starts at y 529, over the last four of StorBild1's 533 rows, and lies on top of them
    // because it is created later.
    PanelOm = blackPanel(NewPanel, QStringLiteral("PanelOm"), QRect(2, 529, 1000, 25));
    // The panel is two pixels larger each way than the card-sized pictures in it: placed at 1, 1,
    // a picture of 135 x 120 leaves a one-pixel black edge all round (1 + 135 + 1 = 137, 1 + 120 +
    // 1 = 122).
    Panelmove1 = blackPanel(NewPanel, QStringLiteral("Panelmove1"), QRect(196, 296, 137, 122));
    ImageMove1 = new ui::Picture(Panelmove1, QStringLiteral("ImageMove1"), QRect(1, 1, 135, 120));
    ImageMove1->hide();
    // It has the same rectangle as ImageMove1 and is created after it, so the noise covers that
    // picture for as long as both are visible.
    Imagenoise = new ui::Picture(Panelmove1, QStringLiteral("Imagenoise"), QRect(1, 1, 135, 120));
    Imagenoise->setAnimation(QStringLiteral(":/pictures/Imagenoise.gif"));

    Panelfakta = blackPanel(NewPanel, QStringLiteral("Panelfakta"), QRect(81, 433, 381, 25));
    Panelfakta->setFont(layoutFont(FontFace::SansSerif, 11));
    Panelfakta->setFontColor(white);
    Imagenoisewide = new ui::Picture(Panelfakta, QStringLiteral("Imagenoisewide"), QRect(1, 1, 380, 23));
    Imagenoisewide->setAnimation(QStringLiteral(":/pictures/Imagenoisewide.gif"));
}

// The lit pictures show what is chosen, and the click areas, whose names end in "tom" or "Tom",
// take the clicks for what can be chosen. The starting visibility has to agree with the choices
// buildHiddenControls starts with: one player, and music on. Imagemeny is created first because it
// is the background of the whole strip.
void TForm1::buildMenuStrip() {
    PanelVal = blackPanel(this, QStringLiteral("PanelVal"), QRect(0, 0, 1000, 52));
    PanelVal->setFontColor(white);

    auto lit = [this](const QString& name, QRect geometry) { return stripPicture(PanelVal, name, geometry); };
    Imagemeny = lit(QStringLiteral("Imagemeny"), QRect(0, 1, 1000, 50));
    // It covers x 355 to 635 of the background. The digits at x 381 to 473 still lie above it,
    // because buildDigitRow runs last.
    ImageLevelmeny = lit(QStringLiteral("ImageLevelmeny"), QRect(355, 3, 280, 43));
    ImageLevelmeny->hide();
    Imagehigh = lit(QStringLiteral("Imagehigh"), QRect(836, 19, 91, 31));
    Imagehigh->setHandCursor(true);
    Imagehigh->hide();
    Imagestart = lit(QStringLiteral("Imagestart"), QRect(786, 16, 49, 34));
    Imagestart->setHandCursor(true);
    Imagestart->hide();
    Imagequit = lit(QStringLiteral("Imagequit"), QRect(929, 18, 39, 32));
    Imagequit->setHandCursor(true);
    Imagequit->hide();
    // Music starts on, so the lit "on" picture is visible and its click area hidden, while "off"
    // is the reverse: unlit but clickable. The two members of a pair share one rectangle.
    ImageOnMusic = lit(QStringLiteral("ImageOnMusic"), QRect(679, 29, 26, 21));
    ImageOffMusic = lit(QStringLiteral("ImageOffMusic"), QRect(707, 30, 28, 20));
    ImageOffMusic->hide();
    ImageOnMusictom = clickArea(PanelVal, QStringLiteral("ImageOnMusictom"), QRect(679, 29, 26, 21));
    ImageOnMusictom->hide();
    ImageOffMusicTom = clickArea(PanelVal, QStringLiteral("ImageOffMusicTom"), QRect(707, 30, 28, 20));
    ImageOnePlayerTom = clickArea(PanelVal, QStringLiteral("ImageOnePlayerTom"), QRect(32, 30, 69, 17));
    ImageOnePlayer = lit(QStringLiteral("ImageOnePlayer"), QRect(24, 30, 90, 21));
    Imageplayercomputertom =
        clickArea(PanelVal, QStringLiteral("Imageplayercomputertom"), QRect(115, 27, 108, 21));
    Imageplayerplayertom =
        clickArea(PanelVal, QStringLiteral("Imageplayerplayertom"), QRect(239, 27, 90, 21));
    // The lit pictures are wider than their click areas and overlap each other: this one spans x
    // 98 to 241, ImageOnePlayer reaches 114 and Imageplayerplayer starts at 223. With more than
    // one visible, the later one would cover part of its neighbour.
    Imageplayercomputer = lit(QStringLiteral("Imageplayercomputer"), QRect(98, 29, 143, 21));
    Imageplayercomputer->hide();
    Imageplayerplayer = lit(QStringLiteral("Imageplayerplayer"), QRect(223, 29, 120, 21));
    Imageplayerplayer->hide();

    buildDigitRow();
}

// Imagec and Imagectom are both indexed by the digit itself, 1 to 7, whatever the order of
// creation, so a lit digit and its click area are found under the same number.
void TForm1::buildDigitRow() {
    auto litDigit = [this](int d, QRect geometry, bool visible) {
        auto* p = stripPicture(PanelVal, QStringLiteral("Imagec%1").arg(d), geometry);
        // The window is still hidden, so a true here puts nothing on the screen yet; the picture
        // appears together with its parents. A false keeps it hidden when they are shown.
        p->setVisible(visible);
        Imagec[d] = p;
    };
    auto digitArea = [this](int d, const QString& name, QRect geometry, bool visible) {
        auto* p = clickArea(PanelVal, name, geometry);
        p->setVisible(visible);
        Imagectom[d] = p;
    };
    // Created in their stacking order, bottom to top; the order is the design's, not a slip:
    //   lit 1, click areas 1..7, lit 2, 3, 4, then lit 7 before 5 and 6, so that where the lit
    //   6 and 7 overlap (x 460) the 6 lies on top.
    litDigit(1, QRect(381, 30, 15, 20), false);
    // At the start 2 is lit, 2 to 7 are clickable, and 1 is neither. That matches RaGrCards, whose
    // choice 0 is "2 " and which has no entry for 1.
    digitArea(1, QStringLiteral("Imagec1tom"), QRect(381, 29, 13, 18), false);
    digitArea(2, QStringLiteral("imagec2tom"), QRect(394, 29, 13, 18), true);
    digitArea(3, QStringLiteral("Imagec3tom"), QRect(407, 29, 13, 18), true);
    digitArea(4, QStringLiteral("Imagec4tom"), QRect(420, 29, 13, 18), true);
    digitArea(5, QStringLiteral("Imagec5tom"), QRect(434, 29, 13, 18), true);
    digitArea(6, QStringLiteral("Imagec6tom"), QRect(447, 29, 13, 18), true);
    digitArea(7, QStringLiteral("Imagec7tom"), QRect(459, 28, 13, 18), true);
    // A lit digit is wider than the step to the next: this one spans x 394 to 409, while the area
    // of 3 starts at 407. Created after the areas, it is drawn whole over that edge.
    litDigit(2, QRect(394, 30, 15, 20), true);
    litDigit(3, QRect(407, 30, 14, 20), false);
    litDigit(4, QRect(420, 29, 15, 21), false);
    litDigit(7, QRect(460, 29, 13, 21), false);
    litDigit(5, QRect(433, 30, 14, 20), false);
    litDigit(6, QRect(447, 29, 14, 21), false);
}

// HighPanel is the last of the large panels to be created, so it lies above the menu screen and
// the strip when shown. Its rows are fitted closely: the list ends at y 199, the result takes 204
// to 230, the prompt starts at 234, the name box takes 250 to 271 and the note 273 to 284, in a
// height of 285. A taller row needs the ones below it moved.
void TForm1::buildHighScorePanel() {
    // The picture's rounded rim is the panel's edge: around and outside it the panel paints
    // nothing, so the menu shows through at its corners instead of a black square and a seam.
    HighPanel = new ui::Panel(this, QStringLiteral("HighPanel"), QRect(0, 0, 532, 285), Bevel::None);
    HighPanel->setColor(Qt::transparent);
    HighPanel->hide();
    Imagehighscoreback =
        new ui::Picture(HighPanel, QStringLiteral("Imagehighscoreback"), QRect(1, 1, 530, 283));
    Imagehighscoreback->setStretch(true);
    Imagehighscoreback->setPictureResource(QStringLiteral("Imagehighscoreback.png"));
    Label12 =
        new ui::Label(HighPanel, QStringLiteral("Label12"), QPoint(172, 234),
                      QStringLiteral("Name +  [ENTER]:"), layoutFont(FontFace::SansSerif, 11, true), white);
    // Between the list and the name prompt, clear of every other component of the panel.
    ResultLabel =
        new ui::Label(HighPanel, QStringLiteral("ResultLabel"), QPoint(112, 204), QString(),
                      layoutFont(FontFace::Comic, 18, true), QColor(0x3C, 0xDC, 0x5A), false, QSize(313, 26));
    ResultLabel->hide();

    Hightext = new ui::EditBox(HighPanel, QStringLiteral("Hightext"), QRect(171, 250, 193, 21));
    // A disabled widget cannot hold the focus, so until the box is enabled the keys stay with the
    // window and reach event().
    Hightext->setEnabled(false);
    // The disabled rule replaces only the background and the border colour; the text colour,
    // padding and rounding carry over from the first rule.
    Hightext->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #10233A; color: #FFFFFF; border: 1px solid #3CDC5A; border-radius: 4px;"
        " padding: 0 4px; selection-background-color: #3CDC5A; selection-color: #10233A; }"
        " QLineEdit:disabled { background: #0B1826; border-color: #2A5A3A; }"));
    // The name goes into the high-score file's 8-bit text: the box takes only what it can hold.
    Hightext->setAcceptChar([](QChar c) { return core::nameCharAllowed(c.unicode()); });
    // Far above any real name; a longer paste is cut there. Every list the game saves so reads
    // back whole.
    Hightext->setMaxLength(core::MaxNameLength);

    // This panel covers x 134 to 400 and y 235 to 273, and it is created after the prompt and the
    // name box, so it hides the box completely while visible. It has to be out of view when a name
    // is to be typed. It ends exactly where SaveNote begins, so the note stays readable in both
    // cases.
    PanelOK = blackPanel(HighPanel, QStringLiteral("PanelOK"), QRect(134, 235, 266, 38));
    Imageok =
        picture(PanelOK, QStringLiteral("Imageok"), QRect(99, 6, 67, 28), QStringLiteral("Imageok.png"));
    Imageok->setHandCursor(true);
    Imageok->hide();
    // The picture and this button are two ways to the same step: connectHandlers gives both
    // ButtonokClick.
    Buttonok = new ui::HiddenButton(PanelOK, QStringLiteral("Buttonok"), QStringLiteral("OK"), true);

    buildRankList();

    // Under the name box: says when a save failed and when a result was left unsaved.
    SaveNote = new ui::Label(HighPanel, QStringLiteral("SaveNote"), QPoint(1, 273), QString(),
                             layoutFont(FontFace::SansSerif, 10), white, false, QSize(530, 11));
}

// The numbers and the entries are separate widgets that only line up by position. The tops in
// rankTops lie 15 to 17 pixels apart, 16 on average (from 1 to 129 in eight steps), so a change of
// the list's font or row height needs new tops as well.
void TForm1::buildRankList() {
    Panelr = blackPanel(HighPanel, QStringLiteral("Panelr"), QRect(112, 48, 313, 151));
    constexpr core::OneBased<int, core::RankCount> rankTops({1, 17, 32, 48, 65, 81, 97, 113, 129});
    const QFont brush = layoutFont(FontFace::Brush, 16);
    // The names carry on from the panel's Label12: rank 1 is Label13 and rank 9 is Label21.
    for (int k = 1; k <= core::RankCount; ++k) {
        // Rank 9 starts white: Timer3's first tick moves the white number on to rank 1.
        auto* label =
            new ui::Label(Panelr, QStringLiteral("Label%1").arg(12 + k), QPoint(4, rankTops[k]),
                          QStringLiteral("%1 ").arg(k), brush, k == 9 ? white : grey, false, QSize(13, 20));
        // The label boxes are 20 high but only about 16 apart, so each reaches into the next: rank
        // 1 ends at y 21, rank 2 starts at 17. Aligning to the top keeps each number at its own
        // row's height.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        RankLabel[k] = label;
    }
    HighList = new ui::ListBox(Panelr, QStringLiteral("HighList"), QRect(16, 2, 289, 148), 16);
    // The rank number must stand clearly apart from its entry (wider than the entry's own word
    // gap, or "1" and "7 cards" read as "17 cards"): the texts begin 12 pixels in, and close up
    // by 0.4 pixels a letter so that the layout's 30 characters still fit the row.
    QFont mono = layoutFont(FontFace::Mono, 16);
    // Over 30 characters this gives back 30 x 0.4 = 12 pixels, just what the indent below takes.
    // Change one and the other has to follow, or the longest rows no longer fit.
    mono.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    HighList->setFont(mono);
    HighList->setTextIndent(12);
    HighList->setTextColor(grey);
    // The list has a row for every rank from the start. Ranks count from 1 but list rows from 0,
    // so rank k is row k - 1.
    QStringList layoutTexts;
    for (int k = 1; k <= core::RankCount; ++k) {
        layoutTexts << QString::fromStdString(core::layoutText(k));
    }
    HighList->setItems(layoutTexts);
    // The list is for display only: disabled, it takes neither clicks nor the focus.
    HighList->setEnabled(false);
}

// These controls stand behind the pictures of the menu strip: a button here shares its handler
// with a picture, and a choice holder keeps the current choice. TimerStartTimer also uses two of
// them directly: it clicks New to run NewClick, and enables ButtonHigh.
void TForm1::buildHiddenControls() {
    New = new ui::HiddenButton(this, QStringLiteral("New"), QStringLiteral("New"), true);
    OK = new ui::HiddenButton(PanelVal, QStringLiteral("OK"), QStringLiteral("Start"), false);
    Quit = new ui::HiddenButton(PanelVal, QStringLiteral("Quit"), QStringLiteral("Quit"), false);
    ButtonHigh =
        new ui::HiddenButton(PanelVal, QStringLiteral("ButtonHigh"), QStringLiteral("High-Score"), false);
    RaGrGame = new ui::ChoiceHolder(
        PanelVal, QStringLiteral("RaGrGame"), QStringLiteral(" Type of Game "),
        {QStringLiteral("One Player"), QStringLiteral("Player/Computer"), QStringLiteral("Player/Player")}, 0,
        false);
    // The index is not the number of cards: choice 0 is 2 cards and choice 5 is 7, so the number
    // is the index plus 2. In RaGrLevel below, the level is the index plus 1.
    RaGrCards = new ui::ChoiceHolder(PanelVal, QStringLiteral("RaGrCards"),
                                     QStringLiteral(" X Cards (equal to each other) "),
                                     {QStringLiteral("2 "), QStringLiteral("3 "), QStringLiteral("4 "),
                                      QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")},
                                     0, false);
    RaGrMusic = new ui::ChoiceHolder(PanelVal, QStringLiteral("RaGrMusic"), QStringLiteral(" Music in Game "),
                                     {QStringLiteral("On"), QStringLiteral("Off")}, 0, false);
    RaGrLevel = new ui::ChoiceHolder(PanelVal, QStringLiteral("RaGrLevel"),
                                     QStringLiteral(" Choose Level Against Computer (2 cards)  "),
                                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5")},
                                     0, true);
}

// Timer2 and Timer3 run from creation, the others wait to be enabled. Start-up is a chain: Timer2
// ticks after 1000 ms, stops itself and enables TimerStart, which ticks 2000 ms later and starts
// the game's menu, so about three seconds pass in all. The handlers are set by connectHandlers
// within the same constructor, before the message loop can deliver a tick.
void TForm1::buildTimers() {
    Timer1 = new ui::Timer(this, QStringLiteral("Timer1"), 2000, false);
    TimerOm = new ui::Timer(this, QStringLiteral("TimerOm"), 50, false);
    // The slideshow's ticks come with the animations' frames, in the same wake-up.
    TimerOm->shareWakeUps();
    TimerStart = new ui::Timer(this, QStringLiteral("TimerStart"), 2000, false);
    Timer2 = new ui::Timer(this, QStringLiteral("Timer2"), 1000, true);
    Timer3 = new ui::Timer(this, QStringLiteral("Timer3"), 200, true);
    TimerComp = new ui::Timer(this, QStringLiteral("TimerComp"), 500, false);
}

void TForm1::connectHandlers() {
    Timer1->setHandler([this] { Timer1Timer(); });
    TimerOm->setHandler([this] { TimerOmTimer(); });
    TimerStart->setHandler([this] { TimerStartTimer(); });
    Timer2->setHandler([this] { Timer2Timer(); });
    Timer3->setHandler([this] { Timer3Timer(); });
    TimerComp->setHandler([this] { TimerCompTimer(); });

    for (int n = 1; n <= core::SpotCount; ++n) {
        // The number is captured by value, so each picture keeps its own spot; a reference would
        // outlive the loop variable.
        Image[n]->setOnClick([this, n] { ImageClick(n); });
    }
    Imagemenu->setOnClick([this] { MenuPictureClick(); });
    New->setOnClick([this] { NewClick(); });

    Imagestart->setOnClick([this] { OKClick(); });
    OK->setOnClick([this] { OKClick(); });
    Imagehigh->setOnClick([this] { ButtonHighClick(); });
    ButtonHigh->setOnClick([this] { ButtonHighClick(); });
    Imagequit->setOnClick([this] { QuitClick(); });
    Quit->setOnClick([this] { QuitClick(); });
    Imageok->setOnClick([this] { ButtonokClick(); });
    Buttonok->setOnClick([this] { ButtonokClick(); });

    // All four pictures and the RaGrMusic holder lead to one handler, which is not told which of
    // them was used.
    for (ui::Picture* music : {ImageOnMusic, ImageOffMusic, ImageOnMusictom, ImageOffMusicTom}) {
        music->setOnClick([this] { RaGrMusicClick(); });
    }
    ImageOnePlayerTom->setOnClick([this] { ImageOnePlayerTomClick(); });
    Imageplayercomputertom->setOnClick([this] { ImageplayercomputertomClick(); });
    Imageplayerplayertom->setOnClick([this] { ImageplayerplayertomClick(); });
    // Only the click areas get a handler here; the lit digits get none.
    for (int d = 1; d <= 7; ++d) {
        Imagectom[d]->setOnClick([this, d] { ImagecTomClick(d); });
    }
    RaGrGame->setOnClick([this] { RaGrGameClick(); });
    RaGrCards->setOnClick([this] { RaGrCardsClick(); });
    RaGrMusic->setOnClick([this] { RaGrMusicClick(); });
    RaGrLevel->setOnClick([this] { RaGrLevelClick(); });

    Hightext->setOnKeyDown(
        [this](int key, Qt::KeyboardModifiers modifiers) { HightextKeyDown(key, modifiers); });
}

bool TForm1::event(QEvent* event) {
    // The game's keys come here from the window, or unused from the name box; Tab and
    // Shift+Tab too, before the widget's own focus chain would take them.
    if (event->type() == QEvent::KeyPress && keyFocus != nullptr &&
        keyFocus->keyPress(*static_cast<QKeyEvent*>(event))) {
        // When the window is shown through the host view, SceneHost clears the accepted flag,
        // sends the key here and reads the flag afterwards. Without this call it would take a used
        // key for an unused one and handle it a second time.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Both ways of showing the window end here: shown itself, it gets the screen's size, and inside
// the host view it gets the logical size SceneHost computes. The new size is already in width()
// and height(), which FormResize reads.
void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ui::runHandler([this] { FormResize(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        // Set before FormClose runs, because FormClose closes the loading window, and that hides
        // this window and quits the program, which can bring another close event while the first
        // is still being handled. The second one is then merely accepted, and the shutdown steps
        // run once.
        closing_ = true;
        ui::runHandler([this] { FormClose(); });
    }
    event->accept();
}
