// The installation report the window program prints, filled from a check: the same pages, with the
// operator and axis given on the command line and the electronics, settings and captures the check
// read. The check works in output counts: it knows no grating or display units.
#pragma once

#include "check_result.h"
#include "dialogs/report/report_content.h"

#include <QDateTime>
#include <QString>
#include <string>

namespace orvex::check {

dialogs::report::ReportContent printableReportContent(const CheckResult& result, const QDateTime& created);

// Writes COMn-report.pdf's bytes to `path` (the system's bytes, replaced when complete); empty when
// written, else the reason.
std::string writePrintableReport(const CheckResult& result, const std::string& path);

} // namespace orvex::check
