/*
 * Checks how UI rectangles are placed inside a canvas and how a canvas maps window pixels to its
 * own units. Each test builds objects in a fresh engine with an 800 × 600 canvas, sets anchors,
 * pivot, position and size, then compares the resulting rectangles with numbers worked out by
 * hand. Layout runs from parent to child: a parent's rect supplies the span that the child's
 * anchors divide, and the result is also written to the object's transform, so many tests read
 * both. Canvas y runs up from the lower-left corner while local positions are measured from
 * pivots. The parameterised tests take their rows from tables, and one test goes through a scene
 * file on disk instead of the setters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "platform/core/FieldEdit.h"
#include "platform/core/FieldTable.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/CanvasProject.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// An open scene whose canvas reference size is 800 × 600.
class UiFixture : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so objects added by one test or table
    // row never appear in another.
    TestEngine world{"", canvasProject(800, 600)};

    /// A new object holding a T, under `parent` or at the root.
    template <class T>
    T& add(const std::string& name, GameObject* parent = nullptr) {
        auto object = std::make_unique<GameObject>(*world.engine, name);
        // The cast is sound because the component attached is the T made on this same line. The
        // returned reference outlives the hand-over below, since moving the unique_ptr changes the
        // owner and leaves the object where it is in memory.
        auto& component = static_cast<T&>(object->addComponent(std::make_unique<T>()));
        if (parent)
            parent->addChild(std::move(object));
        else
            world.engine->activeScene()->addRoot(std::move(object));
        return component;
    }
    RectTransform& element(const std::string& name, GameObject* parent = nullptr) {
        return add<RectTransform>(name, parent);
    }
};

// Compares within a thousandth of a unit because anchors such as .2 or .1 have no exact float
// form. The checks are non-fatal, so one bad rectangle reports all its wrong sides, each tagged
// with `what`.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

void expectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One layout and its expected result in three coordinate spaces. TopBar shows how they relate: the
// anchors span 800 × 0, so sizeDelta (0, 60) gives 800 × 60. With pivot (.5, 1) the rect starts at
// (-400, -60) from the pivot. The pivot lands at (400, 600) + (0, -5) = (400, 595) on the canvas,
// which is (0, 295) from its centre, and the lower-left corner is (0, 535).
struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent's rect and the pivot is a fraction of the element's own.
    // sizeDelta is added to the anchor span, so it is the plain size when both anchors coincide
    // and usually negative when a stretched element is inset.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;           // in its own space
    Vec2 localPosition;  // of the pivot, from the canvas centre
    Rect canvasRect;
};

class RootLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RootLayout, PlacesTheRectInTheCanvas) {
    const LayoutCase& c = GetParam();
    RectTransform& r = element(c.name);
    r.setAnchorMin(c.anchorMin);
    r.setAnchorMax(c.anchorMax);
    r.setPivot(c.pivot);
    r.setAnchoredPosition(c.anchoredPosition);
    r.setSizeDelta(c.sizeDelta);

    expectRect(r.rect(), c.rect, "rect");
    Vec3 local = r.localPosition();
    expectVec({local.x, local.y}, c.localPosition, "localPosition");
    expectRect(r.canvasRect(), c.canvasRect, "canvasRect");
    // Exact equality is wanted here: the transform must hold the very value the layout computed,
    // with no second calculation that could round differently.
    EXPECT_EQ(r.transform().localPosition(), local) << "the object follows the layout";
    // The corners sit at their anchors plus the offsets, whatever the pivot.
    expectVec(r.canvasRect().min(), Vec2::scale(c.anchorMin, {800, 600}) + r.offsetMin(), "lower-left corner");
    expectVec(r.canvasRect().max(), Vec2::scale(c.anchorMax, {800, 600}) + r.offsetMax(), "upper-right corner");
}

// PartStretchedPivotLowerLeft has anchors spanning 160..480 by 60..300, so 320 + 10 by 240 + 10
// gives 330 × 250 at (165, 65). InsideOut swaps the anchors for a span of -800 × -600, which
// sizeDelta (900, 700) brings back to 100 × 100. The closing lambda turns row names into test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, RootLayout, ::testing::Values(
    LayoutCase{"Defaults", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
               {-50, -50, 100, 100}, {0, 0}, {350, 250, 100, 100}},
    LayoutCase{"FixedLowerLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
               {0, 0, 100, 50}, {-390, -280}, {10, 20, 100, 50}},
    LayoutCase{"FixedUpperRight", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 40},
               {-200, -40, 200, 40}, {390, 280}, {590, 540, 200, 40}},
    LayoutCase{"StretchedInset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40},
               {-390, -280, 780, 560}, {0, 0}, {10, 20, 780, 560}},
    LayoutCase{"TopBar", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 60},
               {-400, -60, 800, 60}, {0, 295}, {0, 535, 800, 60}},
    LayoutCase{"PartStretchedPivotLowerLeft", {.2f, .1f}, {.6f, .5f}, {0, 0}, {5, 5}, {10, 10},
               {0, 0, 330, 250}, {-235, -235}, {165, 65, 330, 250}},
    LayoutCase{"BottomStripPivotLowerRight", {0, 0}, {1, 0}, {1, 0}, {0, 0}, {-100, 50},
               {-700, 0, 700, 50}, {400, -300}, {100, 0, 700, 50}},
    LayoutCase{"InsideOut", {1, 1}, {0, 0}, {.5f, .5f}, {0, 0}, {900, 700},
               {-50, -50, 100, 100}, {0, 0}, {350, 250, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stretched panel is 700 × 500 and its pivot moves 50 right of the canvas centre to (450,
// 300), which puts its lower-left corner at (100, 50).
TEST_F(UiFixture, NestedRectsLayOutInsideTheirParent) {
    RectTransform& panel = element("Panel");
    panel.setAnchorMin({0, 0});
    panel.setAnchorMax({1, 1});
    panel.setSizeDelta({-100, -100});
    panel.setAnchoredPosition({50, 0});
    expectRect(panel.canvasRect(), {100, 50, 700, 500}, "panel");

    RectTransform& corner = element("Corner", &panel.gameObject());
    corner.setAnchorMin({1, 0});
    corner.setAnchorMax({1, 0});
    corner.setPivot({1, 0});
    corner.setAnchoredPosition({-10, 10});
    corner.setSizeDelta({60, 30});
    expectRect(corner.parentRect(), panel.rect(), "a child's parent rect is its parent's rect");
    // The panel's lower-right corner is (350, -250) from its pivot, and the offset (-10, 10) makes
    // that (340, -240). Added to the panel's pivot at (450, 300) this is (790, 60), and the
    // corner's own pivot at its lower right puts its left edge at 730.
    Vec3 local = corner.localPosition();
    expectVec({local.x, local.y}, {340, -240}, "corner from the panel's pivot");
    expectRect(corner.canvasRect(), {730, 60, 60, 30}, "corner");

    RectTransform& half = element("LeftHalf", &panel.gameObject());
    half.setAnchorMin({0, 0});
    half.setAnchorMax({.5f, 1});
    half.setSizeDelta({0, 0});
    expectRect(half.canvasRect(), {100, 50, 350, 500}, "left half");

    RectTransform& inner = element("Inner", &half.gameObject());
    inner.setAnchorMin({0, 0});
    inner.setAnchorMax({1, 1});
    inner.setSizeDelta({-50, -50});
    expectRect(inner.canvasRect(), {125, 75, 300, 450}, "three levels down");

    // Only the panel is changed, yet its descendants must be laid out again. The panel now covers
    // 50..850 across from y 0, so the corner's left edge is 850 - 10 - 60 = 780.
    panel.setSizeDelta({0, 0});
    expectRect(corner.canvasRect(), {780, 10, 60, 30}, "the corner follows its grown parent");
    EXPECT_EQ(corner.transform().localPosition(), corner.localPosition()) << "and so does its object";
    EXPECT_EQ(inner.transform().localPosition(), inner.localPosition()) << "down every level";
}

TEST_F(UiFixture, AnElementUnderAPlainObjectUsesTheCanvasSize) {
    // The holder has a Canvas but no RectTransform, so the child has no parent rect to take. It
    // gets the canvas size centred on the origin instead, hence (-400, -300).
    auto& holder = add<Canvas>("Holder");
    RectTransform& r = element("Loose", &holder.gameObject());
    expectRect(r.parentRect(), {-400, -300, 800, 600}, "parent rect");
    r.setAnchorMin({0, 0});
    r.setAnchorMax({1, 1});
    r.setSizeDelta({0, 0});
    expectRect(r.canvasRect(), {0, 0, 800, 600}, "stretched over the canvas");
}

TEST_F(UiFixture, AListEntryMovedByAnchoredPositionMovesItsLocalPosition) {
    RectTransform& list = element("List");
    list.setSizeDelta({300, 400});
    list.setPivot({.5f, 1});
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = element("Row" + std::to_string(i), &list.gameObject());
        row.setAnchorMin({0, 1});
        row.setAnchorMax({1, 1});
        row.setPivot({.5f, 1});
        row.setSizeDelta({0, 40});
        row.setAnchoredPosition({0, -40.0f * i});
        // The list's pivot is its top centre, so the rows' pivots hang below it.
        EXPECT_EQ(row.localPosition(), (Vec3{0, -40.0f * i, 0})) << "row " << i;
        EXPECT_EQ(row.transform().localPosition(), row.localPosition()) << "row " << i;
    }
    // Children keep the order in which they were added, so index 0 is Row0.
    auto& first = *list.gameObject().children()[0]->getComponent<RectTransform>();
    // Sets a depth directly on the transform. The next anchoredPosition change rewrites x and y
    // from the layout and must carry this z through.
    first.transform().setLocalPosition({0, 0, 5});
    first.setAnchoredPosition({15, -100});
    EXPECT_EQ(first.localPosition(), (Vec3{15, -100, 5})) << "depth is the object's own";
    EXPECT_EQ(first.transform().localPosition(), (Vec3{15, -100, 5}));
}

struct OffsetCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot;
};

class Offsets : public UiFixture, public ::testing::WithParamInterface<OffsetCase> {};

// Moving one corner has to change both size and anchored position. In CentredFixed the offsets
// start at (-53, -43) and (67, 37); shifting offsetMin by (-15, 25) gives (-68, -18), so the size
// becomes 135 × 55 and anchoredPosition (-0.5, 9.5), while the other corner stays at (67, 37).
TEST_P(Offsets, SetCornersRoundTripAndKeepTheOtherCorner) {
    const OffsetCase& c = GetParam();
    RectTransform& r = element(c.name);
    r.setAnchorMin(c.anchorMin);
    r.setAnchorMax(c.anchorMax);
    r.setPivot(c.pivot);
    r.setAnchoredPosition({7, -3});
    r.setSizeDelta({120, 80});

    Rect before = r.canvasRect();
    r.setOffsetMin(r.offsetMin() + Vec2{-15, 25});
    expectVec(r.canvasRect().max(), before.max(), "setting offsetMin keeps the upper-right corner");
    expectVec(r.canvasRect().min(), before.min() + Vec2{-15, 25}, "and moves the lower-left one");

    Rect mid = r.canvasRect();
    r.setOffsetMax(r.offsetMax() + Vec2{30, -5});
    expectVec(r.canvasRect().min(), mid.min(), "setting offsetMax keeps the lower-left corner");
    expectVec(r.canvasRect().max(), mid.max() + Vec2{30, -5}, "and moves the upper-right one");

    // With coincident anchors these values put the corners past each other, for a sizeDelta of
    // (-24, -26). The offsets must still read back unchanged, so a negative size may not be
    // clamped.
    r.setOffsetMin({11, 12});
    r.setOffsetMax({-13, -14});
    expectVec(r.offsetMin(), {11, 12}, "offsetMin reads back");
    expectVec(r.offsetMax(), {-13, -14}, "offsetMax reads back");
    EXPECT_EQ(r.transform().localPosition(), r.localPosition());
}

INSTANTIATE_TEST_SUITE_P(Table, Offsets, ::testing::Values(
    OffsetCase{"CentredFixed", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}},
    OffsetCase{"LowerLeftPivot", {.5f, .5f}, {.5f, .5f}, {0, 0}},
    OffsetCase{"UpperRightPivotStretched", {0, 0}, {1, 1}, {1, 1}},
    OffsetCase{"OddPivotPartStretched", {.1f, .3f}, {.7f, .4f}, {.25f, .75f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, OffsetsOfAStretchedRectAreItsInsets) {
    RectTransform& r = element("Inset");
    r.setAnchorMin({0, 0});
    r.setAnchorMax({1, 1});
    r.setOffsetMin({10, 20});
    r.setOffsetMax({-30, -40});
    expectRect(r.canvasRect(), {10, 20, 760, 540}, "inset");
    // sizeDelta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60. With a centred
    // pivot, anchoredPosition is offsetMin plus half the inset removed, 10 - 20 = -10 and 20 - 30
    // = -10.
    expectVec(r.sizeDelta(), {-40, -60}, "sizeDelta");
    expectVec(r.anchoredPosition(), {-10, -10}, "anchoredPosition");
}

// setWidth and setHeight take final sizes, not deltas. The anchors span 400 × 600 here, so 100 ×
// 50 is stored as (-300, -550), and the top-left pivot stays put while the other edges move.
TEST_F(UiFixture, SetWidthAndHeightHoldThePivot) {
    RectTransform& r = element("Column");
    r.setAnchorMin({0, 0});
    r.setAnchorMax({.5f, 1});
    r.setPivot({0, 1});
    r.setSizeDelta({0, 0});
    Vec3 pivotBefore = r.localPosition();
    r.setWidth(100);
    r.setHeight(50);
    EXPECT_FLOAT_EQ(r.rect().width, 100);
    EXPECT_FLOAT_EQ(r.rect().height, 50);
    expectVec(r.sizeDelta(), {-300, -550}, "sizeDelta under stretched anchors");
    EXPECT_EQ(r.localPosition(), pivotBefore);
    expectRect(r.canvasRect(), {0, 550, 100, 50}, "hangs from the top-left");
}

// Edits a component by field name, as loaded data would. A pair must be an array of exactly two
// numbers; a shorter or longer array, or a string, throws before anything is stored, and an
// accepted edit triggers layout just as a setter does.
TEST_F(UiFixture, EditedFieldsDecodeAsPairsAndRelayout) {
    RectTransform& r = element("Edited");
    editField(r, "anchoredPosition", Value::Array{12.0, -4.0});
    EXPECT_EQ(r.anchoredPosition(), (Vec2{12, -4}));
    EXPECT_EQ(r.transform().localPosition(), (Vec3{12, -4, 0}));
    EXPECT_EQ(RectTransform::fields().field("anchoredPosition")->get(r).asArray().size(), 2u);
    EXPECT_THROW(editField(r, "pivot", Value::Array{1.0}), FieldError);
    EXPECT_THROW(editField(r, "pivot", Value::Array{1.0, 2.0, 3.0}), FieldError);
    EXPECT_THROW(editField(r, "sizeDelta", Value(std::string("wide"))), FieldError);
    EXPECT_EQ(r.pivot(), (Vec2{.5f, .5f})) << "a refused edit leaves the field";
}

TEST(UiScene, LaysOutWhatTheSceneFileSays) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    fs::path root = fs::temp_directory_path() / ("freerun-ui-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine reads it.
    std::ofstream(root / "scenes/Menu.json") << R"({"objects": [{"name": "Menu", "components": [
        {"type": "Canvas", "fields": {"matchWidthOrHeight": 1}},
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
      "children": [{"name": "Button", "position": [0, 0, 2], "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [20, 30], "sizeDelta": [160, 40]}},
        {"type": "Image", "fields": {"color": [0, 0, 1, 0.5], "sprite": "button"}}]}]}]})";
    {
        Project project = canvasProject(800, 600);
        project.scenes = {"Menu"};
        TestEngine t(root.string(), project);
        // The component types named in the scene file have to be registered before it is opened.
        t.registry.add<Canvas>();
        t.registry.add<RectTransform>();
        t.registry.add<Image>();
        t.engine->scenes().openNow("Menu");
        GameObject* button = t.engine->find("/Menu/Button");
        ASSERT_NE(button, nullptr);
        expectRect(button->getComponent<RectTransform>()->canvasRect(), {20, 30, 160, 40}, "button");
        // The button's pivot sits at canvas (20, 30), which is (-380, -270) from the centre. That
        // replaces the x and y from the file's "position", while its z of 2 survives.
        EXPECT_EQ(button->transform().localPosition(), (Vec3{-380, -270, 2})) << "laid out once loaded";
        EXPECT_EQ(button->getComponent<Image>()->color, (Color{0, 0, 1, .5f}));
        EXPECT_EQ(button->getComponent<Image>()->sprite, "button");
        Canvas& canvas = *t.engine->find("/Menu")->getComponent<Canvas>();
        EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, 1);

        // A window twice the height: the button spans pixels 40..360 across, 1060..1140 down.
        canvas.setScreenSize(1600, 1200);
        // The scale is 2, so the canvas is still 800 × 600 and the rect is unchanged. The pixel
        // (40, 1140) maps to (20, 30), exactly the lower-left corner, while (200, 1050) maps to y
        // 75, above the top edge at 70, and 361 across maps to 180.5, just past the right edge at
        // 180.
        Rect hit = button->getComponent<RectTransform>()->canvasRect();
        EXPECT_TRUE(hit.contains(canvas.screenToCanvas({200, 1100})));
        EXPECT_TRUE(hit.contains(canvas.screenToCanvas({40, 1140}))) << "edges count";
        EXPECT_FALSE(hit.contains(canvas.screenToCanvas({200, 1050})));
        EXPECT_FALSE(hit.contains(canvas.screenToCanvas({361, 1100})));
    }
    fs::remove_all(root);
}

// `scale` is window pixels per canvas unit. `match` weighs the width ratio at 0 against the height
// ratio at 1, and rows that leave out `mode` use that blending.
struct ScaleCase {
    int width, height;
    float match;
    float scale;
    Canvas::ScreenMatchMode mode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
};

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, MatchesWidthHeightOrBetween) {
    const ScaleCase& c = GetParam();
    Canvas& canvas = add<Canvas>("Canvas");
    canvas.screenMatchMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    canvas.setScreenSize(c.width, c.height);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;

    // The canvas covers the window, and the two conversions undo each other.
    expectVec(canvas.size(), Vec2{float(c.width), float(c.height)} / c.scale, "the window in canvas units");
    // The window's bottom edge has the largest screen y, so it maps to canvas y 0.
    expectVec(canvas.screenToCanvas({0, float(c.height)}), {0, 0}, "the lower-left corner");
    expectVec(canvas.screenToCanvas({0, 0}), {0, c.height / c.scale}, "screen y runs down, canvas y up");
    for (Vec2 p : {Vec2{0, 0}, Vec2{800, 600}, Vec2{123, 456}})
        expectVec(canvas.screenToCanvas(canvas.canvasToScreen(p)), p, "round trip");
}

constexpr auto expand = Canvas::ScreenMatchMode::Expand;

// The blend is geometric: the width ratio to the power 1 - match, times the height ratio to the
// power match. For 400 × 1200 at .5 the ratios .5 and 2 cancel to 1, where an average would give
// 1.25. A match of 3 or -1 acts as 1 or 0. Expand ignores match and takes the smaller ratio, so
// 600 × 700 gives .75, not 1.17.
INSTANTIATE_TEST_SUITE_P(Table, CanvasScale, ::testing::Values(
    ScaleCase{800, 600, 0, 1},
    ScaleCase{800, 600, 1, 1},
    ScaleCase{1600, 1200, 0, 2},
    ScaleCase{1600, 1200, .5f, 2},
    ScaleCase{1600, 1200, 1, 2},
    ScaleCase{1600, 600, 0, 2},
    ScaleCase{1600, 600, 1, 1},
    ScaleCase{1600, 600, .5f, std::sqrt(2.0f)},
    ScaleCase{400, 1200, .5f, 1},
    ScaleCase{1920, 1080, 0, 2.4f},
    ScaleCase{1920, 1080, 1, 1.8f},
    ScaleCase{1920, 1080, .5f, std::sqrt(2.4f * 1.8f)},
    ScaleCase{1920, 1080, .25f, std::pow(2.4f, .75f) * std::pow(1.8f, .25f)},
    ScaleCase{1920, 1080, 3, 1.8f},
    ScaleCase{1920, 1080, -1, 2.4f},
    // Expanding fits the whole reference size, whichever side is short.
    ScaleCase{1920, 1080, 0, 1.8f, expand},
    ScaleCase{600, 700, 1, 0.75f, expand},
    ScaleCase{2520, 1080, 0, 1.8f, expand}));

// A corner element stays in its corner of the window, whatever the window's shape.
TEST_F(UiFixture, ElementsAnchoredToACornerFollowTheWindowsCorner) {
    Canvas& canvas = add<Canvas>("Canvas");
    canvas.screenMatchMode = expand;
    RectTransform& go = element("Go", &canvas.gameObject());
    go.setAnchorMin({1, 0});
    go.setAnchorMax({1, 0});
    go.setPivot({1, 0});
    go.setSizeDelta({100, 100});
    for (auto [w, h] : {std::pair{800, 600}, {1600, 600}, {600, 1000}}) {
        canvas.setScreenSize(w, h);
        // Read again after each resize because the canvas size changes with the window. At 600 ×
        // 1000 the scale is .75, so the 100-unit element covers 75 pixels, from (525, 1000) at its
        // lower left to (600, 925) at its upper right.
        Rect r = go.canvasRect();
        expectVec(canvas.canvasToScreen(r.max()), {float(w), h - 100 * canvas.scaleFactor()}, "upper-right corner");
        expectVec(canvas.canvasToScreen(r.min()), {w - 100 * canvas.scaleFactor(), float(h)}, "lower-left corner");
    }
}

TEST_F(UiFixture, CanvasReadsTheProjectsReferenceSize) {
    Canvas& canvas = add<Canvas>("Canvas");
    EXPECT_EQ(canvas.referenceSize(), (Vec2{800, 600}));
    EXPECT_EQ(canvas.screenSize(), canvas.referenceSize()) << "before the window's size is known";
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
    // A zero or negative side is refused with an exception, which keeps the scale positive and the
    // division in screenToCanvas defined.
    EXPECT_THROW(canvas.setScreenSize(0, 600), std::invalid_argument);
    EXPECT_THROW(canvas.setScreenSize(800, -1), std::invalid_argument);
}

}  // namespace
}  // namespace freerun::test
