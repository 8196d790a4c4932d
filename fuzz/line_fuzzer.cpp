// Every read path of the library against a line that delivers arbitrary bytes in arbitrary
// pieces: nothing may be written past a buffer (AddressSanitizer watches the exact-size heap
// buffers handed in) and results stay within each call's documented codes.
#include "fake_line.hpp"
#include "zecmds.h"

#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kPort = 1;

// Stays active in builds with NDEBUG, and its abort is what the fuzzer reports.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool oneOf(int32_t result, std::initializer_list<int32_t> allowed) {
    for (const int32_t a : allowed) {
        if (result == a) {
            return true;
        }
    }
    return false;
}

// The value starts as a marker, 0xBEEF, to show that a failed read leaves the caller's variable
// alone. The register number may be any 32-bit value, negative ones included.
void readRegisterWord(FuzzedDataProvider& input, int32_t (*read)(int32_t, int32_t, uint16_t*)) {
    auto value = std::make_unique<uint16_t>(0xBEEF);
    const int32_t result = read(kPort, input.ConsumeIntegral<int32_t>(), value.get());
    require(oneOf(result, {0, -1, -2}));
    require(result == 0 || *value == 0xBEEF);
}

void readStream(FuzzedDataProvider& input, int32_t (*read)(int32_t, int32_t, int16_t*)) {
    // One branch stays within the accepted counts, 1 to 72, so that real reads happen often; the
    // other tries any 32-bit value, nearly all of which must be refused.
    const auto n =
        input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(1, 72) : input.ConsumeIntegral<int32_t>();
    const bool fits = n >= 1 && n <= 72;
    // Exactly n values (one when n does not fit: the library must not touch it then).
    std::vector<int16_t> values(fits ? static_cast<std::size_t>(n) : 1, 0x5A5A);
    const int32_t result = read(kPort, n, values.data());
    require(oneOf(result, {0, -1}));
    // For n = 73 fits is false: the buffer holds a single value, the call must return -1, and that
    // value must still be 0x5A5A.
    require(fits || (result == -1 && values[0] == 0x5A5A));
}

// These calls have no argument to vary, so the input acts only through the bytes the fake line
// delivers. As with registers, a failed read must leave the marker in place.
void readPosition(FuzzedDataProvider&, int32_t (*read)(int32_t, int32_t*)) {
    auto position = std::make_unique<int32_t>(0x1234567);
    const int32_t result = read(kPort, position.get());
    require(oneOf(result, {0, -1, -2}));
    require(result == 0 || *position == 0x1234567);
}

void runOne(FuzzedDataProvider& input) {
    // One call per input, picked from 0 to 16; 16 has no case of its own and lands in default.
    switch (input.ConsumeIntegralInRange<int>(0, 16)) {
    case 0:
        readRegisterWord(input, ReadRegisterZE70);
        break;
    case 1:
        readRegisterWord(input, ReadRegisterZQB);
        break;
    case 2:
        readRegisterWord(input, ReadRegister);
        break;
    case 3: {
        const int32_t count = input.ConsumeIntegralInRange<int32_t>(-2, 20);
        const int32_t result = ReadValueZQB(kPort, input.ConsumeIntegral<uint8_t>(), count);
        // For counts 0 to 10 the result may be a value or a negative code down to -2. Any other
        // count, such as -2 or 11, must give exactly -1.
        require(count >= 0 && count <= 10 ? result >= -2 : result == -1);
        break;
    }
    case 4:
        readStream(input, ReadAsyncZE70);
        break;
    case 5:
        readStream(input, ReadAsyncZQB);
        break;
    case 6: {
        // The four outputs are neighbours in one block of exactly four values, so a write beyond
        // the last one leaves the allocation.
        auto out = std::make_unique<int16_t[]>(4);
        const int32_t result = ReadLissPoint(kPort, &out[0], &out[1], &out[2], &out[3]);
        require(oneOf(result, {0, -1}));
        break;
    }
    case 7:
        readPosition(input, ReadShiftedPositionZE70);
        break;
    case 8:
        readPosition(input, ReadShiftedPosition);
        break;
    case 9:
        readPosition(input, ReadPosition);
        break;
    case 10: {
        auto bytes = std::make_unique<uint8_t[]>(4);
        require(oneOf(ReadEpotValues(kPort, &bytes[0], &bytes[1], &bytes[2], &bytes[3]), {0, -1, -2}));
        break;
    }
    case 11:
        require(oneOf(SendSync(kPort), {0, -1, -2}));
        break;
    case 12:
        require(oneOf(WriteRegisterZE70(kPort, input.ConsumeIntegral<int32_t>()), {0, -1, -2}));
        break;
    case 13: {
        auto value = std::make_unique<uint16_t>(0);
        // The second argument runs from -1 to 3 and the third over all 32-bit values; whatever
        // they are, the result has to be 0 or 1.
        require(oneOf(SyncAndRead(kPort, input.ConsumeIntegralInRange<int32_t>(-1, 3),
                                  input.ConsumeIntegral<int32_t>(), value.get()),
                      {0, 1}));
        break;
    }
    case 14:
        require(oneOf(DoSynchronize(kPort), {0, 1}));
        break;
    case 15: {
        const int32_t count = input.ConsumeIntegralInRange<int32_t>(0, 64);
        // The extra byte keeps the buffer from being empty when count is 0.
        auto buffer = std::make_unique<uint8_t[]>(static_cast<std::size_t>(count) + 1);
        int32_t got = -1;
        const int32_t result = ReadRs232Data(kPort, count, buffer.get(), &got);
        // got starts at -1, so this also demands that the call sets it, even when it returns -1.
        require(oneOf(result, {1, -1}) && got >= 0 && got <= count);
        break;
    }
    default: {
        const int32_t value = ReadMSPVersion(kPort);
        // Either an error code, -1 or -2, or a number that fits in 16 bits.
        require(value >= -2 && value <= 0xFFFF);
        (void)ReadPowerOnTime(kPort); // any 32-bit value is possible
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Needed for each input, since the fake line keeps a pointer to this call's provider, and
    // before OpenPort, which would otherwise reach for a real device.
    fuzz::installFakeLine(input);
    // The port is opened and configured once, during the first input, and stays open for the later
    // ones. The configuration folder is redirected first, so that the user's own settings play no
    // part.
    static const bool opened = [] {
        ::setenv("XDG_CONFIG_HOME", "/nonexistent-orvex-fuzz", 1);
        return OpenPort(kPort) == 0 && ConfigPort(kPort, 50, 38400) == 0;
    }();
    require(opened);
    runOne(input);
    return 0;
}
