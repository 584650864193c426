#pragma once
// Small shared operations of the package system: file extensions of model and package files and
// the list operations of the package copy.

#include <QString>

#include <cstdint>

struct IPackageFile;
struct IQuilList;

namespace PackageFileKind {
constexpr int Xml = 0;
constexpr int Binary = 1;
} // namespace PackageFileKind

// The extension, without the dot, of a file of the object type in the file kind; empty text for
// a combination that has no file.
QString ModelFileExtension(std::int32_t objectType, int kind);

// The absolute path of the package file: its folder and its file name (either separator is read).
// Empty for no file.
QString PackageFilePath(IPackageFile* packageFile);

// Removes from target every object whose id occurs in source.
void RemoveObjectsOfList(IQuilList* source, IQuilList* target);
// Appends every object of source to target.
void AddObjectsOfList(IQuilList* source, IQuilList* target);
// Empties target and appends every object of source.
void ReplaceObjectsOfList(IQuilList* source, IQuilList* target);
