// The program's version information, compiled in: the strings the about window shows.
#pragma once

#include <QString>

namespace orvex::dialogs {

struct ProgramVersionInfo {
    QString productName;
    QString fileVersion;
    QString comments;
    QString legalCopyright; // the legal notice
};

// The version information of this program.
ProgramVersionInfo programVersionInfo();

// The maker's web address, shown under the legal notice.
QString makerWebAddress();

} // namespace orvex::dialogs
