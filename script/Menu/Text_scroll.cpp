/*
 * Scrolls a text label sideways inside a mask when it is too long to show whole. SetText decides
 * whether the text overflows and lays the label out; UpdateState then runs the cycle of StartWait,
 * Scroll and EndWait, with ChangeScrollState preparing the label for the state it enters. While it
 * waits to start, the label can show a shortened text, kept in abbreviationInfo_ beside the full
 * one. A layout that has to wait for an active object or a mask width is marked in isResetting_
 * and tried again later.
 */
#include "script/Menu/Text_scroll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace freerun {

namespace {

// The position of a name in these arrays is the numeric value of its enumerator, since decodeName
// and encodeName cast between the two; names and enumerators must keep the same order.
constexpr std::array<std::string_view, 2> limitTypeNames = {"ParentRect", "WordCount"};
constexpr std::array<std::string_view, 5> scrollStateNames = {"None", "StartWait", "Scroll", "EndWait",
                                                              "ScrollFinish"};
constexpr std::array<std::string_view, 2> speedTypeNames = {"Speed", "Time"};

// Matches a name exactly, case included. Anything else throws a FieldError that lists the known
// names, and `out` keeps its value.
template <class E, std::size_t N>
void decodeName(const Value& v, E& out, const std::array<std::string_view, N>& names, const char* what) {
    if (v.isString()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == v.asString()) {
                out = static_cast<E>(i);
                return;
            }
        }
    }
    std::string known;
    for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    std::string got = v.isString() ? "\"" + v.asString() + "\"" : v.describe();
    throw FieldError("expected " + std::string(what) + " (" + known + "), got " + got);
}

template <class E, std::size_t N>
Value encodeName(E value, const std::array<std::string_view, N>& names) {
    return std::string(names[static_cast<std::size_t>(value)]);
}

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits are enough to tell them.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

/// UTF-16 units of the code point whose UTF-8 form starts with `lead`: four-byte forms need a
/// surrogate pair.
std::size_t unitsOf(char lead) {
    auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 && byte <= 0xF4 ? 2 : 1;
}

/// The longest head of `utf8` that ends on a code point boundary and holds at most `units`
/// UTF-16 units.
std::string_view utf16Head(std::string_view utf8, std::size_t units) {
    // For "aé" followed by a four-byte character and a limit of 3, the count goes 1, 2, 4; the
    // last is over, so the head ends after "é", at 3 bytes.
    std::size_t taken = 0, end = 0;
    while (end < utf8.size()) {
        std::size_t next = end + 1;
        while (next < utf8.size() && isContinuation(utf8[next])) ++next;
        taken += unitsOf(utf8[end]);
        if (taken > units) break;
        end = next;
    }
    return utf8.substr(0, end);
}

/// The left alignment of the same row.
TextAlignment leftOfRow(TextAlignment alignment) {
    // The values run in rows of three, so the integer division drops the column: 5 becomes 3.
    return static_cast<TextAlignment>(static_cast<int>(alignment) / 3 * 3);
}

// In the order of the remainders 0, 1 and 2 that columnOf casts.
enum class Column { Left, Centre, Right };

Column columnOf(TextAlignment alignment) { return static_cast<Column>(static_cast<int>(alignment) % 3); }

}  // namespace

void FieldCodec<Text_scroll::LimitType>::decode(const Value& v, Text_scroll::LimitType& out, const FieldContext&) {
    decodeName(v, out, limitTypeNames, "a limit type");
}
Value FieldCodec<Text_scroll::LimitType>::encode(Text_scroll::LimitType type) {
    return encodeName(type, limitTypeNames);
}

void FieldCodec<Text_scroll::ScrollState>::decode(const Value& v, Text_scroll::ScrollState& out,
                                                  const FieldContext&) {
    decodeName(v, out, scrollStateNames, "a scroll state");
}
Value FieldCodec<Text_scroll::ScrollState>::encode(Text_scroll::ScrollState state) {
    return encodeName(state, scrollStateNames);
}

void FieldCodec<Text_scroll::SpeedType>::decode(const Value& v, Text_scroll::SpeedType& out, const FieldContext&) {
    decodeName(v, out, speedTypeNames, "a speed type");
}
Value FieldCodec<Text_scroll::SpeedType>::encode(Text_scroll::SpeedType type) {
    return encodeName(type, speedTypeNames);
}

void FieldCodec<Text_scroll::AbbreviationInfo>::decode(const Value&, Text_scroll::AbbreviationInfo&,
                                                       const FieldContext&) {
    throw FieldError("is kept by the marquee, not set");
}
Value FieldCodec<Text_scroll::AbbreviationInfo>::encode(const Text_scroll::AbbreviationInfo& info) {
    return Value::Object{{"isInitialized", info.isInitialized},
                         {"originalText", info.originalText},
                         {"abbreviationText", info.abbreviationText},
                         {"originalMaskOffsetLeft", info.originalMaskOffsetLeft},
                         {"originalMaskOffsetRight", info.originalMaskOffsetRight}};
}

const FieldTable& Text_scroll::fields() {
    static const FieldTable table = FieldTable::of<Text_scroll>("Text_scroll", [](auto& t) {
        t.state("State", &Text_scroll::state_)
            .state("IsAutoUpdate", &Text_scroll::IsAutoUpdate)
            .field("textArea", &Text_scroll::textArea).required()
            .field("maskArea", &Text_scroll::maskArea).required()
            .field("limitType", &Text_scroll::limitType)
            .field("speedType", &Text_scroll::speedType)
            .field("isLoop", &Text_scroll::isLoop)
            .field("abbreviationLastText", &Text_scroll::abbreviationLastText)
            .field("characterLimit", &Text_scroll::characterLimit)
            .field("scrollSpeed", &Text_scroll::scrollSpeed)
            .field("scrollTime", &Text_scroll::scrollTime)
            .field("scrollStartWaitTime", &Text_scroll::scrollStartWaitTime)
            .field("scrollEndWaitTime", &Text_scroll::scrollEndWaitTime)
            .state("finishAnchorPointX_", &Text_scroll::finishAnchorPointX_)
            .state("scrollWaitTime_", &Text_scroll::scrollWaitTime_)
            .state("prevMaskWidth_", &Text_scroll::prevMaskWidth_)
            .state("isResetting_", &Text_scroll::isResetting_)
            .state("textAnchor_", &Text_scroll::textAnchor_)
            .state("abbreviationInfo_", &Text_scroll::abbreviationInfo_)
            .op("SetText", &Text_scroll::SetText)
            .op("UpdateState", &Text_scroll::UpdateState)
            .op("IsPossibleNextState", &Text_scroll::IsPossibleNextState)
            .op("SetLoop", &Text_scroll::SetLoop)
            .op("ResetTime", &Text_scroll::ResetTime)
            .op("IsAutoUpdate", &Text_scroll::setAutoUpdate);
    });
    return table;
}

bool Text_scroll::isWired() const { return textArea && maskArea && textArea->getComponent<RectTransform>(); }

// Relies on isWired() holding, as the component is dereferenced without a test.
RectTransform& Text_scroll::labelRect() const { return *textArea->getComponent<RectTransform>(); }

void Text_scroll::retryLayout() {
    // Cleared first because SetText sets it again when the layout still cannot be made, which
    // keeps the retry alive for the next frame.
    isResetting_ = false;
    SetText(textArea->text);
}

void Text_scroll::onEnabled() {
    if (isResetting_ && isWired()) retryLayout();
}

void Text_scroll::onFrame() {
    if (!isWired()) return;
    if (isResetting_) retryLayout();
    // The current state is passed as the one asked for, so this only lets time pass and makes no
    // jump.
    if (IsAutoUpdate) UpdateState(state_, engine().time().deltaTime(), true);
}

void Text_scroll::onFieldChanged(const std::string&) {
    if (!isWired() || !gameObject().activeInHierarchy() || isResetting_) return;
    // An abridged label may be holding the shortened text, so the full one goes back before the
    // layout is made anew.
    if (abbreviationInfo_.isInitialized) textArea->setText(abbreviationInfo_.originalText);
    SetText(textArea->text);
}

// Text that overflows is laid out at its full width and starts in StartWait; text that fits is
// stretched over the mask and rests in None. The text is taken by value, so CheckRectUpdate can
// pass abbreviationInfo_.originalText although it is cleared below.
void Text_scroll::SetText(std::string text) {
    textArea->setText(std::move(text));
    if (!gameObject().activeInHierarchy() || maskWidth() <= 0) {
        isResetting_ = true;
        return;
    }
    bool overflows = limitType == LimitType::WordCount
                         ? textArea->length() > static_cast<std::size_t>(static_cast<int>(characterLimit))
                         : maskWidth() < textArea->preferredWidth();
    if (abbreviationInfo_.isInitialized) {
        // The mask may have been narrowed for the former text, so it gets its saved offsets back
        // before the new text is laid out.
        restoreMask();
        abbreviationInfo_.originalMaskOffsetLeft = 0;
        abbreviationInfo_.originalMaskOffsetRight = 0;
    }
    abbreviationInfo_.originalText.clear();
    abbreviationInfo_.abbreviationText.clear();

    RectTransform& label = labelRect();
    label.setPivot({0, 0.5f});
    if (overflows) {
        // Scrolling text reads from its head, so it runs left-aligned whatever was authored.
        if (state_ == ScrollState::None) {
            // Saved only on leaving None: in the other states the label already has the left
            // alignment forced here, and saving that would lose the authored one.
            textAnchor_ = textArea->alignment;
            textArea->alignment = leftOfRow(textAnchor_);
        }
        label.setAnchorMin({0, 0});
        label.setAnchorMax({0, 1});
        label.setWidth(textArea->preferredWidth());
        label.setOffsetMin({label.offsetMin().x, 0});
        label.setOffsetMax({label.offsetMax().x, 0});
        // Comes after the width was set from the full text, because Scroll puts the full text back
        // and needs that width.
        if (IsAbridgement()) SetAbbreviationText();
        ChangeScrollState(ScrollState::StartWait);
    } else {
        label.setAnchorMin({0, 0});
        label.setAnchorMax({1, 1});
        label.setOffsetMin({0, 0});
        label.setOffsetMax({0, 0});
        // textAnchor_ was stored when the label left None, so it is put back only when the label
        // returns from another state.
        if (state_ != ScrollState::None) textArea->alignment = textAnchor_;
        ChangeScrollState(ScrollState::None);
    }
    // Remembered so that CheckRectUpdate reacts only to a later change of width.
    prevMaskWidth_ = maskWidth();
}

// Stretches the mask over its parent again with the saved left and right offsets, leaving the
// vertical ones alone. It clears isInitialized but keeps the saved texts, which CheckRectUpdate
// still reads.
void Text_scroll::restoreMask() {
    maskArea->setAnchorMin({0, 0});
    maskArea->setAnchorMax({1, 1});
    abbreviationInfo_.isInitialized = false;
    maskArea->setOffsetMin({abbreviationInfo_.originalMaskOffsetLeft, maskArea->offsetMin().y});
    maskArea->setOffsetMax({abbreviationInfo_.originalMaskOffsetRight, maskArea->offsetMax().y});
}

void Text_scroll::SetAbbreviationText() {
    AbbreviationInfo& info = abbreviationInfo_;
    // The full text and the offsets are saved first: fittingAbbreviation cuts from originalText,
    // and UpdateMaskSize compares with the saved offsets.
    info.originalText = textArea->text;
    info.originalMaskOffsetLeft = maskArea->offsetMin().x;
    info.originalMaskOffsetRight = maskArea->offsetMax().x;
    std::size_t limit = static_cast<std::size_t>(static_cast<int>(characterLimit));
    // The trailing text comes on top of the limit: a limit of 5 and a trailing "..." show up to 8
    // characters.
    if (limitType == LimitType::WordCount)
        textArea->setText(std::string(utf16Head(info.originalText, limit)) + abbreviationLastText);
    else
        textArea->setText(fittingAbbreviation());
    info.abbreviationText = textArea->text;
    info.isInitialized = true;
    UpdateMaskSize();
}

// Starts from the count that the average character width allows and measures one character
// more or less at a time, so that a long text lays out only a few candidates.
std::string Text_scroll::fittingAbbreviation() const {
    const std::string& full = abbreviationInfo_.originalText;
    const float width = maskWidth();
    const std::size_t length = textArea->length();
    auto candidate = [&](std::size_t k) { return std::string(utf16Head(full, k)) + abbreviationLastText; };
    auto candidateWidth = [&](std::size_t k) { return textArea->candidateWidth(candidate(k)); };

    // A mask 100 wide and a text of 20 characters 200 wide give 10 per character; less a trailing
    // text of 3, the estimate is 7.
    float perCharacter = textArea->preferredWidth() / static_cast<float>(length);
    // An infinite or undefined estimate (no width per character) falls out of range here too.
    float estimate = std::trunc(width / perCharacter) - static_cast<float>(Text::lengthOf(abbreviationLastText));
    if (!(estimate >= 0) || estimate >= static_cast<float>(length)) return full + abbreviationLastText;

    auto n = static_cast<std::size_t>(estimate);
    float atEstimate = candidateWidth(n);
    if (atEstimate == width) return candidate(n);
    std::size_t k = n;
    if (atEstimate > width) {
        // Nothing at all may fit: the bare trailing text is then taken.
        while (k > 0) {
            --k;
            if (k == 0 || candidateWidth(k) <= width) break;
        }
        return candidate(k);
    }
    // Stops at the first count whose width reaches the mask and takes the one before it. If none
    // does, k ends at length + 1 and the whole text is taken.
    for (k = n + 1; k <= length; ++k)
        if (candidateWidth(k) >= width) break;
    return candidate(k - 1);
}

void Text_scroll::UpdateMaskSize() {
    // Under a width limit the text was already cut to suit the mask; a count limit can leave spare
    // room beside it.
    if (!IsAbridgement() || limitType != LimitType::WordCount) return;
    float shown = textArea->preferredWidth();
    if (shown == maskWidth()) return;
    float left = maskArea->offsetMin().x, right = maskArea->offsetMax().x;
    float spare = maskWidth() - shown;
    // The mask gives way on the side away from the authored alignment: with 40 to spare, left
    // takes 40 off the right edge, centre 20 off both, right 40 off the left edge.
    switch (columnOf(textAnchor_)) {
        case Column::Left: right -= spare; break;
        case Column::Centre:
            left += spare / 2;
            right -= spare / 2;
            break;
        case Column::Right: left += spare; break;
    }
    // The difference grows as the mask narrows, so the mask may shrink but not widen. From offsets
    // 0 and 0, left-aligned, 40 to spare gives 0 - (-40) = 40 and passes; a text 40 too wide gives
    // -40 and does not.
    if (left - right > abbreviationInfo_.originalMaskOffsetLeft - abbreviationInfo_.originalMaskOffsetRight) {
        maskArea->setOffsetMin({left, maskArea->offsetMin().y});
        maskArea->setOffsetMax({right, maskArea->offsetMax().y});
    }
    // The marquee's own resize is not one to follow.
    prevMaskWidth_ = maskWidth();
}

// Advances the current state by `dt`, after entering `state` if it differs. None is neither
// entered nor left this way; that is for SetText to decide. With isAutoChange false, time passes
// but the label does not move on to the next state.
void Text_scroll::UpdateState(ScrollState state, float dt, bool isAutoChange) {
    CheckRectUpdate();
    if (state != state_ && state != ScrollState::None && state_ != ScrollState::None) ChangeScrollState(state);
    switch (state_) {
        case ScrollState::StartWait:
            // Capped at the wait itself, which is enough for the >= test in IsPossibleNextState.
            scrollWaitTime_ = std::min(scrollWaitTime_ + dt, static_cast<float>(scrollStartWaitTime));
            if (IsPossibleNextState() && isAutoChange) ChangeScrollState(ScrollState::Scroll);
            break;
        case ScrollState::Scroll: {
            RectTransform& label = labelRect();
            // In Time mode the whole distance takes scrollTime seconds: a finish at -300 and a
            // time of 5 move the label 60 a second.
            float step = speedType == SpeedType::Speed ? scrollSpeed * dt
                                                       : std::abs(finishAnchorPointX_) / scrollTime * dt;
            float x = label.anchoredPosition().x - step;
            // The clamp keeps a long frame from carrying the label past its finish.
            label.setAnchoredPosition({std::max(finishAnchorPointX_, x), label.anchoredPosition().y});
            if (IsPossibleNextState() && isAutoChange) ChangeScrollState(ScrollState::EndWait);
            break;
        }
        case ScrollState::EndWait:
            scrollWaitTime_ = std::min(scrollWaitTime_ + dt, static_cast<float>(scrollEndWaitTime));
            // Without isLoop the label stays in EndWait, resting at the end of the text.
            if (IsPossibleNextState() && isAutoChange && isLoop) ChangeScrollState(ScrollState::StartWait);
            break;
        case ScrollState::None:
        case ScrollState::ScrollFinish: break;
    }
}

void Text_scroll::ChangeScrollState(ScrollState state) {
    state_ = state;
    scrollWaitTime_ = 0;
    if (IsAbridgement() && abbreviationInfo_.isInitialized) {
        // The full text has to be in the label before the finish point is measured from its width
        // below.
        if (state == ScrollState::Scroll) textArea->setText(abbreviationInfo_.originalText);
        if (state == ScrollState::StartWait) textArea->setText(abbreviationInfo_.abbreviationText);
    }
    // Both end states leave the label where the scroll brought it.
    if (state == ScrollState::EndWait || state == ScrollState::ScrollFinish) return;
    RectTransform& label = labelRect();
    label.setAnchoredPosition({0, label.anchoredPosition().y});
    // A mask 200 wide and a text 500 wide give -300, where the end of the text meets the mask's
    // right edge.
    if (state == ScrollState::Scroll) finishAnchorPointX_ = maskWidth() - textArea->preferredWidth();
}

// Tells whether the current state has run its course, without changing anything. None and
// ScrollFinish have no state to follow by themselves.
bool Text_scroll::IsPossibleNextState() const {
    switch (state_) {
        case ScrollState::StartWait: return scrollWaitTime_ >= scrollStartWaitTime;
        case ScrollState::Scroll: return labelRect().anchoredPosition().x <= finishAnchorPointX_;
        case ScrollState::EndWait: return scrollWaitTime_ >= scrollEndWaitTime;
        case ScrollState::None:
        case ScrollState::ScrollFinish: break;
    }
    return false;
}

void Text_scroll::CheckRectUpdate() {
    if (maskWidth() == prevMaskWidth_) return;
    // The saved corners and texts stay: the layout below builds the abbreviation again from them.
    if (abbreviationInfo_.isInitialized) restoreMask();
    if (maskWidth() <= 0) return;
    if (state_ == ScrollState::None) {
        SetText(textArea->text);
    } else if (IsAbridgement()) {
        ScrollState current = state_;
        float waited = scrollWaitTime_;
        SetText(abbreviationInfo_.originalText);
        // SetText has started over at StartWait, so this returns to the former state and hands its
        // waited time over as `dt`: 0.8 seconds waited stay 0.8. In Scroll that time is 0 and the
        // text runs again from its head.
        UpdateState(current, waited, false);
    }
}

// A count limit shortens the text even with no trailing text; under a width limit it is the
// trailing text that asks for shortening.
bool Text_scroll::IsAbridgement() const {
    return limitType == LimitType::WordCount || !abbreviationLastText.empty();
}

void Text_scroll::SetLoop(bool loop) {
    if (loop == isLoop) return;
    isLoop = loop;
    // Only ScrollFinish needs this push; from EndWait, UpdateState goes round by itself once it
    // sees isLoop set.
    if (loop && state_ == ScrollState::ScrollFinish) ChangeScrollState(ScrollState::StartWait);
}

// Starts the current state over without leaving it: a wait counts from 0 again, and a scroll runs
// again from the head.
void Text_scroll::ResetTime() {
    scrollWaitTime_ = 0;
    if (state_ == ScrollState::Scroll) {
        RectTransform& label = labelRect();
        label.setAnchoredPosition({0, label.anchoredPosition().y});
    }
}

}  // namespace freerun
