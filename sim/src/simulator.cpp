/*
 * Runs a simulated device behind a pseudo-terminal on a thread of its own, while other threads
 * change and query it under one mutex. The thread's loop, run(), carries out queued tasks and due
 * fault events, writes the bytes that are due, then sleeps in ppoll() until input, a wake byte or
 * the next deadline. Opening and closing the line on request goes through onLine(), so the
 * descriptors change on the thread that polls them. start() opens the line before it creates the
 * thread, and stop() joins the thread before it closes the line.
 */
#include "ze70sim/simulator.hpp"

#include "fault_schedule.hpp"
#include "line_engine.hpp"
#include "port_map_link.hpp"
#include "pty_transport.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ze70sim {

namespace {

using Clock = std::chrono::steady_clock;

// The longest the line thread sleeps without a reason to wake (bounds the reaction to a stop).
constexpr std::chrono::milliseconds kIdleWake{50};

// The line's configuration at start: faults that begin later are left out until they begin.
Config lineAtStart(Config config) {
    if (FaultSchedule::delaysLineFaults(config.faults)) {
        // Only the engine's copy is changed. config_ keeps the configured values, which carryOut()
        // applies when the faults begin.
        config.faults.silentAfterFrames = -1;
        config.faults.dropProbability = 0.0;
        config.faults.corruptProbability = 0.0;
    }
    return config;
}

} // namespace

// State shared by the line thread and the callers. Except where noted, it is read and written with
// mutex_ held, and the methods marked "lock held" rely on their caller for that, as the mutex is
// not recursive.
class Simulator::Impl {
public:
    // The engine asks for model time through `this`, so it follows the epoch_ that start() sets
    // anew.
    explicit Impl(Config config)
        : config_(std::move(config)), epoch_(Clock::now()),
          engine_(lineAtStart(config_), [this](Clock::time_point t) { return modelTime(t); }) {}

    // Destroying a std::thread that is still joinable would end the process, so the thread is
    // joined first.
    ~Impl() { stop(); }

    void start();
    void stop();
    // Runs `task` on the line thread (or here when it is not running) with the lock held.
    void onLine(const std::function<void()>& task);
    void wake() const;

    // A configured modelClock replaces the steady clock and ignores `t`; otherwise the result is
    // the seconds since epoch_, 2.5 for a time 2.5 s after the start.
    double modelTime(Clock::time_point t) const {
        if (config_.modelClock) {
            return config_.modelClock();
        }
        return std::chrono::duration<double>(t - epoch_).count();
    }
    // Needs the lock, because start() rewrites epoch_.
    double modelNow() const { return modelTime(Clock::now()); }

    void connect();    // opens and publishes the line; lock held
    void disconnect(); // closes the line, the port map entry stays dangling; lock held
    void carryOut(FaultSchedule::Event event); // lock held

    // Mutable, so that const queries can lock it and waitFor() can wait on the condition.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // Has to stay declared before engine_: members are initialised in declaration order, and the
    // engine is built from config_.
    Config config_;
    Clock::time_point epoch_;
    LineEngine engine_;
    FaultSchedule schedule_;
    PtyTransport pty_;
    PortMapLink link_;
    // The path last published; it survives a disconnect and is empty only until the first
    // successful connect().
    std::filesystem::path portPath_;
    std::thread thread_;
    // Atomic because run() tests it in its loop condition without the lock.
    std::atomic<bool> stopRequested_{false};
    bool running_ = false;
    // A byte written to [1] ends a ppoll() that watches [0]; -1 means there is no pipe.
    int wakePipe_[2] = {-1, -1};
    // A packaged_task stores what its function throws, so an exception reaches the waiting caller
    // instead of ending the line thread.
    std::vector<std::packaged_task<void()>> tasks_;

private:
    void run();
    void serviceLine(Clock::time_point now);
    timespec timeoutUntil(std::optional<Clock::time_point> wake) const;
};

// The pseudo-terminal comes first, since publishing needs its slave path. If publishing fails it
// is closed again, so isOpen() keeps meaning "opened and published" and a later attempt starts
// afresh.
void Simulator::Impl::connect() {
    pty_.open(engine_.baud());
    try {
        link_.publish(config_.portMapDir.empty() ? PortMapLink::defaultDirectory() : config_.portMapDir,
                      config_.port, pty_.slavePath());
    } catch (...) {
        pty_.close();
        throw;
    }
    portPath_ = link_.path();
    schedule_.lineOpened();
}

// The engine and the schedule get the same `now`, so both date the loss alike.
void Simulator::Impl::disconnect() {
    const auto now = Clock::now();
    engine_.lineLost(now);
    link_.unplug();
    pty_.close();
    schedule_.lineClosed(now);
}

void Simulator::Impl::carryOut(FaultSchedule::Event event) {
    const FaultConfig& faults = config_.faults;
    switch (event) {
    case FaultSchedule::Event::FaultsBegin:
        // Negative means no limit is configured, so a limit set meanwhile through
        // setSilentAfterFrames(), which does not touch config_, stays in force.
        if (faults.silentAfterFrames >= 0) {
            engine_.setSilentAfterFrames(faults.silentAfterFrames);
        }
        // The setters for these two also update config_, so a value changed before the faults
        // begin is the one applied here.
        engine_.setDropProbability(faults.dropProbability);
        engine_.setCorruptProbability(faults.corruptProbability);
        break;
    case FaultSchedule::Event::Disconnect:
        // A caller may have closed the line already; the event then does nothing.
        if (pty_.isOpen()) {
            disconnect();
        }
        break;
    case FaultSchedule::Event::Reconnect:
        if (!pty_.isOpen()) {
            try {
                connect();
            } catch (const std::exception&) {
                // No pseudo-terminal or no port map to publish in: the line stays down, as it would
                // after disconnect() with a failing reconnect().
            }
        }
        break;
    }
}

// Does nothing when already running. If the line cannot be opened, the pipe is closed again and
// the exception passed on, which leaves the object stopped and ready for another start().
void Simulator::Impl::start() {
    std::lock_guard lock(mutex_);
    if (running_) {
        return;
    }
    // Non-blocking at both ends: wake() cannot hang on a full pipe, and the draining loop in run()
    // ends once the pipe is empty.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    try {
        connect();
    } catch (...) {
        ::close(wakePipe_[0]);
        ::close(wakePipe_[1]);
        wakePipe_[0] = wakePipe_[1] = -1;
        throw;
    }
    // Fault times and, without a modelClock, model time both count from here, so they restart with
    // every start.
    epoch_ = Clock::now();
    schedule_ = FaultSchedule(config_.faults, epoch_);
    stopRequested_ = false;
    running_ = true;
    // The lock is still held, so run() cannot begin its first pass before thread_ is assigned;
    // onLine() compares against that id.
    thread_ = std::thread([this] { run(); });
}

// Must not be called on the line thread, which would then have to join itself.
void Simulator::Impl::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!running_) {
            return;
        }
        stopRequested_ = true;
    }
    // Cuts the sleep in ppoll() short; without it the thread would see the request only at its
    // next timeout.
    wake();
    // Joined without the lock, because run() needs it to finish its pass.
    thread_.join();
    std::lock_guard lock(mutex_);
    // A task may have been queued after the thread's last pass.
    for (auto& task : tasks_) {
        task(); // nobody else will run them; their callers are waiting
    }
    tasks_.clear();
    // A fault event or a caller may have taken the line down before.
    if (pty_.isOpen()) {
        disconnect();
    }
    link_.remove();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    wakePipe_[0] = wakePipe_[1] = -1;
    running_ = false;
    // Lets callers in waitFor() test their condition once more.
    changed_.notify_all();
}

// The result of the write can be ignored: if the pipe is full, wake bytes are already waiting and
// the thread will wake anyway.
void Simulator::Impl::wake() const {
    if (wakePipe_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe_[1], &byte, 1);
    }
}

// Returns only when the task has run. The caller must not hold mutex_, and the task must not take
// it, since it runs with the lock held.
void Simulator::Impl::onLine(const std::function<void()>& task) {
    std::future<void> done;
    {
        std::lock_guard lock(mutex_);
        // On the line thread itself, queuing would wait for a pass that cannot come, so the task
        // runs at once.
        if (!running_ || std::this_thread::get_id() == thread_.get_id()) {
            task();
            changed_.notify_all();
            return;
        }
        tasks_.emplace_back(task);
        // The future has to be taken before the lock is released, as run() may carry out and clear
        // the task right after.
        done = tasks_.back().get_future();
    }
    wake();
    done.get(); // rethrows what the task threw
}

// Gives the shorter of kIdleWake and the time left: a wake 1.2 ms ahead gives 1,200,000 ns, one 3
// s ahead gives 50 ms, and one already past gives 0, which makes ppoll() return at once.
timespec Simulator::Impl::timeoutUntil(std::optional<Clock::time_point> wake) const {
    auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(kIdleWake);
    if (wake) {
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::nanoseconds>(*wake - Clock::now()));
    }
    if (wait.count() < 0) {
        wait = std::chrono::nanoseconds(0);
    }
    timespec ts{};
    // ppoll() requires tv_nsec below one second, hence the split.
    ts.tv_sec = static_cast<time_t>(wait.count() / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(wait.count() % 1'000'000'000);
    return ts;
}

// Bytes the line does not take are not retried, only counted: with 10 due and 6 written, the
// engine is told of 4. The same happens to bytes due while the line is closed, since write() then
// returns 0. Lock held.
void Simulator::Impl::serviceLine(Clock::time_point now) {
    engine_.advance(now);
    const std::vector<uint8_t> due = engine_.takeDue(now);
    if (!due.empty()) {
        const std::size_t written = pty_.write(due);
        if (written < due.size()) {
            engine_.noteOverrun(due.size() - written);
        }
    }
}

// Body of the line thread. Each pass does its timed work under the lock, then releases it for the
// sleep so that other threads can get in.
void Simulator::Impl::run() {
    std::array<uint8_t, 4096> buffer{};
    while (!stopRequested_) {
        std::optional<Clock::time_point> wakeAt;
        int fd = -1;
        {
            std::lock_guard lock(mutex_);
            for (auto& task : tasks_) {
                task();
            }
            tasks_.clear();
            const auto now = Clock::now();
            // Events come before the output, so a disconnect due now takes effect before any byte
            // due at the same moment is written.
            for (const FaultSchedule::Event event : schedule_.due(now)) {
                carryOut(event);
            }
            serviceLine(now);
            wakeAt = engine_.nextWake();
            // The earlier of the engine's and the schedule's deadline wins; with neither,
            // timeoutUntil() falls back to kIdleWake.
            if (const auto event = schedule_.next(); event && (!wakeAt || *event < *wakeAt)) {
                wakeAt = event;
            }
            // Copied because ppoll() runs without the lock; -1 while the line is down.
            fd = pty_.fd();
        }
        // Once per pass, so waitFor() also learns of input handled at the end of the previous
        // pass.
        changed_.notify_all();

        std::array<pollfd, 2> fds{pollfd{wakePipe_[0], POLLIN, 0}, pollfd{fd, POLLIN, 0}};
        const timespec timeout = timeoutUntil(wakeAt);
        // With the line down only the pipe is watched, and the thread still wakes for tasks and
        // for a scheduled reconnect.
        const int ready = ::ppoll(fds.data(), fd >= 0 ? 2 : 1, &timeout, nullptr);
        // Timeout or signal: there is nothing to read, and the next pass does whatever has become
        // due.
        if (ready <= 0) {
            continue;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            char drain[64];
            // Empties the pipe, so several wakes cost one pass; a byte left behind would end the
            // next ppoll() at once.
            while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
            }
        }
        if (fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            std::lock_guard lock(mutex_);
            // The lock was free during ppoll(), so check that the descriptor polled is still the
            // line's.
            if (pty_.fd() != fd) {
                continue;
            }
            const std::size_t n = pty_.read(buffer);
            if (n > 0) {
                // The speed is read anew with each chunk, as a program may change it at any time.
                // Input beyond the buffer's 4096 bytes stays readable and is taken in the next
                // pass.
                engine_.receive(std::span(buffer).first(n), pty_.lineSpeed(), Clock::now());
            } else if ((fds[1].revents & POLLIN) == 0) {
                // A hang-up without data cannot happen while we hold the slave; do not spin on it.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
}

// --- Simulator -------------------------------------------------------------------------------------

Simulator::Simulator(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}

// Defaulted here, where Impl is complete, as the unique_ptr needs it to be; destroying Impl stops
// the simulator.
Simulator::~Simulator() = default;

void Simulator::start() {
    impl_->start();
}

void Simulator::stop() {
    impl_->stop();
}

bool Simulator::running() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->running_;
}

// No lock needed: no method changes the port number after construction.
int Simulator::portNumber() const {
    return impl_->config_.port;
}

std::filesystem::path Simulator::portPath() const {
    std::lock_guard lock(impl_->mutex_);
    if (!impl_->portPath_.empty()) {
        return impl_->portPath_;
    }
    // Nothing published yet: work out the entry from the same directory and port that connect()
    // will use.
    const auto dir =
        impl_->config_.portMapDir.empty() ? PortMapLink::defaultDirectory() : impl_->config_.portMapDir;
    return PortMapLink::entryPath(dir, impl_->config_.port);
}

// Empty while the line is down, because closing the pseudo-terminal clears the path.
std::string Simulator::devicePath() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->pty_.slavePath();
}

void Simulator::setSilent(bool silent) {
    {
        std::lock_guard lock(impl_->mutex_);
        impl_->engine_.setSilent(silent);
    }
    impl_->wake(); // a stream held by the silence goes on at once
}

// Stored in the engine only; config() reads it back from there.
void Simulator::setSilentAfterFrames(int frames) {
    {
        std::lock_guard lock(impl_->mutex_);
        impl_->engine_.setSilentAfterFrames(frames);
    }
    impl_->wake();
}

// Goes through onLine() because the line thread polls the descriptor without the lock, and closing
// it from here could pull it away in mid-poll.
void Simulator::disconnect() {
    impl_->onLine([this] {
        if (impl_->pty_.isOpen()) {
            impl_->disconnect();
        }
    });
}

// Unlike a scheduled reconnect, a failure here reaches the caller, through the future in onLine().
void Simulator::reconnect() {
    impl_->onLine([this] {
        if (!impl_->pty_.isOpen()) {
            impl_->connect();
        }
    });
}

bool Simulator::connected() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->pty_.isOpen();
}

void Simulator::setSignalLevel(LevelName level) {
    setSignalAmplitude(levelAmplitude(level));
}

void Simulator::setSignalAmplitude(double adUnits) {
    std::lock_guard lock(impl_->mutex_);
    EncoderModel& model = impl_->engine_.electronics().model();
    model.setAmplitude(adUnits);
    impl_->config_.signal.amplitude = adUnits;
    // A fixed amplitude replaces a running script.
    impl_->config_.signal.amplitudeScript.clear();
    // amplitudeY and the zones are read back from the model after the change, so config() reports
    // what the model really holds.
    impl_->config_.signal.amplitudeY = model.signal().amplitudeY;
    impl_->config_.signal.zones = model.signal().zones;
}

void Simulator::setSignalScript(std::vector<TimePoint> amplitudeOverTime) {
    std::lock_guard lock(impl_->mutex_);
    // Copied before the move on the next line empties the argument.
    impl_->config_.signal.amplitudeScript = amplitudeOverTime;
    impl_->engine_.electronics().model().setAmplitudeScript(std::move(amplitudeOverTime), impl_->modelNow());
}

void Simulator::setMotion(const MotionConfig& motion) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.motion = motion;
    impl_->engine_.electronics().model().setMotion(motion, impl_->modelNow());
}

void Simulator::setIndexPosition(double periods) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.indexPosition = periods;
    impl_->engine_.electronics().setIndexPosition(periods);
}

void Simulator::setDropProbability(double probability) {
    std::lock_guard lock(impl_->mutex_);
    // Both places matter: the engine uses the value from now on, and config_ supplies it again if
    // delayed faults have yet to begin.
    impl_->config_.faults.dropProbability = probability;
    impl_->engine_.setDropProbability(probability);
}

void Simulator::dropNextStreamAcknowledge() {
    std::lock_guard lock(impl_->mutex_);
    impl_->engine_.dropNextStreamAcknowledge();
}

void Simulator::setCorruptProbability(double probability) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.faults.corruptProbability = probability;
    impl_->engine_.setCorruptProbability(probability);
}

void Simulator::setVersionRegister(uint16_t value) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.versionRegister = value;
    impl_->engine_.electronics().setVersionRegister(value);
}

void Simulator::setControllerVersion(uint16_t value) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.controllerVersion = value;
    impl_->engine_.electronics().setControllerVersion(value);
}

// An open pseudo-terminal is left as it is; the slave's initial speed follows the new value at the
// next connect().
void Simulator::setBaud(int baud) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.baud = baud;
    impl_->engine_.setBaud(baud);
}

void Simulator::setPacing(bool pacing) {
    std::lock_guard lock(impl_->mutex_);
    impl_->config_.pacing = pacing;
    impl_->engine_.setPacing(pacing);
}

uint16_t Simulator::registerValue(uint8_t registerByte) const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.electronics().peek(registerByte, impl_->modelNow());
}

int32_t Simulator::positionCounts() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.electronics().positionCounts(impl_->modelNow());
}

double Simulator::scalePosition() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.electronics().model().position(impl_->modelNow());
}

std::optional<RegisterWrite> Simulator::lastWrite() const {
    std::lock_guard lock(impl_->mutex_);
    const auto& writes = impl_->engine_.writes();
    if (writes.empty()) {
        return std::nullopt;
    }
    return writes.back();
}

// Returned by value, as the engine's list may change once the lock is released.
std::vector<RegisterWrite> Simulator::writes() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.writes();
}

bool Simulator::streamActive() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.streamActive();
}

bool Simulator::silent() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.silent();
}

bool Simulator::rebooting() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.rebooting();
}

int Simulator::clientBaud() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.clientBaud();
}

uint32_t Simulator::powerOnCycles() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.electronics().powerOnCycles();
}

Counters Simulator::counters() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.counters();
}

std::vector<SentItem> Simulator::sent(uint64_t from) const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->engine_.sent(from);
}

// The condition is tested at once and after each notification, and the result is false if it still
// fails at the timeout. `pred` runs with the lock held, so it must not call back into the
// simulator's locking methods, which would deadlock.
bool Simulator::waitFor(const std::function<bool(const Counters&)>& pred,
                        std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex_);
    return impl_->changed_.wait_for(lock, timeout, [&] { return pred(impl_->engine_.counters()); });
}

Config Simulator::config() const {
    std::lock_guard lock(impl_->mutex_);
    Config c = impl_->config_;
    // The engine's values count for these three; the silence limit in particular is never written
    // to config_ by its setter.
    c.baud = impl_->engine_.baud();
    c.pacing = impl_->engine_.pacing();
    c.faults.silentAfterFrames = impl_->engine_.silentAfterFrames();
    return c;
}

} // namespace ze70sim
