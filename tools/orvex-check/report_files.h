// The files a check leaves in its report folder, one set per port so that many stations can share
// a folder: COMn-encoder-signal.csv, COMn-signal-strength.csv, COMn-report.pdf (the printable
// installation report, when the check finished with a verdict) and COMn-check.json, which lists them all.
#pragma once

#include "check_result.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::check {

// Makes the folder when missing; the reason when it cannot be made or written to.
std::optional<std::string> prepareReportFolder(const std::string& folder);

// One file of the report: its name for this port, how to write it (empty when written, else the
// reason it could not be), and whether this result gets one.
struct ReportWriter {
    std::function<std::string(int port)> fileName;
    std::function<std::string(const CheckResult&, const std::string& path)> write;
    std::function<bool(const CheckResult&)> wanted;
};

std::vector<ReportWriter> reportWriters();

// Writes every file of the report into `folder`, names them in result.reportFiles first (the JSON
// file lists them all), and returns the reason of the first failure, if any.
std::optional<std::string> writeReport(CheckResult& result, const std::string& folder);

} // namespace orvex::check
