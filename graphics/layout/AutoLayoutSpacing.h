#pragma once
// The spacing of the automatic layouts, from the two distance coefficients of the application
// settings (per cent), read at each use.

#include <cstdint>

// Horizontal coefficient x 3 / 100: a leaf's slot in a top-down tree is this times its width.
double HorizontalFactor();
// Vertical coefficient x 3 / 100: a leaf's slot in a left-right tree is this times its height.
double VerticalFactor();
// Twice the vertical coefficient, in 0.1 mm: the gap between trees and the least slot of a parent.
std::int32_t TreeGap();

// The nearest integer, halves to the even neighbour; kept inside the 64-bit range.
std::int64_t RoundHalfEven(double value);
// Kept inside the 32-bit range the workspace stores.
std::int32_t ClampToInt32(std::int64_t value);
