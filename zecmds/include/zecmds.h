/*
 * zecmds — command library for ZE70 interpolating electronics on a serial port.
 *
 * The library owns the serial ports (addressed by COM number 1..256), frames every request with a
 * 16-bit additive checksum and validates the replies. It shows nothing, logs nothing and throws
 * nothing; every function reports through its 32-bit result:
 *
 *   >= 0  success (0, or the value read)
 *   -1    the electronics' answer was missing, short or wrong (start byte, checksum, acknowledge)
 *   -2    the request was not written
 *   -3    only where a third configuration step fails
 *
 * Exceptions are stated per function. The library is not re-entrant: calls must not overlap, even on
 * different ports; the caller serialises them.
 *
 * Line: 8 data bits, even parity generated (received parity ignored), one stop bit, no flow control,
 * DTR off and RTS on, raw bytes. A read returns after the whole count or after the port's total
 * read time-out measured from the start of the call; a missing answer shows as a short count.
 *
 * On Linux, COM n is the entry "comN" of the port map directory $XDG_CONFIG_HOME/orvex/ports
 * (default ~/.config/orvex/ports) when that directory exists; otherwise COM1..32 are /dev/ttyS0..31,
 * COM33..64 /dev/ttyUSB0..31 and COM65..96 /dev/ttyACM0..31. On Windows (zecmds.dll), COM n is
 * the device \\.\COMn, and the records of GetCompleteComConfig are the system's own DCB,
 * COMMTIMEOUTS and COMMPROP as it reports them. A port is held exclusively (a second
 * open, by this or another process, fails). A freshly opened port already has the line above at
 * the device's current speed, and read and write time-outs of 1000 ms, until it is configured.
 * A device without modem lines (a pseudo-terminal) is not an error where DTR or RTS are set.
 * On Linux, a USB serial adapter whose driver offers it is set to low latency while the port is open
 * (answers pass the adapter after 1 ms instead of its latency timer, 16 ms on common chips), and the
 * previous setting is given back on close; a device refusing it opens all the same.
 *
 * Request frame on the wire (multi-byte fields little-endian):
 *   80 | command | N | N | payload (N bytes) | checksum low | checksum high
 * where the checksum is the 16-bit wrapping sum of every byte before it. A data reply with C data
 * bytes is 90 | 3 unexamined bytes | C data bytes | checksum of the C + 4 bytes before it.
 * An acknowledge is the single byte 90; a sync is the single byte 80 answered by 90.
 *
 * On Windows every function uses the C calling convention (cdecl, also in the 32-bit DLL) and is
 * exported under its plain name.
 */
#ifndef ZECMDS_H
#define ZECMDS_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(ZECMDS_BUILDING)
#define ZECMDS_API __declspec(dllexport)
#else
#define ZECMDS_API __declspec(dllimport)
#endif
#else
#define ZECMDS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------------------------------ */
/* Records of GetCompleteComConfig / SetCompleteComConfig                                           */
/* ------------------------------------------------------------------------------------------------ */

/* Line settings. Flags are 0 or 1; fDtrControl and fRtsControl are 0 (off), 1 (on) or 2
 * (handshake). Parity: 0 none, 1 odd, 2 even, 3 mark, 4 space. StopBits: 0 one, 1 one and a half,
 * 2 two. */
typedef struct ZeLineSettings {
    uint32_t BaudRate;
    uint32_t fBinary;
    uint32_t fParity;
    uint32_t fOutxCtsFlow;
    uint32_t fOutxDsrFlow;
    uint32_t fDtrControl;
    uint32_t fDsrSensitivity;
    uint32_t fTXContinueOnXoff;
    uint32_t fOutX;
    uint32_t fInX;
    uint32_t fErrorChar;
    uint32_t fNull;
    uint32_t fRtsControl;
    uint32_t fAbortOnError;
    uint16_t wReserved;
    uint16_t XonLim;
    uint16_t XoffLim;
    uint8_t ByteSize;
    uint8_t Parity;
    uint8_t StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
} ZeLineSettings;

/* Time-outs in milliseconds. A read may take at most
 * ReadTotalTimeoutMultiplier * count + ReadTotalTimeoutConstant; a write likewise with the write
 * fields (both 0: no limit). ReadIntervalTimeout 0 means no limit between bytes; 0xFFFFFFFF with
 * both read totals 0 means return at once with what has arrived. */
typedef struct ZeTimeouts {
    uint32_t ReadIntervalTimeout;
    uint32_t ReadTotalTimeoutMultiplier;
    uint32_t ReadTotalTimeoutConstant;
    uint32_t WriteTotalTimeoutMultiplier;
    uint32_t WriteTotalTimeoutConstant;
} ZeTimeouts;

/* What the port can do and how its queues stand. Sizes in bytes; a 0 means "not limited / not
 * known". */
typedef struct ZePortProperties {
    uint16_t wPacketLength;
    uint16_t wPacketVersion;
    uint32_t dwServiceMask;
    uint32_t dwMaxTxQueue;
    uint32_t dwMaxRxQueue;
    uint32_t dwMaxBaud;
    uint32_t dwProvSubType;
    uint32_t dwProvCapabilities;
    uint32_t dwSettableParams;
    uint32_t dwSettableBaud;
    uint16_t wSettableData;
    uint16_t wSettableStopParity;
    uint32_t dwCurrentTxQueue;
    uint32_t dwCurrentRxQueue;
} ZePortProperties;

/* ------------------------------------------------------------------------------------------------ */
/* Port table and line settings                                                                     */
/* ------------------------------------------------------------------------------------------------ */

/* Opens COM `port` (1..256) for exclusive use. 0 when the port is open (now or already; an open
 * port is not reopened and keeps its settings), -1 when out of range, missing or in use. */
ZECMDS_API int32_t OpenPort(int32_t port);

/* Closes the port and empties its table entry. 0, also for a port that is not open; -1 when the
 * operating system fails to close it (the entry is empty afterwards either way). */
ZECMDS_API int32_t ClosePort(int32_t port);

/* Stores the port's read total time-out constant (ms) in *timeout and its baud rate in *baud.
 * 0, or -1 when the settings or time-outs cannot be read. */
ZECMDS_API int32_t GetPortConfig(int32_t port, int32_t* timeout, int32_t* baud);

/* Applies the fixed line settings at `baud`, and read and write total time-outs of `timeout` ms
 * (no interval or per-byte limits; the time-out is taken as unsigned). 0, or -1 when the settings or
 * the time-outs cannot be applied, e.g. for a baud rate the line does not offer (on Linux the
 * standard rates 50 .. 4000000: 9600, 19200, 38400, 57600, 115200 ...; on Windows the rates the
 * port's driver takes). */
ZECMDS_API int32_t ConfigPort(int32_t port, int32_t timeout, int32_t baud);

/* Discard the receive queue / the transmit queue / both (aborting pending transfers). 0 or -1. */
ZECMDS_API int32_t ClearRxBuffer(int32_t port);
ZECMDS_API int32_t ClearTxBuffer(int32_t port);
ZECMDS_API int32_t PurgeRxTx(int32_t port);

/* Reads line settings, time-outs and port properties, in that order, stopping at the first failure.
 * 0; -1, -2 or -3 when the first, second or third read fails. The line settings are those last
 * applied, at the speed the line runs at (a pseudo-terminal, which has no parity of its own, still
 * reports the even parity that was set). Properties: dwMaxBaud in bits per second; the capability,
 * settable-parameter, baud, data-bit and stop/parity fields as bit sets (dwSettableParams: 1 parity,
 * 2 baud, 4 data bits, 8 stop bits, 0x10 handshaking, 0x20 parity check); the current queue sizes
 * as last set with SetCompleteComConfig. On Windows all three are what the system reports (there
 * dwMaxBaud is one of its BAUD_ flags). */
ZECMDS_API int32_t GetCompleteComConfig(int32_t port, ZeLineSettings* settings, ZeTimeouts* timeouts,
                                        ZePortProperties* properties);

/* Applies the caller's line settings (data bits, parity and stop bits are always 8, even, one),
 * all five time-outs and the queue sizes. 0; -1, -2 or -3 when the settings, the time-outs or the
 * queue sizes (negative ones) cannot be applied. */
ZECMDS_API int32_t SetCompleteComConfig(int32_t port, ZeLineSettings settings, ZeTimeouts timeouts,
                                        int32_t rxQueueSize, int32_t txQueueSize);

/* Reads up to `count` bytes into `buffer` with one read and stores the number read in *countRead.
 * 1 when all `count` bytes came (also for count 0), -1 otherwise (also when the read fails, for a
 * negative count and for null pointers). */
ZECMDS_API int32_t ReadRs232Data(int32_t port, int32_t count, uint8_t* buffer, int32_t* countRead);

/* Writes `count` bytes with one write. The number of bytes written (fewer when the write time-out
 * ran out), or -1. */
ZECMDS_API int32_t WriteRs232Data(int32_t port, int32_t count, const uint8_t* buffer);

/* The library's interface version: 16 (0x10). */
ZECMDS_API int32_t DLLVersion(void);

/* ------------------------------------------------------------------------------------------------ */
/* Frames and register access                                                                       */
/* ------------------------------------------------------------------------------------------------ */

/* Sends the single byte 80 and reads one byte. 0 when it is 90, -1 when another byte or none came
 * within the read time-out, -2 when the write or the read call failed. */
ZECMDS_API int32_t SendSync(int32_t port);

/* Older family: command 51, address request (16-bit address word, count 2), 8-byte reply.
 * On success stores the 16-bit value in *value and returns 0; *value is untouched on failure. */
ZECMDS_API int32_t ReadRegister(int32_t port, int32_t address, uint16_t* value);

/* Older family fixed-address reads: the 16-bit value (0..65535), or -1 / -2. The address word sent
 * is given beside each. ReadPositiveIndexWindow and ReadNegativeIndexWindow return 0 (not -2) when
 * the request cannot be written. */
ZECMDS_API int32_t ReadStatus(int32_t port);              /* 0x4000 */
ZECMDS_API int32_t ReadVersion(int32_t port);             /* 0x4100 */
ZECMDS_API int32_t ReadyAD(int32_t port);                 /* 0x4200 */
ZECMDS_API int32_t ReadxAD(int32_t port);                 /* 0x4300 */
ZECMDS_API int32_t ReadVectorMag(int32_t port);           /* 0x4400 */
ZECMDS_API int32_t ReadAngle(int32_t port);               /* 0x4500 */
ZECMDS_API int32_t ReadPositiveIndexWindow(int32_t port); /* 0x4900 */
ZECMDS_API int32_t ReadNegativeIndexWindow(int32_t port); /* 0x4C00 */
ZECMDS_API int32_t ReadStateFreqReg(int32_t port);        /* 0x4F00 */
ZECMDS_API int32_t ReadInterpDepth(int32_t port);         /* 0x5000 */
ZECMDS_API int32_t ReadIndexAngle(int32_t port);          /* 0x5100 */
ZECMDS_API int32_t ReadGainX(int32_t port);               /* 0x5200 */
ZECMDS_API int32_t ReadOffsetX(int32_t port);             /* 0x5300 */
ZECMDS_API int32_t ReadGainY(int32_t port);               /* 0x5400 */
ZECMDS_API int32_t ReadOffsetY(int32_t port);             /* 0x5500 */
ZECMDS_API int32_t ReadPhase(int32_t port);               /* 0x5600 */

/* Older family writes: command 50, address write with two data bytes, then the acknowledge.
 * 0, -1 or -2. With v the argument:
 *   WriteRegister       address bytes: high(v), low(v);        data: low(v), high(v)
 *   WriteInterpReg      w = v | 0xF000; address bytes low(w), high(w); data: low(w), high(w)
 *   WriteIndexAngleReg  w = v | 0xE000; as WriteInterpReg
 *   WriteGenReg         address bytes: C0, low(v);             data: low(v), C0
 *   WriteStateFreqReg   address bytes: C1, low(v);             data: low(v), C1 */
ZECMDS_API int32_t WriteRegister(int32_t port, int32_t value);
ZECMDS_API int32_t WriteInterpReg(int32_t port, int32_t value);
ZECMDS_API int32_t WriteIndexAngleReg(int32_t port, int32_t value);
ZECMDS_API int32_t WriteGenReg(int32_t port, int32_t value);
ZECMDS_API int32_t WriteStateFreqReg(int32_t port, int32_t value);

/* ZE70 family, 32-bit register word (data in bits 0..15, register byte in bits 16..23), sent
 * unchanged as a 4-byte payload. Read: command 51, 8-byte reply, value stored in *value (untouched
 * on failure), 0 / -1 / -2. Write: command 50, acknowledge, 0 / -1 / -2. */
ZECMDS_API int32_t ReadRegisterZE70(int32_t port, int32_t word, uint16_t* value);
ZECMDS_API int32_t WriteRegisterZE70(int32_t port, int32_t word);

/* ZQB family: as the ZE70 calls with commands A4 (read) and A3 (write). */
ZECMDS_API int32_t ReadRegisterZQB(int32_t port, int32_t word, uint16_t* value);
ZECMDS_API int32_t WriteRegisterZQB(int32_t port, int32_t word);

/* Address request with the caller's command byte (its low byte), address 0 and `count` data bytes
 * wanted. Returns bytes 4..5 of the reply when count is 2, else bytes 4..7 as a 32-bit value (only
 * data bytes count: 0 for count 0, bytes 4..4+count-1 for counts 1 and 3); -1 / -2. A count that
 * does not fit the 10-byte reply data (below 0 or above 10) returns -1 without any traffic. */
ZECMDS_API int32_t ReadValueZQB(int32_t port, int32_t command, int32_t count);

/* Controller information (address request, address 0): the value or -1 / -2. A 32-bit value with
 * bit 31 set comes back negative.
 *   ReadMSPVersion 60 (2 bytes)   ReadPowerOnTime 62 (4)    ReadPowerOnCycles 63 (4)
 *   ReadMSPVersion_M 80 (2)       ReadMSPChecksum_M 81 (2)  ReadPowerOnTime_M 82 (4)
 *   ReadPowerOnCycles_M 83 (4) */
ZECMDS_API int32_t ReadMSPVersion(int32_t port);
ZECMDS_API int32_t ReadPowerOnTime(int32_t port);
ZECMDS_API int32_t ReadPowerOnCycles(int32_t port);
ZECMDS_API int32_t ReadMSPVersion_M(int32_t port);
ZECMDS_API int32_t ReadMSPChecksum_M(int32_t port);
ZECMDS_API int32_t ReadPowerOnTime_M(int32_t port);
ZECMDS_API int32_t ReadPowerOnCycles_M(int32_t port);

/* ------------------------------------------------------------------------------------------------ */
/* Streaming and multi-step sequences                                                               */
/* ------------------------------------------------------------------------------------------------ */

/* Starts streaming the n (1..72) registers of `registers`: frame 80 65 n n n n n n list checksum,
 * then the acknowledge. 0 acknowledged, -1 not, -2 not written (also, without any traffic, for n
 * outside 1..72 or no list). The ZQB form sends command A8. */
ZECMDS_API int32_t BeginAsyncZE70(int32_t port, int32_t n, const uint8_t* registers);
ZECMDS_API int32_t BeginAsyncZQB(int32_t port, int32_t n, const uint8_t* registers);

/* Reads one streamed record: searches for two consecutive FF bytes one byte per read, then reads
 * 2n bytes in one read and stores n signed 16-bit values (low byte first). 0 for a whole record,
 * -1 otherwise (a silent line costs two read time-outs; a line that delivers 1024 bytes without a
 * record start fails the search; n outside 1..72 returns -1 at once, reading nothing). */
ZECMDS_API int32_t ReadAsyncZE70(int32_t port, int32_t n, int16_t* values);
ZECMDS_API int32_t ReadAsyncZQB(int32_t port, int32_t n, int16_t* values);

/* Writes the stop sequence: 2 * count + 5 bytes of A5 (at most 200, at least 5) in one write.
 * The number of bytes written, or -1. Nothing is read. */
ZECMDS_API int32_t EndAsync(int32_t port, int32_t count);

/* Older point mode. BeginLissMode: command 65 as an address request (address 0, count 0), then the
 * acknowledge: 0 / -1 / -2. ReadLissPoint: record search as ReadAsyncZE70, then 8 bytes; stores the
 * first value in *out2, the second in *out1, the third in *out3, the fourth in *out4; 0, or -1
 * with the outputs untouched.
 * EndLissMode: 13 stop bytes; 0 when written, else -1. */
ZECMDS_API int32_t BeginLissMode(int32_t port);
ZECMDS_API int32_t ReadLissPoint(int32_t port, int16_t* out1, int16_t* out2, int16_t* out3, int16_t* out4);
ZECMDS_API int32_t EndLissMode(int32_t port);

/* Position reads over three registers with a re-synchronisation between them; *position is
 * untouched on failure.
 *   ReadShiftedPositionZE70: registers 69, 68, 27; 30-bit position sign-extended; 0 or -1.
 *   ReadShiftedPosition: address words 0x0800, 0x0700, 0x4600; 28-bit position sign-extended.
 *   ReadPosition: as ReadShiftedPosition without the sign extension.
 * The two older reads return -2 when one of their requests cannot be written, else 0 or -1. */
ZECMDS_API int32_t ReadShiftedPositionZE70(int32_t port, int32_t* position);
ZECMDS_API int32_t ReadShiftedPosition(int32_t port, int32_t* position);
ZECMDS_API int32_t ReadPosition(int32_t port, int32_t* position);

/* Up to 13 sync attempts at a 50 ms read time-out (the port's time-out and baud rate are restored
 * afterwards). 1 when the electronics answered, 0 otherwise. */
ZECMDS_API int32_t DoSynchronize(int32_t port);

/* Re-synchronisation followed by a write or read for family 0 (older; low 16 bits of word as the
 * value / address), 1 (ZE70; low 24 bits) or 2 (ZQB; low 24 bits). 1 when both succeeded, else 0;
 * another family returns 0 with no traffic. */
ZECMDS_API int32_t SyncAndWrite(int32_t port, int32_t family, int32_t word);
ZECMDS_API int32_t SyncAndRead(int32_t port, int32_t family, int32_t word, uint16_t* value);

/* Hardware reset through DTR: DTR off/RTS on, 300 ms, DTR on, DTR off. 0; -1, -2 or -3 when the
 * first, second or third line change fails. A device without modem lines counts as success. */
ZECMDS_API int32_t SystemReset(int32_t port);

/* Software reset frames (command 64, or 84 for the _M form; address 0, count 0). 0 when written,
 * -1 otherwise; no answer is read. */
ZECMDS_API int32_t SoftwareSystemReset(int32_t port);
ZECMDS_API int32_t SoftwareReset_M(int32_t port);

/* Digital potentiometer. WriteEpotValues: command 90, address write with data low(value),
 * high(value), then the acknowledge. ReadEpotValues: command 91 with count 4; *a = reply byte 5,
 * *b = byte 4, *c = byte 7, *d = byte 6. FlashEpot: command 92, address write with no data, then
 * the acknowledge. 0 / -1 / -2. */
ZECMDS_API int32_t WriteEpotValues(int32_t port, int32_t value);
ZECMDS_API int32_t ReadEpotValues(int32_t port, uint8_t* a, uint8_t* b, uint8_t* c, uint8_t* d);
ZECMDS_API int32_t FlashEpot(int32_t port);

#ifdef __cplusplus
}
#endif

#endif /* ZECMDS_H */
