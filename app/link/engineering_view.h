// Window side of the engineering display, as the read-all thread sees it.
#pragma once

#include <QStringList>

namespace orvex::link {

class EngineeringView {
public:
    virtual ~EngineeringView() = default;

    // Show one complete pass (GUI thread, while the thread waits): texts[k] goes into the box of slot
    // k, k = 0..29. Slots 0..25 are register values as four upper-case hexadecimal digits, 26..28 the
    // controller version, power-on time and power-on cycles and 29 the position, as eight.
    virtual void ShowReadAllPass(const QStringList& texts) = 0;
};

} // namespace orvex::link
