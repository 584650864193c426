#pragma once
// Small conversions several subsystems share: toolbar style numbers, page length units, verification
// level names, the identification record of host windows and copying of interface lists.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IInterfaceList;

// The settings keep the toolbar and menu style as 0..7; the stylers number their styles themselves.
// Values outside 0..7 fall back to style 3.
std::int32_t ToolbarStyleToToolbarStyler(std::int32_t style);
std::int32_t ToolbarStyleToMenuStyler(std::int32_t style);
// The high bit of the styler value is ignored; unknown styler styles give 3.
std::int32_t ToolbarStylerToToolbarStyle(std::int32_t stylerStyle);

// Page and grid lengths: tenths of a millimetre and inches.
double TenthMmToInch(double tenthMm);
double InchToTenthMm(double inch);

// "Hint", "Warning", "Error" for 0, 1, 2; empty otherwise.
QString VerificationLevelName(std::int32_t level);

// Identification of windows that host docked panels: two GUIDs followed by two flag bytes.
struct TDoubleGUIDRec {
    GUID Guid1;
    GUID Guid2;
    bool Flag1 = false;
    bool Flag2 = false;
};
void MakeDoubleGUIDRec(const GUID& guid1, const GUID& guid2, bool flag1, TDoubleGUIDRec& rec, bool flag2);

// When both lists are given: the target is cleared and receives the source's items in order; with
// clearSource the source is emptied afterwards. Copying a list onto itself leaves it as it is.
void CopyInterfaceItems(IInterfaceList* target, IInterfaceList* source, bool clearSource);
