// The about window: the program picture, product name, version and comments of the program's
// version information, the legal notice and web address, and the command library's version.
// Shown not modally; OK closes it.
#pragma once

#include "dialogs/version_info.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace orvex::dialogs {

class TAboutBoxForm : public QDialog {
    Q_OBJECT
public:
    // The command library's version number (its DLLVersion export by default).
    using LibraryVersion = std::function<std::int32_t()>;

    explicit TAboutBoxForm(QWidget* parent = nullptr, LibraryVersion libraryVersion = {},
                           ProgramVersionInfo versionInfo = programVersionInfo());

    // The resource holding the program picture; the picture stays empty when it is missing.
    static QString programPicturePath();

    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    LibraryVersion libraryVersion_;
    ProgramVersionInfo versionInfo_;

    QFrame* panel_;
    QLabel* programIcon_;
    QLabel* productName_;
    QLabel* version_;
    QLabel* comments_;
    QLabel* legalNotice_;
    QLabel* webAddress_;
    QLabel* dllVersion_;
    QPushButton* okButton_;
};

} // namespace orvex::dialogs
