#pragma once
// 2D affine transform of the display: x' = a*x + c*y + tx, y' = b*x + d*y + ty,
// with y pointing down, so a positive rotation turns clockwise on screen.
#include "runtime/events/Event.h"

namespace rt {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translate(double x, double y);
    static Matrix scale(double sx, double sy);
    static Matrix rotateDegrees(double deg);

    // (A*B) applies B first, then A.
    Matrix operator*(const Matrix& rhs) const;
    double determinant() const { return a * d - b * c; }
    // False for a matrix that squashes the plane to a line or a point (or holds NaN).
    bool invertible() const;
    // The inverse; a matrix that is not invertible gives the all-zero matrix.
    Matrix inverted() const;
    bool operator==(const Matrix&) const = default;
    Point apply(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

}  // namespace rt
