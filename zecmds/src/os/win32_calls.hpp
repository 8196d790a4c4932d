// The Win32 calls the serial port uses, gathered in one replaceable table so that tests can play a
// device and inject failures without hardware (and without a serial port under Wine).
#pragma once

#include <windows.h>

namespace zecmds::os {

// Plain function pointers with the C calling convention: the table's entries are wrappers, so that
// a test's replacement needs no WINAPI decoration on 32-bit Windows.
using CreateFileCall = HANDLE (*)(const char* name, DWORD access, DWORD shareMode,
                                  SECURITY_ATTRIBUTES* security, DWORD disposition, DWORD flags,
                                  HANDLE templateFile);

struct Win32Calls {
    CreateFileCall createFile;
    BOOL (*closeHandle)(HANDLE handle);
    BOOL (*getCommState)(HANDLE handle, DCB* settings);
    BOOL (*setCommState)(HANDLE handle, DCB* settings);
    BOOL (*getCommTimeouts)(HANDLE handle, COMMTIMEOUTS* timeouts);
    BOOL (*setCommTimeouts)(HANDLE handle, COMMTIMEOUTS* timeouts);
    BOOL (*getCommProperties)(HANDLE handle, COMMPROP* properties);
    BOOL (*setupComm)(HANDLE handle, DWORD rxQueueSize, DWORD txQueueSize);
    BOOL (*purgeComm)(HANDLE handle, DWORD flags);
    BOOL (*readFile)(HANDLE handle, void* buffer, DWORD count, DWORD* got, OVERLAPPED* overlapped);
    BOOL (*writeFile)(HANDLE handle, const void* bytes, DWORD count, DWORD* written, OVERLAPPED* overlapped);
};

// The table every serial port uses; starts as the real calls.
Win32Calls& win32Calls();

// The real calls, for restoring the table and for wrappers that delegate to them.
const Win32Calls& realWin32Calls();

} // namespace zecmds::os
