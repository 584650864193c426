#pragma once
// The bases of the metamodel classes. TMDBase (on TBase: no caption, no naming convention) and
// TMDLinkObject (on TLinkObject) give every metamodel object its verification call support: the
// script function that verifies objects of the class is named by GetVerifyFunctionName.

#include "metamodel/MDIntf.h"
#include "model/CallSupport.h"
#include "model/LinkObject.h"

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"

#include <cstdint>

// Script class "MDBase".
class TMDBaseFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TMDBaseFactory, TBaseFactory, "MDBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDBase : public TBase, public virtual IVerificationCallSupportOwner {
public:
    TMDBase(IQuilBase* owner, const QByteArray& scriptClassName);
    explicit TMDBase(TBase::EmptyTag tag) : TBase(tag) {}

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDBaseFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDBase); }
    QString GetObjectTypeName() override { return QStringLiteral("Metamodel object"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    void CreateCallSupport() override;
    QString GetVerifyFunctionName() override { return QString(); }

protected:
    void* GetInterface(const IID& iid) override;
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

    com::Ptr<IVerificationSupport> FVerification;
};

// Script class "MDLinkObject".
class TMDLinkObjectFactory : public TLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TMDLinkObjectFactory, TLinkObjectFactory, "MDLinkObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDLinkObject : public TLinkObject, public virtual IVerificationCallSupportOwner {
public:
    TMDLinkObject(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDLinkObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDLinkObject); }
    QString GetObjectTypeName() override { return QStringLiteral("Metamodel link"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    void CreateCallSupport() override;
    QString GetVerifyFunctionName() override { return QString(); }

protected:
    void* GetInterface(const IID& iid) override;
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

    com::Ptr<IVerificationSupport> FVerification;
};

// ---- what the metamodel classes share ----

namespace mdmembers {

// Attribute codes the shared list does not name.
constexpr std::int32_t cp_PartialList = 38;

// A new named object list, filed in the given list of lists (an object's owned or not-owned lists;
// nil files it nowhere).
com::Ptr<IQuilList> NewMDList(IQuilList* listOfLists, const QString& name);
// An entry of a list of single objects; nil when empty or beyond the list.
com::Ptr<IUnknown> MDSlot(IQuilList* entries, int index);
void PutMDSlot(IQuilList* entries, int index, IUnknown* object);
// Hands a new child to the object index of its model (nothing outside a model).
void RegisterInMDModel(IQuilBase* child);
// The object's root as a metamodel; nil outside one.
com::Ptr<IMDModel> MDModelOf(IQuilBase* object);
// The text form of the GUID, braced and upper case.
QString MDGuidText(const GUID& id);
// Braced text as a GUID: empty text gives the null GUID, other text raises the conversion error.
GUID MDGuidOf(const QuilAOVariant& value);
// An object as its script value; nil gives an empty dispatch value.
QuilAOVariant MDDispatchOf(IUnknown* object);
template <class T> QuilAOVariant MDDispatchOf(const com::Ptr<T>& object)
{
    return MDDispatchOf(static_cast<IUnknown*>(object.get()));
}
// A Dispatch argument taken as I: nil passes as nil, an object without I raises the interface-cast
// error.
template <class I> com::Ptr<I> MDArgAs(const QuilAOVariant& value);
// The integer and Boolean a setter takes (numbers, Booleans and their texts); false for others.
bool MDIntegerOf(const QuilAOVariant& value, std::int32_t& number);
bool MDBooleanOf(const QuilAOVariant& value, bool& flag);
// The data type's name and constant name; "n/a" without a data type.
QByteArray MDDataTypeName(IMDDataType* dataType);
QByteArray MDDataTypeConstantName(IMDDataType* dataType);
// The number after base at the end of the names in the list, the highest; 0 when none.
std::int32_t MDHighestSuffix(IQuilList* list, const QString& base);
// The three verification functions of "MDBase" and "MDLinkObject", each with its own ids.
void RegisterMDVerifyMembers(TQuilAOMemberRegistrar& r, const char* verifyId, const char* verifyWithId,
                             const char* functionCallId);

} // namespace mdmembers

#include "platform/rtl/CodePage.h"
#include "scripting/InvalidCast.h"

namespace mdmembers {

// Getters and setters of script properties that read and write one value through the face I
// (an object without it raises the interface-cast error).
template <class I, bool (I::*Get)()> void MDBoolGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((RequiredInterface<I>(object).get()->*Get)());
}
template <class I, void (I::*Set)(bool)>
void MDBoolSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    bool flag = false;
    if (MDBooleanOf(value, flag)) (RequiredInterface<I>(object).get()->*Set)(flag);
}
template <class I, std::int32_t (I::*Get)()>
void MDIntGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((RequiredInterface<I>(object).get()->*Get)());
}
template <class I, void (I::*Set)(std::int32_t)>
void MDIntSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    std::int32_t number = 0;
    if (MDIntegerOf(value, number)) (RequiredInterface<I>(object).get()->*Set)(number);
}
// Wide text exposed as WideString.
template <class I, QString (I::*Get)()> void MDWideGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((RequiredInterface<I>(object).get()->*Get)());
}
template <class I, void (I::*Set)(const QString&)>
void MDWideSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (RequiredInterface<I>(object).get()->*Set)(QuilAOVariantText(value));
}
// 8-bit text exposed as String.
template <class I, QByteArray (I::*Get)()>
void MDAnsiGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(rtl::FromAnsi((RequiredInterface<I>(object).get()->*Get)()));
}
template <class I, void (I::*Set)(const QByteArray&)>
void MDAnsiSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (RequiredInterface<I>(object).get()->*Set)(rtl::ToAnsi(QuilAOVariantText(value)));
}
// 8-bit text exposed as WideString.
template <class I, QByteArray (I::*Get)()>
void MDAnsiWideGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(rtl::FromAnsi((RequiredInterface<I>(object).get()->*Get)()));
}
// A GUID exposed as braced text.
template <class I, GUID (I::*Get)()> void MDGuidGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(MDGuidText((RequiredInterface<I>(object).get()->*Get)()));
}
template <class I, void (I::*Set)(const GUID&)>
void MDGuidSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (RequiredInterface<I>(object).get()->*Set)(MDGuidOf(value));
}
// A list exposed as a read-only Dispatch value.
template <class I, com::Ptr<IQuilList> (I::*Get)()>
void MDListGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = MDDispatchOf((RequiredInterface<I>(object).get()->*Get)());
}
// A data-type reference: an empty value clears it, an object without IMDDataType raises.
template <class I, com::Ptr<IMDDataType> (I::*Get)()>
void MDDataTypeGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = MDDispatchOf((RequiredInterface<I>(object).get()->*Get)());
}
template <class I, void (I::*Set)(IMDDataType*)>
void MDDataTypeSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    const auto dataType = MDArgAs<IMDDataType>(value);
    (RequiredInterface<I>(object).get()->*Set)(dataType.get());
}

} // namespace mdmembers

template <class I> com::Ptr<I> mdmembers::MDArgAs(const QuilAOVariant& value)
{
    if (!value.DispatchValue) return nullptr;
    return RequiredInterface<I>(value.DispatchValue.get());
}
