#include "secondary_windows.h"

#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/about_box_form.h"
#include "dialogs/alarm_history_form.h"
#include "dialogs/alarm_history_keeper.h"
#include "dialogs/edit_dialog_form.h"
#include "dialogs/encoder_setup_form.h"
#include "dialogs/encoder_setup_host.h"
#include "dialogs/engineering_display.h"
#include "dialogs/engineering_display_host.h"
#include "dialogs/info_form.h"
#include "dialogs/plot_settings_form.h"
#include "dialogs/plot_settings_host.h"
#include "dialogs/radio_dialog.h"
#include "main/help/help_window.h"
#include "main/startup/startup_form.h"
#include "support/frequency_choices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

using namespace orvex::core;
using namespace orvex::dialogs;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {

namespace {

// The texts the device commands put into the choice and input dialogs.
const QString kFrequencyCaption = QStringLiteral("Choose New Maximum Output Frequency");
// Shared by the frequency choices of both electronics types, which differ in their list of items.
const QString kFrequencyWarning = QStringLiteral(
    "Warning:  Changing the output frequency while operating in closed loop control is not recommended.");
const QString kEngineeringCaption = QStringLiteral("Engineering Display Settings");
const QString kEngineeringWarning = QStringLiteral(
    "Warning:  Please review all Orvex documentation before enabling writing in engineering mode.  Also "
    "verify that only valid data is being sent.  Remember all data sent is in hexadecimal");
const QStringList kEngineeringItems{QStringLiteral("Enable Engineering Write Buttons"),
                                    QStringLiteral("Disable Engineering Write Buttons")};

// Supplies two fixed lines so that the history window has something to show. Clearing does
// nothing, so the lines are there again whenever they are asked for.
class Keeper final : public AlarmHistoryKeeper {
public:
    QStringList AlarmHistoryLines() const override {
        return {QStringLiteral("Over Signal  03/05/2004  14:02:33"),
                QStringLiteral("Green Level  03/05/2004  14:02:31")};
    }
    qint64 DroppedAlarmHistoryLines() const override { return 0; }
    void ClearAlarmHistory() override {}
};

// Accepts every call and does nothing, so the set-up window can run without a main window;
// settings are not saved.
class SetupHost final : public EncoderSetupHost {
public:
    void ShowUnits(const QString&) override {}
    void RecomputeUnitConversion() override {}
    void RequestRescale() override {}
    void SaveSettings() override {}
};

// Hands out references to its own public members, so a state can change display or settings before
// it opens the plot settings window. The null link stands for electronics that are not connected.
class PlotHost final : public PlotSettingsHost {
public:
    DisplayMode currentDisplay() const override { return display; }
    const MainSettings& mainSettings() const override { return settings; }
    const UnitConversion& unitConversion() const override { return units; }
    const ElectronicsLink* link() const override { return nullptr; }
    void ApplyPlotSettings(const PlotSettingsEntry&) override {}

    DisplayMode display = DisplayMode::EncoderSignal;
    MainSettings settings;
    UnitConversion units;
};

class EngineeringHost final : public EngineeringDisplayHost {
public:
    void EngineeringDisplayActivated() override {}
    void EngineeringDisplayClosed() override {}
    void EngineeringWriteRequested(std::uint32_t) override {}
};

// Gives back the window with its own type, which then converts to the QWidget& a state returns.
// Settling comes after show(), as the layout and paint events are only queued by then.
template <typename W>
W& shown(W& window) {
    window.show();
    settle();
    return window;
}

} // namespace

// Runs for at least 20 milliseconds and handles events in slices of up to 5. Repeating matters
// because handling one event can post further ones, and a single pass may return before they
// arrive.
void settle() {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < 20);
}

struct SecondaryWindows::Parts {
    Keeper keeper;
    SetupHost setupHost;
    MainSettings setupSettings;
    PlotHost plotHost;
    EngineeringHost engineeringHost;

    HelpWindow help;
    TAlarmHistoryForm alarmHistory{keeper};
    TInfoForm info;
    TAboutBoxForm about;
    TPlotSettingsForm plotSettings{plotHost};
    TEncoderSetupForm encoderSetup{setupSettings, setupHost};
    TEngineeringDisplay engineering{engineeringHost};
    TRadioDialog radio;
    TEditDialogForm edit;
    TStartup startup;

    // The windows have different types, so the list type is spelled out to turn each address into
    // a QWidget*. A window added to Parts must be added here too, or it stays on screen while
    // another state is open.
    void hideAll() {
        for (QWidget* window :
             std::initializer_list<QWidget*>{&help, &alarmHistory, &info, &about, &plotSettings,
                                             &encoderSetup, &engineering, &radio, &edit, &startup}) {
            window->hide();
        }
    }
};

// The stored functions refer to the Parts object on the heap. It keeps its address for as long as
// this object lives, and copying is deleted, so the references stay valid; a state must not be
// opened after its SecondaryWindows is gone.
SecondaryWindows::SecondaryWindows() : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    const auto add = [this, &p](const QString& name, std::function<QWidget&()> open) {
        // Wraps each opener so that hiding the other windows cannot be forgotten. The written
        // return type is needed here and in the openers: without it the lambda would return a
        // QWidget by value, which cannot be copied.
        states_.push_back({name, [&p, open = std::move(open)]() -> QWidget& {
                               p.hideAll();
                               return open();
                           }});
    };
    add(QStringLiteral("help"), [&p]() -> QWidget& {
        p.help.showTopic(QStringLiteral("contents"));
        settle();
        return p.help;
    });
    add(QStringLiteral("alarm history"), [&p]() -> QWidget& { return shown(p.alarmHistory); });
    // Loop values such as type are captured by value, because the function runs long after the
    // loop has ended.
    for (const auto type : {ze70::ElectronicsType::ZE70c, ze70::ElectronicsType::ZE70x}) {
        add(QStringLiteral("information, %1").arg(QString::fromLatin1(ze70::typeName(type).data())),
            [&p, type]() -> QWidget& {
                ElectronicsInformation information;
                information.electronicsType = type;
                // Large numbers make long texts: 65535 needs five digits and port 255 needs three,
                // which shows whether the labels have room.
                information.controllerVersion = 0xFFFF;
                information.versionRegister = 0xFFFF;
                information.powerOnTime = 65535;
                information.powerOnCycles = 65535;
                information.portNumber = 255;
                information.baudRate = 115200;
                p.info.Fill(information);
                return shown(p.info);
            });
    }
    add(QStringLiteral("about"), [&p]() -> QWidget& { return shown(p.about); });
    for (const DisplayMode display :
         {DisplayMode::EncoderSignal, DisplayMode::SignalStrength, DisplayMode::EncoderPosition}) {
        add(QStringLiteral("plot settings, display %1").arg(static_cast<int>(display)),
            [&p, display]() -> QWidget& {
                // The host is changed before the window is shown, since the form gets its display
                // and settings through it.
                p.plotHost.display = display;
                p.plotHost.settings.units = QStringLiteral("microinches");
                return shown(p.plotSettings);
            });
    }
    for (const int encoderType : {0, 1, 2}) {
        add(QStringLiteral("encoder setup, type %1").arg(encoderType), [&p, encoderType]() -> QWidget& {
            p.setupSettings.encodertype = encoderType;
            // Set again each time, so that only the encoder type differs between the three states.
            p.setupSettings.unittype = 0;
            return shown(p.encoderSetup);
        });
    }
    for (const bool writeEnabled : {false, true}) {
        add(QStringLiteral("engineering display, writing %1").arg(writeEnabled ? "on" : "off"),
            [&p, writeEnabled]() -> QWidget& {
                // Called for off as well as on, because the one window would otherwise keep the
                // setting of the state opened before.
                p.engineering.SetWriteEnabled(writeEnabled);
                return shown(p.engineering);
            });
    }
    add(QStringLiteral("choice: frequency ZE70c"), [&p]() -> QWidget& {
        // One radio dialog serves all three choice states, so each of them prepares caption,
        // warning, items and index afresh.
        p.radio.Prepare(kFrequencyCaption, kFrequencyWarning, kZe70cFrequencies, 0);
        return shown(p.radio);
    });
    add(QStringLiteral("choice: frequency ZE70x"), [&p]() -> QWidget& {
        p.radio.Prepare(kFrequencyCaption, kFrequencyWarning, kZe70xFrequencies, 1);
        return shown(p.radio);
    });
    add(QStringLiteral("choice: engineering write"), [&p]() -> QWidget& {
        p.radio.Prepare(kEngineeringCaption, kEngineeringWarning, kEngineeringItems, 1);
        return shown(p.radio);
    });
    add(QStringLiteral("input: interpolation"), [&p]() -> QWidget& {
        // 4096 is the upper end of the range named in the prompt and has as many digits as a valid
        // value can have.
        p.edit.Prepare(QStringLiteral("Input New Interpolation Level"), QStringLiteral("4096"),
                       QStringLiteral("Enter an integer between 4 and 4096"),
                       QStringLiteral("Warning:  Changing the interpolation level while operating"),
                       QStringLiteral("in closed loop control is not recommended."));
        return shown(p.edit);
    });
    for (const QString& text :
         {QStringLiteral("Polling Com255..."), QStringLiteral("Trying to Communicate with Electronics..."),
          QStringLiteral("ZE70x electronics found on COM255"), QStringLiteral("Shutting Down Program...")}) {
        add(QStringLiteral("start-up: ") + text, [&p, text]() -> QWidget& {
            p.startup.setCaption(QStringLiteral("Searching for Orvex Electronics..."));
            p.startup.setLabelText(text);
            // This window has its own way of being shown, so the state does not go through shown()
            // and settles by itself.
            p.startup.showAndRepaint();
            settle();
            return p.startup;
        });
    }
}

// Defined here because Parts is incomplete in the header, and unique_ptr needs the full type to
// delete it. The states go first, then the windows they refer to.
SecondaryWindows::~SecondaryWindows() = default;

} // namespace orvex::test
