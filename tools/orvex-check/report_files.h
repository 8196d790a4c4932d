// The files a check leaves in its report folder, one set per port so that many stations can share
// a folder: COMn-encoder-signal.csv, COMn-signal-strength.csv and COMn-check.json.
//
// The printable report is another writer of the same result: when it exists, add it to
// reportWriters() in report_files.cpp; the check, its exit status and the JSON list of files follow.
#pragma once

#include "check_result.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::check {

// Makes the folder when missing; the reason when it cannot be made or written to.
std::optional<std::string> prepareReportFolder(const std::string& folder);

// One file of the report: its name for this port, and how to write it (false when it could not
// be written).
struct ReportWriter {
    std::function<std::string(int port)> fileName;
    std::function<bool(const CheckResult&, const std::string& path)> write;
};

std::vector<ReportWriter> reportWriters();

// Writes every file of the report into `folder`, names them in result.reportFiles first (the JSON
// file lists them all), and returns the reason of the first failure, if any.
std::optional<std::string> writeReport(CheckResult& result, const std::string& folder);

} // namespace orvex::check
