/*
 * Formats one sent item as a line of comma-separated fields. sentLogCsvLine() turns each member
 * into text with the small helpers above it and appends the fields in the order of the header's
 * columns. Lists are joined with spaces, so a whole list stays within one field and an empty one
 * leaves the field empty.
 */
#include "sent_log_csv.hpp"

#include <cstdio>
#include <span>

namespace ze70sim {

namespace {

const char* kindName(SentItem::Kind kind) {
    switch (kind) {
    case SentItem::Kind::Record:
        return "record";
    case SentItem::Kind::Reply:
        return "reply";
    case SentItem::Kind::Acknowledge:
        return "ack";
    }
    // Reached only by a value outside the enumeration; with no default label, the compiler can
    // warn when a new kind lacks a case.
    return "";
}

std::string number(int decimals, double value) {
    char text[64];
    // number(4, 2.5) gives "2.5000"; text beyond 63 characters is cut off rather than written past
    // the buffer.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

template <typename T>
std::string hexList(std::span<const T> values, int digits) {
    std::string out;
    for (const T v : values) {
        char text[8];
        // `digits` is a minimum width padded with zeros: 10 with 2 digits gives "0A", 500 with 4
        // digits gives "01F4".
        std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(v));
        if (!out.empty()) {
            out += ' ';
        }
        out += text;
    }
    return out;
}

std::string faultList(const std::vector<SentFault>& faults, bool dropped) {
    std::string out;
    for (const SentFault& f : faults) {
        // One fault list feeds two columns, so each call passes over the entries that belong to
        // the other.
        if (f.dropped != dropped) {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        // At offset 3 a dropped byte reads "3", and one sent as 0x5A instead reads "3:5A".
        out += std::to_string(f.offset);
        if (!dropped) {
            char text[8];
            std::snprintf(text, sizeof text, ":%02X", static_cast<unsigned>(f.sent));
            out += text;
        }
    }
    return out;
}

} // namespace

std::string sentLogCsvHeader() {
    // The order must match the field() calls in sentLogCsvLine(); a new column has to go into both
    // at the same place.
    return "sequence,kind,seconds,end_seconds,sampled_seconds,command,registers,request,values,bytes_on_line,"
           "position_periods,velocity,level_x,level_y,counts,dropped,corrupted";
}

std::string sentLogCsvLine(const SentItem& item) {
    std::string line = std::to_string(item.sequence);
    // The comma goes before the text, so the line, begun with the sequence number, has none at its
    // end.
    const auto field = [&line](const std::string& text) {
        line += ',';
        line += text;
    };
    field(kindName(item.kind));
    field(number(7, item.seconds));
    field(number(7, item.endSeconds));
    field(number(7, item.sampledSeconds));
    field(hexList(std::span<const uint8_t>(&item.command, 1), 2));
    field(hexList(std::span<const uint8_t>(item.registers), 2));
    field(hexList(std::span<const uint8_t>(item.request), 2));
    field(hexList(std::span<const uint16_t>(item.values), 4));
    // Bytes that went out over bytes in the item: one cut after 3 of 8 reads "3/8".
    field(std::to_string(item.bytesOnLine) + "/" + std::to_string(item.bytes.size()));
    field(number(6, item.positionPeriods));
    field(number(4, item.velocity));
    field(number(2, item.levelX));
    field(number(2, item.levelY));
    field(std::to_string(item.counts));
    field(faultList(item.faults, true));
    field(faultList(item.faults, false));
    return line;
}

} // namespace ze70sim
