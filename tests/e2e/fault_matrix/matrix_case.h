// One case of the fault matrix: a fault of the line or the electronics, the display the technician
// is watching when it comes, and what must follow.
#pragma once

#include <ostream>
#include <vector>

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

enum class Question {
    CommunicationError, // a failure while connected: Yes, No, All
    CannotDetect,       // a search found nothing: Retry, Ignore, with the reason below the text
};

// A question asked and the button the technician clicks.
struct Asked {
    Question question;
    const char* answer;
};

// Where the case ends: acquiring from the electronics, or in demo mode.
enum class Ending { Live, Demo };

struct MatrixCase {
    Fault fault;
    Display display;
    std::vector<Asked> questions; // in the order asked; none: the display rides through the fault
    Ending ending;
};

const char* faultName(Fault fault);
const char* displayName(Display display);
void PrintTo(const MatrixCase& matrixCase, std::ostream* out);

} // namespace orvex::test::matrix
