// The program with the simulated scale moving back and forth under the sensor, and what a technician
// sees of a plot display: the lit plot pixels, the axis labels and the time text.
#pragma once

#include "core/display_mode.h"
#include "link/data_set.h"
#include "support/program_fixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

namespace orvex::test {

inline const QString kLiveTitle = QStringLiteral("Tessel Orvex Software - Displaying Live Data");
inline const QString kStoppedTitle = QStringLiteral("Tessel Orvex Software - Data Display Stopped");
inline const QString kBufferedTitle = QStringLiteral("Tessel Orvex Software - Viewing Buffered Data");

// One plot display and the ways to reach it.
struct PlotCase {
    const char* name;
    orvex::core::DisplayMode display;
    orvex::link::DataSet data;
    const char* button;    // on the Status and Setup display
    const char* menuItem;  // View menu
    bool labelsFollowData; // the axis value labels are rewritten from the data
};

inline std::ostream& operator<<(std::ostream& out, const PlotCase& plot) {
    return out << plot.name;
}

const PlotCase kEncoderSignal{"EncoderSignal",
                              orvex::core::DisplayMode::EncoderSignal,
                              orvex::link::DataSet::EncoderSignal,
                              "EncoderSignalButton",
                              "Lissajous1",
                              false};
const PlotCase kSignalStrength{"SignalStrength",
                               orvex::core::DisplayMode::SignalStrength,
                               orvex::link::DataSet::SignalStrength,
                               "SignalStrengthButton",
                               "SignalMonitor1",
                               true};
const PlotCase kEncoderPosition{"EncoderPosition",
                                orvex::core::DisplayMode::EncoderPosition,
                                orvex::link::DataSet::PositionVelocity,
                                "PositionButton",
                                "EncoderPositionPlot1",
                                true};

class PlotDisplayTest : public ProgramTest {
protected:
    // The scale swings a few signal periods back and forth, twice a second.
    static ze70sim::Config movingConfig();
    void startMoving() { startLive(movingConfig()); }

    // Switches by the display's button (from Status and Setup) or its View menu item and waits until
    // the display is built, its thread runs and the controls are enabled again.
    void switchTo(const PlotCase& plot, bool byMenu = false);
    void stopAndServe();

    // Pixels of the plot image in the red or lime trace colours.
    int litPixels();
    QString timeText();
    double shownTime() { return timeText().toDouble(); }
    // XValue1..5 then YValue1..10.
    QStringList axisLabels();
    bool threadOf(orvex::link::DataSet d);
    double ringSeconds(orvex::link::DataSet d);

    // File > Load of a file `name` in `files` holding `contents`, as the open dialog answers with
    // openPath; the message box the load brings is answered with OK.
    void load(const QString& name, const QByteArray& contents);

    QTemporaryDir files;
    QString openPath;
};

} // namespace orvex::test
