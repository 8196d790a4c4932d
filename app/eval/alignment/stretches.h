// Cutting a capture into short stretches along the travel, so that each is judged on its own and a
// fault shows where it lies instead of being averaged away; and telling from a stretch which way one
// angle turns against another.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace orvex::alignment {

// Signal periods a stretch covers before the next begins: a few, so that a local fault stands out,
// and at least one, so that every stretch holds a whole figure.
inline constexpr double kStretchPeriods = 2.0;

// Angles as fractions of a period (0 <= turns < 1) -> one continuous angle in periods, each step
// taken the shorter way round. The records must follow each other by less than half a period.
std::vector<double> unwrapTurns(std::span<const double> turns);

struct Stretch {
    std::size_t begin = 0; // records [begin, end)
    std::size_t end = 0;
    double periods = 0.0; // range of the travel within it
};

// Consecutive stretches over all of `travel` (a continuous position in periods, oldest first): each
// ends as soon as it spans `stretchPeriods`; a shorter rest joins the stretch before it when it covers
// less than a period. A capture that never covers `stretchPeriods` is one stretch.
std::vector<Stretch> cutByTravel(std::span<const double> travel, double stretchPeriods = kStretchPeriods);

// Whether `turning` runs against `reference` over a stretch (both continuous, in periods, one value a
// record): the slope of the one against the other is near -1 when it does and near +1 when it does
// not. None when `turning` moves less than half a period or the two do not follow each other.
std::optional<bool> runsAgainst(std::span<const double> reference, std::span<const double> turning);

} // namespace orvex::alignment
