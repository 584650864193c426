#pragma once
// Version information of program files and the parsing, formatting and comparison of version
// numbers. A program file carries its version information as ten named texts; on this system only
// the running program has them (from its build's version), other files have none.

#include <QString>
#include <QStringList>

struct TShortVersion {
    int Major = 0;
    int Minor = 0;
    friend bool operator==(const TShortVersion&, const TShortVersion&) = default;
};

struct TLongVersion {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    friend bool operator==(const TLongVersion&, const TLongVersion&) = default;
};

// Eleven texts: "VersionInfoSize = " with the size of the version information, then
// "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
// "LegalTradeMarks", "OriginalFileName", "ProductName", "ProductVersion" and "Comments" in this
// order. Empty for a file without version information.
QStringList ReadVersionInfo(const QString& fileName);
QStringList GetOwnVersionInfo();
// The position of "FileVersion" in that list.
inline constexpr int kFileVersionIndex = 3;

// Parsed from "FileVersion"; each writes its two lines to the start log around the read.
TLongVersion GetFileLongVersion(const QString& fileName);
TLongVersion GetOwnLongVersion();
TShortVersion GetFileShortVersion(const QString& fileName);
TShortVersion GetOwnShortVersion();
// "%d.%d" of the own short version.
QString GetOwnShortVersionText();

// The text is cut at full stops (at commas when it has no full stop) into at most four parts, the
// last holding the rest; each part is a decimal number or -1. A text with fewer parts than the
// version has fields gives all zeros.
TLongVersion ParseLongVersion(const QString& text);
TShortVersion ParseVersionPair(const QString& text);
QString LongVersionToText(const TLongVersion& version);
// 1 when a is greater, -1 when smaller, 0 when equal; the first differing field decides.
int CompareShortVersions(const TShortVersion& a, const TShortVersion& b);
int CompareLongVersions(const TLongVersion& a, const TLongVersion& b);
