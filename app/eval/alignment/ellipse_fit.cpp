#include "eval/alignment/ellipse_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace orvex::alignment {

namespace {

constexpr std::size_t kUnknowns = 5; // b, c, d, e, f; a = 1 - c
using Row = std::array<double, kUnknowns>;
using Matrix = std::array<Row, kUnknowns>;

// Solves m p = v by Gaussian elimination with partial pivoting; none when m is singular.
std::optional<Row> solve(Matrix m, Row v) {
    for (std::size_t col = 0; col < kUnknowns; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < kUnknowns; ++r) {
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) {
                pivot = r;
            }
        }
        if (std::abs(m[pivot][col]) < 1e-12) {
            return std::nullopt;
        }
        std::swap(m[col], m[pivot]);
        std::swap(v[col], v[pivot]);
        for (std::size_t r = col + 1; r < kUnknowns; ++r) {
            const double factor = m[r][col] / m[col][col];
            for (std::size_t k = col; k < kUnknowns; ++k) {
                m[r][k] -= factor * m[col][k];
            }
            v[r] -= factor * v[col];
        }
    }
    Row p{};
    for (std::size_t r = kUnknowns; r-- > 0;) {
        double sum = v[r];
        for (std::size_t k = r + 1; k < kUnknowns; ++k) {
            sum -= m[r][k] * p[k];
        }
        p[r] = sum / m[r][r];
    }
    return p;
}

} // namespace

std::optional<Ellipse> fitEllipse(std::span<const Point> points) {
    if (points.size() < kUnknowns) {
        return std::nullopt;
    }
    // Centred and scaled to about unit size, so that the normal equations stay well conditioned.
    double meanX = 0.0;
    double meanY = 0.0;
    for (const Point& p : points) {
        meanX += p.x;
        meanY += p.y;
    }
    const auto count = static_cast<double>(points.size());
    meanX /= count;
    meanY /= count;
    double spread = 0.0;
    for (const Point& p : points) {
        spread += (p.x - meanX) * (p.x - meanX) + (p.y - meanY) * (p.y - meanY);
    }
    const double scale = std::sqrt(spread / count);
    if (!(scale > 0.0)) {
        return std::nullopt;
    }

    // Residual of a point: x² + c (y² - x²) + b xy + d x + e y + f.
    Matrix normal{};
    Row right{};
    for (const Point& p : points) {
        const double x = (p.x - meanX) / scale;
        const double y = (p.y - meanY) / scale;
        const Row row{x * y, y * y - x * x, x, y, 1.0};
        for (std::size_t i = 0; i < kUnknowns; ++i) {
            for (std::size_t k = 0; k < kUnknowns; ++k) {
                normal[i][k] += row[i] * row[k];
            }
            right[i] -= row[i] * x * x;
        }
    }
    const auto solution = solve(normal, right);
    if (!solution) {
        return std::nullopt;
    }
    const auto [b, c, d, e, f] = *solution;
    const double a = 1.0 - c;
    const double determinant = 4.0 * a * c - b * b;
    if (!(determinant > 0.0)) {
        return std::nullopt; // not an ellipse
    }
    // Centre: where the gradient vanishes.
    const double x0 = (b * e - 2.0 * c * d) / determinant;
    const double y0 = (b * d - 2.0 * a * e) / determinant;
    // Moved to the centre the conic reads a x² + b xy + c y² = k.
    const double k = -(f + (d * x0 + e * y0) / 2.0);
    if (!(k / a > 0.0)) {
        return std::nullopt; // an empty (imaginary) ellipse
    }
    const double an = a / k;
    const double bn = b / k;
    const double cn = c / k;
    const double reduced = an * cn - bn * bn / 4.0;

    Ellipse ellipse;
    ellipse.centreX = meanX + x0 * scale;
    ellipse.centreY = meanY + y0 * scale;
    ellipse.amplitudeX = std::sqrt(cn / reduced) * scale;
    ellipse.amplitudeY = std::sqrt(an / reduced) * scale;
    // With x = Ax cos t and y = Ay sin(t + phi) the centred conic is
    // x²/Ax² - 2 sin(phi) xy / (Ax Ay) + y²/Ay² = cos²(phi).
    const double sine = std::clamp(-bn / (2.0 * std::sqrt(an * cn)), -1.0, 1.0);
    ellipse.phaseErrorDegrees = std::asin(sine) * 180.0 / std::numbers::pi;
    return ellipse;
}

} // namespace orvex::alignment
