// orvex-check and ze70sim, each as its own process, as a production line runs them: the simulator
// published on COM3 of the test's port map, the check run to its end within a deadline.
#pragma once

#include "support/child_process.h"
#include "support/config_home.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::test::check {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kPort = 3;
// Generous: identification, two captures of a second each and the sanitizers on a busy machine.
constexpr auto kCheckDeadline = 90s;
constexpr auto kSimulatorStart = 20s;

// ze70sim as its own process on COM3 of the test's port map.
class SimulatorProcess {
public:
    SimulatorProcess(const ConfigHome& home, std::vector<std::string> options) : home_(home) {
        std::vector<std::string> args{"--port", std::to_string(kPort)};
        args.insert(args.end(), options.begin(), options.end());
        process_ = std::make_unique<ChildProcess>(ZE70SIM_COMMAND, args, home.path() / "sim.out",
                                                  home.path() / "sim.err");
        published_ =
            waitUntil([this] { return fs::is_symlink(entry()) && fs::exists(entry()); }, kSimulatorStart);
    }
    ~SimulatorProcess() {
        process_->signal(SIGTERM);
        process_->waitFor(10s);
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool published() const { return published_; }
    fs::path entry() const { return home_.portMap() / ("com" + std::to_string(kPort)); }
    // The device the entry leads to, through the simulator's own links.
    std::string device() const { return fs::canonical(entry()).string(); }
    void kill() const { process_->signal(SIGKILL); }

private:
    const ConfigHome& home_;
    std::unique_ptr<ChildProcess> process_;
    bool published_ = false;
};

struct CheckRun {
    std::optional<int> status; // none when it did not end by itself within the deadline
    std::string out;
    std::string err;
    QJsonObject json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
};

inline CheckRun runCheck(const ConfigHome& home, const std::vector<std::string>& args,
                         std::chrono::seconds deadline = kCheckDeadline) {
    ChildProcess check(ORVEX_CHECK_COMMAND, args, home.path() / "check.out", home.path() / "check.err");
    CheckRun run;
    run.status = check.waitFor(deadline);
    run.out = fileText(home.path() / "check.out");
    run.err = fileText(home.path() / "check.err");
    return run;
}

// object[outer][inner]
inline QJsonValue member(const QJsonObject& object, const char* outer, const char* inner) {
    return object[QLatin1String(outer)].toObject()[QLatin1String(inner)];
}

inline std::vector<std::string> names(const QJsonValue& array) {
    std::vector<std::string> list;
    for (const auto& v : array.toArray()) {
        list.push_back(v.toString().toStdString());
    }
    return list;
}

inline bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A scale moving five signal periods a second: each one-second capture sees several whole periods.
const std::vector<std::string> kMoving{"--motion", "constant", "--velocity", "5"};

inline std::vector<std::string> moving(std::vector<std::string> more) {
    more.insert(more.begin(), kMoving.begin(), kMoving.end());
    return more;
}

} // namespace orvex::test::check
