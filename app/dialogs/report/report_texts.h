// The report's texts: the fields of each section as label and value, the alignment table and the
// condensed alarm history.
#pragma once

#include "dialogs/report/report_content.h"
#include "eval/alignment/tolerance.h"

#include <QString>
#include <optional>
#include <vector>

namespace orvex::alignment {
struct MeasurementVerdict;
} // namespace orvex::alignment

namespace orvex::dialogs::report {

struct Field {
    QString label;
    QString value;
};

// "2026-03-05T14:02:33+01:00": ISO 8601, local time with its offset from UTC.
QString isoLocalTime(const QDateTime& when);
// "<axis>-<YYYYMMDD-HHMM>.pdf"; characters a file name cannot hold become "_".
QString defaultReportName(const QString& axis, const QDateTime& when);

std::vector<Field> headerFields(const ReportContent& content);
std::vector<Field> electronicsFields(const ReportContent& content);
// The grating as the user chose it, with its signal period in the units shown.
QString gratingText(const SettingsFacts& settings);
std::vector<Field> settingsFields(const ReportContent& content);
// One row per kind of data: the measurement's time span and source, or that none was taken.
std::vector<Field> measurementFields(const ReportContent& content);

// The measurements of the report when they come from more than one session (another connection,
// other settings, a loaded file): one line each naming it, for the question whether to combine them.
// Empty when they all belong together.
QStringList mixedMeasurements(const ReportContent& content);
// The question asked before such a report is written.
QString mixedMeasurementsQuestion(const QStringList& lines);

// The highest scale speed in units per second the quadrature output allows: one output count per
// quadrature state, so the output frequency's states a second times the units per count. Absent
// without a known frequency register.
std::optional<double> highestScaleSpeed(const SettingsFacts& settings);
// The same as the report prints it ("140625 microns/s"); empty without a known frequency register.
QString highestScaleSpeedText(const SettingsFacts& settings);
// What the output frequency window says beside each of its settings: the highest scale speed each
// frequency code allows with the rest of `settings` in force.
QStringList highestScaleSpeedNotes(const SettingsFacts& settings, const QList<int>& frequencyCodes);

// The verdict on the report's measurements, judged whole by the one rule the Alignment window and
// orvex-check use.
alignment::MeasurementVerdict judgeReport(const ReportContent& content);

// One row of the alignment table: quantity, value at its worst stretch, pass and warn limits, grade,
// and where the worst stretch lies.
struct AlignmentRow {
    QString quantity;
    QString value;
    QString pass;
    QString warn;
    QString grade; // "PASS", "WARN", "FAIL"
    QString where; // "12.4 s, 3.2 mm": seconds into its measurement, and the position; empty when not known
};
// `units`: the name of the units positions are given in.
std::vector<AlignmentRow> alignmentRows(const alignment::MeasurementVerdict& verdict,
                                        const QString& units = {});
// "PASS", "WARN", "NOT JUDGED" or "FAIL".
QString overallText(const alignment::MeasurementVerdict& verdict);
// Why it did not pass, worst first, one sentence each (a line finding, a dropout, a starved capture).
QStringList reasonLines(const alignment::MeasurementVerdict& verdict);

// The alarm history condensed: one entry per kind (Red, Yellow, Over Signal, Green Level), with how
// often it was logged and the time texts of its oldest and newest line.
struct AlarmSummary {
    QString kind;
    int count = 0;
    QString first;
    QString last;
};
std::vector<AlarmSummary> condenseAlarms(const QStringList& linesNewestFirst);

} // namespace orvex::dialogs::report
