/*
 * Simulates the registers and the position counter of the electronics as functions of time. Each
 * read takes a sample of the encoder model at time t and valueOf() turns it into a register word;
 * settings come from file_, which writes change. Two command families reach the same state:
 * read(), readList() and write() use register numbers, while readAddress() and writeAddress()
 * translate older addresses to them. They share the counter zero and latch_, which holds a
 * position still while its words are fetched one by one. Real reads advance the noise generator;
 * the const methods peek at it through a copy.
 */
#include "electronics.hpp"

#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ze70sim {

namespace {

constexpr uint8_t kGenReg0 = 0x00;
constexpr uint8_t kFrequency = 0x02;
constexpr uint8_t kInterpolation = 0x03;
constexpr uint8_t kIndexAngle = 0x04;
constexpr uint8_t kVersion = 0x20;
constexpr uint8_t kStatus = 0x21;
constexpr uint8_t kYAD = 0x24;
constexpr uint8_t kXAD = 0x25;
constexpr uint8_t kMag = 0x26;
constexpr uint8_t kAngleLow = 0x27;
constexpr uint8_t kAngleMid = 0x28;
constexpr uint8_t kAngleHigh = 0x29;
constexpr uint8_t kIntAngle = 0x2A;
constexpr uint8_t kIndexWinPos = 0x2B;
constexpr uint8_t kIndexWinNeg = 0x2C;
// First of five neighbouring correction registers, 0x10 to 0x14. The others are reached by offset
// from this one, in powerOn(), correction() and the older addresses 0x52 to 0x56, so the block
// must stay together and in order.
constexpr uint8_t kGainX = 0x10;

// The program's band thresholds on L = amplitude × 0.25 × 1.3.
constexpr double kRedLimit = 123.0;
constexpr double kYellowLimit = 154.0;

// How long a latched position waits for its middle and low words.
constexpr double kLatchSeconds = 0.1;

// CORDIC gain of the electronics' magnitude computation.
constexpr double kMagnitudeGain = 1.646;

// Engineering registers at power-on: alarm thresholds mirror the program's bands.
constexpr std::array<std::pair<uint8_t, uint16_t>, 12> kEngineeringDefaults{{{0x04, 0x0400},
                                                                             {0x05, 0x0010},
                                                                             {0x06, 0x0FA0},
                                                                             {0x07, 0x0040},
                                                                             {0x08, 0x007B},
                                                                             {0x09, 0x009A},
                                                                             {0x0A, 0x00E6},
                                                                             {0x10, 0x8000},
                                                                             {0x11, 0x0000},
                                                                             {0x12, 0x8000},
                                                                             {0x13, 0x0000},
                                                                             {0x14, 0x0000}}};

// Gives the place within one signal period as 12 bits in the upper part of the word: 0.25 becomes
// 1024 and then 0x4000. floor makes negative positions work too, so -0.25 counts as 0.75 and gives
// 0xC000. The mask catches a fraction that rounds up to 1.0 and turns it into 0.
uint16_t phaseWord(double periods) {
    const double fraction = periods - std::floor(periods);
    return static_cast<uint16_t>((static_cast<unsigned>(std::floor(fraction * 4096.0)) & 0xFFFu) << 4);
}

} // namespace

Electronics::Electronics(const Config& config)
    : powerOnConfig_(config), model_(config.motion, config.signal), noise_(config.seed),
      version_(config.versionRegister.value_or(defaultVersionRegister(config.type))),
      controllerVersion_(config.controllerVersion), firmwareChecksum_(config.firmwareChecksum),
      powerOnHours_(config.powerOnHours), powerOnCycles_(config.powerOnCycles),
      indexPosition_(config.indexPosition), indexHalfWidth_(config.indexHalfWidth),
      centringSeconds_(config.centringSeconds) {
    // The methods here get their time as a parameter, so the stored copy of the config does not
    // hold on to the clock.
    powerOnConfig_.modelClock = nullptr;
    powerOn(0.0);
}

// Puts every register and the command state back to the configured start, also after a software
// reset, so earlier register writes are lost. The noise generator is left out: its sequence runs
// on through a reset.
void Electronics::powerOn(double t) {
    file_.fill(0);
    for (const auto& [number, value] : kEngineeringDefaults) {
        file_[number] = value;
    }
    file_[kFrequency] = static_cast<uint16_t>(powerOnConfig_.frequencyRegister & 0x1F);
    const int n = std::clamp(powerOnConfig_.interpolation, ze70::kMinInterpolation, ze70::kMaxInterpolation);
    // The register holds N - 1, so 4096 is stored as code 4095; interpolation() adds the 1 back.
    file_[kInterpolation] = ze70::interpolationRegisterData(n - 1);
    // Must come after the defaults, since it overwrites their neutral gain, offset and phase
    // values.
    if (powerOnConfig_.signal.corrected) {
        const auto registers = SignalCorrection::calibratedFor(powerOnConfig_.signal).registers();
        std::copy(registers.begin(), registers.end(), file_.begin() + kGainX);
    }
    zeroCounts_ = 0;
    latch_.reset();
    lastCommand_ = 0;
    centringStarted_ = false;
    powerOnTime_ = t;
}

void Electronics::softwareReset(double t) {
    ++powerOnCycles_;
    powerOn(t);
}

uint32_t Electronics::powerOnHours(double t) const {
    const double hours = std::max(0.0, t - powerOnTime_) / 3600.0;
    return powerOnHours_ + static_cast<uint32_t>(hours);
}

int Electronics::interpolation() const {
    return ze70::interpolationCodeOf(file_[kInterpolation]) + 1;
}

// Rounds a position down to the interpolation grid, always in units of 4096 per period, so the
// counter zero keeps its meaning when N changes. With N = 4, 2.6 periods give step 2 and 2 * 4096
// + 2048 = 10240; -0.25 gives -4096 + 3072 = -1024.
int64_t Electronics::absoluteCounts(double periods) const {
    // The counter advances in steps of 4096 / N counts.
    const int n = interpolation();
    const double whole = std::floor(periods);
    const double fraction = periods - whole;
    // The limit n - 1 is for a tiny negative position, whose fraction can round to 1.0 and would
    // otherwise give a step too many.
    const auto steps = std::min<int64_t>(static_cast<int64_t>(std::floor(fraction * n)), n - 1);
    return static_cast<int64_t>(whole) * 4096 + steps * 4096 / n;
}

// Distance from the counter zero, wrapped to 30 bits. One count below zero gives 0x3FFFFFFF; the
// unsigned conversion makes this wrap well defined.
uint32_t Electronics::relativeCounts(const EncoderSample& s) const {
    return static_cast<uint32_t>(static_cast<uint64_t>(absoluteCounts(s.interpolatedPeriods) - zeroCounts_) &
                                 0x3FFFFFFFu);
}

// Undoes the wrap by treating bit 29 as the sign, so it is right within 2^29 counts, or 131072
// periods, of the zero.
int32_t Electronics::positionCounts(double t) const {
    return ze70::signExtend(relativeCounts(peekSample(t)), 30);
}

// Built from the registers at each call, so a write to one of them affects the next sample.
std::optional<SignalCorrection> Electronics::correction() const {
    if (!powerOnConfig_.signal.corrected) {
        return std::nullopt;
    }
    std::array<uint16_t, 5> registers{};
    std::copy(file_.begin() + kGainX, file_.begin() + kGainX + 5, registers.begin());
    return SignalCorrection::fromRegisters(registers);
}

uint16_t Electronics::status(double t) const {
    uint16_t s = 0;
    // The alarms judge the amplitude of the pair the electronics work with.
    ChannelAmplitudes a = model_.amplitudes(t);
    if (const auto c = correction()) {
        a.x *= c->gainX;
        a.y *= c->gainY;
    }
    // The root mean square joins both channels, and equal amplitudes give that same amplitude.
    // With the factor 0.25 × 1.3, an amplitude of 378 gives 122.85 and the red alarm, 400 gives
    // 130 and yellow, 480 gives 156 and none.
    const double level = programLevel(std::sqrt((a.x * a.x + a.y * a.y) / 2.0));
    if (level <= kRedLimit) {
        s |= ze70::status::RedAlarm;
    } else if (level <= kYellowLimit) {
        s |= ze70::status::YellowAlarm;
    }
    // Compares the model's position and not the counter, so zeroing the counter does not move the
    // index.
    const bool atIndex = std::abs(model_.position(t) - indexPosition_) <= indexHalfWidth_;
    if (atIndex) {
        s |= ze70::status::AtIndex;
    }
    if (centringStarted_) {
        if (t - centringStart_ < centringSeconds_) {
            s |= ze70::status::IndexCentring;
        } else if (atIndex) {
            s |= ze70::status::IndexCentred;
        }
    }
    return s;
}

// Draws two noise values, x first, whatever register is read. The number and order of draws decide
// which noise later reads see, so changing them changes the runs of a given seed.
EncoderSample Electronics::freshSample(double t) {
    const double nx = noise_.next();
    const double ny = noise_.next();
    const auto c = correction();
    return model_.sample(t, nx, ny, c ? &*c : nullptr);
}

// Uses the draws that the next real read will get but leaves the generator where it is, so looking
// does not disturb a run.
EncoderSample Electronics::peekSample(double t) const {
    NoiseSource copy = noise_;
    const double nx = copy.next();
    const double ny = copy.next();
    const auto c = correction();
    return model_.sample(t, nx, ny, c ? &*c : nullptr);
}

// Keeps a position whole across separate reads. If the high word is read at 0x0FFFFFFF and the
// scale moves one count on, a fresh middle and low word would both be 0 and the position would
// jump back; the latch still returns the old count.
uint32_t Electronics::countsFor(uint8_t number, const EncoderSample& s, double t) const {
    const bool latchedWord = number == kAngleMid || number == kAngleLow;
    if (latchedWord && latch_ && t - latch_->at <= kLatchSeconds && t >= latch_->at) {
        return latch_->counts;
    }
    return relativeCounts(s);
}

// The counts come in separately from the sample because they may be the latched ones, older than
// s.
uint16_t Electronics::valueOf(uint8_t number, const EncoderSample& s, double t, uint32_t counts) const {
    switch (number) {
    case kVersion:
        return version_;
    case kStatus:
        return status(t);
    case kYAD:
        return ze70::encodeAD(s.y);
    case kXAD:
        return ze70::encodeAD(s.x);
    case kMag: {
        // Uses the pair the electronics work with, unlike xAD and yAD. The result is limited to 12
        // bits: 1000 and 0 give 1646, while two channels at 2047 would give about 4765 and read
        // 4095.
        const double mag = std::hypot(s.seenX, s.seenY) * kMagnitudeGain;
        return static_cast<uint16_t>(std::min(4095L, std::lround(mag)) << 4);
    }
    case kAngleLow:
        // The 30 bits are split 12, 16 and 2: a count of 0x12345678 reads as low 0x6780, middle
        // 0x2345 and high 1.
        return static_cast<uint16_t>((counts & 0xFFF) << 4);
    case kAngleMid:
        return static_cast<uint16_t>((counts >> 12) & 0xFFFF);
    case kAngleHigh:
        return static_cast<uint16_t>((counts >> 28) & 0x3);
    case kIntAngle: {
        double turns = std::atan2(s.seenY, s.seenX) / (2.0 * std::numbers::pi);
        turns -= std::floor(turns);
        return static_cast<uint16_t>(static_cast<uint32_t>(std::floor(turns * 65536.0)) & 0xFFFF);
    }
    case kIndexWinPos:
        return phaseWord(indexPosition_ + indexHalfWidth_);
    case kIndexWinNeg:
        return phaseWord(indexPosition_ - indexHalfWidth_);
    default:
        return file_[number & 0x3F];
    }
}

uint16_t Electronics::read(uint8_t registerByte, double t) {
    const EncoderSample s = freshSample(t);
    const uint8_t number = ze70::registerNumber(registerByte);
    // Taken before the latch changes below: the low word must still get the latched count that its
    // own read then releases.
    const uint32_t counts = countsFor(number, s, t);
    if (number == kAngleHigh) {
        latch_ = Latch{counts, t};
    } else if (number == kAngleLow) {
        latch_.reset();
    }
    return valueOf(number, s, t, counts);
}

uint16_t Electronics::peek(uint8_t registerByte, double t) const {
    const EncoderSample s = peekSample(t);
    const uint8_t number = ze70::registerNumber(registerByte);
    return valueOf(number, s, t, countsFor(number, s, t));
}

// One sample and one count serve the whole list, so position words in it agree without a latch. An
// existing latch is neither used nor released.
std::vector<uint16_t> Electronics::readList(std::span<const uint8_t> list, double t) {
    const EncoderSample s = freshSample(t);
    std::vector<uint16_t> values;
    values.reserve(list.size());
    const uint32_t counts = relativeCounts(s);
    for (const uint8_t b : list) {
        values.push_back(valueOf(ze70::registerNumber(b), s, t, counts));
    }
    return values;
}

void Electronics::write(uint8_t registerByte, uint16_t data, double t) {
    writeNumber(ze70::registerNumber(registerByte), data, t);
}

void Electronics::writeNumber(uint8_t number, uint16_t data, double t) {
    latch_.reset();
    switch (number) {
    case kGenReg0:
        // Zeroing needs both command words as successive writes to this register; another value in
        // between cancels it, while writes to other registers do not. The sample is taken with
        // zero noise and draws nothing from the generator.
        if (data == ze70::command::ZeroCounterSecond && lastCommand_ == ze70::command::ZeroCounterFirst) {
            const auto c = correction();
            zeroCounts_ = absoluteCounts(model_.sample(t, 0.0, 0.0, c ? &*c : nullptr).interpolatedPeriods);
        }
        if (data == ze70::command::StartIndexCentring) {
            centringStarted_ = true;
            centringStart_ = t;
        }
        lastCommand_ = data;
        file_[kGenReg0] = data & ze70::kMaxStreamedControlWord;
        return;
    case kFrequency:
        file_[kFrequency] = data & 0x1F;
        return;
    case kInterpolation:
        file_[kInterpolation] = data & 0xFFF0;
        return;
    default:
        break;
    }
    if (number >= kVersion && number <= kIndexWinNeg) {
        return; // measured values: read-only
    }
    // There is no mask here, so number must already be below 0x40; writeAddress() masks the
    // numbers it does not translate.
    file_[number] = data;
}

// The older family splits the same 30 bits into 12, 12 and 6, right-aligned: 0x12345678 reads as
// 0x678 at 0x46, 0x345 at 0x07 and 0x12 at 0x08.
uint16_t Electronics::olderValue(uint8_t addressHigh, const EncoderSample& s, double t,
                                 uint32_t counts) const {
    switch (addressHigh) {
    case 0x40:
        return valueOf(kStatus, s, t, counts);
    case 0x41:
        return valueOf(kVersion, s, t, counts);
    case 0x42:
        return valueOf(kYAD, s, t, counts);
    case 0x43:
        return valueOf(kXAD, s, t, counts);
    case 0x44:
        return valueOf(kMag, s, t, counts);
    case 0x45:
        return valueOf(kAngleLow, s, t, counts);
    case 0x46:
        return static_cast<uint16_t>(counts & 0xFFF);
    case 0x07:
        return static_cast<uint16_t>((counts >> 12) & 0xFFF);
    case 0x08:
        return static_cast<uint16_t>((counts >> 24) & 0x3F);
    case 0x49:
        return valueOf(kIndexWinPos, s, t, counts);
    case 0x4C:
        return valueOf(kIndexWinNeg, s, t, counts);
    case 0x4F:
        return valueOf(kFrequency, s, t, counts);
    case 0x50:
        return static_cast<uint16_t>(ze70::interpolationCodeOf(file_[kInterpolation]));
    case 0x51:
        return file_[kIndexAngle];
    case 0x52:
    case 0x53:
    case 0x54:
    case 0x55:
    case 0x56:
        return file_[kGainX + (addressHigh - 0x52)];
    default:
        return valueOf(addressHigh & 0x3F, s, t, counts);
    }
}

uint16_t Electronics::readAddress(uint16_t address, double t) {
    const EncoderSample s = freshSample(t);
    const auto addressHigh = static_cast<uint8_t>(address >> 8);
    // The older position words: 0x08 high (latches), 0x07 middle, 0x46 low (releases).
    const uint8_t asRegister = addressHigh == 0x08   ? kAngleHigh
                               : addressHigh == 0x07 ? kAngleMid
                               : addressHigh == 0x46 ? kAngleLow
                                                     : kGenReg0;
    // The translated number only selects the latch rule. Other addresses become kGenReg0, which
    // never uses the latch, so 0x45 returns the current low word.
    const uint32_t counts = countsFor(asRegister, s, t);
    if (addressHigh == 0x08) {
        latch_ = Latch{counts, t};
    } else if (addressHigh == 0x46) {
        latch_.reset();
    }
    return olderValue(addressHigh, s, t, counts);
}

void Electronics::writeAddress(uint16_t address, uint16_t data, double t) {
    const auto low = static_cast<uint8_t>(address & 0xFF);
    const auto high = static_cast<uint8_t>(address >> 8);
    const auto dataLow = static_cast<uint8_t>(data & 0xFF);
    if (low == 0xC0) { // WriteGenReg: C0, value | value, C0
        writeNumber(kGenReg0, dataLow, t);
        return;
    }
    if (low == 0xC1) { // WriteStateFreqReg
        writeNumber(kFrequency, dataLow, t);
        return;
    }
    // Sending the word twice marks this form: 0xF3FF as both address and data sets code 0x3FF,
    // which is N = 1024.
    if (data == address && (high & 0xF0) == 0xF0) { // WriteInterpReg: the code in 12 bits, twice
        writeNumber(kInterpolation, ze70::interpolationRegisterData(address & 0x0FFF), t);
        return;
    }
    if (data == address && (high & 0xF0) == 0xE0) { // WriteIndexAngleReg
        writeNumber(kIndexAngle, address & 0x0FFF, t);
        return;
    }
    // WriteRegister(v) sends v with its bytes swapped: the register in the first byte, the value in the
    // second.
    switch (low) {
    case 0x4F:
        writeNumber(kFrequency, high, t);
        return;
    case 0x50:
        // The value is a single byte here: address 0x0350 sets code 3, so N = 4, and this form
        // reaches at most code 255, N = 256.
        writeNumber(kInterpolation, ze70::interpolationRegisterData(high), t);
        return;
    case 0x51:
        writeNumber(kIndexAngle, high, t);
        return;
    case 0x52:
    case 0x53:
    case 0x54:
    case 0x55:
    case 0x56:
        writeNumber(static_cast<uint8_t>(kGainX + (low - 0x52)), high, t);
        return;
    default:
        writeNumber(low & 0x3F, high, t);
        return;
    }
}

} // namespace ze70sim
