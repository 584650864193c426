#pragma once
// Shared by the files that hold the ORVIN suite's check groups.

#include "sqlparser/Dovekbase/SelfTest.h"

#include <initializer_list>

namespace dovek5 {

// The source file the ORVIN checks name in their reports.
inline constexpr const char* OrvinFile = "dovekbase\\orvintl_static";

} // namespace dovek5

#define ORV_CHECK(condition) Check(::dovek5::OrvinFile, __LINE__, (condition))
