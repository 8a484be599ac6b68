/*
 * Tests the Text_scroll marquee by stepping frames and reading back its state, label position,
 * text and mask. A text that overflows goes from StartWait, where a shortened text may be shown,
 * through Scroll with the full text to EndWait and, when looping, back again; a text that fits
 * stays in None. The Marquee fixture builds the objects, and nothing is laid out until show
 * activates the label, so tests set their starting options before that call. The last tests drive
 * the same component through the bindings of UI events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/FieldEdit.h"
#include "platform/scenes/EngineFieldContext.h"
#include "platform/scenes/JsonValue.h"
#include "platform/ui/RectMask.h"
#include "script/Menu/Text_scroll.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

using State = Text_scroll::ScrollState;

constexpr const char* ellipsis = "\u2026";
// Both much wider than a 200-unit mask at 20 px.
const std::string longText = "Shutoko C1 inner loop at night, clear sky";
const std::string otherLongText = "Wangan line eastbound towards Daikoku, light rain";

/// A 200 × 40 panel holding a clipping mask stretched over it, and inside the mask a 20 px
/// label with a marquee on it; the label's object stays inactive until `show`.
class Marquee {
public:
    // The label is made inactive before its components are added, so Text_scroll has its text and
    // mask references before the activation that lays it out. The mask's anchors span the panel
    // and add no size of their own, so a test resizes the mask by resizing the panel.
    explicit Marquee(float width = 200) {
        GameObject& panelObject = t.object("Panel");
        panel = &TestEngine::add<RectTransform>(panelObject);
        panel->setSizeDelta({width, 40});
        GameObject& maskObject = t.object("Mask", {}, &panelObject);
        mask = &TestEngine::add<RectTransform>(maskObject);
        mask->setAnchorMin({0, 0});
        mask->setAnchorMax({1, 1});
        mask->setSizeDelta({0, 0});
        TestEngine::add<RectMask>(maskObject);
        labelObject = &t.object("Label", {}, &maskObject);
        labelObject->setActive(false);
        label = &TestEngine::add<RectTransform>(*labelObject);
        text = &TestEngine::add<Text>(*labelObject);
        text->fontSize = 20;
        text->alignment = TextAlignment::MiddleLeft;
        scroll = &TestEngine::add<Text_scroll>(*labelObject);
        scroll->textArea = text;
        scroll->maskArea = mask;
    }

    /// Puts the authored text on the label and activates it, which lays it out.
    void show(const std::string& authored) {
        text->setText(authored);
        labelObject->setActive(true);
    }
    void frames(int n, double dt = 0.25) { t.frames(n, dt); }
    /// Runs quarter-second frames until the marquee is in `state`; false if it never gets there.
    bool until(State state) {
        // The cap of 400 frames is 100 seconds of game time, so a state that is never reached
        // fails the test instead of hanging it. The state is tested before each step, so a marquee
        // that is already there is not moved on.
        for (int i = 0; i < 400 && scroll->State() != state; ++i) t.frames(1, 0.25);
        return scroll->State() == state;
    }

    float x() const { return label->anchoredPosition().x; }
    float maskWidth() const { return mask->rect().width; }
    float widthOf(const std::string& s) const { return text->candidateWidth(s); }
    // Looks the field up by name in the component's field table and narrows the number to float,
    // the type the expectations compare in.
    float kept(const char* field) const { return static_cast<float>(scroll->table().field(field)->get(*scroll).asNumber()); }
    float waited() const { return kept("scrollWaitTime_"); }
    float finish() const { return kept("finishAnchorPointX_"); }

    TestEngine t;
    RectTransform* panel = nullptr;
    RectTransform* mask = nullptr;
    GameObject* labelObject = nullptr;
    RectTransform* label = nullptr;
    Text* text = nullptr;
    Text_scroll* scroll = nullptr;
};

// Anchors at opposite corners with zero offsets make the label's rectangle equal to the mask's at
// whatever size the mask has, so the check needs no widths.
void expectStretchedOverMask(const Marquee& m) {
    EXPECT_EQ(m.label->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(m.label->anchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(m.label->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(m.label->offsetMax(), (Vec2{0, 0}));
}

struct FitCase {
    Text_scroll::LimitType limit;
    const char* text;
    float maskWidth;
};

class FittingText : public ::testing::TestWithParam<FitCase> {};

// Forty quarter-second frames are 10 seconds, well past the 3-second start wait, so a marquee
// started by mistake would show up. The lower right alignment would give away one that was forced
// left.
TEST_P(FittingText, StaysAsAuthoredAndNeverMoves) {
    Marquee m(GetParam().maskWidth);
    m.scroll->limitType = GetParam().limit;
    m.text->alignment = TextAlignment::LowerRight;
    m.show(GetParam().text);
    m.frames(40);
    EXPECT_EQ(m.scroll->State(), State::None);
    EXPECT_EQ(m.text->text, GetParam().text);
    EXPECT_EQ(m.text->alignment, TextAlignment::LowerRight);
    EXPECT_EQ(m.x(), 0);
    expectStretchedOverMask(m);
    EXPECT_FLOAT_EQ(m.maskWidth(), GetParam().maskWidth);
}

INSTANTIATE_TEST_SUITE_P(Table, FittingText, ::testing::Values(
    FitCase{Text_scroll::LimitType::ParentRect, "Lap 2", 200},
    FitCase{Text_scroll::LimitType::ParentRect, "", 200},
    // Exactly characterLimit (8) characters do not overflow, however wide they are.
    FitCase{Text_scroll::LimitType::WordCount, "WWWWWWWW", 30},
    // 8 UTF-16 units in 10 bytes and 7 code points.
    FitCase{Text_scroll::LimitType::WordCount, "C1 \xF0\x9F\x9A\x97 Lo", 200}));

TEST(TextScroll, WithoutTrailingTextScrollsTheFullTextInALoop) {
    Marquee m;
    m.scroll->abbreviationLastText = "";
    m.show(longText);
    const float full = m.widthOf(longText);
    ASSERT_GT(full, 250);

    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_EQ(m.text->text, longText);
    EXPECT_FLOAT_EQ(m.label->rect().width, full) << "a strip as wide as the text";
    // With both anchors and the pivot at the left edge, x is the distance of the text's head from
    // the mask's left edge: 0 at the start and negative once the head has scrolled out.
    EXPECT_EQ(m.label->anchorMax(), (Vec2{0, 1}));
    EXPECT_EQ(m.label->pivot(), (Vec2{0, 0.5f}));
    EXPECT_FLOAT_EQ(m.label->rect().height, 40);
    // Eleven frames of 0.25 s stop at 2.75 s, one short of the 3-second wait, and the twelfth
    // completes it. The activation itself adds no time.
    m.frames(11);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_FLOAT_EQ(m.waited(), 2.75f);
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::Scroll) << "3 s at the head";
    // The finish is the mask's width minus the text's: a 350-unit text in a 200-unit mask would
    // end at x = -150.
    EXPECT_FLOAT_EQ(m.finish(), 200 - full);

    m.frames(4, 1);
    EXPECT_FLOAT_EQ(m.x(), -100) << "25 units per second";
    ASSERT_TRUE(m.until(State::EndWait));
    EXPECT_FLOAT_EQ(m.x(), 200 - full) << "stops where the end meets the mask's right edge";
    // The end wait counts from zero when the state is entered, so three frames reach 0.75 s and
    // the fourth reaches the full second.
    m.frames(3);
    EXPECT_EQ(m.scroll->State(), State::EndWait);
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::StartWait) << "1 s at the end, then over again";
    EXPECT_EQ(m.x(), 0);
    EXPECT_FLOAT_EQ(m.maskWidth(), 200) << "nothing abbreviated, the mask as it was";
    EXPECT_EQ(m.text->text, longText);
}

class Abbreviation : public ::testing::TestWithParam<std::string> {};

TEST_P(Abbreviation, IsTheLongestHeadThatFitsAndTheFullTextScrolls) {
    const std::string& full = GetParam();
    Marquee m;
    m.show(full);
    ASSERT_EQ(m.scroll->State(), State::StartWait);
    const std::string shown = m.text->text;
    ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
    // The ellipsis takes three bytes in UTF-8, so its size in bytes, not in characters, is cut
    // off.
    std::string head = shown.substr(0, shown.size() - std::string(ellipsis).size());
    ASSERT_TRUE(full.starts_with(head)) << shown;
    EXPECT_LE(m.widthOf(shown), 200) << shown;
    // Together with the limit above, this pins the cut from both sides. Taking one more byte adds
    // one character because the test texts are ASCII.
    EXPECT_GE(m.widthOf(full.substr(0, head.size() + 1) + ellipsis), 200) << "one more character would not fit";
    EXPECT_FLOAT_EQ(m.maskWidth(), 200) << "the width rule never resizes the mask";

    // Twelve quarter seconds use up the start wait. Scrolling then swaps in the full text, so the
    // finish has to be measured from that text and not from the abbreviation.
    m.frames(12);
    ASSERT_EQ(m.scroll->State(), State::Scroll);
    EXPECT_EQ(m.text->text, full);
    EXPECT_FLOAT_EQ(m.finish(), 200 - m.widthOf(full));
    ASSERT_TRUE(m.until(State::EndWait));
    EXPECT_EQ(m.text->text, full);
    m.frames(4);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_EQ(m.text->text, shown);
}

// The first estimate comes from the average character width: a narrow head is first guessed
// too short and a wide head too long.
INSTANTIATE_TEST_SUITE_P(Table, Abbreviation, ::testing::Values(
    longText,
    "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"));

// Not even the trailing text fits in 60 units, so no head can be cut to go before it, and the
// label gets the whole text followed by the trailing text.
TEST(TextScroll, ATrailingTextWiderThanTheMaskIsAppendedToTheFullText) {
    Marquee m(60);
    m.scroll->abbreviationLastText = " (continued on the next page)";
    m.show("Daikoku parking area");
    EXPECT_EQ(m.text->text, "Daikoku parking area (continued on the next page)");
}

struct AlignmentCase {
    TextAlignment authored, scrolled;
};

class OverflowAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(OverflowAlignment, IsForcedLeftOnTheSameRowAndRestoredWhenATextFits) {
    Marquee m;
    m.text->alignment = GetParam().authored;
    m.show(longText);
    EXPECT_EQ(m.text->alignment, GetParam().scrolled);
    // The second overflowing text is laid out while the label already has the forced left
    // alignment. If that were taken for the authored one, the text that fits below would get the
    // wrong alignment back.
    m.scroll->SetText(otherLongText);
    EXPECT_EQ(m.text->alignment, GetParam().scrolled);
    m.scroll->SetText("Lap 3");
    EXPECT_EQ(m.text->alignment, GetParam().authored);
    EXPECT_EQ(m.scroll->State(), State::None);
    expectStretchedOverMask(m);
}

INSTANTIATE_TEST_SUITE_P(Table, OverflowAlignment, ::testing::Values(
    AlignmentCase{TextAlignment::UpperCenter, TextAlignment::UpperLeft},
    AlignmentCase{TextAlignment::UpperRight, TextAlignment::UpperLeft},
    AlignmentCase{TextAlignment::MiddleCenter, TextAlignment::MiddleLeft},
    AlignmentCase{TextAlignment::MiddleRight, TextAlignment::MiddleLeft},
    AlignmentCase{TextAlignment::LowerLeft, TextAlignment::LowerLeft},
    AlignmentCase{TextAlignment::LowerCenter, TextAlignment::LowerLeft}));

struct NarrowingCase {
    TextAlignment alignment;
    float leftShare;  // of the spare width, taken off the mask's left side
};

class WordCountMask : public ::testing::TestWithParam<NarrowingCase> {};

// The text has nine characters, one over the limit of 8, so eight are kept and the ellipsis is
// added, whatever their widths are.
TEST_P(WordCountMask, ShrinksToTheAbbreviationOnTheAlignmentsSide) {
    Marquee m;
    m.scroll->limitType = Text_scroll::LimitType::WordCount;
    m.text->alignment = GetParam().alignment;
    m.show("ABCDEFGHW");
    EXPECT_EQ(m.text->text, std::string("ABCDEFGH") + ellipsis);
    const float shown = m.widthOf(m.text->text), spare = 200 - shown;
    EXPECT_FLOAT_EQ(m.maskWidth(), shown);
    // The mask is stretched over the panel, so its offsets are just what was taken off each side.
    // With 100 units to spare and a share of 0.5, the left offset is 50 and the right one -50; a
    // share of 1 gives 100 and 0.
    EXPECT_NEAR(m.mask->offsetMin().x, spare * GetParam().leftShare, 1e-3);
    EXPECT_NEAR(m.mask->offsetMax().x, -spare * (1 - GetParam().leftShare), 1e-3);
    EXPECT_EQ(m.mask->offsetMin().y, 0);

    m.frames(12);
    ASSERT_EQ(m.scroll->State(), State::Scroll);
    EXPECT_EQ(m.text->text, "ABCDEFGHW");
    EXPECT_FLOAT_EQ(m.finish(), shown - m.widthOf("ABCDEFGHW")) << "scrolls inside the narrowed mask";

    m.scroll->SetText("Lap 4");
    EXPECT_FLOAT_EQ(m.maskWidth(), 200) << "a text that fits gives the mask back";
    EXPECT_EQ(m.mask->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(m.mask->offsetMax(), (Vec2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Table, WordCountMask, ::testing::Values(
    NarrowingCase{TextAlignment::UpperLeft, 0},
    NarrowingCase{TextAlignment::MiddleCenter, 0.5f},
    NarrowingCase{TextAlignment::LowerRight, 1}));

// Eight wide letters and an ellipsis need more than 60 units at 20 px. The mask may shrink to the
// abbreviation but not grow to it, so it keeps its width and clips the text.
TEST(TextScroll, WordCountNeverWidensTheMask) {
    Marquee m(60);
    m.scroll->limitType = Text_scroll::LimitType::WordCount;
    m.show("WWWWWWWWW");
    EXPECT_EQ(m.text->text, std::string("WWWWWWWW") + ellipsis);
    EXPECT_FLOAT_EQ(m.maskWidth(), 60);
}

TEST(TextScroll, WordCountCutsAtCodePointBoundaries) {
    Marquee m;
    m.scroll->limitType = Text_scroll::LimitType::WordCount;
    // A limit of 4 falls between the two UTF-16 units of the car sign. The sign is dropped whole,
    // which leaves three units rather than half a character.
    m.scroll->characterLimit = 4;
    m.show("C1 \xF0\x9F\x9A\x97 Loop");  // the car sign is units 4 and 5
    EXPECT_EQ(m.text->text, std::string("C1 ") + ellipsis);
}

// A full stop is narrower than the ellipsis, so the mask, shrunk to the abbreviation, is wider
// than the full text. The finish then lies to the right of the start, where a scroll to the left
// would never arrive, so the marquee goes there in one step.
TEST(TextScroll, AFullTextNarrowerThanTheMaskJumpsToItsEndAtOnce) {
    Marquee m;
    m.scroll->limitType = Text_scroll::LimitType::WordCount;
    m.scroll->scrollStartWaitTime = 0;
    m.show("ABCDEFGH.");
    const float full = m.widthOf("ABCDEFGH.");
    ASSERT_LT(full, m.maskWidth()) << "the full text is narrower than its abbreviation";

    // A wait of 0 still takes one frame to leave, and that frame does not move the text.
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::Scroll) << "no start wait: scrolling from the first step";
    EXPECT_EQ(m.x(), 0);
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::EndWait);
    EXPECT_FLOAT_EQ(m.x(), m.maskWidth() - full);
    EXPECT_GT(m.x(), 0) << "right-aligned in the mask";
}

// scrollTime is left at its default, which the steps show to be 2 seconds: the first frame only
// leaves the zero start wait, the second covers half the way and the third ends it. Texts of
// different widths therefore move at different speeds.
TEST(TextScroll, UnderTheTimeRuleEveryScrollTakesScrollTime) {
    for (const std::string& s : {longText, otherLongText + ", then the Bayshore route"}) {
        Marquee m;
        m.scroll->abbreviationLastText = "";
        m.scroll->speedType = Text_scroll::SpeedType::Time;
        m.scroll->scrollStartWaitTime = 0;
        m.show(s);
        m.frames(1, 1);
        ASSERT_EQ(m.scroll->State(), State::Scroll);
        m.frames(1, 1);
        EXPECT_EQ(m.scroll->State(), State::Scroll) << s;
        EXPECT_FLOAT_EQ(m.x(), m.finish() / 2) << s;
        m.frames(1, 1);
        EXPECT_EQ(m.scroll->State(), State::EndWait) << s;
        EXPECT_FLOAT_EQ(m.x(), m.finish()) << s;
    }
}

TEST(TextScroll, WithoutLoopHoldsTheEndUntilSetLoopAndRestartsAFinishedMarquee) {
    Marquee m;
    m.scroll->isLoop = false;
    m.show(longText);
    ASSERT_TRUE(m.until(State::EndWait));
    // Ten seconds pass, but the waited time stops at the length of the end wait instead of
    // growing, so one more step is enough once looping is back on.
    m.frames(40);
    EXPECT_EQ(m.scroll->State(), State::EndWait);
    EXPECT_FLOAT_EQ(m.waited(), 1) << "held at the end wait";
    EXPECT_TRUE(m.scroll->IsPossibleNextState());

    m.scroll->SetLoop(true);
    EXPECT_EQ(m.scroll->State(), State::EndWait) << "looping again starts with the next step";
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::StartWait);

    // The finished state is entered by hand here, and frames alone do not leave it even though
    // looping is on.
    m.scroll->UpdateState(State::ScrollFinish, 0, true);
    ASSERT_EQ(m.scroll->State(), State::ScrollFinish);
    m.frames(40);
    EXPECT_EQ(m.scroll->State(), State::ScrollFinish);
    m.scroll->SetLoop(true);
    EXPECT_EQ(m.scroll->State(), State::ScrollFinish) << "already looping: no change";
    // It takes a change from not looping to looping to restart a finished marquee, hence the
    // switch off and on again.
    m.scroll->SetLoop(false);
    m.scroll->SetLoop(true);
    EXPECT_EQ(m.scroll->State(), State::StartWait) << "restarts at once";
    EXPECT_EQ(m.waited(), 0);
}

TEST(TextScroll, HoldsStillWhileTheGameIsPaused) {
    Marquee m;
    m.show(longText);
    m.frames(2);
    m.t.engine->time().setTimeScale(0);
    // With a time scale of 0 frames still run but bring no game time. At normal speed these 40
    // would be 10 seconds and would end the start wait.
    m.frames(40);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_FLOAT_EQ(m.waited(), 0.5f);
    m.t.engine->time().setTimeScale(1);
    ASSERT_TRUE(m.until(State::Scroll));
    // Two seconds at 25 units each give -50, which has to survive the pause; one more second then
    // gives -75.
    m.frames(2, 1);
    m.t.engine->time().setTimeScale(0);
    m.frames(40);
    EXPECT_EQ(m.scroll->State(), State::Scroll);
    EXPECT_FLOAT_EQ(m.x(), -50);
    m.t.engine->time().setTimeScale(1);
    m.frames(1, 1);
    EXPECT_FLOAT_EQ(m.x(), -75);
}

TEST(TextScroll, AResizedMaskRebuildsTheAbbreviationAndCarriesTheStateOver) {
    Marquee m;
    m.show(longText);
    const std::string wide = m.text->text;
    m.frames(4);
    // One second has been waited before the resize. The next frame lays the text out again and
    // then counts its own quarter second, which makes 1.25.
    m.panel->setSizeDelta({150, 40});
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_FLOAT_EQ(m.waited(), 1.25f) << "the second already waited counts";
    EXPECT_LT(m.text->text.size(), wide.size());
    EXPECT_LE(m.widthOf(m.text->text), 150);

    ASSERT_TRUE(m.until(State::Scroll));
    m.frames(2, 1);
    m.panel->setSizeDelta({170, 40});
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::Scroll);
    // Unlike the waited time, the distance scrolled is not carried over. Nothing is left of the
    // two seconds before the resize, and x holds just this frame's quarter second, -6.25.
    EXPECT_FLOAT_EQ(m.x(), -25 * 0.25f) << "the scroll starts again from the head";
    EXPECT_FLOAT_EQ(m.finish(), 170 - m.widthOf(longText));
}

TEST(TextScroll, AResizedParentKeepsAWordCountMaskAtTheAbbreviationsWidth) {
    Marquee m;
    m.scroll->limitType = Text_scroll::LimitType::WordCount;
    m.show("ABCDEFGHW");
    const std::string abbreviated = m.text->text;
    const float shown = m.widthOf(abbreviated);
    ASSERT_TRUE(m.until(State::EndWait));
    m.frames(2);
    m.panel->setSizeDelta({300, 40});
    m.frames(1);
    EXPECT_FLOAT_EQ(m.maskWidth(), shown);
    // With the label left aligned, all the spare width comes off the mask's right side: a 150-unit
    // abbreviation in the 300-unit panel needs an offset of 150 - 300 = -150.
    EXPECT_NEAR(m.mask->offsetMax().x, shown - 300, 1e-3);
    EXPECT_EQ(m.scroll->State(), State::EndWait);
    // Half a second before the resize and this frame's quarter make 0.75, so the next frame
    // completes the end wait.
    EXPECT_FLOAT_EQ(m.waited(), 0.75f);
    EXPECT_EQ(m.text->text, abbreviated) << "the rest of the end wait shows the head";
    EXPECT_EQ(m.x(), 0);
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::StartWait);

    // Narrowed by as much as before, the mask would have no width left.
    m.panel->setSizeDelta({120, 40});
    // The old right offset must not be carried to the smaller panel: a 150-unit abbreviation would
    // leave the mask 120 - 150 = -30 wide. The layout has to start again from the panel's full
    // width.
    ASSERT_LT(120 - (300 - shown), 0);
    m.frames(1);
    EXPECT_FLOAT_EQ(m.maskWidth(), 120) << "laid out again at the parent's width, and not widened";
    EXPECT_EQ(m.scroll->State(), State::StartWait);
}

TEST(TextScroll, WithoutAutoUpdateOnlyTheCallersStepsCount) {
    Marquee m;
    m.scroll->IsAutoUpdate = false;
    m.show(longText);
    const std::string abbreviated = m.text->text;
    m.panel->setSizeDelta({120, 40});
    m.frames(40);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_EQ(m.waited(), 0);
    EXPECT_EQ(m.text->text, abbreviated) << "a resize waits for a step";

    // A step by the caller first deals with the pending resize and then adds its time. The 5
    // seconds count as 3, since the waited time is capped at the length of the wait.
    m.scroll->UpdateState(State::StartWait, 5, false);
    EXPECT_LE(m.widthOf(m.text->text), 120);
    EXPECT_EQ(m.scroll->State(), State::StartWait) << "no change without isAutoChange";
    EXPECT_FLOAT_EQ(m.waited(), 3);
    // Naming another state enters it and spends the given time there: 2 s at 25 units per second.
    m.scroll->UpdateState(State::Scroll, 2, false);
    EXPECT_EQ(m.scroll->State(), State::Scroll) << "a different state is entered";
    EXPECT_FLOAT_EQ(m.x(), -50);
    m.scroll->ResetTime();
    EXPECT_EQ(m.x(), 0);
    m.scroll->UpdateState(State::None, 0, false);
    EXPECT_EQ(m.scroll->State(), State::Scroll) << "a caller cannot stop a marquee";
}

TEST(TextScroll, LaysOutTextSetWhileInactiveOnTheNextActivation) {
    Marquee m;
    m.show("Lap 1");
    m.labelObject->setActive(false);
    // On an inactive label the new text is stored but not laid out, so no state is entered and the
    // frames below have nothing to advance.
    m.scroll->SetText(longText);
    EXPECT_EQ(m.text->text, longText) << "on the label at once";
    EXPECT_EQ(m.scroll->State(), State::None);
    m.frames(4);
    EXPECT_EQ(m.scroll->State(), State::None);
    m.labelObject->setActive(true);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_TRUE(m.text->text.ends_with(ellipsis));
}

TEST(TextScroll, RetriesTheLayoutEachFrameUntilTheMaskHasAWidth) {
    // A mask without width gives nothing to fit the text to, so the marquee stays in None and
    // tries again in later frames.
    Marquee m(0);
    m.show(longText);
    m.frames(3);
    EXPECT_EQ(m.scroll->State(), State::None);
    m.panel->setSizeDelta({200, 40});
    m.frames(1);
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_FLOAT_EQ(m.waited(), 0.25f) << "laid out and stepped in the same frame";
}

TEST(TextScroll, RunTimeEditsLayTheTextOutAgain) {
    Marquee m;
    m.show(longText);
    // The edit acts at once, with no frame in between. The new rule keeps the first eight
    // characters, which are seven letters and the space after them.
    editField(*m.scroll, "limitType", Value("WordCount"));
    EXPECT_EQ(m.text->text, std::string("Shutoko ") + ellipsis);
    EXPECT_LT(m.maskWidth(), 200);
    // The text's 41 characters are within the new limit, so it fits under the character rule
    // although it is wider than the mask.
    editField(*m.scroll, "characterLimit", Value(100));
    EXPECT_EQ(m.scroll->State(), State::None);
    EXPECT_EQ(m.text->text, longText);
    EXPECT_FLOAT_EQ(m.maskWidth(), 200);
}

// An edit to be refused. `message` has to appear somewhere in the error text, which may say more
// around it.
struct BadEdit {
    const char* field;
    Value value;
    const char* message;
};

TEST(TextScroll, RefusesUnknownNamesAndValuesBelowTheirMinimum) {
    Marquee m;
    m.show(longText);
    for (const BadEdit& e : {BadEdit{"limitType", "Words", "expected a limit type (ParentRect, WordCount), got \"Words\""},
                             BadEdit{"speedType", 1, "expected a speed type (Speed, Time), got an integer"},
                             BadEdit{"characterLimit", 0, "must be at least 1, got 0"},
                             BadEdit{"scrollSpeed", 0.5, "must be at least 1, got 0.5"},
                             BadEdit{"scrollTime", 0.05, "must be at least 0.1, got 0.05"},
                             BadEdit{"scrollStartWaitTime", -1, "must be at least 0, got -1"},
                             BadEdit{"scrollEndWaitTime", "1", "expected a number"}}) {
        // Taken before the edit and compared after it, so a value that is reported as refused but
        // stored anyway is caught.
        Value before = m.scroll->table().field(e.field)->get(*m.scroll);
        try {
            editField(*m.scroll, e.field, e.value);
            ADD_FAILURE() << e.field << " accepted";
        } catch (const FieldError& error) {
            EXPECT_NE(std::string(error.what()).find(e.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(m.scroll->table().field(e.field)->get(*m.scroll), before) << e.field << " kept";
    }
    editField(*m.scroll, "scrollTime", Value(0.1));
    EXPECT_FLOAT_EQ(m.scroll->scrollTime, 0.1f) << "the minimum itself is allowed";
    // The State field reads as the state's name. No frame has run since the text was shown, so it
    // is still the first one.
    EXPECT_EQ(m.scroll->table().field("State")->get(*m.scroll), Value("StartWait"));
}

}  // namespace
}  // namespace freerun::test

namespace freerun::test {
namespace {

/// References resolve to the objects of the open scenes, as bindings do once a scene is open.
class OpenScenes final : public EngineFieldContext {
public:
    using EngineFieldContext::EngineFieldContext;
    GameObject* resolveObject(const std::string& path) const override { return engine_.find(path); }
};

/// The bindings of a UI event as a scene file writes them, read the way the loader reads them.
Event bound(Marquee& m, const std::string& bindings) {
    Event event;
    // The context is a temporary that ends with this statement, so the objects a binding names
    // must exist before `bound` is called.
    FieldCodec<Event>::decode(valueFromJson(nlohmann::json::parse(bindings)), event, OpenScenes(*m.t.engine));
    return event;
}

// `arg` goes into the JSON as it stands, so a string has to bring its own quotes, and an empty
// `arg` leaves the key out. The path matches the objects the Marquee fixture builds. For SetLoop
// and false the entry ends in "operation": "SetLoop", "arg": false.
std::string binding(const std::string& operation, const std::string& arg = "") {
    return R"([{"object": "/Panel/Mask/Label", "component": "Text_scroll", "operation": ")" + operation + "\"" +
           (arg.empty() ? "" : ", \"arg\": " + arg) + "}]";
}

TEST(TextScroll, EveryOperationCanBeBoundToAUiEvent) {
    Marquee m;
    m.show("Short");

    bound(m, binding("SetText", "\"" + longText + "\"")).fire();
    EXPECT_EQ(m.scroll->State(), State::StartWait);
    EXPECT_NE(m.text->text, "Short");

    // The array gives the arguments in the order of UpdateState's parameters. Half a second at 25
    // units per second moves the text off 0, which gives ResetTime something to undo.
    bound(m, binding("UpdateState", R"(["Scroll", 0.5, false])")).fire();
    EXPECT_EQ(m.scroll->State(), State::Scroll);
    bound(m, binding("ResetTime")).fire();
    EXPECT_EQ(m.x(), 0) << "a scroll starts over";
    bound(m, binding("IsPossibleNextState")).fire();
    EXPECT_EQ(m.scroll->State(), State::Scroll) << "a question changes nothing";

    bound(m, binding("SetLoop", "false")).fire();
    EXPECT_FALSE(m.scroll->isLoop);
    // IsAutoUpdate is a data member, yet it is bound like an operation, with its new value as the
    // argument.
    bound(m, binding("IsAutoUpdate", "false")).fire();
    EXPECT_FALSE(m.scroll->IsAutoUpdate);

    // Bound without an argument, a flag takes a toggle's value.
    Event toggled = bound(m, binding("SetLoop"));
    toggled.fire(1.0f);
    EXPECT_TRUE(m.scroll->isLoop);
    toggled.fire(0.0f);
    EXPECT_FALSE(m.scroll->isLoop);
}

// The errors come from decoding the binding. No event is fired here, so a binding that does not
// suit is refused when it is read and not at the first click.
TEST(TextScroll, BindingsWithArgumentsThatDoNotSuitAreRefused) {
    Marquee m;
    for (auto [operation, arg, problem] : {
             std::tuple{"SetText", "", "operation \"SetText\" needs an \"arg\""},
             std::tuple{"SetText", "3", "\"arg\": expected a string, got an integer"},
             std::tuple{"UpdateState", R"(["Scroll", 0.5])", "\"arg\": expected an array of 3 arguments"},
             std::tuple{"UpdateState", R"(["Sideways", 0.5, true])", "\"arg\": argument 1: "},
             std::tuple{"ResetTime", "1", "operation \"ResetTime\" takes no argument"},
         }) {
        try {
            bound(m, binding(operation, arg));
            ADD_FAILURE() << operation << " " << arg;
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace freerun::test
