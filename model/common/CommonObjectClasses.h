#pragma once
// The classes of the common objects every model kind shares, by object type: nil for a type that is
// not among them.

#include <cstdint>

struct TBaseClass;

// Notes, note lines, to-do items and their diagram objects; the categories and picture shapes.
const TBaseClass* NoteObjectClass(std::int32_t objectType);
// Images, rectangles, ellipses, simple texts, labels and their shapes.
const TBaseClass* GraphicObjectClass(std::int32_t objectType);
