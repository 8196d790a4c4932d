// The report's texts: the fields of each section as label and value, the alignment table and the
// condensed alarm history.
#pragma once

#include "dialogs/report/report_content.h"
#include "eval/alignment/signal_analysis.h"
#include "eval/alignment/sweep_analysis.h"

#include <QString>
#include <optional>
#include <vector>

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

// The highest scale speed in units per second the interpolation and output frequency allow: the
// counter counts at most at the output frequency. Absent without a known frequency register.
std::optional<double> highestScaleSpeed(const SettingsFacts& settings);

// The alignment numbers as the report computes them from the measurements.
struct AlignmentResult {
    bool encoderRecords = false; // the encoder-signal measurement held records to analyse
    alignment::SignalMeasurement signal;
    alignment::SweepMeasurement sweep;
    alignment::Verdict verdict;
};
AlignmentResult analyseMeasurements(const ReportContent& content);

// Why the encoder signal gave no figure numbers, for the report to say beside its FAIL; empty when it
// was measured or when there were no encoder-signal records at all.
QString unmeasuredSignalText(const AlignmentResult& alignment);

// One row of the alignment table: quantity, value, pass and warn limits, grade.
struct AlignmentRow {
    QString quantity;
    QString value;
    QString pass;
    QString warn;
    QString grade; // "PASS", "WARN", "FAIL"
};
std::vector<AlignmentRow> alignmentRows(const alignment::Verdict& verdict);
// "PASS" when nothing failed (a warning still passes), "FAIL" when something failed or the encoder
// signal could not be measured: a good sweep alone says nothing of the figure's alignment.
QString overallText(const AlignmentResult& alignment);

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
