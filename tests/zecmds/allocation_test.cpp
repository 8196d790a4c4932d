// No exchange allocates memory: frames, replies and records live in fixed buffers.
#include "support/line_fixture.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};
} // namespace

// Counts every allocation of the test program.
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace zecmds_test;

class AllocationTest : public LineFixture {
protected:
    // Allocations made while `call` runs (the peer's answers are sent beforehand).
    template <typename Call>
    std::size_t allocationsDuring(Call call) {
        const std::size_t before = gAllocations;
        call();
        return gAllocations - before;
    }
};

TEST_F(AllocationTest, ExchangesUseFixedBuffersOnly) {
    // The count sees allocations at all.
    EXPECT_EQ(allocationsDuring([] { ::operator delete(::operator new(16)); }), 1u);

    uint16_t value = 0;
    peer_.send(reply16(0x1234));
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(ReadRegisterZE70(kPort, 0x200000, &value), 0); }), 0u);
    peer_.send(kAck);
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(WriteRegisterZE70(kPort, 0x800002), 0); }), 0u);
    peer_.send(dataReply(repeated(0x01, 10)));
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(ReadValueZQB(kPort, 0x60, 10), 0x01010101); }), 0u);
    peer_.send(kAck);
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(SendSync(kPort), 0); }), 0u);
    int16_t values[72] = {};
    peer_.send(hex("12 FF FF") + repeated(0x02, 144));
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(ReadAsyncZE70(kPort, 72, values), 0); }), 0u);
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(EndAsync(kPort, 100), 200); }), 0u);
    const uint8_t list[72] = {};
    peer_.send(kAck);
    EXPECT_EQ(allocationsDuring([&] { EXPECT_EQ(BeginAsyncZE70(kPort, 72, list), 0); }), 0u);
}

} // namespace
