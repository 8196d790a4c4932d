/*
 * Drives one log from two threads, then fills another to its limit. The first test reads records
 * while a writer appends and expects each to hold three times its index; the second checks
 * refusal, size and range copies when full.
 */
#include "link/measurement/record_log.h"

#include <gtest/gtest.h>
#include <thread>

namespace orvex::link {
namespace {

TEST(RecordLog, AReaderSeesEveryPublishedRecordIntactWhileTheWriterAppends) {
    constexpr std::size_t kRecords = 50'000;
    RecordLog<std::size_t, 64> log(kRecords);
    std::thread writer([&] {
        for (std::size_t i = 0; i < kRecords; ++i) {
            ASSERT_TRUE(log.append(i * 3));
        }
    });
    std::size_t checked = 0;
    while (checked < kRecords) {
        // One size() call bounds the inner loop, so no index at or beyond the published count is
        // read.
        const std::size_t published = log.size();
        for (; checked < published; ++checked) {
            ASSERT_EQ(log[checked], checked * 3);
        }
    }
    writer.join();
    EXPECT_EQ(log.size(), kRecords);
}

TEST(RecordLog, AFullLogRefusesMoreAndKeepsWhatItHeld) {
    RecordLog<int, 4> log(6); // rounded up to whole chunks: 8
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(log.append(i));
    }
    EXPECT_FALSE(log.append(8));
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(log.copy(6), (std::vector<int>{6, 7}));
    EXPECT_EQ(log.copy(2, 4), (std::vector<int>{2, 3}));
    EXPECT_TRUE(log.copy(9).empty());
}

} // namespace
} // namespace orvex::link
