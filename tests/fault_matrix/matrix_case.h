// One case of the fault matrix: a fault of the line or the electronics, the display the technician
// is watching when it comes, and what must follow.
#pragma once

#include <QStringList>
#include <ostream>

namespace orvex::test::matrix {

enum class Fault {
    Silence,        // the electronics stop answering; a running stream stops
    Disconnect,     // the cable is pulled and stays out
    Reconnect,      // the cable is pulled and plugged in again
    DroppedBytes,   // 1 % of the bytes from the electronics are lost
    CorruptedBytes, // 1 % of the bytes from the electronics have one bit flipped
    WrongVersion,   // the cable is pulled and electronics of an unsupported version are plugged in
    Baud9600Only,   // electronics that answer at 9600 baud only, from the start
};

enum class Display { Status, EncoderSignal, SignalStrength, Position, Engineering };

// Where the case ends: acquiring from the electronics, or in demo mode.
enum class Ending { Live, Demo };

struct MatrixCase {
    Fault fault;
    Display display;
    // The answers to the communication-error question, one for each time it is asked, in order;
    // empty: it is never asked.
    QStringList answers;
    Ending ending;
};

const char* faultName(Fault fault);
const char* displayName(Display display);
void PrintTo(const MatrixCase& matrixCase, std::ostream* out);

} // namespace orvex::test::matrix
