// The installation report the window program prints, filled from a check: the same pages, with the
// operator and axis given on the command line and the electronics, settings and captures the check
// read. The check works in output counts: it knows no grating or display units.
#pragma once

#include "check_result.h"
#include "dialogs/report/report_content.h"

#include <QDateTime>
#include <QString>

namespace orvex::check {

dialogs::report::ReportContent printableReportContent(const CheckResult& result, const QDateTime& created);

// Writes COMn-report.pdf's bytes to `path`; false when it cannot be written.
bool writePrintableReport(const CheckResult& result, const QString& path);

} // namespace orvex::check
