#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace freerun {

/// Pulses the alpha of the image, or else the text label, on its own object along a sine wave
/// on scaled time, leaving red, green and blue as they are.
class Blink final : public Behaviour<Blink> {
public:
    static const FieldTable& fields();

    /// The phase advances by 1.5 × speed radians per second; negative runs the wave backwards.
    float speed = 2;
    /// Amplitude of the alpha swing.
    float transparetnt1 = 0;
    /// Centre of the alpha swing.
    float transparetnt2 = 0;

protected:
    void onStart() override;
    void onFrame() override;

private:
    enum class ObjType : std::int32_t { TEXT = 0, IMAGE = 1 };
    friend struct FieldCodec<ObjType>;

    /// `colour` with the alpha of the pulse's next phase.
    Color GetAlphaColor(Color colour);

    Ref<Text> text;
    Ref<Image> image;
    /// In radians; never wrapped.
    float time = 0;
    ObjType thisObjType = ObjType::TEXT;
};

/// Shown in dumps by name ("TEXT", "IMAGE"); it is the blink's own and never set.
template <>
struct FieldCodec<Blink::ObjType> {
    static void decode(const Value& v, Blink::ObjType& out, const FieldContext& ctx);
    static Value encode(Blink::ObjType type);
};

}  // namespace freerun
