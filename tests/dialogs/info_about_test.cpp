// The information window (captions, the fields as the ShowInfo request fills them, focus, OK) and
// the about window (version texts, the library version in hexadecimal, the picture, OK).
#include "dialogs/about_box_form.h"
#include "dialogs/info_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace orvex::dialogs;

namespace orvex {
namespace {

// Finds a child by type and object name, so a widget of the right name but another type counts as
// missing. The check is EXPECT and not ASSERT because a function that returns a value cannot use
// ASSERT; null comes back after the failure is recorded.
template <typename T>
T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Checks the parts of the window that do not depend on the electronics, before any information is
// shown.
TEST(InfoFormTest, CaptionsAndValueBoxes) {
    TInfoForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Orvex Electronics Information"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"ElectronicsTypeLabel", "Orvex Electronics Type:  "},
        {"ControllerVersionLabel", "Orvex Controller Version:"},
        {"InterpVersionLabel", "Orvex Interpolator Version:"},
        {"PowerOnTimeLabel", "Orvex Power on Time:"},
        {"PowerOnCyclesLabel", "Orvex Power on Cycles:"},
        {"ComPortLabel", "COM Port:"},
        {"BaudRateLabel", "Baud Rate:"},
    };
    for (const auto& [name, caption] : captions) {
        // A missing label has already been reported by the lookup; the guard lets the loop go on
        // to the remaining names.
        if (auto* label = child<QLabel>(form, name)) {
            EXPECT_EQ(label->text(), QString::fromLatin1(caption)) << name;
        }
    }
    for (const char* name :
         {"ControllerVersionLabel", "InterpVersionLabel", "PowerOnTimeLabel", "PowerOnCyclesLabel"}) {
        if (auto* label = child<QLabel>(form, name)) {
            EXPECT_TRUE(label->alignment() & Qt::AlignRight) << name;
        }
    }
    for (const char* name :
         {"ControllerVersionBox", "InterpVersionBox", "PowerOnTimeBox", "PowerOnCyclesBox"}) {
        if (auto* box = child<QLineEdit>(form, name)) {
            EXPECT_TRUE(box->isReadOnly()) << name;
            // Read-only alone would still let a click or Tab put the cursor into the box, so the
            // focus is refused as well.
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << name;
            EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0)) << name;
        }
    }
    if (auto* ok = child<QPushButton>(form, "OkButton")) {
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    }
}

// One row of the table below: the information handed to the form and the exact text expected in
// each of seven fields.
struct InfoCase {
    ElectronicsInformation information;
    const char* type;
    const char* controller;
    const char* interpolator;
    const char* hours;
    const char* cycles;
    const char* port;
    const char* baud;
};

// Versions are shown in upper case hexadecimal with at least four digits: 0x1A becomes 001A, while
// 0x12345 keeps all five digits. Hours, cycles, port and baud rate are decimal, and zero is
// printed as 0 rather than left empty.
TEST(InfoFormTest, FieldsAsTheShowInfoRequestFillsThem) {
    const std::vector<InfoCase> cases = {
        {{ze70::ElectronicsType::ZE70c, 0x1A, 0x203, 1234, 56, 3, 38400},
         "Orvex Electronics Type:  ZE70c",
         "001A",
         "0203",
         "1234  hours",
         "56",
         "COM3",
         "38400"},
        {{ze70::ElectronicsType::ZE70x, 0xBEEF, 0x12345, 0, 0, 255, 9600},
         "Orvex Electronics Type:  ZE70x",
         "BEEF",
         "12345",
         "0  hours",
         "0",
         "COM255",
         "9600"},
    };
    // One form serves all rows, so the second row also proves that each field is overwritten.
    TInfoForm form;
    for (const InfoCase& c : cases) {
        form.ShowInformation(c.information);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(child<QLabel>(form, "ElectronicsTypeLabel")->text(), QString::fromLatin1(c.type));
        EXPECT_EQ(child<QLineEdit>(form, "ControllerVersionBox")->text(), QString::fromLatin1(c.controller));
        EXPECT_EQ(child<QLineEdit>(form, "InterpVersionBox")->text(), QString::fromLatin1(c.interpolator));
        EXPECT_EQ(child<QLineEdit>(form, "PowerOnTimeBox")->text(), QString::fromLatin1(c.hours));
        EXPECT_EQ(child<QLineEdit>(form, "PowerOnCyclesBox")->text(), QString::fromLatin1(c.cycles));
        EXPECT_EQ(child<QLabel>(form, "ComPort")->text(), QString::fromLatin1(c.port));
        EXPECT_EQ(child<QLabel>(form, "BaudRate")->text(), QString::fromLatin1(c.baud));
        // Hidden again so that the visibility check of the next row depends on ShowInformation and
        // not on the row before.
        form.hide();
    }
}

// The second call passes default information, so the count must fall from 17 back to 0. The line
// stays in place with a zero instead of disappearing.
TEST(InfoFormTest, TheRecordsTheLastStreamDroppedShowBelowThePortLine) {
    TInfoForm form;
    ElectronicsInformation information;
    information.droppedRecords = 17;
    form.ShowInformation(information);
    EXPECT_EQ(child<QLabel>(form, "DroppedRecords")->text(),
              QStringLiteral("Implausible stream records dropped: 17"));
    form.ShowInformation({});
    EXPECT_EQ(child<QLabel>(form, "DroppedRecords")->text(),
              QStringLiteral("Implausible stream records dropped: 0"));
}

// The value boxes refuse the focus, and the form puts it on the type label instead. OK only hides
// the window, so the same form can be shown again.
TEST(InfoFormTest, ShowingFocusesTheTypeLabelAndOkHides) {
    TInfoForm form;
    form.ShowInformation({});
    EXPECT_EQ(form.focusWidget(), child<QLabel>(form, "ElectronicsTypeLabel"));
    QTest::mouseClick(child<QPushButton>(form, "OkButton"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// No version function is passed here, so the form takes the number from the library itself; the
// later tests pass their own.
TEST(AboutBoxTest, VersionTextsAndTheCommandLibraryVersion) {
    TAboutBoxForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About Orvex Software"));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(child<QLabel>(form, "ProductName")->text(), QStringLiteral("Orvex Software for Z4700"));
    EXPECT_EQ(child<QLabel>(form, "Version")->text(), QStringLiteral("Ver 2.0.2.29"));
    EXPECT_EQ(child<QLabel>(form, "Comments")->text(), QStringLiteral("For All Microsoft Windows Systems"));
    EXPECT_EQ(child<QLabel>(form, "Label1")->text(), QStringLiteral("Copyright (C) Orvex Systems"));
    EXPECT_EQ(child<QLabel>(form, "WebAddress")->text(), QStringLiteral("www.orvex.example"));
    // The library built with the program reports 16.
    EXPECT_EQ(child<QLabel>(form, "TheDllVersion")->text(), QStringLiteral("Using DLL Version: 10"));
    EXPECT_EQ(form.focusWidget(), child<QWidget>(form, "Panel1"));
}

// A function given to the constructor stands in for the library, which allows values the real one
// does not report: zero must still give one digit, and 0x7FFFFFFF is the largest value the signed
// type holds.
TEST(AboutBoxTest, LibraryVersionInUpperCaseHexadecimalWithoutLeadingZeros) {
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0x10, "Using DLL Version: 10"},
        {0x2AF, "Using DLL Version: 2AF"},
        {0, "Using DLL Version: 0"},
        {0x7FFFFFFF, "Using DLL Version: 7FFFFFFF"}};
    for (const auto& [version, text] : cases) {
        // A new form is built for each row because the function is handed over at construction.
        // The capture copies the number, so the function does not depend on the loop's variables.
        TAboutBoxForm form(nullptr, [v = version] { return v; });
        form.show();
        EXPECT_EQ(child<QLabel>(form, "TheDllVersion")->text(), QString::fromLatin1(text));
    }
}

TEST(AboutBoxTest, ProgramPictureAndOkButton) {
    TAboutBoxForm form;
    form.show();
    auto* icon = child<QLabel>(form, "ProgramIcon");
    EXPECT_FALSE(icon->pixmap().isNull()) << "the program picture comes from the program's resources";
    auto* ok = child<QPushButton>(form, "OKButton");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    // The key goes to the window and not to the button, so the window itself has to turn Return
    // into OK.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
}

// With an empty version record the product name is blank, but the fixed prefix of the version line
// stays, including its trailing space.
TEST(AboutBoxTest, MissingVersionStringsShowEmptyTexts) {
    TAboutBoxForm form(
        nullptr, [] { return 16; }, ProgramVersionInfo{});
    form.show();
    EXPECT_EQ(child<QLabel>(form, "ProductName")->text(), QString());
    EXPECT_EQ(child<QLabel>(form, "Version")->text(), QStringLiteral("Ver "));
}

} // namespace
} // namespace orvex
