#include "report_files.h"

#include "printable_report.h"
#include "result_json.h"

#include <QString>
#include <filesystem>
#include <orvex/safe_file.hpp>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace orvex::check {

namespace {

std::string prefix(int port) {
    return "COM" + std::to_string(port);
}

// Replaces the file only once it is complete, so a collecting script never reads half a report, and
// replaces a link planted at its name instead of writing through it. Empty when saved, else why not.
std::string saveFile(const std::string& path, const QByteArray& bytes) {
    return safe_file::replaceFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Raw registers as the electronics sent them, and the readings and scales the analysis took.
QByteArray encoderCsv(const CheckResult& r) {
    QByteArray csv = "record,xAD,yAD,angle,mag,x,y,angle_turns,radius_pct\n";
    int n = 0;
    for (const auto& e : r.capture.encoder) {
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9\n")
                   .arg(n++)
                   .arg(e.xAD)
                   .arg(e.yAD)
                   .arg(e.angle)
                   .arg(e.mag)
                   .arg(alignment::adReading(e.xAD))
                   .arg(alignment::adReading(e.yAD))
                   .arg(alignment::angleTurns(e.angle), 0, 'g', 6)
                   .arg(alignment::percentOfFullScale(alignment::processedRadius(e.mag)), 0, 'f', 3)
                   .toLatin1();
    }
    return csv;
}

QByteArray strengthCsv(const CheckResult& r) {
    QByteArray csv = "record,position_counts,xAD,yAD,x,y\n";
    int n = 0;
    for (const auto& s : r.capture.strength) {
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(n++)
                   .arg(s.position)
                   .arg(s.xAD)
                   .arg(s.yAD)
                   .arg(alignment::adReading(s.xAD))
                   .arg(alignment::adReading(s.yAD))
                   .toLatin1();
    }
    return csv;
}

} // namespace

// The folder is named by the system's bytes as given, a name that is not UTF-8 included.
std::optional<std::string> prepareReportFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return "the report folder " + folder + " cannot be made" + (error ? ": " + error.message() : "");
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the report folder " + folder + " is not writable";
    }
    return std::nullopt;
}

std::vector<ReportWriter> reportWriters() {
    const auto always = [](const CheckResult&) { return true; };
    return {
        {[](int port) { return prefix(port) + "-encoder-signal.csv"; },
         [](const CheckResult& r, const std::string& path) { return saveFile(path, encoderCsv(r)); }, always},
        {[](int port) { return prefix(port) + "-signal-strength.csv"; },
         [](const CheckResult& r, const std::string& path) { return saveFile(path, strengthCsv(r)); },
         always},
        // Only a finished check has a verdict to print: a report drawn from half a capture could
        // read PASS beside a lost communication.
        {[](int port) { return prefix(port) + "-report.pdf"; },
         [](const CheckResult& r, const std::string& path) { return writePrintableReport(r, path); },
         [](const CheckResult& r) { return r.finished(); }},
        {[](int port) { return prefix(port) + "-check.json"; },
         [](const CheckResult& r, const std::string& path) { return saveFile(path, resultJson(r)); }, always},
    };
}

std::optional<std::string> writeReport(CheckResult& result, const std::string& folder) {
    std::vector<ReportWriter> writers = reportWriters();
    const auto pathOf = [&](const ReportWriter& writer) {
        return (std::filesystem::path(folder) / writer.fileName(result.port)).string();
    };
    // A file this result does not get may be left from an earlier check of the same port: it would
    // stand beside this result as its own (a PASS report beside a lost communication).
    for (const ReportWriter& writer : writers) {
        if (writer.wanted(result)) {
            continue;
        }
        std::error_code error;
        std::filesystem::remove(pathOf(writer), error); // none there is no error
        if (error) {
            return "the earlier report file " + pathOf(writer) + " cannot be removed: " + error.message();
        }
    }
    std::erase_if(writers, [&result](const ReportWriter& w) { return !w.wanted(result); });
    result.reportFiles.clear();
    for (const auto& writer : writers) {
        result.reportFiles.push_back(pathOf(writer));
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        if (const std::string reason = writers[i].write(result, result.reportFiles[i]); !reason.empty()) {
            return "the report file " + result.reportFiles[i] + " cannot be written: " + reason;
        }
    }
    return std::nullopt;
}

} // namespace orvex::check
