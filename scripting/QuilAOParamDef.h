#pragma once
// Parameter definitions of scripting functions and procedures, the result definition of package
// functions, and the parameter list of a member.

#include "core/QuilList.h"
#include "platform/com/Variant.h"
#include "scripting/QuilAOWrappableObject.h"

#include <QString>

#include <cstdint>

struct IQuilAOParamDef : virtual IUnknown {
    ZMR_INTERFACE("{4D30C0CA-D084-4C7B-8657-AE1FC024BDE7}")
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetUpperName() = 0;
    // "AName: string": the name, ": " and the lower-case text of the data type.
    virtual QString GetDescription() = 0;
    virtual std::uint8_t GetDataType() = 0;
    virtual void SetDataType(std::uint8_t dataType) = 0;
    // Whether an argument of the VT type (by-reference flag included) may be passed.
    virtual bool AcceptsVarType(VARTYPE varType) = 0;
    // Copies the name and the data type.
    virtual void CopyTo(IQuilAOParamDef* target) = 0;
};

struct IQuilAOParamDefList : virtual IQuilList {
    ZMR_INTERFACE("{61DCA2F2-8147-42F4-AA7A-5AEF59E5288E}")
    // A new parameter definition of the name, appended; raises "Duplicity of parameter!" when the
    // name is taken (case-sensitive).
    virtual com::Ptr<IQuilAOParamDef> AddParam(const QString& name) = 0;
    virtual void AddParamDef(IQuilAOParamDef* paramDef) = 0;
    virtual com::Ptr<IQuilAOParamDef> GetParam(int index) = 0;
};

class TQuilAOAbstractParamDef : public TQuilAOSerializableWrappableObject, public IQuilAOParamDef {
public:
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { TQuilAOSerializableWrappableObject::SetName(name); }
    QString GetUpperName() override { return FUpperName; }
    QString GetDescription() override;
    std::uint8_t GetDataType() override { return FDataType; }
    void SetDataType(std::uint8_t dataType) override { FDataType = dataType; }
    bool AcceptsVarType(VARTYPE varType) override;
    void CopyTo(IQuilAOParamDef* target) override;

protected:
    void* GetInterface(const IID& iid) override;

    std::uint8_t FDataType = 0;
};

// A parameter of a function or procedure.
class TQuilAOMethodParamDef : public TQuilAOAbstractParamDef {
public:
    TQuilAOMethodParamDef() = default;
    explicit TQuilAOMethodParamDef(const QString& name) { SetName(name); }
    std::int32_t GetSerializationKind() override { return 410; }
    QString GetSerialName() override { return QStringLiteral("IParameter"); }
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOParamDefWrapper"); }
};

// The result of a package function.
class TQuilAOFunctionResult : public TQuilAOAbstractParamDef {
public:
    std::int32_t GetSerializationKind() override { return 411; }
    QString GetSerialName() override { return QStringLiteral("IResult"); }
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOParamDefWrapper"); }
};

class TQuilAOParamDefList : public TQuilList, public IQuilAOParamDefList {
public:
    com::Ptr<IQuilAOParamDef> AddParam(const QString& name) override;
    void AddParamDef(IQuilAOParamDef* paramDef) override;
    com::Ptr<IQuilAOParamDef> GetParam(int index) override;

protected:
    void* GetInterface(const IID& iid) override;
};
