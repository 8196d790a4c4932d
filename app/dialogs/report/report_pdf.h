// The installation report as a PDF (Qt's own writer): page 1 the facts, the overall verdict in large
// type, the Lissajous figure and the alignment table; page 2 the signal along the travel, position and
// velocity against time and the condensed alarm history. Painting needs Qt Gui only.
#pragma once

#include "dialogs/report/report_content.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <optional>

namespace orvex::dialogs::report {

// Where the Lissajous figure's plot lies on page 1 (its labels outside), as fractions of the page's
// width and height.
QRectF lissajousArea();
// The same figure with its labels, which the facts beside it keep clear of.
QRectF lissajousFrame();

// The report's bytes; empty with the reason in `error` when it cannot be drawn.
std::optional<QByteArray> reportPdfBytes(const ReportContent& content, QString& error);

// Writes the report to `path` (replaced when complete, see core/safe_file.h); false with the
// reason in `error`.
bool writeReportPdf(const QString& path, const ReportContent& content, QString& error);

} // namespace orvex::dialogs::report
