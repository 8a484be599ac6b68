#pragma once

#include <sstream>
#include <string>

#include "platform/core/FieldCodec.h"

namespace freerun {

/// A number field that scene files and run-time edits may not set below `Minimum`, as the
/// authoring tool keeps it; game code reads and assigns it as a plain number.
template <auto Minimum>
class AtLeast {
public:
    using Number = decltype(Minimum);

    constexpr AtLeast(Number value) : value_(value) {}
    constexpr operator Number() const { return value_; }

private:
    Number value_;
};

/// Written as the plain number; a value below the minimum (or not a number) is refused and the
/// field keeps what it had.
template <auto Minimum>
struct FieldCodec<AtLeast<Minimum>> {
    using Number = typename AtLeast<Minimum>::Number;

    static void decode(const Value& v, AtLeast<Minimum>& out, const FieldContext& ctx) {
        Number n{};
        FieldCodec<Number>::decode(v, n, ctx);
        if (!(n >= Minimum)) {
            std::ostringstream message;
            message << "must be at least " << Minimum << ", got " << n;
            throw FieldError(message.str());
        }
        out = n;
    }
    static Value encode(AtLeast<Minimum> n) { return FieldCodec<Number>::encode(n); }
};

}  // namespace freerun
