// The installation report as a PDF (Qt's own writer): page 1 the facts, the overall verdict in large
// type, the Lissajous figure and the alignment table; page 2 the signal along the travel, position and
// velocity against time and the condensed alarm history. Painting needs Qt Gui only.
#pragma once

#include "dialogs/report/report_content.h"

#include <QRectF>
#include <QString>

namespace orvex::dialogs::report {

// Where the Lissajous figure's plot lies on page 1 (its labels outside), as fractions of the page's
// width and height.
QRectF lissajousArea();
// The same figure with its labels, which the facts beside it keep clear of.
QRectF lissajousFrame();

// Writes the report to `path` (replaced when complete); false with the reason in `error`.
bool writeReportPdf(const QString& path, const ReportContent& content, QString& error);

} // namespace orvex::dialogs::report
