/*
 * Builds small canvases and checks the quads they turn into: their order, place, clip, colour and
 * number. Most tests call the static CanvasDrawList::of, which takes only the engine; two keep a
 * CanvasDrawList and call update on it again and again, to show that quads held between frames
 * don't go stale. Expected positions are in canvas units with y upwards, worked out from the rects
 * given to CanvasScene::element. Frames are run only where time has to pass, so the other changes
 * must show in the very next list.
 */
#include <gtest/gtest.h>

#include "platform/render/CanvasDrawList.h"
#include "platform/ui/Appear.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/CanvasProject.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// An 800 × 600 canvas whose elements are placed by their lower-left corner.
struct CanvasScene {
    // Declared before `canvas`, because members are initialised in order and the reference below
    // is made from it.
    TestEngine world{"", canvasProject()};
    GameObject& canvas = world.object("Canvas");

    CanvasScene() { TestEngine::add<Canvas>(canvas); }

    // With anchors and pivot all at (0, 0), the anchored position is the offset from the parent's
    // lower-left corner to the element's own. `at` is given in canvas units even for a child, so
    // the parent's corner is taken off: a bar at (150, 150) in a panel at (100, 100) is set to
    // (50, 50). The parent must have its RectTransform already, as one made by this method does.
    GameObject& element(const std::string& name, Rect at, GameObject* parent = nullptr) {
        GameObject& o = world.object(name, {}, parent ? parent : &canvas);
        auto& rect = TestEngine::add<RectTransform>(o);
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(at.min());
        rect.setSizeDelta(at.size());
        if (parent) {
            // Children here are placed in the canvas by the same corner as their parent.
            rect.setAnchoredPosition({at.x - parent->getComponent<RectTransform>()->canvasRect().x,
                                      at.y - parent->getComponent<RectTransform>()->canvasRect().y});
        }
        return o;
    }
};

TEST(CanvasDrawList, DrawsImagesSliderFillsAndTextBackToFrontThroughTheirClip) {
    CanvasScene s;
    GameObject& panel = s.element("Panel", {100, 100, 400, 200});
    TestEngine::add<Image>(panel).color = {0.1f, 0.1f, 0.1f, 1};
    TestEngine::add<RectMask>(panel);
    GameObject& bar = s.element("Bar", {150, 150, 200, 20}, &panel);
    auto& slider = TestEngine::add<Slider>(bar);
    // The bar has no Image, so the fill is its only quad: 0.25 of its 200 width is 50.
    slider.setValue(0.25f);
    GameObject& label = s.element("Label", {100, 250, 400, 40}, &panel);
    auto& text = TestEngine::add<Text>(label);
    text.text = "Hi";
    text.fontSize = 20;
    text.alignment = TextAlignment::MiddleCenter;
    GameObject& hidden = s.element("Hidden", {0, 0, 50, 50});
    TestEngine::add<Image>(hidden);
    hidden.setActive(false);

    auto quads = CanvasDrawList::of(*s.world.engine);
    ASSERT_EQ(quads.size(), 4u) << "the panel, the slider's fill and two glyphs; nothing of the hidden image";
    EXPECT_EQ(quads[0].rect, (Rect{100, 100, 400, 200}));
    EXPECT_EQ(quads[0].clip, (Rect{100, 100, 400, 200})) << "a mask clips its own image too";
    EXPECT_EQ(quads[1].rect, (Rect{150, 150, 50, 20})) << "a quarter of the bar";
    EXPECT_EQ(quads[1].clip, (Rect{100, 100, 400, 200}));
    ASSERT_EQ(quads[2].kind, CanvasQuad::Kind::Glyph);
    // The box runs from x = 100 to 500, so its centre is 300, and the first glyph starts half the
    // text's width to the left of that.
    EXPECT_NEAR(quads[2].origin.x, 300 - text.preferredWidth() / 2, 1e-3) << "centred in its box";
    EXPECT_GT(quads[3].origin.x, quads[2].origin.x);
    EXPECT_EQ(quads[3].origin.y, quads[2].origin.y) << "one baseline";
    // The box spans y = 250 to 290 with its middle at 270; the origin lies on the baseline, in the
    // lower half.
    EXPECT_GT(quads[2].origin.y, 250);
    EXPECT_LT(quads[2].origin.y, 270) << "below the middle of the box, the glyphs rising above it";
}

TEST(CanvasDrawList, PutsADrawingsShapesAroundTheCentreOfItsRect) {
    CanvasScene s;
    // The centre of this rect is (200, 250), and a drawing's own (0, 0) falls there. The stroke
    // from -10 to 10, 4 wide, therefore covers x 190 to 210 and y 248 to 252, and the triangle's
    // corner (0, 10) lands on (200, 260).
    GameObject& map = s.element("Map", {100, 200, 200, 100});
    auto& drawing = TestEngine::add<Drawing>(map);
    drawing.stroke({-10, 0}, {10, 0}, 4, {1, 0, 0, 1});
    drawing.triangle({0, 0}, {0, 10}, {5, 0}, {0, 1, 0, 1});

    auto quads = CanvasDrawList::of(*s.world.engine);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].kind, CanvasQuad::Kind::Shape);
    EXPECT_EQ(quads[0].corners[0], (Vec2{190, 252})) << "the stroke's corners, 2 units either side of its line";
    EXPECT_EQ(quads[0].corners[2], (Vec2{210, 248}));
    EXPECT_EQ(quads[1].corners[1], (Vec2{200, 260}));
    EXPECT_EQ(quads[1].corners[3], quads[1].corners[2]) << "a triangle repeats its last corner";

    drawing.clear();
    EXPECT_TRUE(CanvasDrawList::of(*s.world.engine).empty());
}

TEST(CanvasDrawList, LaysATextOutOnlyWhenItChanges) {
    CanvasScene s;
    auto& text = TestEngine::add<Text>(s.element("Label", {0, 0, 400, 40}));
    text.text = "Lap";
    text.fontSize = 20;
    // Drawn once before the count is read, so that the first layout is already in the baseline.
    // The counter is static, which is why the test compares with a baseline and not with fixed
    // numbers.
    const std::size_t glyphs = CanvasDrawList::of(*s.world.engine).size();
    const long long layouts = Text::layoutCount();
    CanvasDrawList::of(*s.world.engine);
    CanvasDrawList::of(*s.world.engine);
    EXPECT_EQ(Text::layoutCount(), layouts) << "drawn again as it was";
    // Assigned straight to the field, with no setter to announce it, so the change has to be
    // noticed while the list is being made.
    text.text = "Laps";
    EXPECT_EQ(CanvasDrawList::of(*s.world.engine).size(), glyphs + 1);
    EXPECT_EQ(Text::layoutCount(), layouts + 1);
}

TEST(CanvasDrawList, CanvasesDrawInHierarchyOrderWhateverOrderTheyCameOnIn) {
    CanvasScene s;
    TestEngine::add<Image>(s.element("Back", {0, 0, 10, 10})).color = {1, 0, 0, 1};
    // No frame runs between this and the list below, so the destroyed image has to be skipped
    // before any end-of-frame work could remove it.
    TestEngine::add<Image>(s.element("Gone", {0, 0, 10, 10})).gameObject().destroy();
    GameObject& front = s.world.object("Front");
    auto& frontCanvas = TestEngine::add<Canvas>(front);
    GameObject& top = s.world.object("Top", {}, &front);
    TestEngine::add<RectTransform>(top);
    TestEngine::add<Image>(top).color = {0, 0, 1, 1};
    auto& backCanvas = *s.canvas.getComponent<Canvas>();
    // Leaves the front canvas enabled first and the back one last, the reverse of their order in
    // the hierarchy. Drawing in order of enabling would put blue behind red and fail the checks
    // below.
    backCanvas.setEnabled(false);
    frontCanvas.setEnabled(false);
    frontCanvas.setEnabled(true);
    backCanvas.setEnabled(true);

    auto quads = CanvasDrawList::of(*s.world.engine);
    ASSERT_EQ(quads.size(), 2u) << "the image destroyed this frame is left out";
    EXPECT_EQ(quads[0].color.r, 1) << "the first canvas in the hierarchy at the back";
    EXPECT_EQ(quads[1].color.b, 1);
}

// The screen renderer keeps its list from frame to frame: a map's drawing that has not changed
// keeps its quads, and each change to what it shows, where it sits or what is drawn before it
// shows at once.
TEST(CanvasDrawList, KeptFromFrameToFrameShowsEachChangeAtOnce) {
    CanvasScene s;
    auto& speed = TestEngine::add<Text>(s.element("Speed", {0, 500, 200, 40}));
    speed.text = "87";
    speed.fontSize = 20;
    GameObject& map = s.element("Map", {100, 200, 200, 100});
    auto& drawing = TestEngine::add<Drawing>(map);
    drawing.stroke({-10, 0}, {10, 0}, 4, {1, 0, 0, 1});
    CanvasDrawList list;
    // The map comes after the speed in the hierarchy, so the last quad is the map's. It is the
    // stroke only while the drawing holds that one shape, which is why the checks after the dot is
    // added go by size alone.
    auto corner = [&](const std::vector<CanvasQuad>& quads) { return quads.back().corners[0]; };

    EXPECT_EQ(corner(list.update(*s.world.engine)), (Vec2{190, 252}));
    EXPECT_EQ(corner(list.update(*s.world.engine)), (Vec2{190, 252})) << "kept as it was";

    // Clearing and stroking again leaves the number of shapes at one, so comparing counts would
    // miss the change. Half of the new width 8 is 4, which lifts the corner from 252 to 254.
    drawing.clear();
    drawing.stroke({-10, 0}, {10, 0}, 8, {1, 0, 0, 1});
    EXPECT_EQ(corner(list.update(*s.world.engine)), (Vec2{190, 254})) << "as many shapes, drawn anew";

    map.getComponent<RectTransform>()->setAnchoredPosition({110, 200});
    EXPECT_EQ(corner(list.update(*s.world.engine)), (Vec2{200, 254})) << "the element moved";

    // One more glyph ahead of the map moves its kept quad from index 2 to index 3, though the
    // drawing itself is unchanged.
    speed.setText("100");
    const auto& quads = list.update(*s.world.engine);
    ASSERT_EQ(quads.size(), 4u) << "three glyphs of the new speed, then the map";
    EXPECT_EQ(quads[2].kind, CanvasQuad::Kind::Glyph);
    EXPECT_EQ(corner(quads), (Vec2{200, 254})) << "the map after one glyph more";

    drawing.dot({0, 0}, 2, {0, 1, 0, 1});
    EXPECT_EQ(list.update(*s.world.engine).size(), 5u) << "a shape put on";
    map.setActive(false);
    EXPECT_EQ(list.update(*s.world.engine).size(), 3u);
}

TEST(CanvasDrawList, AButtonsImageLightensUnderTheMouseAndDarkensHeldDown) {
    CanvasScene s;
    GameObject& go = s.element("Go", {100, 100, 200, 80});
    auto& image = TestEngine::add<Image>(go);
    image.color = {0.2f, 0.4f, 0.8f, 1};
    image.cornerRadius = 10;
    image.shadow = 6;
    TestEngine::add<Button>(go);
    PointerInput& pointers = s.world.engine->system<PointerInput>();
    // Makes a new list with no frame run in between, so the button's colour must follow the
    // pointer at once. It also checks the shadow each time, in every state of the button.
    auto face = [&] {
        auto quads = CanvasDrawList::of(*s.world.engine);
        EXPECT_EQ(quads.size(), 2u) << "its shadow, then the button";
        EXPECT_LT(quads.front().color.r, 0.01f) << "the shadow is black";
        EXPECT_GT(quads.front().rect.width, 200) << "and reaches out round it";
        EXPECT_EQ(quads.back().radius, 10);
        return quads.back().color;
    };
    const Color resting = face();
    pointers.hover({150, 140});
    const Color hovered = face();
    pointers.pointerDown(0, {150, 140});
    const Color held = face();
    pointers.pointerUp(0, {150, 140});
    // Outside the button, which ends at (300, 180). The release comes first, so the button is
    // neither held nor hovered when its colour is read again.
    pointers.hover({600, 500});
    EXPECT_GT(hovered.b, resting.b);
    EXPECT_LT(held.b, resting.b);
    EXPECT_EQ(face().b, resting.b) << "the mouse gone, the button is as it was";
}

TEST(CanvasDrawList, APanelJustShownFadesAndRisesInOverItsSeconds) {
    CanvasScene s;
    GameObject& panel = s.element("Panel", {100, 100, 300, 200});
    TestEngine::add<Image>(panel).color = {1, 1, 1, 1};
    auto& appear = TestEngine::add<Appear>(panel);
    appear.seconds = 0.2f;
    appear.rise = 20;
    GameObject& inner = s.element("Inner", {150, 150, 50, 50}, &panel);
    TestEngine::add<Image>(inner).color = {1, 1, 1, 1};
    // Hidden for a frame and shown again, so that the list below catches the panel at the very
    // start of its appearing: 100 less the rise of 20 puts it at y = 80.
    panel.setActive(false);
    s.world.frames(1, 1.0 / 60);
    panel.setActive(true);
    auto quads = CanvasDrawList::of(*s.world.engine);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[1].color.a, 0.05f) << "what is on it comes in with it";
    EXPECT_NEAR(quads[0].rect.y, 80, 0.5f) << "it starts below its place";
    // Three frames are 0.05 s, a quarter of the 0.2 s. An even fade would have reached only 0.25,
    // so the check for more than 0.3 asks for one that starts quickly.
    s.world.frames(3, 1.0 / 60);
    quads = CanvasDrawList::of(*s.world.engine);
    EXPECT_GT(quads[0].color.a, 0.3f);
    EXPECT_LT(quads[0].color.a, 1);
    // Fifteen frames in all, 0.25 s, are past the 0.2 s, so alpha and place must be exactly the
    // final ones.
    s.world.frames(12, 1.0 / 60);
    quads = CanvasDrawList::of(*s.world.engine);
    EXPECT_EQ(quads[0].color.a, 1);
    EXPECT_EQ(quads[0].rect.y, 100) << "in place once its seconds are up";
}

TEST(CanvasDrawList, AMapKeptFromFrameToFrameComesInWithItsPanel) {
    CanvasScene s;
    GameObject& panel = s.element("Panel", {100, 100, 300, 200});
    auto& appear = TestEngine::add<Appear>(panel);
    appear.seconds = 0.2f;
    appear.rise = 20;
    // The stroke is never touched again; only the panel's fade and rise change how it looks, so
    // noticing changes to the drawing alone would leave the kept quads behind.
    TestEngine::add<Drawing>(s.element("Map", {150, 150, 100, 100}, &panel)).stroke({-10, 0}, {10, 0}, 4, {1, 0, 0, 1});
    panel.setActive(false);
    s.world.frames(1, 1.0 / 60);
    panel.setActive(true);
    CanvasDrawList kept;
    // Sixteen lists, the first before any frame has run and the last after 15 frames or 0.25 s,
    // cover the whole 0.2 s and the rest after it.
    for (int frame = 0; frame < 16; ++frame) {
        const auto& quads = kept.update(*s.world.engine);
        const auto fresh = CanvasDrawList::of(*s.world.engine);
        ASSERT_EQ(quads.size(), fresh.size());
        EXPECT_EQ(quads.back().corners[0], fresh.back().corners[0]) << "frame " << frame;
        EXPECT_EQ(quads.back().color.a, fresh.back().color.a) << "frame " << frame;
        s.world.frames(1, 1.0 / 60);
    }
}

TEST(CanvasDrawList, AnElementScrolledWhollyOutOfItsMaskDrawsNothing) {
    CanvasScene s;
    GameObject& window = s.element("Window", {100, 100, 200, 100});
    TestEngine::add<RectMask>(window);
    GameObject& shown = s.element("Shown", {120, 120, 100, 50}, &window);
    TestEngine::add<Image>(shown);
    // Spans y = -80 to -30, while the window's mask starts at y = 100, so the two don't meet at
    // all. The label hangs under this element and not directly under the window, so the mask must
    // reach it through its parent. The one quad left is the shown image's.
    GameObject& below = s.element("Below", {120, -80, 100, 50}, &window);
    TestEngine::add<Image>(below);
    auto& text = TestEngine::add<Text>(s.element("Label", {120, -80, 100, 50}, &below));
    text.text = "Hi";
    text.fontSize = 20;
    const auto quads = CanvasDrawList::of(*s.world.engine);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].rect.y, 120);
}

}  // namespace
}  // namespace freerun::test
