// SPDX-License-Identifier: GPL-3.0-or-later
// The menu screen's slideshow: the static and photograph cycle, the photograph draw and its
// caption, the freeze while a game runs, and a failing music stop reported once.
#include "FormFixture.h"

#include "core/Captions.h"
#include "core/Error.h"
#include "core/Slideshow.h"
#include "ui/Handler.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <array>
#include <set>
#include <string>
#include <vector>

using testing_support::FormTest;

namespace {

// The tests fire the form's TimerOm by hand and read the slideshow back from the visible images,
// the caption panel, GameState.SlideTick and the recorded cue calls. The random generator is the
// shared state: a test seeds form->Random and a separate core::Random alike, then draws from the
// second to predict which photograph the form must show. Expected captions are built from the
// credits resource and not from the form. The Captions tests need no form and check the place
// table, the credits parser and the resource directly.
core::Credits resourceCredits() {
    QFile file(QStringLiteral(":/pictures/credits.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    return core::parseCredits(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// k counts from 1 and is also the line number in the credits text. The resource is parsed again on
// each call, so the expectation does not rest on anything the form has loaded.
QString expectedCaption(int k) {
    return QString::fromStdString(core::photoCaption(k, resourceCredits()[static_cast<std::size_t>(k)]));
}

// A seed whose first draw over the fifty photographs gives k.
std::uint64_t seedDrawing(int k) {
    // The loop has no upper bound: k must be a value that oneTo(core::PictureCount) can give, or
    // the search does not end.
    for (std::uint64_t seed = 1;; ++seed) {
        // A fresh generator for each seed makes the tested draw the first one after seeding, which
        // is what the form's next draw will be once it gets the same seed.
        core::Random probe(seed);
        if (probe.oneTo(core::PictureCount) == k) {
            return seed;
        }
    }
}

enum class Shows { Static, Photo };

class SlideshowTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        // Ticks are driven by the tests; the real 50 ms timer stays out of the way.
        openMenuQuietly();
    }

    // Fires the handler at once, whether or not the timer is enabled; the freeze test needs this
    // to deliver a tick after the timer has been switched off.
    void tick() { form->TimerOm->fire(); }

    // Reads isHidden, the widgets' own flag, because isVisible would also be false when only a
    // parent such as the menu panel is hidden. The checks do not end the test: with both images up
    // it still answers Photo, with neither it answers Static.
    Shows shows() const {
        const bool photo = !form->ImageMove1->isHidden();
        const bool noise = !form->Imagenoise->isHidden();
        EXPECT_NE(photo, noise) << "exactly one of photograph and static";
        EXPECT_EQ(noise, !form->Imagenoisewide->isHidden()) << "the caption's static goes with the frame's";
        return photo ? Shows::Photo : Shows::Static;
    }

    QImage photoShown() const { return form->ImageMove1->pixmap().toImage(); }
    // Rb is indexed by photograph number, the same number the generator draws. QImage compares by
    // content, so a match means the same picture.
    QImage holder(int k) const { return form->Rb[k]->pixmap().toImage(); }

    // What Start does for the slideshow: the menu screen goes, the timer stops.
    void leaveMenuForGame() {
        form->NewPanel->hide();
        form->PanelVal->hide();
        form->TimerOm->setEnabled(false);
        form->New->setEnabled(true);
    }
};

TEST_F(SlideshowTest, TickAtTheEdgesOfTheCycle) {
    // Each row is a single tick from a given count. Going from 29 to 30 brings the photograph and
    // is the tick that draws; 100 wraps to 1 and brings the static back; a count of 0 simply moves
    // on to 1.
    const struct {
        int before;
        Shows from;
        int after;
        Shows to;
        bool draws;
    } cases[] = {
        {1, Shows::Static, 2, Shows::Static, false},  {28, Shows::Static, 29, Shows::Static, false},
        {29, Shows::Static, 30, Shows::Photo, true},  {30, Shows::Photo, 31, Shows::Photo, false},
        {99, Shows::Photo, 100, Shows::Photo, false}, {100, Shows::Photo, 1, Shows::Static, false},
        {0, Shows::Static, 1, Shows::Static, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SlideTick " + std::to_string(c.before));
        // The count is set out of sequence, so the images must be put in the matching state by
        // hand; otherwise a row would start from whatever the row before it left on screen.
        if (c.from == Shows::Photo) {
            form->ImageMove1->show();
            form->Imagenoise->hide();
            form->Imagenoisewide->hide();
        } else {
            form->ImageMove1->hide();
            form->Imagenoise->show();
            form->Imagenoisewide->show();
        }
        form->Random.seed(77);
        core::Random reference(77);
        // The reference is now one draw ahead of the form. If the tick draws, the two are level
        // again and their next values agree; if it does not, the form's next value must still be
        // firstDraw.
        const int firstDraw = reference.oneTo(core::PictureCount);
        form->GameState.SlideTick = c.before;
        cues.clear();

        tick();

        EXPECT_EQ(form->GameState.SlideTick, c.after);
        EXPECT_EQ(shows(), c.to);
        // One stop is expected on each tick, also when the picture does not change. The list was
        // cleared just before the tick, so a second call would show up here.
        EXPECT_EQ(cues.calls, std::vector<std::string>{"Stop 4"});
        if (c.draws) {
            // One draw of the generator: the photograph shown is the one a same-seeded draw gives.
            EXPECT_EQ(photoShown(), holder(firstDraw));
            EXPECT_EQ(form->Panelfakta->caption(), expectedCaption(firstDraw));
            EXPECT_EQ(form->Random.oneTo(core::PictureCount), reference.oneTo(core::PictureCount));
        } else {
            EXPECT_EQ(form->Random.oneTo(core::PictureCount), firstDraw) << "no draw on this tick";
        }
    }
}

TEST_F(SlideshowTest, FromStartUpAPhotographEveryHundredTicks) {
    // Both generators start level after the menu has opened. The reference draws only when a
    // photograph appears, so a stray draw by the form would put the later photographs out of step.
    form->Random.seed(5);
    core::Random reference(5);
    std::vector<int> changes;
    Shows last = shows();
    for (int n = 1; n <= 230; ++n) {
        tick();
        const Shows now = shows();
        if (now != last) {
            changes.push_back(n);
            if (now == Shows::Photo) {
                const int k = reference.oneTo(core::PictureCount);
                EXPECT_EQ(photoShown(), holder(k)) << "tick " << n;
                EXPECT_EQ(form->Panelfakta->caption(), expectedCaption(k)) << "tick " << n;
            }
        }
        last = now;
    }
    // Static for 29 ticks, the photograph for 71, then every 100 ticks again.
    EXPECT_EQ(changes, (std::vector<int>{29, 100, 129, 200, 229}));
}

TEST_F(SlideshowTest, LeavingTheMenuFreezesThePhotographAndComingBackResumesIt) {
    // From 1, 39 ticks bring the count to 40: the photograph came up on the 29th and has been
    // showing for ten ticks since.
    for (int n = 0; n < 39; ++n) {
        tick();
    }
    ASSERT_EQ(shows(), Shows::Photo);
    ASSERT_EQ(form->GameState.SlideTick, 40);
    const QImage photo = photoShown();
    const QString caption = form->Panelfakta->caption();

    leaveMenuForGame();
    // A tick that still falls due after the menu screen went only silences the music.
    cues.clear();
    tick();
    EXPECT_EQ(cues.calls, std::vector<std::string>{"Stop 4"});
    EXPECT_EQ(form->GameState.SlideTick, 40);

    form->NewClick();
    EXPECT_TRUE(form->TimerOm->enabled());
    // NewClick has started the timer again. It is switched off so that only the ticks fired by
    // hand move the count.
    form->TimerOm->setEnabled(false);
    EXPECT_EQ(form->GameState.SlideTick, 40);
    EXPECT_EQ(shows(), Shows::Photo);
    EXPECT_EQ(photoShown(), photo);
    EXPECT_EQ(form->Panelfakta->caption(), caption);

    // The photograph stays for the rest of its 71 ticks.
    for (int n = 0; n < 60; ++n) {
        // Sixty ticks take the count from 40 to 100, the last one that still shows the photograph.
        // The single tick after the loop wraps it to 1.
        tick();
    }
    EXPECT_EQ(shows(), Shows::Photo);
    EXPECT_EQ(photoShown(), photo);
    tick();
    EXPECT_EQ(shows(), Shows::Static);
    EXPECT_EQ(form->GameState.SlideTick, 1);
    EXPECT_EQ(form->Panelfakta->caption(), caption) << "the caption stays set under the static";
}

TEST_F(SlideshowTest, RowsTwoAndThreeShowDifferentPicturesUnderOneCaption) {
    std::vector<std::pair<QImage, QString>> shown;
    for (const int k : {2, 3}) {
        // The seed fixes the next draw as k, and a count of 29 makes the next tick the one that
        // draws. On the second pass the first photograph is still up, so the picture check also
        // shows that it is replaced.
        form->Random.seed(seedDrawing(k));
        form->GameState.SlideTick = 29;
        tick();
        ASSERT_EQ(shows(), Shows::Photo);
        EXPECT_EQ(photoShown(), holder(k));
        shown.emplace_back(photoShown(), form->Panelfakta->caption());
    }
    EXPECT_NE(shown[0].first, shown[1].first);
    EXPECT_EQ(shown[0].second, shown[1].second);
    EXPECT_TRUE(shown[0].second.startsWith(QStringLiteral("Amsterdam, Nederlands, photo: ")));
}

// A cue player whose Stop fails while `failing` is set, as with no usable sound library.
class FailingStopCues : public testing_support::RecordingCues {
  public:
    bool failing = true;
    void Stop(int cue) override {
        // Recorded before the throw, so that failed attempts are counted too; the check for 40
        // calls depends on this order.
        RecordingCues::Stop(cue);
        if (failing) {
            throw core::Error("Stop Failed");
        }
    }
};

TEST_F(SlideshowTest, FailingMusicStopIsReportedOnceAndTheSlideshowGoesOn) {
    FailingStopCues failing;
    form->setCuePlayer(&failing);

    int reported = 0;
    // Counts the ticks that let a core::Error out. An exception of another type is not caught here
    // and fails the test.
    auto tickCountingReports = [&] {
        try {
            tick();
        } catch (const core::Error& error) {
            EXPECT_STREQ(error.what(), "Stop Failed");
            ++reported;
        }
    };
    for (int n = 0; n < 40; ++n) {
        tickCountingReports();
    }
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(failing.calls.size(), 40u) << "the stop is still tried on every tick";
    // 1 plus 40 ticks is 41, so the tick that threw has advanced the count as well: the error must
    // not cost the slideshow a step.
    EXPECT_EQ(form->GameState.SlideTick, 41);
    EXPECT_EQ(shows(), Shows::Photo);

    // Once a stop succeeds, a new failure is worth a new report.
    failing.failing = false;
    tickCountingReports();
    EXPECT_EQ(reported, 1);
    // The successful stop has ended the first run of failures. Of the two failing ticks that
    // follow, only the first reports, which makes two in all.
    failing.failing = true;
    tickCountingReports();
    tickCountingReports();
    EXPECT_EQ(reported, 2);
}

// The same through the timer's own error handling: twenty ticks, one error box.
TEST_F(SlideshowTest, FailingMusicStopOpensOneErrorBox) {
    FailingStopCues failing;
    form->setCuePlayer(&failing);
    // Only the growth of the list is checked, so entries already in it do not matter.
    const qsizetype before = ui::shownErrors().size();
    const testing_support::ExpectBoxes closedHere;
    for (int n = 0; n < 20; ++n) {
        // The error box is modal and would hold up runHandler. This call is queued before the
        // tick, so it runs in the box's own event loop and closes it; on a tick without a box it
        // finds no dialog and does nothing.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box->done(0);
            }
        });
        ui::runHandler([this] { tick(); });
        // Runs the queued closer when no box came up to do so, so that it is not left over for a
        // later round.
        QApplication::processEvents();
    }
    ASSERT_EQ(ui::shownErrors().size(), before + 1);
    // The exception's text has no full stop; the shown message does.
    EXPECT_EQ(ui::shownErrors().back(), QStringLiteral("Stop Failed."));
    EXPECT_EQ(form->GameState.SlideTick, 21);
}

TEST(Captions, PlacesAndTheirCaptionForm) {
    EXPECT_EQ(core::photoPlace(1), "Amboseli, Kenya");
    EXPECT_EQ(core::photoPlace(6), "Flinders Street Station, Melbourne, Australia");
    EXPECT_EQ(core::photoPlace(26), "Edward VII, Montreal, Canada");
    EXPECT_EQ(core::photoPlace(50), "Valakra, Hogsby, Sweden");
    EXPECT_EQ(core::photoPlace(31), core::photoPlace(32));
    // Numbers just outside the table, on either side, give an empty place and no error.
    EXPECT_EQ(core::photoPlace(0), "");
    EXPECT_EQ(core::photoPlace(51), "");
    for (int k = 1; k <= core::PictureCount; ++k) {
        EXPECT_FALSE(core::photoPlace(k).empty()) << k;
    }
    EXPECT_EQ(core::photoCaption(40, "J. Doe"), "Ville Morgon, France, photo: J. Doe");
}

TEST(Captions, CreditsTextIsReadLineByLine) {
    // Slot k of the result holds line k, and a slot without a line is empty, as slot 4 is after
    // three lines. In the UTF-8 row the letters b and e are written as escapes because they are
    // hex digits and would otherwise be taken into the escape before them.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        {"plain lines", "A\nB\nC\n", {{1, "A"}, {2, "B"}, {3, "C"}, {4, ""}}},
        {"carriage returns and no final line end", "A\r\nB\r\nC", {{1, "A"}, {2, "B"}, {3, "C"}}},
        {"byte-order mark, UTF-8 kept",
         "\xEF\xBB\xBF\xC3\x85sa \xC3\x96\x62\x65rg\n",
         {{1, "\xC3\x85sa \xC3\x96\x62\x65rg"}}},
        {"an empty line keeps its place", "A\n\nC\n", {{1, "A"}, {2, ""}, {3, "C"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const core::Credits credits = core::parseCredits(c.text);
        for (const auto& [k, credit] : c.expected) {
            EXPECT_EQ(credits[static_cast<std::size_t>(k)], credit) << k;
        }
    }
    std::string sixty;
    for (int k = 1; k <= 60; ++k) {
        sixty += "credit " + std::to_string(k) + "\n";
    }
    // Ten lines more than there are photographs: the surplus must not disturb the last slot in
    // use.
    const core::Credits credits = core::parseCredits(sixty);
    EXPECT_EQ(credits[50], "credit 50");
}

// The place of every photograph, and which rows share their whole caption (place and credit)
// or only their place.
TEST(Captions, EveryRowOfTheCaptionTable) {
    // One element more than there are photographs, with an empty string at 0, so that the
    // photograph number is the index.
    const std::array<const char*, core::PictureCount + 1> places = {
        "",
        "Amboseli, Kenya",
        "Amsterdam, Nederlands",
        "Amsterdam, Nederlands",
        "Boston, USA",
        "Burj al-Arab, Dubai",
        "Flinders Street Station, Melbourne, Australia",
        "Hong Kong, China",
        "Hoover Dam, Black Canyon, USA",
        "Icebergs, Antarctic",
        "Jaigarh Fort, India",
        "Kuala Lumpur, Malaysia",
        "Altiplanic Lagoons, Chile",
        "Iguazu Falls, Brazil",
        "Iguazu Falls, Argentina",
        "Yarra River, Melbourne, Australia",
        "San German, Puerto Rico",
        "Yarrangobilly Cave, Australia",
        "Lake Argentino, Upsala Glacier, Argentina",
        "Petermann Island, Antarctic",
        "Kalmar Castle, Kalmar, Sweden",
        "Oland Bridge, Sweden",
        "Hogsby, Sweden",
        "Machicachirchat, Chile",
        "Ushuaia, Argentina",
        "Montreal, Canada",
        "Edward VII, Montreal, Canada",
        "Auckland, New Zealand",
        "Bangkok, Thailand",
        "Barcelona, Spain",
        "London Bridge, Great Britain",
        "Paris, France",
        "Paris, France",
        "Ponte vecchio, Florence",
        "Rome, Italy",
        "Rotorua, New Zealand",
        "Segovia Castle, Spain",
        "Sidney, Australia",
        "Tokyo, Japan",
        "Tokyo, Japan",
        "Ville Morgon, France",
        "Monte Carlo, Monaco",
        "Grossglockner, Austria",
        "Holmenkollen, Norway",
        "Wolfurt, Austria",
        "Monte Carlo, Monaco",
        "Nice, France",
        "Sankt Moritz, Switzerland",
        "Stream Kraketorpsan, Virserum, Sweden",
        "Drageryd, Hogsby, Sweden",
        "Valakra, Hogsby, Sweden",
    };
    const core::Credits credits = resourceCredits();
    for (int k = 1; k <= core::PictureCount; ++k) {
        SCOPED_TRACE(k);
        const auto row = static_cast<std::size_t>(k);
        EXPECT_EQ(core::photoPlace(k), places[row]);
        EXPECT_EQ(core::photoCaption(k, credits[row]), std::string(places[row]) + ", photo: " + credits[row]);
    }
    const auto caption = [&](int k) { return expectedCaption(k); };
    for (const auto& [a, b] : {std::pair{2, 3}, std::pair{38, 39}, std::pair{41, 45}}) {
        EXPECT_EQ(caption(a), caption(b)) << a << " and " << b;
    }
    EXPECT_EQ(core::photoPlace(31), core::photoPlace(32));
    // Same place but a different credit, so the whole captions must differ.
    EXPECT_NE(caption(31), caption(32));
    // Apart from those pairs every caption is its own.
    std::set<QString> distinct;
    for (int k = 1; k <= core::PictureCount; ++k) {
        distinct.insert(caption(k));
    }
    // Each of the three pairs that share a caption takes one from the count: 50 less 3 leaves 47.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(core::PictureCount - 3));
}

// The compiled-in credits file has one credit for each of the fifty photographs.
TEST(Captions, CompiledInCreditsCoverEveryPhotograph) {
    // Read raw and not through parseCredits, which leaves a missing line as an empty slot and so
    // could not show that the number of lines is exact.
    QFile file(QStringLiteral(":/pictures/credits.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    // Without this, the final line end would give split an empty last entry and the count would be
    // one too high.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), core::PictureCount);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.trimmed().isEmpty());
    }
}

} // namespace
