#pragma once
// What the formatters hand to the save and load hooks of the objects they write and read
// (SaveExtraData, LoadExtraData), and what an owner may offer to take children that already exist.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IQuilBaseSerializable;

// Element-level writing below the element of the object being saved.
struct IQuilSerializer : virtual IUnknown {
    ZMR_INTERFACE("{627E12D6-6B46-44FE-9437-23C5B0BB70BB}")
    virtual void BeginElement(const QString& name) = 0;
    virtual void EndElement() = 0;
    virtual void WriteString(const QString& name, const QByteArray& value) = 0;
    virtual void WriteWideString(const QString& name, const QString& value) = 0;
    virtual void WriteInteger(const QString& name, std::int32_t value) = 0;
    virtual void WriteBoolean(const QString& name, bool value) = 0;
};

// Reading below the element of the object being loaded.
struct IQuilDeserializer : virtual IUnknown {
    ZMR_INTERFACE("{275EA9CE-C5FB-4ECC-8A3B-3EE8EAAB0B07}")
    // Makes the first child element of that name current; the current node stays when there is none.
    virtual void MoveToChild(const QByteArray& name) = 0;
    virtual void LeaveChild() = 0;
    virtual int GetChildCount() = 0;
    virtual void MoveToChildIndex(int index) = 0;
    virtual void MoveToParent() = 0;
    // The text of the first child element of that name: 0 / empty when there is none.
    virtual std::int32_t ReadInteger(const QByteArray& name) = 0;
    virtual QByteArray ReadString(const QByteArray& name) = 0;
    virtual QString ReadWideString(const QByteArray& name) = 0;
};

// Offered by an owner whose children of some types are not created by loading but already exist.
struct IQuilBasePartiallySerializable : virtual IUnknown {
    ZMR_INTERFACE("{E2203E80-D796-49BB-AFC3-362BD647F524}")
    // Whether children of the type are created (and filed) as usual.
    virtual bool IsCreatedOnLoad(std::int32_t objectType) = 0;
    // The existing child that takes the stored one; nil lets the loader create it.
    virtual com::Ptr<IQuilBaseSerializable> FindChildForLoad(std::int32_t objectType, const GUID& id,
                                                             const QByteArray& className) = 0;
};
