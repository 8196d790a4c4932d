/*
 * Wraps the real Win32 calls in a constant table and keeps a second, changeable table that starts
 * as its copy. Callers reach the system through the second one, while the first stays available
 * for restoring it.
 */
#include "os/win32_calls.hpp"

namespace zecmds::os {
namespace {

// The order must follow the struct's members: the get and set wrappers for DCB, like those for
// COMMTIMEOUTS, share a type, so the compiler would accept them swapped.
const Win32Calls kReal{
    [](const char* name, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security, DWORD disposition,
       DWORD flags, HANDLE templateFile) {
        return ::CreateFileA(name, access, shareMode, security, disposition, flags, templateFile);
    },
    [](HANDLE handle) { return ::CloseHandle(handle); },
    [](HANDLE handle, DCB* settings) { return ::GetCommState(handle, settings); },
    [](HANDLE handle, DCB* settings) { return ::SetCommState(handle, settings); },
    [](HANDLE handle, COMMTIMEOUTS* timeouts) { return ::GetCommTimeouts(handle, timeouts); },
    [](HANDLE handle, COMMTIMEOUTS* timeouts) { return ::SetCommTimeouts(handle, timeouts); },
    [](HANDLE handle, COMMPROP* properties) { return ::GetCommProperties(handle, properties); },
    [](HANDLE handle, DWORD rxQueueSize, DWORD txQueueSize) {
        return ::SetupComm(handle, rxQueueSize, txQueueSize);
    },
    [](HANDLE handle, DWORD flags) { return ::PurgeComm(handle, flags); },
    [](HANDLE handle, void* buffer, DWORD count, DWORD* got, OVERLAPPED* overlapped) {
        return ::ReadFile(handle, buffer, count, got, overlapped);
    },
    [](HANDLE handle, const void* bytes, DWORD count, DWORD* written, OVERLAPPED* overlapped) {
        return ::WriteFile(handle, bytes, count, written, overlapped);
    },
};

// Must stay below kReal, which has to be initialised before it is copied.
Win32Calls gInUse = kReal;

} // namespace

// Returns a reference, so an entry assigned through it is used from the next call on.
Win32Calls& win32Calls() {
    return gInUse;
}

const Win32Calls& realWin32Calls() {
    return kReal;
}

} // namespace zecmds::os
