// The program's own file dialogs as the Save and Load requests show them: titles, filters and the
// default extension, worked through the dialog itself.
#include "dialog_driver.h"
#include "fake_command_host.h"
#include "main/commands/device_commands.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvex::core;
using namespace orvex::link;
using namespace orvex::main;

namespace orvex::test {
namespace {

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ElectronicsLink& link = host.link();
        for (int i = 0; i < 3; ++i) {
            link.signalStrengthRing().position[static_cast<std::size_t>(i)] = i;
            link.signalStrengthRing().interval[static_cast<std::size_t>(i)] = 0.01f;
        }
        link.signalStrengthRing().state.writeIndex = 3;
    }

    FakeCommandHost host;
    DeviceCommands commands{host}; // the real dialogs
    DialogDriver driver;
    QTemporaryDir folder;
};

TEST_F(FileDialogsTest, SaveDialogHasTheTitleFiltersAndDefaultExtensionOfTheDataSet) {
    QString title;
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = false;
    driver.onNext<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        suffix = dialog.defaultSuffix();
        confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDirectory(folder.path());
        // Typed into the file name box, without an extension. (selectFile() leaves the box alone
        // while it has the keyboard focus, as it has once the dialog is the active window; Save
        // would then only open the folder and the dialog would stay.)
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(fileName, nullptr);
        fileName->setText(QStringLiteral("strength"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->isEnabled());
        save->click();
    });
    host.current = DisplayMode::SignalStrength;
    commands.SaveDataButtonClick();
    commands.ServeSaveData();

    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(title, QStringLiteral("Save Signal Strength Data as:"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Orvex Signal Strength Data (*.str)"),
                                    QStringLiteral("All Files (*)")}));
    EXPECT_EQ(suffix, QStringLiteral("str"));
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("strength.str"))));
}

TEST_F(FileDialogsTest, OpenDialogHasItsTitleAndFiltersAndCancelLoadsNothing) {
    QString title;
    QStringList filters;
    driver.onNext<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        dialog.reject();
    });
    commands.ServeLoadData();

    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(title, QStringLiteral("Choose Data File to Open"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("All Files (*)"),
                                    QStringLiteral("Orvex Setup and Status Data (*.man)"),
                                    QStringLiteral("Orvex Position/Velocity Data (*.pos)"),
                                    QStringLiteral("Orvex Signal Strength Data (*.str)"),
                                    QStringLiteral("Orvex Encoder Data (*.lis)")}));
    EXPECT_TRUE(host.rebuilt.isEmpty());
    EXPECT_EQ(host.viewStatesApplied, 1);
}

} // namespace
} // namespace orvex::test
