#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextDisplay.h"
#include "script/Menu/AtLeast.h"

namespace freerun {

/// Keeps a one-line label readable inside a clipping rect: a text that fits stays as authored;
/// one that does not shows its (abbreviated) head, waits, slides left until its end meets the
/// mask's right edge, waits again and starts over.
class Text_scroll final : public Behaviour<Text_scroll>, public TextDisplay {
public:
    static const FieldTable& fields();

    /// When a text overflows.
    enum class LimitType : std::int32_t {
        ParentRect = 0,  ///< wider than the mask
        WordCount = 1,   ///< more UTF-16 units than characterLimit
    };
    enum class ScrollState : std::int32_t { None = 0, StartWait = 1, Scroll = 2, EndWait = 3, ScrollFinish = 4 };
    /// How fast the label slides.
    enum class SpeedType : std::int32_t {
        Speed = 0,  ///< scrollSpeed units per second
        Time = 1,   ///< the whole way in scrollTime seconds
    };
    /// The abbreviation in force, and the mask corners it replaced.
    struct AbbreviationInfo {
        bool isInitialized = false;
        std::string originalText;
        std::string abbreviationText;
        float originalMaskOffsetLeft = 0;
        float originalMaskOffsetRight = 0;
    };

    ScrollState State() const { return state_; }
    /// Whether the marquee steps itself each frame.
    bool IsAutoUpdate = true;
    /// Sets IsAutoUpdate, for UI events bound to it.
    void setAutoUpdate(bool on) { IsAutoUpdate = on; }

    Ref<Text> textArea;
    Ref<RectTransform> maskArea;
    LimitType limitType = LimitType::ParentRect;
    SpeedType speedType = SpeedType::Speed;
    bool isLoop = true;
    /// Appended to an abbreviated text; empty turns abbreviation off under ParentRect.
    std::string abbreviationLastText = "\u2026";
    AtLeast<1> characterLimit = 8;
    AtLeast<1.0f> scrollSpeed = 25;
    AtLeast<0.1f> scrollTime = 2;
    AtLeast<0.0f> scrollStartWaitTime = 3;
    AtLeast<0.0f> scrollEndWaitTime = 1;

    /// Puts `text` (UTF-8) on the label and lays it out again; waits for the next activation or
    /// frame while the object is inactive or the mask has no width.
    void SetText(std::string text) override;
    /// One step of `dt` seconds; a caller may move a running marquee into any state but None,
    /// and with `isAutoChange` false the step never leaves the current state by itself.
    void UpdateState(ScrollState state, float dt, bool isAutoChange);
    /// Whether the current state has run its course.
    bool IsPossibleNextState() const;
    /// Sets isLoop; turning it on restarts a finished marquee.
    void SetLoop(bool loop);
    /// Restarts the current wait, and a scroll from its start.
    void ResetTime();

protected:
    void onEnabled() override;
    void onFrame() override;
    void onFieldChanged(const std::string& field) override;

private:
    void CheckRectUpdate();
    void ChangeScrollState(ScrollState state);
    bool IsAbridgement() const;
    void UpdateMaskSize();
    void SetAbbreviationText();
    /// The longest head of the full text that, with the trailing text, fits the mask's width.
    std::string fittingAbbreviation() const;

    /// Both references set and the label laid out as a UI element.
    bool isWired() const;
    RectTransform& labelRect() const;
    float maskWidth() const { return maskArea->rect().width; }
    /// Gives the mask back the anchors and horizontal corners it had before the abbreviation.
    void restoreMask();
    /// A pending layout, done now.
    void retryLayout();

    ScrollState state_ = ScrollState::None;
    float finishAnchorPointX_ = 0;
    float scrollWaitTime_ = 0;
    float prevMaskWidth_ = 0;
    bool isResetting_ = true;
    TextAlignment textAnchor_ = TextAlignment::MiddleLeft;
    AbbreviationInfo abbreviationInfo_;
};

/// The three marquee enumerations are written by name ("WordCount", "Scroll", "Time"); any
/// other name is refused.
template <>
struct FieldCodec<Text_scroll::LimitType> {
    static void decode(const Value& v, Text_scroll::LimitType& out, const FieldContext& ctx);
    static Value encode(Text_scroll::LimitType type);
};

template <>
struct FieldCodec<Text_scroll::ScrollState> {
    static void decode(const Value& v, Text_scroll::ScrollState& out, const FieldContext& ctx);
    static Value encode(Text_scroll::ScrollState state);
};

template <>
struct FieldCodec<Text_scroll::SpeedType> {
    static void decode(const Value& v, Text_scroll::SpeedType& out, const FieldContext& ctx);
    static Value encode(Text_scroll::SpeedType type);
};

/// Shown in dumps as an object of its five members; it is the marquee's own and never set.
template <>
struct FieldCodec<Text_scroll::AbbreviationInfo> {
    static void decode(const Value& v, Text_scroll::AbbreviationInfo& out, const FieldContext& ctx);
    static Value encode(const Text_scroll::AbbreviationInfo& info);
};

}  // namespace freerun
