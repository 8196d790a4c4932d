#include "os/win32_serial_port.hpp"

#include "os/win32_calls.hpp"

#include <algorithm>
#include <utility>

namespace zecmds::os {
namespace {

// Time-outs of a freshly opened port until its caller configures it: a driver may hand over
// whatever its last user left, including reads that never end.
constexpr DWORD kOpenTimeoutMs = 1000;

// Transfers are bounded by the library's 32-bit counts; the clamp only keeps the cast honest.
DWORD countOf(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
}

DCB toDcb(const ZeLineSettings& s) {
    DCB d{};
    d.DCBlength = sizeof(DCB);
    d.BaudRate = s.BaudRate;
    d.fBinary = s.fBinary & 1u;
    d.fParity = s.fParity & 1u;
    d.fOutxCtsFlow = s.fOutxCtsFlow & 1u;
    d.fOutxDsrFlow = s.fOutxDsrFlow & 1u;
    d.fDtrControl = s.fDtrControl & 3u;
    d.fDsrSensitivity = s.fDsrSensitivity & 1u;
    d.fTXContinueOnXoff = s.fTXContinueOnXoff & 1u;
    d.fOutX = s.fOutX & 1u;
    d.fInX = s.fInX & 1u;
    d.fErrorChar = s.fErrorChar & 1u;
    d.fNull = s.fNull & 1u;
    d.fRtsControl = s.fRtsControl & 3u;
    d.fAbortOnError = s.fAbortOnError & 1u;
    d.wReserved = s.wReserved;
    d.XonLim = s.XonLim;
    d.XoffLim = s.XoffLim;
    d.ByteSize = s.ByteSize;
    d.Parity = s.Parity;
    d.StopBits = s.StopBits;
    d.XonChar = s.XonChar;
    d.XoffChar = s.XoffChar;
    d.ErrorChar = s.ErrorChar;
    d.EofChar = s.EofChar;
    d.EvtChar = s.EvtChar;
    return d;
}

ZeLineSettings fromDcb(const DCB& d) {
    ZeLineSettings s{};
    s.BaudRate = d.BaudRate;
    s.fBinary = d.fBinary;
    s.fParity = d.fParity;
    s.fOutxCtsFlow = d.fOutxCtsFlow;
    s.fOutxDsrFlow = d.fOutxDsrFlow;
    s.fDtrControl = d.fDtrControl;
    s.fDsrSensitivity = d.fDsrSensitivity;
    s.fTXContinueOnXoff = d.fTXContinueOnXoff;
    s.fOutX = d.fOutX;
    s.fInX = d.fInX;
    s.fErrorChar = d.fErrorChar;
    s.fNull = d.fNull;
    s.fRtsControl = d.fRtsControl;
    s.fAbortOnError = d.fAbortOnError;
    s.wReserved = d.wReserved;
    s.XonLim = d.XonLim;
    s.XoffLim = d.XoffLim;
    s.ByteSize = d.ByteSize;
    s.Parity = d.Parity;
    s.StopBits = d.StopBits;
    s.XonChar = d.XonChar;
    s.XoffChar = d.XoffChar;
    s.ErrorChar = d.ErrorChar;
    s.EofChar = d.EofChar;
    s.EvtChar = d.EvtChar;
    return s;
}

// The library's line: 8 data bits, even parity generated and not checked, one stop bit, no flow
// control, DTR off and RTS on; the speed, limits and special characters stay as the port had them.
void makeLibraryLine(DCB& d) {
    d.DCBlength = sizeof(DCB);
    d.ByteSize = 8;
    d.Parity = EVENPARITY;
    d.StopBits = ONESTOPBIT;
    d.fBinary = TRUE;
    d.fParity = FALSE;
    d.fOutxCtsFlow = FALSE;
    d.fOutxDsrFlow = FALSE;
    d.fDsrSensitivity = FALSE;
    d.fOutX = FALSE;
    d.fInX = FALSE;
    d.fNull = FALSE;
    d.fAbortOnError = FALSE;
    d.fDtrControl = DTR_CONTROL_DISABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    d.wReserved = 0;
}

} // namespace

std::unique_ptr<SerialPort> openSerialPort(const std::string& devicePath) {
    auto& sys = win32Calls();
    // No sharing: the system refuses every other opener while the library holds the port. No flags:
    // transfers are synchronous.
    const HANDLE handle = sys.createFile(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // From here the port closes the handle when it is given up.
    auto port = std::make_unique<Win32SerialPort>(handle);
    DCB line{};
    line.DCBlength = sizeof(DCB);
    // A device without line settings is no serial port.
    if (!sys.getCommState(handle, &line)) {
        return nullptr;
    }
    makeLibraryLine(line);
    COMMTIMEOUTS timeouts{0, 0, kOpenTimeoutMs, 0, kOpenTimeoutMs};
    if (!sys.setCommState(handle, &line) || !sys.setCommTimeouts(handle, &timeouts)) {
        return nullptr;
    }
    return port;
}

Win32SerialPort::Win32SerialPort(HANDLE handle) : handle_(handle) {}

Win32SerialPort::~Win32SerialPort() {
    close();
}

bool Win32SerialPort::getLineSettings(ZeLineSettings& settings) {
    DCB d{};
    d.DCBlength = sizeof(DCB);
    if (!win32Calls().getCommState(handle_, &d)) {
        return false;
    }
    settings = fromDcb(d);
    return true;
}

bool Win32SerialPort::setLineSettings(const ZeLineSettings& settings) {
    DCB d = toDcb(settings);
    return win32Calls().setCommState(handle_, &d) != FALSE;
}

bool Win32SerialPort::getTimeouts(ZeTimeouts& timeouts) {
    COMMTIMEOUTS t{};
    if (!win32Calls().getCommTimeouts(handle_, &t)) {
        return false;
    }
    timeouts = ZeTimeouts{t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                          t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
    return true;
}

// The time-out record is the system's own: the driver gives it exactly the meaning the library
// documents (whole count, or the total time-out from the start of the call).
bool Win32SerialPort::setTimeouts(const ZeTimeouts& timeouts) {
    COMMTIMEOUTS t{timeouts.ReadIntervalTimeout, timeouts.ReadTotalTimeoutMultiplier,
                   timeouts.ReadTotalTimeoutConstant, timeouts.WriteTotalTimeoutMultiplier,
                   timeouts.WriteTotalTimeoutConstant};
    return win32Calls().setCommTimeouts(handle_, &t) != FALSE;
}

// The system's own record, as its callers on Windows know it (dwMaxBaud as one of its BAUD_ flags).
bool Win32SerialPort::getProperties(ZePortProperties& properties) {
    COMMPROP p{};
    if (!win32Calls().getCommProperties(handle_, &p)) {
        return false;
    }
    properties = ZePortProperties{};
    properties.wPacketLength = p.wPacketLength;
    properties.wPacketVersion = p.wPacketVersion;
    properties.dwServiceMask = p.dwServiceMask;
    properties.dwMaxTxQueue = p.dwMaxTxQueue;
    properties.dwMaxRxQueue = p.dwMaxRxQueue;
    properties.dwMaxBaud = p.dwMaxBaud;
    properties.dwProvSubType = p.dwProvSubType;
    properties.dwProvCapabilities = p.dwProvCapabilities;
    properties.dwSettableParams = p.dwSettableParams;
    properties.dwSettableBaud = p.dwSettableBaud;
    properties.wSettableData = p.wSettableData;
    properties.wSettableStopParity = p.wSettableStopParity;
    properties.dwCurrentTxQueue = p.dwCurrentTxQueue;
    properties.dwCurrentRxQueue = p.dwCurrentRxQueue;
    return true;
}

bool Win32SerialPort::setQueueSizes(uint32_t rxQueueSize, uint32_t txQueueSize) {
    return win32Calls().setupComm(handle_, rxQueueSize, txQueueSize) != FALSE;
}

bool Win32SerialPort::purge(uint32_t flags) {
    return win32Calls().purgeComm(handle_, flags) != FALSE;
}

// One call: the driver returns after the whole count or when the port's time-outs end the read,
// with what came in time.
bool Win32SerialPort::read(std::span<uint8_t> buffer, std::size_t& got) {
    got = 0;
    if (buffer.empty()) {
        return true;
    }
    DWORD n = 0;
    const BOOL ok = win32Calls().readFile(handle_, buffer.data(), countOf(buffer.size()), &n, nullptr);
    got = n;
    return ok != FALSE;
}

// One call: the driver returns when everything is written or the write time-out ended the call.
bool Win32SerialPort::write(std::span<const uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (bytes.empty()) {
        return true;
    }
    DWORD n = 0;
    const BOOL ok = win32Calls().writeFile(handle_, bytes.data(), countOf(bytes.size()), &n, nullptr);
    written = n;
    return ok != FALSE;
}

bool Win32SerialPort::close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return true;
    }
    return win32Calls().closeHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE;
}

} // namespace zecmds::os
