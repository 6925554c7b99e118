/*
 * Builds, combines and inverts the affine transforms that place drawings. Column vectors are
 * assumed throughout, so in a product the right-hand matrix acts first. inverted relies on
 * invertible and answers a singular matrix with all zeros, so callers that divide by parts of the
 * inverse must test invertible beforehand.
 */
#include "runtime/gfx/Matrix.h"

#include <cmath>
#include <numbers>

namespace rt {

Matrix Matrix::translate(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }

Matrix Matrix::scale(double sx, double sy) { return Matrix{sx, 0, 0, sy, 0, 0}; }

Matrix Matrix::rotateDegrees(double deg) {
    // Whole quarter turns come out exact, so a sprite turned by 90 degrees stays on
    // the pixel grid instead of drifting by 1e-16 into the resampling path.
    double turns = deg / 90.0;
    if (std::isfinite(turns) && turns == std::floor(turns)) {
        static const double kCos[4] = {1, 0, -1, 0};
        static const double kSin[4] = {0, 1, 0, -1};
        // fmod comes before the cast so a huge angle cannot overflow int. It keeps the sign: -90
        // degrees gives -1, which becomes 3, so cosine 0 and sine -1.
        int q = int(std::fmod(turns, 4.0));
        if (q < 0) q += 4;
        return Matrix{kCos[q], kSin[q], -kSin[q], kCos[q], 0, 0};
    }
    double rad = deg * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    return Matrix{cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::operator*(const Matrix& r) const {
    return Matrix{a * r.a + c * r.b,         b * r.a + d * r.b,         a * r.c + c * r.d,
                  b * r.c + d * r.d,         a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

bool Matrix::invertible() const {
    double det = determinant();
    // NaN or infinity in any of the six fields fails here, as a to d feed the determinant.
    return std::isfinite(det) && std::isfinite(tx) && std::isfinite(ty) && std::fabs(det) > 1e-12;
}

Matrix Matrix::inverted() const {
    if (!invertible()) return Matrix{0, 0, 0, 0, 0, 0};
    double det = determinant();
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new translation is the old one sent through the inverted linear part and negated, so
    // that applying both matrices returns a point to its start.
    return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace rt
