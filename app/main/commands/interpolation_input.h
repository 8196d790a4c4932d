// What the technician typed into the interpolation dialog, judged: nothing, not an integer, an
// integer outside 4..4096, or a valid interpolation N with the code N - 1 the electronics keep.
#pragma once

#include <QString>

namespace orvex::main {

inline constexpr int kMinInterpolation = 4;
inline constexpr int kMaxInterpolation = 4096;

struct InterpolationInput {
    enum class Kind { Empty, NotInteger, OutOfRange, Valid };
    Kind kind = Kind::Empty;
    int code = 0; // N - 1; only for Valid
};

// Blanks around the number are ignored; a sign is allowed. An integer too large to read at all
// counts as out of range, not as "not an integer".
InterpolationInput readInterpolationInput(const QString& text);

} // namespace orvex::main
