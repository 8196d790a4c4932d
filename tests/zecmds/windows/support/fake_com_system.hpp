// The system's serial ports played in memory behind the library's Win32 call table, for the tests
// that run on Windows (or under Wine) without hardware. Each line carries bytes both ways between
// the library and a peer, keeps the line settings, time-outs and queue sizes it is given, reads
// with the time-out record's meaning, counts every call and fails the calls a test names.
#pragma once

#include "support/bytes.hpp"
#include "support/pty_peer.hpp"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <windows.h>

namespace zecmds_test {

enum class Win32Call {
    CreateFile,
    CloseHandle,
    GetCommState,
    SetCommState,
    GetCommTimeouts,
    SetCommTimeouts,
    GetCommProperties,
    SetupComm,
    PurgeComm,
    ReadFile,
    WriteFile,
};
inline constexpr std::size_t kWin32CallCount = 11;

// The arguments of one CreateFile call.
struct OpenCall {
    std::string name;
    DWORD access = 0;
    DWORD shareMode = 0;
    bool securityAttributes = false;
    DWORD disposition = 0;
    DWORD flags = 0;
    bool templateFile = false;
};

// What the system holds for one line and what the library asked of it.
struct LineRecord {
    DCB state{};                // what GetCommState reports
    COMMTIMEOUTS timeouts{};    // what GetCommTimeouts reports; the reads follow it
    COMMPROP properties{};      // what GetCommProperties reports (with the queue sizes last set)
    std::vector<DCB> statesSet; // every record handed to SetCommState, in order
    std::vector<std::pair<DWORD, DWORD>> queueSizesSet;
    std::vector<DWORD> purges;
    DWORD lastReadCount = 0; // the count asked for by the last ReadFile
    DWORD lastWriteCount = 0;
    bool open = false;
};

class FakeComSystem {
public:
    using Clock = std::chrono::steady_clock;

    // The peer's side of a line: a new line (its number), its device name, bytes to the library,
    // and what the library wrote (appended to `out`; false when nothing came before `deadline`).
    int createLine();
    void removeLine(int line);
    std::string lineName(int line) const;
    int lineNamed(const std::string& name) const;
    void sendToLibrary(int line, const Bytes& bytes);
    bool takeFromLibrary(int line, Bytes& out, Clock::time_point deadline);
    // Answers the library's requests from now on: each step's answer is queued within the write that
    // completes the bytes the step expects, as electronics that answer at once (no peer thread to
    // wait for, however busy the machine).
    void play(int line, std::vector<Exchange> script);

    // The system's name of a port (e.g. \\.\COM7), opening the named line; forgetNames drops them all.
    void publish(const std::string& systemName, const std::string& line);
    void forgetNames();

    // Inspection and changes of a line's record, and the CreateFile calls made.
    LineRecord record(int line) const;
    template <typename Change>
    void change(int line, Change change) {
        std::lock_guard lock(mutex_);
        change(lines_.at(line)->record);
    }
    std::vector<OpenCall> opens() const;
    // Each write takes at most this many bytes, as when the write time-out ends it early.
    void limitWrites(int line, std::size_t bytes);

    // Calls made so far, by kind.
    int calls(Win32Call call) const;
    // The nth call of a kind from now on fails (1: the next one); failAlways until clearFailures.
    void failAt(Win32Call call, int nth);
    void failAlways(Win32Call call);
    void clearFailures();

    // Called through the Win32 call table.
    HANDLE createFile(const char* name, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                      DWORD disposition, DWORD flags, HANDLE templateFile);
    BOOL closeHandle(HANDLE handle);
    BOOL getCommState(HANDLE handle, DCB* settings);
    BOOL setCommState(HANDLE handle, DCB* settings);
    BOOL getCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts);
    BOOL setCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts);
    BOOL getCommProperties(HANDLE handle, COMMPROP* properties);
    BOOL setupComm(HANDLE handle, DWORD rxQueueSize, DWORD txQueueSize);
    BOOL purgeComm(HANDLE handle, DWORD flags);
    BOOL readFile(HANDLE handle, void* buffer, DWORD count, DWORD* got);
    BOOL writeFile(HANDLE handle, const void* bytes, DWORD count, DWORD* written);

private:
    struct Line {
        std::string name;
        LineRecord record;
        // Byte queues with room reserved up front: the library's calls allocate nothing.
        Bytes toLibrary;
        std::size_t toLibraryHead = 0;
        Bytes fromLibrary;
        std::size_t writeLimit = SIZE_MAX;
        std::vector<Exchange> script;
        std::size_t scriptStep = 0;
        std::size_t scriptReceived = 0;  // bytes from the library since the script began
        std::size_t scriptExpected = 0;  // bytes the current step completes at
        std::condition_variable arrived; // bytes for the library
        std::condition_variable written; // bytes from the library
    };

    // Counts the call; true when the test made it fail (the system's error is then set).
    bool failing(Win32Call call);
    Line* lineOf(HANDLE handle);
    // Queues the answers of every step the bytes received so far complete.
    void answerScript(Line& line);

    mutable std::mutex mutex_;
    std::map<int, std::unique_ptr<Line>> lines_;
    std::map<std::string, int> names_;
    std::map<HANDLE, int> handles_;
    std::vector<OpenCall> opens_;
    std::array<int, kWin32CallCount> calls_{};
    std::array<int, kWin32CallCount> failAt_{};
    std::array<bool, kWin32CallCount> failAlways_{};
    int nextLine_ = 1;
    uintptr_t nextHandle_ = 0x100;
};

// The one fake system of the test program; the first use puts it into the library's call table.
FakeComSystem& fakeComSystem();

} // namespace zecmds_test
