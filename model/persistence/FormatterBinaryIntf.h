#pragma once
// The binary model format as the objects and the application reach it: the low-level writers the
// special-section serializer uses, the file formatter, and the reader of an object's special sections.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

struct IQuilBaseSerializable;
class TSpecialSection;

struct IFormatterBinary : virtual IUnknown {
    ZMR_INTERFACE("{5A0C3E71-2B8D-4F6A-9E14-7C2D8B1F0A63}")
    // The whole buffer to / from an outside stream.
    virtual void SaveToStream(QIODevice& stream) = 0;
    virtual void LoadFromStream(QIODevice& stream) = 0;
    // 8-bit text: 32-bit length, then the bytes.
    virtual void WriteStr(const QByteArray& text) = 0;
    // UTF-16 text: 32-bit length in characters, then two bytes each.
    virtual void WriteWStr(const QString& text) = 0;
    virtual void WriteInt32(std::int32_t value) = 0;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual void WriteMarker(std::uint8_t marker) = 0;
};

struct IFormatterBinaryFile : virtual IUnknown {
    ZMR_INTERFACE("{9E47B2C0-61D3-4A85-B0F2-3D8C5E1A7B94}")
    // Writes the object's tree into the file; false (the old file kept) when the file cannot be written.
    virtual bool SaveToFile(IQuilBaseSerializable* object, const QString& fileName) = 0;
    // Reads the file's root; raises the format error for a damaged file.
    virtual com::Ptr<IQuilBaseSerializable> LoadFromFile(const QString& fileName) = 0;
    // The file of the last load or save.
    virtual QString GetFileName() = 0;
};

// The reader of one object's special sections, as the binary formatter hands it to LoadExtraData.
struct IBinaryDeserializer : virtual IUnknown {
    ZMR_INTERFACE("{D3B81F4E-2C07-4E9B-8A61-F5E0C9274B18}")
    // Takes over a top-level section the formatter has read.
    virtual void AddSection(TSpecialSection* section) = 0;
    virtual com::Ptr<IFormatterBinary> GetFormatter() = 0;
};
