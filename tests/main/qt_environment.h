// The one QApplication of the window tests, offscreen, with a temporary configuration folder.
#pragma once

#include "main/main_form.h"

#include <QSize>

namespace orvex::test {

// Screens that choose each layout size, maximised.
inline const QSize kSmallScreen{800, 600};
inline const QSize kMediumScreen{1024, 768};
inline const QSize kLargeScreen{1280, 1024};

inline orvex::main::ScreenInfo screen(QSize size) {
    return orvex::main::ScreenInfo{size, 96.0};
}

} // namespace orvex::test
