/*
 * Plays serial ports in memory: install points the library's Win32 call table at one
 * FakeComSystem, whose methods then answer the library's calls. A handle leads through handles_ to
 * a line number and from there to a Line with two byte queues: the peer fills toLibrary for
 * readFile to empty, and writeFile fills fromLibrary for takeFromLibrary to empty. One mutex
 * guards this state, and a line's condition variables wake the side that waits for bytes. A script
 * given to play is answered inside writeFile, so the answer is queued before the write returns. A
 * line must be created and then published under a system name before createFile can open it.
 */
#include "support/fake_com_system.hpp"

#include "os/read_plan.hpp"
#include "os/win32_calls.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace zecmds_test {
namespace {

// Only a bound against hangs: where the time-outs set no limit a real port would wait for ever.
constexpr auto kLongestWait = std::chrono::seconds{10};
// Bytes reserved for each queue, 65536. A longer queue still works, but then grows within a
// library call.
constexpr std::size_t kQueueRoom = 1 << 16;
constexpr std::size_t kRecordRoom = 1024;

// The enumerators start at 0 and have no gaps, so their values index the per-call arrays directly:
// CreateFile is 0 and WriteFile 10, the last of kWin32CallCount (11) entries. A new enumerator
// needs that count raised too.
std::size_t indexOf(Win32Call call) {
    return static_cast<std::size_t>(call);
}

// A port as a driver hands it over: 9600 baud, 8 data bits, no parity, DTR and RTS on.
DCB driverDefaults() {
    // Zeroed first, so the flow-control flags not named below are off. No parity and DTR on differ
    // from the line the tests expect of the library (even parity, DTR off), so an open that
    // applied nothing would show.
    DCB d{};
    d.DCBlength = sizeof(DCB);
    d.BaudRate = CBR_9600;
    d.fBinary = TRUE;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    d.XonLim = 2048;
    d.XoffLim = 512;
    d.ByteSize = 8;
    d.Parity = NOPARITY;
    d.StopBits = ONESTOPBIT;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    return d;
}

// The queue maximums stay 0 unless a test sets them through change, while the current sizes follow
// setupComm. The tests compare many of these flags with what GetCompleteComConfig returns, so both
// places change together.
COMMPROP serialProperties() {
    COMMPROP p{};
    p.wPacketLength = sizeof(COMMPROP);
    p.wPacketVersion = 2;
    p.dwServiceMask = SP_SERIALCOMM;
    p.dwMaxBaud = BAUD_115200;
    p.dwProvSubType = PST_RS232;
    p.dwProvCapabilities = PCF_DTRDSR | PCF_RTSCTS | PCF_PARITY_CHECK | PCF_TOTALTIMEOUTS | PCF_INTTIMEOUTS;
    p.dwSettableParams = SP_PARITY | SP_BAUD | SP_DATABITS | SP_STOPBITS | SP_HANDSHAKING | SP_PARITY_CHECK;
    p.dwSettableBaud = BAUD_9600 | BAUD_19200 | BAUD_38400 | BAUD_57600 | BAUD_115200;
    p.wSettableData = DATABITS_8;
    p.wSettableStopParity = STOPBITS_10 | PARITY_NONE | PARITY_EVEN;
    return p;
}

void install(FakeComSystem& fake) {
    // Static, so the lambdas below reach it without a capture and stay convertible to plain
    // function pointers. It is set by the first call alone; a later call with another object would
    // leave it as it is.
    static FakeComSystem* system = &fake;
    auto& calls = zecmds::os::win32Calls();
    calls.createFile = [](const char* name, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
        return system->createFile(name, access, shareMode, security, disposition, flags, templateFile);
    };
    calls.closeHandle = [](HANDLE h) { return system->closeHandle(h); };
    calls.getCommState = [](HANDLE h, DCB* d) { return system->getCommState(h, d); };
    calls.setCommState = [](HANDLE h, DCB* d) { return system->setCommState(h, d); };
    calls.getCommTimeouts = [](HANDLE h, COMMTIMEOUTS* t) { return system->getCommTimeouts(h, t); };
    calls.setCommTimeouts = [](HANDLE h, COMMTIMEOUTS* t) { return system->setCommTimeouts(h, t); };
    calls.getCommProperties = [](HANDLE h, COMMPROP* p) { return system->getCommProperties(h, p); };
    calls.setupComm = [](HANDLE h, DWORD rx, DWORD tx) { return system->setupComm(h, rx, tx); };
    calls.purgeComm = [](HANDLE h, DWORD flags) { return system->purgeComm(h, flags); };
    // The OVERLAPPED pointer is dropped here and in writeFile: transfers are played as synchronous
    // ones, which fits the flags of 0 the ports are opened with.
    calls.readFile = [](HANDLE h, void* buffer, DWORD count, DWORD* got, OVERLAPPED*) {
        return system->readFile(h, buffer, count, got);
    };
    calls.writeFile = [](HANDLE h, const void* bytes, DWORD count, DWORD* written, OVERLAPPED*) {
        return system->writeFile(h, bytes, count, written);
    };
}

} // namespace

FakeComSystem& fakeComSystem() {
    static FakeComSystem* fake = [] {
        auto* created = new FakeComSystem; // lives as long as the program: the call table points at it
        // Runs inside the static's initialisation, so the table is filled once, before a caller
        // gets the reference, even when several threads come here first.
        install(*created);
        return created;
    }();
    return *fake;
}

int FakeComSystem::createLine() {
    std::lock_guard lock(mutex_);
    const int number = nextLine_++;
    // Held by pointer because a Line contains condition variables, which can be neither copied nor
    // moved.
    auto line = std::make_unique<Line>();
    line->name = "fake-line-" + std::to_string(number);
    line->record.state = driverDefaults();
    line->record.properties = serialProperties();
    line->toLibrary.reserve(kQueueRoom);
    line->fromLibrary.reserve(kQueueRoom);
    line->record.statesSet.reserve(kRecordRoom);
    line->record.queueSizesSet.reserve(kRecordRoom);
    line->record.purges.reserve(kRecordRoom);
    lines_.emplace(number, std::move(line));
    return number;
}

void FakeComSystem::removeLine(int line) {
    std::lock_guard lock(mutex_);
    // Handles and names go before the line itself: lineOf and createFile look the number up with
    // at(), which would throw for an entry whose line is gone. A handle the library still holds
    // afterwards is answered with ERROR_INVALID_HANDLE.
    std::erase_if(handles_, [&](const auto& entry) { return entry.second == line; });
    std::erase_if(names_, [&](const auto& entry) { return entry.second == line; });
    lines_.erase(line);
}

std::string FakeComSystem::lineName(int line) const {
    std::lock_guard lock(mutex_);
    return lines_.at(line)->name;
}

int FakeComSystem::lineNamed(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [number, line] : lines_) {
        if (line->name == name) {
            return number;
        }
    }
    throw std::invalid_argument("no line " + name);
}

void FakeComSystem::sendToLibrary(int line, const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    Line& l = *lines_.at(line);
    l.toLibrary.insert(l.toLibrary.end(), bytes.begin(), bytes.end());
    l.arrived.notify_all();
}

bool FakeComSystem::takeFromLibrary(int line, Bytes& out, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    Line& l = *lines_.at(line);
    // The condition is checked before the time, so a deadline already reached still takes what is
    // waiting. PtyPeer::finish relies on this when it drains with 0 ms.
    if (!l.written.wait_until(lock, deadline, [&] { return !l.fromLibrary.empty(); })) {
        return false;
    }
    out.insert(out.end(), l.fromLibrary.begin(), l.fromLibrary.end());
    l.fromLibrary.clear();
    return true;
}

void FakeComSystem::play(int line, std::vector<Exchange> script) {
    std::lock_guard lock(mutex_);
    Line& l = *lines_.at(line);
    l.script = std::move(script);
    l.scriptStep = 0;
    // What the library wrote and nobody took yet counts, as it would wait on a real line.
    l.scriptReceived = l.fromLibrary.size();
    l.scriptExpected = l.script.empty() ? 0 : l.script.front().expect.size();
    answerScript(l);
}

// Works by byte counts and does not compare contents. scriptExpected is a running total: for steps
// that expect 3 and 2 bytes it is 3, then 5, so one write of 5 bytes completes both and queues
// both answers in order. A step that expects nothing is answered together with the one before it,
// or at once when it is first. The caller must hold mutex_.
void FakeComSystem::answerScript(Line& line) {
    while (line.scriptStep < line.script.size() && line.scriptReceived >= line.scriptExpected) {
        const Bytes& answer = line.script[line.scriptStep].answer;
        line.toLibrary.insert(line.toLibrary.end(), answer.begin(), answer.end());
        if (++line.scriptStep < line.script.size()) {
            line.scriptExpected += line.script[line.scriptStep].expect.size();
        }
    }
    line.arrived.notify_all();
}

void FakeComSystem::publish(const std::string& systemName, const std::string& line) {
    // Looked up before locking: lineNamed takes the same mutex, which is not recursive. It throws
    // when no line has that name, so no entry is made for a missing line.
    const int number = lineNamed(line);
    std::lock_guard lock(mutex_);
    names_[systemName] = number;
}

void FakeComSystem::forgetNames() {
    std::lock_guard lock(mutex_);
    names_.clear();
}

LineRecord FakeComSystem::record(int line) const {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so the caller's record stays as it was while later calls change
    // the line.
    return lines_.at(line)->record;
}

std::vector<OpenCall> FakeComSystem::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

void FakeComSystem::limitWrites(int line, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    lines_.at(line)->writeLimit = bytes;
}

int FakeComSystem::calls(Win32Call call) const {
    std::lock_guard lock(mutex_);
    return calls_[indexOf(call)];
}

void FakeComSystem::failAt(Win32Call call, int nth) {
    std::lock_guard lock(mutex_);
    // Turns the relative count into an absolute one: after 5 calls, nth 1 stores 6, the number the
    // next call gets. A value of 0 disarms it, as failing counts before it compares and so never
    // sees 0. Each kind holds one such number, so a second failAt replaces the first.
    failAt_[indexOf(call)] = nth > 0 ? calls_[indexOf(call)] + nth : 0;
}

void FakeComSystem::failAlways(Win32Call call) {
    std::lock_guard lock(mutex_);
    failAlways_[indexOf(call)] = true;
}

void FakeComSystem::clearFailures() {
    std::lock_guard lock(mutex_);
    failAt_.fill(0);
    failAlways_.fill(false);
}

// The count goes up before the comparison, also for calls that fail. A failAt number matches once,
// since the counter then moves past it, while failAlways holds until clearFailures. The caller
// must hold mutex_.
bool FakeComSystem::failing(Win32Call call) {
    const std::size_t i = indexOf(call);
    ++calls_[i];
    if (failAlways_[i] || calls_[i] == failAt_[i]) {
        ::SetLastError(ERROR_GEN_FAILURE);
        return true;
    }
    return false;
}

FakeComSystem::Line* FakeComSystem::lineOf(HANDLE handle) {
    const auto found = handles_.find(handle);
    if (found == handles_.end()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return lines_.at(found->second).get();
}

HANDLE FakeComSystem::createFile(const char* name, DWORD access, DWORD shareMode,
                                 SECURITY_ATTRIBUTES* security, DWORD disposition, DWORD flags,
                                 HANDLE templateFile) {
    std::lock_guard lock(mutex_);
    // Noted before any check, so refused attempts appear in opens() as well.
    opens_.push_back(
        {name, access, shareMode, security != nullptr, disposition, flags, templateFile != nullptr});
    if (failing(Win32Call::CreateFile)) {
        return INVALID_HANDLE_VALUE;
    }
    const auto found = names_.find(name);
    if (found == names_.end()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Line& line = *lines_.at(found->second);
    // A serial port has one user at a time.
    if (line.record.open) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    line.record.open = true;
    // Handle values count upwards and are not given out twice, so a handle kept after its close
    // finds no entry instead of reaching a port opened later.
    const auto handle = reinterpret_cast<HANDLE>(nextHandle_++);
    handles_[handle] = found->second;
    return handle;
}

BOOL FakeComSystem::closeHandle(HANDLE handle) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    // Asked before the null check, so a close with an unknown handle is counted too and can use up
    // an armed failure.
    const bool failed = failing(Win32Call::CloseHandle);
    if (line == nullptr) {
        return FALSE;
    }
    // Like the system, the handle is gone even when the close reports a failure.
    line->record.open = false;
    handles_.erase(handle);
    return failed ? FALSE : TRUE;
}

BOOL FakeComSystem::getCommState(HANDLE handle, DCB* settings) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    // failing comes first in the condition, here and in the calls below, so that a call with an
    // unknown handle is still counted. When both apply, its ERROR_GEN_FAILURE replaces the error
    // lineOf set.
    if (failing(Win32Call::GetCommState) || line == nullptr) {
        return FALSE;
    }
    *settings = line->record.state;
    return TRUE;
}

BOOL FakeComSystem::setCommState(HANDLE handle, DCB* settings) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    if (failing(Win32Call::SetCommState) || line == nullptr) {
        return FALSE;
    }
    // Stored as given, without checking a field, so the tests see exactly what the library sent.
    // Refused calls leave no entry.
    line->record.statesSet.push_back(*settings);
    line->record.state = *settings;
    return TRUE;
}

BOOL FakeComSystem::getCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    if (failing(Win32Call::GetCommTimeouts) || line == nullptr) {
        return FALSE;
    }
    *timeouts = line->record.timeouts;
    return TRUE;
}

BOOL FakeComSystem::setCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    if (failing(Win32Call::SetCommTimeouts) || line == nullptr) {
        return FALSE;
    }
    line->record.timeouts = *timeouts;
    return TRUE;
}

BOOL FakeComSystem::getCommProperties(HANDLE handle, COMMPROP* properties) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    if (failing(Win32Call::GetCommProperties) || line == nullptr) {
        return FALSE;
    }
    *properties = line->record.properties;
    return TRUE;
}

BOOL FakeComSystem::setupComm(HANDLE handle, DWORD rxQueueSize, DWORD txQueueSize) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    if (failing(Win32Call::SetupComm) || line == nullptr) {
        return FALSE;
    }
    line->record.queueSizesSet.emplace_back(rxQueueSize, txQueueSize);
    // The sizes also go into the properties, so the next getCommProperties reports them.
    line->record.properties.dwCurrentRxQueue = rxQueueSize;
    line->record.properties.dwCurrentTxQueue = txQueueSize;
    return TRUE;
}

BOOL FakeComSystem::purgeComm(HANDLE handle, DWORD flags) {
    std::lock_guard lock(mutex_);
    Line* line = lineOf(handle);
    if (failing(Win32Call::PurgeComm) || line == nullptr) {
        return FALSE;
    }
    line->record.purges.push_back(flags);
    // Only waiting input is discarded; bytes already written stay in fromLibrary for the peer. The
    // head must go back to 0 with the clear, or the unsigned size minus head in readFile would
    // wrap around.
    if ((flags & PURGE_RXCLEAR) != 0) {
        line->toLibrary.clear();
        line->toLibraryHead = 0;
    }
    return TRUE;
}

// As a serial driver reads: the whole count, or what came before the time-outs ended the call.
BOOL FakeComSystem::readFile(HANDLE handle, void* buffer, DWORD count, DWORD* got) {
    std::unique_lock lock(mutex_);
    *got = 0;
    Line* line = lineOf(handle);
    if (failing(Win32Call::ReadFile) || line == nullptr) {
        return FALSE;
    }
    line->record.lastReadCount = count;
    const COMMTIMEOUTS& t = line->record.timeouts;
    // The plan is made once per call from the time-outs in force at its start; a change made while
    // the read waits counts from the next read.
    auto plan = zecmds::os::planRead(ZeTimeouts{t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier,
                                                t.ReadTotalTimeoutConstant, t.WriteTotalTimeoutMultiplier,
                                                t.WriteTotalTimeoutConstant},
                                     count);
    const auto start = Clock::now();
    auto lastByte = start;
    auto* out = static_cast<uint8_t*>(buffer);
    for (;;) {
        const std::size_t waiting = line->toLibrary.size() - line->toLibraryHead;
        // Takes no more than the caller still wants. With 5 asked for and 2 waiting, it copies 2
        // and goes round again for the other 3.
        const std::size_t take = std::min<std::size_t>(waiting, count - *got);
        if (take > 0) {
            std::memcpy(out + *got, line->toLibrary.data() + line->toLibraryHead, take);
            line->toLibraryHead += take;
            if (line->toLibraryHead == line->toLibrary.size()) {
                // Once everything is read the queue restarts at the front. Clearing keeps the
                // reserved room, so it is used again instead of the vector growing behind an
                // advancing head.
                line->toLibrary.clear();
                line->toLibraryHead = 0;
            }
            *got += static_cast<DWORD>(take);
            lastByte = Clock::now();
            if (plan.returnAfterFirstByte) {
                plan.returnAtOnce = true;
            }
        }
        // Comes after the copy, so a read that may not wait still returns what was queued. A count
        // of 0 ends here in the first round.
        if (*got == count || plan.returnAtOnce) {
            return TRUE;
        }
        auto deadline = start + kLongestWait;
        if (plan.total) {
            deadline = std::min(deadline, start + *plan.total);
        }
        // The interval runs from the last bytes received and plays no part before the first. The
        // earliest of the limits wins, and each round works it out anew.
        if (plan.interval && *got > 0) {
            deadline = std::min(deadline, lastByte + *plan.interval);
        }
        // The wait releases mutex_, which lets sendToLibrary or a write on another thread queue
        // bytes meanwhile.
        if (!line->arrived.wait_until(lock, deadline,
                                      [&] { return line->toLibrary.size() > line->toLibraryHead; })) {
            return TRUE; // the time-out ended the read
        }
    }
}

BOOL FakeComSystem::writeFile(HANDLE handle, const void* bytes, DWORD count, DWORD* written) {
    std::lock_guard lock(mutex_);
    *written = 0;
    Line* line = lineOf(handle);
    if (failing(Win32Call::WriteFile) || line == nullptr) {
        return FALSE;
    }
    line->record.lastWriteCount = count;
    const auto* begin = static_cast<const uint8_t*>(bytes);
    // A limit shortens the write without failing it: 4 bytes under a limit of 2 queue 2, report 2
    // and return TRUE.
    const std::size_t taken = std::min<std::size_t>(count, line->writeLimit);
    line->fromLibrary.insert(line->fromLibrary.end(), begin, begin + taken);
    *written = static_cast<DWORD>(taken);
    // Counts the bytes taken, not those asked for, so a shortened write does not complete a script
    // step early.
    line->scriptReceived += taken;
    answerScript(*line);
    line->written.notify_all();
    return TRUE;
}

} // namespace zecmds_test
