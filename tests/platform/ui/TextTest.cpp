/*
 * Checks how a text component measures its width, counts its characters and reads its fields from
 * a scene. The first tests work on bare Text and Font objects: widths against the font's own
 * metrics, UTF-8 decoding including malformed input, the width cache seen through a global
 * counter, and one font shared by several threads. The later ones write a one-object scene to a
 * temporary folder, open it in a test engine and look at the loaded component, or at the error
 * when a field is bad.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/core/FieldEdit.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

/// Measures `utf8` with a fresh Text of `size` pixels.
float widthOf(const std::string& utf8, int size = 14) {
    // A new Text holds no width from an earlier call, so a result here cannot come from another
    // test's cache.
    Text t;
    t.fontSize = size;
    t.setText(utf8);
    return t.preferredWidth();
}

TEST(TextWidth, GrowsWithTheTextAndTheSize) {
    EXPECT_EQ(widthOf(""), 0);
    EXPECT_LT(widthOf("W"), widthOf("WW"));
    EXPECT_LT(widthOf("WW"), widthOf("WWW"));
    EXPECT_GT(widthOf("WWW"), widthOf("iii"));
    EXPECT_GT(widthOf("Speed 120 km/h", 28), widthOf("Speed 120 km/h", 14));
    EXPECT_FLOAT_EQ(widthOf("Speed 120 km/h", 28), 2 * widthOf("Speed 120 km/h", 14)) << "unhinted widths scale with size";
    EXPECT_EQ(widthOf("Speed", 0), 0);
    EXPECT_EQ(widthOf("Speed", -3), 0);
}

// The expected width is 3 × 2025 × 32 / 2048 = 94.921875 pixels.
TEST(TextWidth, OfAKnownStringMatchesTheFontsDesign) {
    // DejaVu Sans draws 'W' 2025/2048 em wide and has no W-W kerning.
    EXPECT_FLOAT_EQ(widthOf("WWW", 32), 3 * 2025 * 32 / 2048.0f);
    EXPECT_FLOAT_EQ(widthOf("WWW", 32), widthOf("WWW", 32)) << "the same string measures the same each time";
}

TEST(TextWidth, TakesKerningIntoAccount) {
    const Font* font = Font::named("DejaVuSans");
    ASSERT_NE(font, nullptr);
    if (!font->hasKerning()) GTEST_SKIP() << "this build of the font has no kerning table";
    EXPECT_LT(font->lineWidth(u"AV", 40), font->lineWidth(u"A", 40) + font->lineWidth(u"V", 40));
    // The whole string holds the pairs A-V, V-A and A-V, while single letters measured apart have
    // no pair to kern.
    EXPECT_LT(widthOf("AVAV"), widthOf("A") * 2 + widthOf("V") * 2);
}

struct Utf16Case {
    const char* utf8;
    std::size_t units;
};

class TextLength : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(TextLength, CountsUtf16Units) {
    Text t;
    t.setText(GetParam().utf8);
    EXPECT_EQ(t.length(), GetParam().units) << GetParam().utf8;
}

// A sequence that starts validly but breaks off becomes one replacement character, as E6 97 does.
// A byte that can neither start nor continue a valid sequence gets one of its own: in F4 90 80 80
// the 90 cannot follow F4, so all four bytes count separately. The literal "a\xFF" "b" is split
// because b is a hex digit and would otherwise join the escape. Cases are named by index, since
// these strings cannot serve as test names.
INSTANTIATE_TEST_SUITE_P(Table, TextLength, ::testing::Values(
    Utf16Case{"", 0},
    Utf16Case{"Lap 2", 5},
    Utf16Case{"Café", 4},
    Utf16Case{"日本語のコース", 7},
    Utf16Case{"首都高 C1", 6},
    Utf16Case{"\xF0\x9D\x84\x9E", 2},         // U+1D11E needs a surrogate pair
    Utf16Case{"a\xFF" "b", 3},                // a stray byte is one replacement character
    Utf16Case{"a\xE6\x97", 2},                // a sequence cut short at the end is one
    Utf16Case{"\xE6\x97z", 2},                // and so is one cut short by a plain letter
    Utf16Case{"\xF4\x90\x80\x80", 4},          // beyond U+10FFFF
    Utf16Case{"\xC0\xAF", 2},                 // overlong '/' is refused byte by byte
    Utf16Case{"\xED\xA0\x80", 3}              // an encoded surrogate is not a character
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TextWidth, MeasuresGlyphsTheFontLacksAsItsNotdef) {
    // DejaVu Sans has no kana or kanji: each such character takes the notdef box's advance.
    float box = widthOf("日");
    EXPECT_GT(box, 0);
    EXPECT_FLOAT_EQ(widthOf("日本語"), 3 * box);
    EXPECT_FLOAT_EQ(widthOf("のコ"), 2 * box);
    EXPECT_FLOAT_EQ(widthOf("C1 日本"), widthOf("C1 ") + 2 * box);
    EXPECT_FLOAT_EQ(widthOf("\xF0\x9F\x9A\x97"), box) << "a surrogate pair is one character";
    EXPECT_FLOAT_EQ(widthOf("\xFF"), widthOf("\xEF\xBF\xBD")) << "bad UTF-8 measures as U+FFFD";
    // Going to the font directly hands it a lone surrogate, which setText cannot do: an encoded
    // surrogate in UTF-8 has already become three replacement characters.
    const Font* font = Font::named("DejaVuSans");
    EXPECT_FLOAT_EQ(font->lineWidth(std::u16string(1, u'\xD800'), 14), box) << "an unpaired surrogate is notdef";
}

TEST(TextWidth, IsInUiUnitsOfThePixelsPerUnit) {
    Text t;
    t.setText("Time 1:23.45");
    EXPECT_EQ(t.pixelsPerUnit(), 1);
    float pixels = t.preferredWidth();
    float candidate = t.candidateWidth("Time 10:00.00");
    t.setPixelsPerUnit(2);
    EXPECT_FLOAT_EQ(t.preferredWidth(), pixels / 2);
    EXPECT_FLOAT_EQ(t.candidateWidth("Time 10:00.00"), candidate / 2);
    // A rejected value must leave the earlier 2 in place, which the last check confirms.
    EXPECT_THROW(t.setPixelsPerUnit(0), std::invalid_argument);
    EXPECT_THROW(t.setPixelsPerUnit(-1), std::invalid_argument);
    EXPECT_EQ(t.pixelsPerUnit(), 2);
}

TEST(TextMeasureCount, CountsRecomputationsAndCandidatesOnly) {
    Text t;
    t.setText("Lap 1/3");
    // The counter is shared by the whole process and earlier tests have raised it, so only the
    // difference from here on is compared.
    long long before = Text::measureCount();
    auto measured = [&] { return Text::measureCount() - before; };

    float first = t.preferredWidth();
    EXPECT_EQ(measured(), 1);
    t.preferredWidth();
    // The cache holds the width in pixels and the division by pixels per unit comes afterwards, so
    // changing the unit measures nothing anew.
    t.setPixelsPerUnit(3);
    t.preferredWidth();
    t.setText("Lap 1/3");
    EXPECT_FLOAT_EQ(t.preferredWidth() * 3, first);
    EXPECT_EQ(measured(), 1) << "same text, size and font: the cached width serves";

    t.setText("Lap 2/3");
    t.preferredWidth();
    t.preferredWidth();
    EXPECT_EQ(measured(), 2);
    t.fontSize = 20;
    t.preferredWidth();
    EXPECT_EQ(measured(), 3);
    // This write bypasses setText, so the cache has to compare the text it measured with the
    // current field instead of waiting to be told of a change.
    t.text = "Lap 3/3";
    t.preferredWidth();
    EXPECT_EQ(measured(), 4) << "a direct write to the field is seen too";

    t.candidateWidth("Lap 3/3");
    t.candidateWidth("Lap 3/3");
    EXPECT_EQ(measured(), 6) << "candidates are never cached";
    // Measuring candidates leaves the cached width of the text itself intact, so the count stays
    // at 6.
    t.preferredWidth();
    EXPECT_EQ(measured(), 6);
}

TEST(TextWidth, AgreesAcrossThreadsMeasuringOneFont) {
    const std::string lines[] = {"Expressway C1", "日本語", "AVAVAV", "0123456789"};
    std::vector<float> expected;
    for (const std::string& line : lines) expected.push_back(widthOf(line, 18));
    std::vector<std::thread> workers;
    std::vector<int> wrong(4, 0);
    for (int w = 0; w < 4; ++w) {
        // The expected widths were measured on one thread beforehand. Each worker has its own Text
        // and writes only its own element of `wrong`, so the font is what they share. `w` is
        // captured by value because the loop goes on changing it, and candidateWidth bypasses the
        // cache, so all 3200 calls really measure.
        workers.emplace_back([&, w] {
            Text t;
            t.fontSize = 18;
            for (int round = 0; round < 200; ++round)
                for (std::size_t i = 0; i < 4; ++i)
                    if (t.candidateWidth(lines[i]) != expected[i]) ++wrong[w];
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(Font, KnowsOnlyTheGamesFontNames) {
    EXPECT_NE(Font::named("DejaVuSans"), nullptr);
    EXPECT_EQ(Font::named("DejaVuSans"), Font::named("DejaVuSans")) << "opened once per process";
    EXPECT_EQ(Font::named("Arial"), nullptr);
    EXPECT_EQ(Font::named(""), nullptr);
    EXPECT_THROW(Font("/nonexistent/font.ttf"), std::runtime_error);
}

/// A content folder with one scene holding a Text, whose fields each case fills in.
class TextScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("freerun-text-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        Project project;
        project.scenes = {"Hud"};
        t = std::make_unique<TestEngine>(root.string(), project);
        // The loader finds component types through the registry, so Text must be there before
        // open() loads a scene that names it.
        t->registry.add<Text>();
    }
    void TearDown() override {
        // The engine goes first, so that it no longer exists when its content folder is deleted.
        t.reset();
        fs::remove_all(root);
    }
    Text* open(const std::string& fields) {
        // The temporary stream closes at the end of this statement, which flushes the file before
        // openNow reads it. `fields` goes in verbatim and must be a JSON object.
        std::ofstream(root / "scenes/Hud.json")
            << R"({"objects": [{"name": "Label", "components": [{"type": "Text", "fields": )" << fields << "}]}]}";
        t->engine->scenes().openNow("Hud");
        GameObject* label = t->engine->find("/Label");
        return label ? label->getComponent<Text>() : nullptr;
    }

    fs::path root;
    std::unique_ptr<TestEngine> t;
};

TEST_F(TextScene, ReadsItsFieldsWithDefaultsForTheRest) {
    Text* text = open(R"({"text": "ゴール", "alignment": "LowerRight", "color": [1, 0, 0, 1]})");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "ゴール");
    EXPECT_EQ(text->alignment, TextAlignment::LowerRight);
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(text->fontSize, 14);
    EXPECT_EQ(text->font.name, "DejaVuSans");
    EXPECT_EQ(text->length(), 3u);
    EXPECT_FLOAT_EQ(text->preferredWidth(), widthOf("ゴール"));

    editField(*text, "alignment", "MiddleCenter");
    EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
    // A refused edit must throw and leave the field as it was, so the alignment and font are
    // checked again afterwards.
    EXPECT_THROW(editField(*text, "alignment", "Centre"), FieldError);
    EXPECT_THROW(editField(*text, "font", "Helvetica"), FieldError);
    EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
    EXPECT_EQ(text->font.name, "DejaVuSans");
}

TEST_F(TextScene, WritesEveryAlignmentBackAsItsName) {
    for (const char* name : {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                             "LowerLeft", "LowerCenter", "LowerRight"}) {
        Text* text = open(std::string(R"({"alignment": ")") + name + "\"}");
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(Text::fields().field("alignment")->get(*text), Value(std::string(name)));
    }
}

struct BadField {
    const char* fields;
    const char* message;
};

class BadTextFields : public TextScene, public ::testing::WithParamInterface<BadField> {};

// A scene that loads reaches FAIL, and an exception of another type is not caught here and fails
// the test too. The message must name the field at fault.
TEST_P(BadTextFields, FailTheSceneLoad) {
    try {
        open(GetParam().fields);
        FAIL() << "loaded " << GetParam().fields;
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadTextFields, ::testing::Values(
    BadField{R"({"font": "ComicSans"})", "field \"font\": no font \"ComicSans\""},
    BadField{R"({"font": 3})", "field \"font\": expected a font's name"},
    BadField{R"({"alignment": "Center"})", "field \"alignment\": expected a text alignment"},
    BadField{R"({"alignment": "upperleft"})", "field \"alignment\": expected a text alignment"},
    BadField{R"({"alignment": 4})", "field \"alignment\": expected a text alignment"},
    BadField{R"({"fontSize": "big"})", "field \"fontSize\": expected an integer"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun::test
