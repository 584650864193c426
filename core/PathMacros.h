#pragma once
// Path macros: bracketed words in stored paths that stand for the user's folders, the program's
// folder and the current installation; and the default folders and names built from them.

#include <QString>

// Replaces, in this order, the first occurrence (in any case) of [CURRENTUSERZMRDOCUMENTS],
// [CURRENTUSERZMRAPPLICATIONDATA], [ZMRVERSIONTYPEGUID], [EXEDIR], [INSTALLATIONNAME] and
// [INSTALLATIONNUMBERDIR]. Only the path's own text is searched, never a folder put in for an
// earlier macro, and the path's own separators are written as '/'.
QString ExpandPathMacros(const QString& path);

inline const QString DefaultConfigsFolder = QStringLiteral("[EXEDIR]../Configs/");
inline const QString DefaultMetamodelsFolder = QStringLiteral("[EXEDIR]../Packages/Metamodels/");
inline const QString DefaultStylesFolder = QStringLiteral("[EXEDIR]../Styles/");
inline const QString DefaultVersionManagerFolder = QStringLiteral("[EXEDIR]../VersionManager/");
inline const QString DefaultSelectedOTPsFolder = QStringLiteral("[EXEDIR]../Selected OTPs/");
inline const QString UserVersionManagerFolder =
    QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]VersionManager/");

// Indexed by the referential action.
inline const QString ReferentialActionNames[5] = {QStringLiteral("None"), QStringLiteral("Restrict"),
                                                  QStringLiteral("Cascade"), QStringLiteral("Set Null"),
                                                  QStringLiteral("Set Default")};
