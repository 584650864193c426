#pragma once
// The common base of the object formatters (XML, binary model and package files, report settings):
// the generic formatter interface and the format version every formatter carries.

#include "core/QuilInterfacedObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IQuilBaseSerializable;

struct IFormatter : virtual IUnknown {
    ZMR_INTERFACE("{13018882-A0AE-473F-9625-7CE57CF5BD57}")
    // Writes the object as a whole document.
    virtual void Serialize(IQuilBaseSerializable* object) = 0;
    // Reads the document's root object as a new child of owner.
    virtual com::Ptr<IQuilBaseSerializable> Deserialize(IQuilBaseSerializable* owner) = 0;
    // Reads the document's root into the existing object.
    virtual com::Ptr<IQuilBaseSerializable> DeserializeInto(IQuilBaseSerializable* object) = 0;
    virtual void WriteString(const QString& name, const QByteArray& value) = 0;
    virtual void WriteInteger(const QString& name, std::int32_t value) = 0;
    virtual void WriteBoolean(const QString& name, bool value) = 0;
    // Opens a nested element or section; EndElement closes it.
    virtual void BeginElement(const QString& name) = 0;
    virtual void EndElement() = 0;
    // Starts an empty document.
    virtual void Reset() = 0;
    virtual QByteArray GetVersion() = 0;
    // Raises rtl::EConvertError for a text that is not "major[.minor]" in decimal.
    virtual void SetVersion(const QByteArray& version) = 0;
};

// Every operation that writes or reads is left to the formats.
class TFormatter : public TQuilInterfacedObject, public virtual IFormatter {
public:
    TFormatter() = default;

    void WriteBoolean(const QString& name, bool value) override = 0;
    void WriteInteger(const QString& name, std::int32_t value) override = 0;
    void WriteString(const QString& name, const QByteArray& value) override = 0;
    virtual void WriteWideString(const QString& name, const QString& value) = 0;
    virtual void WriteGUID(const QString& name, const GUID& value) = 0;

    QByteArray GetVersion() override;
    void SetVersion(const QByteArray& version) override;
    std::int32_t GetVersionNumber() const { return FVersionNumber; }
    // Set by a reader once it has read a document's version: whether it is this formatter's current one.
    bool GetIsCurrentVersion() const { return FIsCurrentVersion; }
    void SetIsCurrentVersion(bool value) { FIsCurrentVersion = value; }

protected:
    void* GetInterface(const IID& iid) override;

    bool FIsCurrentVersion = false;
    // major * 1000 + minor
    std::int32_t FVersionNumber = 0;
};
