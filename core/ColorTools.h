#pragma once
// Colour names. A colour is the platform's 32-bit colour value: $00BBGGRR for a plain colour,
// $FF0000nn for system colour nn.

#include <QString>

// The colour's name ("clBtnFace") or, for a colour without one, "$" and eight hexadecimal digits.
QString ColorToString(int color);
// The name for people: "Btn Face" for clBtnFace, "Custom Color" for a colour without a name.
QString ColorToDisplayName(int color);
