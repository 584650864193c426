#pragma once
// The model version every model and package file carries, and how an opened file's version is
// compared with the running program's.

#include <QByteArray>

#include <array>
#include <cstdint>

// The program's model version; independent of the product version.
inline constexpr const char* ModelInternalVersion = "14.6";

// The fields of a dotted version text from the left, missing fields 0; fields beyond the fifth are
// ignored. Raises rtl::EConvertError for a field that is not a decimal integer.
std::array<std::int32_t, 5> SplitModelVersion(const QByteArray& version);

// Whether the version is not newer than ModelInternalVersion (14.6.1 and 14.7 are newer, 14.5.9 is
// not). Raises rtl::EConvertError as SplitModelVersion.
bool IsModelVersionNotNewer(const QByteArray& version);
