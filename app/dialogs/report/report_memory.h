// What the report remembers for next time — operator, axis, serial numbers, note and the folder last
// written to — in its own settings file beside the program's two ("orvexreport.ini"), so those stay
// as they are.
#pragma once

#include "dialogs/report/report_content.h"

#include <QString>

namespace orvex::dialogs::report {

// The file in `directory` that keeps the values.
QString reportSettingsPath(const QString& directory);

struct ReportMemory {
    ReportDetails details;
    QString folder; // empty: none used yet
};

ReportMemory loadReportMemory(const QString& settingsPath);
void saveReportMemory(const QString& settingsPath, const ReportMemory& memory);

} // namespace orvex::dialogs::report
