#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvex::core::numfmt {
namespace {

constexpr int kMaxDigits = 18;

// A value as decimal digits: value = 0.d1 d2 d3 ... × 10^exponent. No leading or trailing zeros in
// `digits`; zero has no digits.
struct DecimalDigits {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::array<char, kMaxDigits + 1> digits{};

    bool isZero() const { return count == 0; }
    char digit(int index) const {
        return index >= 0 && index < count ? digits[static_cast<size_t>(index)] : '0';
    }
};

// The value's decimal expansion rounded to 18 significant digits (ties to even on the exact binary
// value), the widest the texts were ever produced with.
DecimalDigits expand(double value) {
    DecimalDigits d;
    if (value == 0.0) {
        return d;
    }
    d.negative = std::signbit(value);
    // "d.ddddddddddddddddde±x": 18 significant digits.
    std::array<char, 40> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                      std::chars_format::scientific, kMaxDigits - 1);
    const char* p = text.data();
    int n = 0;
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.' && n < kMaxDigits) {
            d.digits[static_cast<size_t>(n++)] = *p;
        }
    }
    int exponent10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent10);
    d.exponent = exponent10 + 1;
    while (n > 0 && d.digits[static_cast<size_t>(n - 1)] == '0') {
        --n;
    }
    d.count = n;
    return d;
}

// `d` rounded half away from zero to at most `keep` significant digits; `keep` may be zero or
// negative when a number of decimals cuts before the first digit.
DecimalDigits rounded(DecimalDigits d, int keep) {
    if (d.isZero() || keep >= d.count) {
        return d;
    }
    if (keep <= 0) {
        // The value becomes 0 or one unit of the place `keep` stands for.
        if (keep == 0 && d.digits[0] >= '5') {
            d.digits[0] = '1';
            d.count = 1;
            d.exponent += 1;
        } else {
            d = DecimalDigits{};
        }
        return d;
    }
    const bool roundUp = d.digits[static_cast<size_t>(keep)] >= '5';
    int n = keep;
    if (roundUp) {
        int i = n - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            --i;
        }
        if (i < 0) {
            // 99.9 → 100: one digit "1", one place higher.
            d.digits[0] = '1';
            n = 1;
            d.exponent += 1;
        } else {
            d.digits[static_cast<size_t>(i)] += 1;
            n = i + 1; // the nines after it became trailing zeros
        }
    }
    while (n > 0 && d.digits[static_cast<size_t>(n - 1)] == '0') {
        --n;
    }
    d.count = n;
    return d;
}

int clampPrecision(int precision) {
    return std::clamp(precision, 1, kMaxDigits);
}
int clampDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDigits);
}

std::optional<std::string> specialText(double value) {
    if (std::isnan(value)) {
        return std::string("NAN");
    }
    if (std::isinf(value)) {
        return std::string(value < 0 ? "-INF" : "INF");
    }
    return std::nullopt;
}

void appendInteger(std::string& out, long long magnitude, int minDigits) {
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
    const auto length = static_cast<int>(result.ptr - buf.data());
    out.append(static_cast<size_t>(std::max(0, minDigits - length)), '0');
    out.append(buf.data(), result.ptr);
}

// Scientific part of the general format: "d.dddE-x".
std::string scientificText(const DecimalDigits& d, int exponentDigits) {
    std::string out;
    if (d.negative) {
        out += '-';
    }
    out += d.digit(0);
    if (d.count > 1) {
        out += '.';
        out.append(d.digits.data() + 1, static_cast<size_t>(d.count - 1));
    }
    out += 'E';
    const int exponent = d.exponent - 1;
    if (exponent < 0) {
        out += '-';
    }
    appendInteger(out, std::abs(exponent), std::clamp(exponentDigits, 0, 4));
    return out;
}

std::string generalText(const DecimalDigits& d, int precision, int exponentDigits) {
    if (d.isZero()) {
        return "0";
    }
    if (d.exponent > precision || d.exponent < -4) {
        return scientificText(d, exponentDigits);
    }
    std::string out;
    if (d.negative) {
        out += '-';
    }
    if (d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            out += d.digit(i);
        }
    }
    if (d.count > d.exponent) {
        // Below 0.1 the positions before the first digit are zeros (digit() of a negative index).
        out += '.';
        for (int i = d.exponent; i < d.count; ++i) {
            out += d.digit(i);
        }
    }
    return out;
}

std::string fixedText(double value, int precision, int decimals, bool separators) {
    if (auto special = specialText(value)) {
        return *special;
    }
    precision = clampPrecision(precision);
    decimals = clampDecimals(decimals);
    // Where the decimals limit the digits depends on the exponent; take it from the unrounded value
    // and settle it after rounding (rounding can only add one place in front).
    const DecimalDigits unrounded = expand(value);
    const DecimalDigits d = rounded(unrounded, std::min(precision, unrounded.exponent + decimals));
    if (d.exponent > precision) {
        // Too many digits before the point: the digits are already rounded to `precision`.
        return scientificText(d, 0);
    }
    std::string out;
    if (d.negative) {
        out += '-';
    }
    if (d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            if (separators && i > 0 && (d.exponent - i) % 3 == 0) {
                out += ',';
            }
            out += d.digit(i);
        }
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) {
            out += d.digit(d.exponent + i);
        }
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string fixed(double value, int precision, int decimals) {
    return fixedText(value, precision, decimals, false);
}

std::string number(double value, int precision, int decimals) {
    return fixedText(value, precision, decimals, true);
}

std::string general(double value, int precision, int exponentDigits) {
    if (auto special = specialText(value)) {
        return *special;
    }
    precision = clampPrecision(precision);
    return generalText(rounded(expand(value), precision), precision, exponentDigits);
}

std::string thousands(long long value) {
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    const char* begin = buf.data();
    std::string out;
    if (*begin == '-') {
        out += '-';
        ++begin;
    }
    const auto length = result.ptr - begin;
    for (auto i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) {
            out += ',';
        }
        out += begin[i];
    }
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    // Only the characters of a plain decimal number: no "inf", "nan" or hexadecimal forms.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    if (text.empty() || !plain) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace orvex::core::numfmt
