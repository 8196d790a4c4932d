/*
 * Builds the text for a matrix case from its fault and display alone, such as "Silence on Status";
 * the questions and the ending are not printed.
 */
#include "matrix_case.h"

namespace orvex::test::matrix {

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::Silence:
        return "Silence";
    case Fault::Disconnect:
        return "Disconnect";
    case Fault::Reconnect:
        return "Reconnect";
    case Fault::DroppedBytes:
        return "DroppedBytes";
    case Fault::CorruptedBytes:
        return "CorruptedBytes";
    case Fault::WrongVersion:
        return "WrongVersion";
    case Fault::Baud9600Only:
        return "Baud9600Only";
    }
    // Reached only by a value outside the enumerators. Without a default label, a compiler can
    // warn when a new fault has no case.
    return "?";
}

const char* displayName(Display display) {
    switch (display) {
    case Display::Status:
        return "Status";
    case Display::EncoderSignal:
        return "EncoderSignal";
    case Display::SignalStrength:
        return "SignalStrength";
    case Display::Position:
        return "Position";
    case Display::Engineering:
        return "Engineering";
    }
    return "?";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MatrixCase.
void PrintTo(const MatrixCase& matrixCase, std::ostream* out) {
    *out << faultName(matrixCase.fault) << " on " << displayName(matrixCase.display);
}

} // namespace orvex::test::matrix
