// The records of the acquisition rings as the analysis reads them: the newest samples before a slot,
// oldest first, across the ring's wrap. Live the slot is the ring's write index; in a replay it is
// the slot being shown, so the numbers follow the replayed figure.
#pragma once

#include "eval/alignment/records.h"
#include "link/data_set.h"

#include <vector>

namespace orvex::alignment {

// Encoder-signal records the figure's numbers are judged by while data comes live: a few seconds of
// the stream, enough for several periods at a hand's pace, few enough to follow an adjustment.
inline constexpr int kLiveEncoderRecords = 1000;

// How many of the ring's newest encoder-signal records to judge: a loaded file whole, live data (or
// what a live run left) by the newest, which follow the last adjustment.
int encoderRecordsJudged(const link::EncoderSignalRing& ring);

// Up to `count` samples before `endSlot`, as many as the ring holds (all its slots once it has
// wrapped, else the slots below its write index).
std::vector<EncoderRecord> encoderRecordsBefore(const link::EncoderSignalRing& ring, int endSlot, int count);
std::vector<StrengthRecord> strengthRecordsBefore(const link::SignalStrengthRing& ring, int endSlot,
                                                  int count);

} // namespace orvex::alignment
