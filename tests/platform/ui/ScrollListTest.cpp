/*
 * Checks where a scrollable list comes to rest after pointer drags, direct scrollTo calls and
 * scripted scroll events, and which part of it a mask leaves open to presses. The fixture builds
 * one window with a mask, a scroll rect and a tall content object; its tests feed in pointer
 * positions, advance the engine frame by frame and read the offset back from the list and from the
 * content's local position. The last test instead writes a content folder, runs the whole program
 * on it and inspects the dumped objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/support/HeadlessBinary.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// `o`'s element: anchored at `anchor` of its parent's rect, its pivot there, `at` off it.
RectTransform& element(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
    auto& rect = TestEngine::add<RectTransform>(o);
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setPivot(pivot);
    rect.setAnchoredPosition(at);
    rect.setSizeDelta(size);
    return rect;
}

// The offsets are in no sorted order, so the ends of the list, -220 and 115, are neither first nor
// last; the ends and the nearest item have to be found by value.
const std::vector<float> kCarOffsets{115, -220, 0, -110};

/// The car list on a 1280 × 720 canvas: a masked 300 × 333 window in the middle of the canvas
/// (canvas y 193.5 to 526.5) and its content, anchored to the window's top edge, whose own top
/// sits at the window's middle at offset 0. The anchoring puts the content's layout base at
/// 166.5, so rest offsets come out exact only if the list lands them so.
class ScrollListFixture : public ::testing::Test {
protected:
    static constexpr Vec2 kMiddle{640, 360};

    // Members initialise in declaration order and lean on those above them: the window needs the
    // engine, the list and mask need the window, and the content needs the window as its parent.
    TestEngine world;
    PointerInput& pointers = world.engine->system<PointerInput>();
    GameObject& window = world.object("CarList");
    RectTransform& windowRect = element(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 333});
    RectMask& mask = TestEngine::add<RectMask>(window);
    ScrollRect& list = TestEngine::add<ScrollRect>(window);
    GameObject& contentObject = world.object("Content", {}, &window);
    RectTransform& content = element(contentObject, {0.5f, 1}, {0.5f, 1}, {0, -166.5f}, {300, 1000});

    void SetUp() override {
        list.content = &content;
        list.itemOffsets = kCarOffsets;
        ASSERT_EQ(list.offset(), 0);
    }

    /// Drags with pointer 0 from the middle by `dy` over `frames` frames, holds still for
    /// `holdFrames` frames and lets go.
    void dragBy(float dy, int frames, int holdFrames) {
        // The pointer moves in equal steps, so -60 over 10 frames is 6 units a frame and the last
        // step lands exactly on dy. Still frames before the release let the drag's speed die away,
        // so the list goes to the nearest item; with none, the release is a flick.
        pointers.pointerDown(0, kMiddle);
        for (int i = 1; i <= frames; ++i) {
            pointers.pointerMove(0, {kMiddle.x, kMiddle.y + dy * static_cast<float>(i) / static_cast<float>(frames)});
            step();
        }
        for (int i = 0; i < holdFrames; ++i) step();
        pointers.pointerUp(0, {kMiddle.x, kMiddle.y + dy});
    }
    /// Runs long enough for any coast and glide to end.
    void settle() {
        for (int i = 0; i < 500; ++i) step();
    }
    void step() {
        // The extremes are taken after each frame, so an overshoot during a drag, coast or glide
        // is caught even if the list later returns.
        world.frames(1);
        lowest = std::min(lowest, list.offset());
        highest = std::max(highest, list.offset());
    }
    /// Where the game reads the offset.
    float contentY() const { return contentObject.transform().localPosition().y; }

    float lowest = 0, highest = 0;
};

struct DragCase {
    const char* name;
    bool inertia;
    float dy;
    int frames, holdFrames;
    float rest;
};

class ScrollDrag : public ScrollListFixture, public ::testing::WithParamInterface<DragCase> {};

// A drag of -60 ends 50 from -110 and 60 from 0, so -110 wins, while -40 goes back to 0. The flick
// of -150 over 3 frames moves 50 units a frame: with inertia it runs on to -220; without it the
// nearest item is -110, 40 away against 70.
TEST_P(ScrollDrag, ComesToRestExactlyOnAnItemOffsetWithinTheEnds) {
    const DragCase& c = GetParam();
    list.inertia = c.inertia;
    dragBy(c.dy, c.frames, c.holdFrames);
    EXPECT_FALSE(list.isDragging());
    settle();
    EXPECT_EQ(list.offset(), c.rest);
    EXPECT_EQ(contentY(), c.rest);
    EXPECT_EQ(list.velocity(), 0);
    EXPECT_GE(lowest, -220);
    EXPECT_LE(highest, 115);
}

// The car list rests at 115, 0, -110 and -220; halfway marks lie at 57.5, -55 and -165.
INSTANTIATE_TEST_SUITE_P(
    Pointer, ScrollDrag,
    ::testing::Values(DragCase{"DownPastHalfwayRestsOnTheNext", true, -60, 10, 30, -110},
                      DragCase{"ShortDragDownComesBack", true, -40, 10, 30, 0},
                      DragCase{"UpPastHalfwayRestsOnTheNext", true, 60, 10, 30, 115},
                      DragCase{"ShortDragUpComesBack", true, 50, 10, 30, 0},
                      DragCase{"DraggedBeyondTheTopStopsThere", true, 400, 10, 30, 115},
                      DragCase{"DraggedBeyondTheBottomStopsThere", true, -700, 10, 30, -220},
                      DragCase{"FlickCoastsIntoTheEnd", true, -150, 3, 0, -220},
                      DragCase{"FlickWithoutInertiaRestsOnTheNearest", false, -150, 3, 0, -110}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollListFixture, AFlickCoastsOverSeveralItemsAndRestsOnOne) {
    list.itemOffsets.clear();
    for (int i = 0; i <= 20; ++i) list.itemOffsets.push_back(-100.0f * static_cast<float>(i));
    // Two frames of 50 units are about 2500 units a second at 50 frames a second. With speed
    // falling to 0.135 of itself each second, that would carry the list about 1250 units, well
    // short of the end at -2000.
    dragBy(-100, 2, 0);
    EXPECT_LT(list.velocity(), -500) << "let go while moving fast";
    settle();
    EXPECT_LE(list.offset(), -300) << "coasted two items or more past the drag";
    EXPECT_GT(list.offset(), -2000) << "came to rest before the end";
    EXPECT_EQ(std::fmod(list.offset(), 100.0f), 0) << list.offset();
}

TEST_F(ScrollListFixture, CoastingLosesSpeedAtTheDecelerationRateAndAFreeListStopsAnywhere) {
    list.itemOffsets.clear();
    dragBy(300, 3, 0);
    float letGoAt = list.offset();
    float speed = list.velocity();
    ASSERT_GT(speed, 1000);
    // Fifty frames make one second, over which the speed falls to 0.135 of itself. For a speed of
    // 2000 the distance comes to 2000 × 0.865 / 2.002, about 864; summing 50 steps instead of
    // integrating shifts that by roughly 17, inside the tolerance of 20.
    world.frames(50);
    EXPECT_NEAR(list.velocity() / speed, 0.135f, 0.001f);
    // Over its first second a coast covers v(1 - r) / ln(1/r) of continuous motion.
    EXPECT_NEAR(list.offset() - letGoAt, speed * 0.865f / std::log(1 / 0.135f), speed * 0.01f);
    settle();
    // Exponential decay alone would leave a tiny speed after these ten seconds, so an exact 0
    // shows that the coast is cut off once it is slow enough.
    EXPECT_EQ(list.velocity(), 0);
    float stopped = list.offset();
    settle();
    EXPECT_EQ(list.offset(), stopped);
}

struct ScrollToCase {
    const char* name;
    float to, at, rest;
};

class ScrollTo : public ScrollListFixture, public ::testing::WithParamInterface<ScrollToCase> {};

TEST_P(ScrollTo, PutsTheListThereThenGlidesToTheNearestItem) {
    const ScrollToCase& c = GetParam();
    list.scrollTo(c.to);
    // No frame has run yet, so the jump takes effect inside scrollTo itself, already clamped to
    // the ends: 500 becomes 115.
    EXPECT_EQ(list.offset(), c.at);
    EXPECT_EQ(list.velocity(), 0);
    step();
    // A list already on an item has nowhere to glide, so the one-frame checks apply only to the
    // other cases. From 100 towards 115, the first frame must leave it less than 15 away but not
    // yet there.
    if (c.at != c.rest) {
        EXPECT_GT(std::abs(list.offset() - c.at), 0) << "glides";
        EXPECT_LT(std::abs(list.offset() - c.rest), std::abs(c.at - c.rest)) << "towards the rest";
        EXPECT_NE(list.offset(), c.rest) << "does not jump there";
    }
    settle();
    EXPECT_EQ(list.offset(), c.rest);
    EXPECT_EQ(contentY(), c.rest);
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollTo,
                         ::testing::Values(ScrollToCase{"OnAnItem", 115, 115, 115},
                                           ScrollToCase{"BetweenItems", 100, 100, 115},
                                           ScrollToCase{"NearerTheUpperOfTwo", -160, -160, -110},
                                           ScrollToCase{"NearerTheLowerOfTwo", -170, -170, -220},
                                           ScrollToCase{"PastTheEnd", 500, 115, 115}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollListFixture, RestsExactlyOnTheItemOffsetFromAnywhereBetween) {
    // Anchored 0.52 up the window, the content's layout base is 6.66, which no float holds, and
    // the glide leaves the anchored position at odd fractions; every start must still land exactly.
    content.setAnchorMin({0.5f, 0.52f});
    content.setAnchorMax({0.5f, 0.52f});
    for (float start = -219.9f; start < 115; start += 3.7f) {
        list.scrollTo(start);
        settle();
        float offset = list.offset();
        EXPECT_TRUE(std::find(kCarOffsets.begin(), kCarOffsets.end(), offset) != kCarOffsets.end())
            << "from " << start << " came to rest at " << offset;
        EXPECT_EQ(contentY(), offset);
    }
}

TEST_F(ScrollListFixture, OpensWhereAuthoredAndStaysThere) {
    settle();
    EXPECT_EQ(list.offset(), 0);
    EXPECT_EQ(content.anchoredPosition().y, -166.5f);
}

TEST_F(ScrollListFixture, ScrollsWhileTheGameIsPaused) {
    // Frames still run at time scale 0 while scaled time stands still, so the list has to move on
    // unscaled time.
    world.engine->time().setTimeScale(0);
    dragBy(-60, 10, 30);
    settle();
    EXPECT_EQ(list.offset(), -110);
    pointers.scrollObject(window, 100);
    settle();
    EXPECT_EQ(list.offset(), 115);
}

TEST_F(ScrollListFixture, AButtonScrolledOutOfTheWindowCannotBePressed) {
    Recorder& heard = world.recorder("heard");
    // The content's top is at canvas y 360 at offset 0, so 240 below it gives the button a top
    // edge of 120 and, being 100 tall, a bottom edge of 20.
    GameObject& item = world.object("Item", {}, &contentObject);
    element(item, {0.5f, 1}, {0.5f, 1}, {0, -240}, {300, 100});  // canvas y 20 to 120
    auto& button = TestEngine::add<Button>(item);
    button.onPress.bind({&heard, "Add", 1.0f});
    auto tap = [&](Vec2 at) {
        pointers.pointerDown(0, at);
        pointers.pointerUp(0, at);
    };

    tap({640, 76});
    EXPECT_EQ(heard.total, 0) << "the whole button is below the window";
    list.scrollTo(115);  // the button now spans canvas y 135 to 235, the window starts at 193.5
    tap({640, 150});
    EXPECT_EQ(heard.total, 0) << "that part of it is still hidden";
    tap({640, 200});
    EXPECT_EQ(heard.total, 1);
    mask.setEnabled(false);
    tap({640, 150});
    EXPECT_EQ(heard.total, 2) << "without its mask the list hides nothing";
}

TEST(RectMask, ClipsToTheIntersectionOfTheLiveMasksOnTheWayUp) {
    TestEngine world;
    GameObject& outer = world.object("Outer");
    element(outer, {0, 0}, {0, 0}, {0, 0}, {100, 100});  // canvas 0..100 both ways
    GameObject& inner = world.object("Inner", {}, &outer);
    element(inner, {0, 0}, {0, 0}, {50, 20}, {100, 50});  // canvas x 50..150, y 20..70
    GameObject& leaf = world.object("Leaf", {}, &inner);
    element(leaf, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    GameObject& elsewhere = world.object("Elsewhere");
    element(elsewhere, {0, 0}, {0, 0}, {0, 0}, {10, 10});

    EXPECT_EQ(RectMask::clipRectOf(leaf), std::nullopt) << "no mask yet";
    TestEngine::add<RectMask>(outer);
    EXPECT_EQ(RectMask::clipRectOf(outer), (Rect{0, 0, 100, 100})) << "its own mask counts";
    auto& innerMask = TestEngine::add<RectMask>(inner);
    // Rect holds a position and a size: 0..100 both ways cut with x 50..150, y 20..70 leaves x
    // 50..100, y 20..70. The leaf has no mask of its own and takes both from its ancestors.
    EXPECT_EQ(RectMask::clipRectOf(leaf), (Rect{50, 20, 50, 50}));
    innerMask.setEnabled(false);
    EXPECT_EQ(RectMask::clipRectOf(leaf), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(RectMask::clipRectOf(elsewhere), std::nullopt);
}

/// A content folder with one scene holding the car list under a canvas.
class ScriptedScroll : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        std::filesystem::create_directories(dir / "content" / "scenes");
        write("content/project.json", R"({"scenes": ["List"], "canvas": [1280, 720]})");
        // The test below picks components by position, so their order here matters: on the list,
        // RectTransform is 0 and ScrollRect is 2.
        write("content/scenes/List.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "CarList", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [300, 333]}},
                {"type": "RectMask"},
                {"type": "ScrollRect", "fields": {"content": "/Canvas/CarList/Content", "itemOffsets": [0, 115, -110, -220]}}],
              "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 1000]}}]}]}]}]})");
    }
    RunResult run(const std::string& script) {
        write("input.json", script);
        return freerun(save() + "--content " + path("content") + " --seconds 3 --input " + path("input.json") +
                       " --dump " + path("dump.json"));
    }
};

TEST_F(ScriptedScroll, AScrollEventGlidesTheListToItsRestInTheRealGame) {
    RunResult r = run(R"([{"at": 0.5, "scroll": "/Canvas/CarList", "to": 100}])");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The new variable is already in scope in its own initialiser and hides the inherited function
    // of the same name, so `this->` is needed to reach the function.
    auto objects = this->objects("dump.json");
    EXPECT_EQ(objects["/Canvas/CarList/Content"]["components"][0]["fields"]["anchoredPosition"][1], 115.0);
    EXPECT_EQ(objects["/Canvas/CarList"]["components"][2]["fields"]["velocity"], 0.0);

    // The canvas object has no ScrollRect, so nothing takes the event, and the program must exit
    // with code 2 and name the path.
    RunResult wrong = run(R"([{"at": 0.5, "scroll": "/Canvas", "to": 100}])");
    EXPECT_EQ(wrong.exitCode, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("no UI widget at \"/Canvas\" takes this event"), std::string::npos) << wrong.out;
}

}  // namespace
}  // namespace freerun::test
