#include "metamodel/MDAssociation.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "metamodel/MDAttribute.h"
#include "metamodel/MDMembers.h"
#include "platform/com/Guid.h"

using namespace mdmembers;

namespace {

constexpr std::int32_t kMDAssocToDoType = 1004;
constexpr std::int32_t kAttrStore = 1;
constexpr std::int32_t kAttrList = 2;
constexpr std::int32_t kAttrLinkOnly = 4;

// Getters and setters of the association's end data, end given as template argument.
template <int EndNo, bool (IMDAssociation::*Get)(int)>
void MDEndBoolGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((RequiredInterface<IMDAssociation>(object).get()->*Get)(EndNo));
}
template <int EndNo, void (IMDAssociation::*Set)(int, bool)>
void MDEndBoolSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    bool flag = false;
    if (MDBooleanOf(value, flag)) (RequiredInterface<IMDAssociation>(object).get()->*Set)(EndNo, flag);
}
template <int EndNo, QString (IMDAssociation::*Get)(int)>
void MDEndWideGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((RequiredInterface<IMDAssociation>(object).get()->*Get)(EndNo));
}
template <int EndNo, void (IMDAssociation::*Set)(int, const QString&)>
void MDEndWideSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (RequiredInterface<IMDAssociation>(object).get()->*Set)(EndNo, QuilAOVariantText(value));
}
template <int EndNo> void MDEndGuidGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(MDGuidText(RequiredInterface<IMDAssociation>(object)->GetPropertyID(EndNo)));
}
template <int EndNo> void MDEndGuidSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    RequiredInterface<IMDAssociation>(object)->SetPropertyID(EndNo, MDGuidOf(value));
}
template <int EndNo> void MDEndConstGet(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value =
        QuilAOStringValue(rtl::FromAnsi(RequiredInterface<IMDAssociation>(object)->GetConstantName(EndNo)));
}
template <int EndNo> void MDEndConstSet(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    RequiredInterface<IMDAssociation>(object)->SetConstantName(EndNo, rtl::ToAnsi(QuilAOVariantText(value)));
}

} // namespace

// ---- TMDAssociation ---------------------------------------------------------------------------------

TMDAssociation::TMDAssociation(IQuilBase* owner, const QByteArray& scriptClassName)
    : TMDLinkObject(owner, scriptClassName)
{
    FAttributes1 = NewMDList(FNotOwnedLists.get(), QStringLiteral("Attributes1"));
    FAttributes2 = NewMDList(FNotOwnedLists.get(), QStringLiteral("Attributes2"));
    FToDoItems = NewMDList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
}

void* TMDAssociation::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICopyExtended, IToDoItemsHolder, IMDAssociation>(this, iid)) return p;
    return TMDLinkObject::GetInterface(iid);
}

void TMDAssociation::UnlinkObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == MDObjectType::Class) {
        TMDLinkObject::UnlinkObject(object);
        return;
    }
    RemoveObjectLink(object, 0);
}

void TMDAssociation::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case kMDAssocToDoType:
        if (FToDoItems->IndexOfId(object->GetId()) < 0) FToDoItems->Add(object);
        break;
    case MDObjectType::Attribute: {
        IQuilList* list = flags == 1 ? FAttributes1.get() : flags == 2 ? FAttributes2.get() : nullptr;
        if (list && list->IndexOfId(object->GetId()) < 0) list->Add(object);
        break;
    }
    default:
        TMDLinkObject::LinkObject(object, name, flags);
        break;
    }
}

void TMDAssociation::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    if (type == kMDAssocToDoType) {
        FToDoItems->Remove(object);
    } else if (type == MDObjectType::Attribute) {
        if (flag == 1) FAttributes1->Remove(object);
        if (flag == 2) FAttributes2->Remove(object);
        // An attribute going away (flag 0) leaves both ends.
        if (flag == 0) {
            FAttributes1->Remove(object);
            FAttributes2->Remove(object);
        }
    } else {
        TMDLinkObject::DoRemoveObjectLink(object, name, flag);
    }
}

void TMDAssociation::AssignFrom(IQuilBase* source)
{
    TMDLinkObject::AssignFrom(source);
    UpdateEndAttributes();
}

void TMDAssociation::InitNewObject()
{
    TMDLinkObject::InitNewObject();
    FPropertyID[0] = com::CreateGuid();
    FPropertyID[1] = com::CreateGuid();
    if (const auto model = MDModelOf(Self())) FPackageId = model->GetPackageID();
    FAssociationID = com::CreateGuid();
    UpdateEndAttributes();
}

QString TMDAssociation::GetRole1Name()
{
    if (!FRole[0].trimmed().isEmpty()) return FRole[0];
    const auto o1 = GetO1();
    return o1 ? o1->GetName() : QString();
}

QString TMDAssociation::GetRole2Name()
{
    if (!FRole[1].trimmed().isEmpty()) return FRole[1];
    const auto o2 = GetO2();
    return o2 ? o2->GetName() : QString();
}

void TMDAssociation::AttachAttribute(IQuilList* list, std::int32_t value, std::int32_t linkKind)
{
    if (FindAttributeByValue(list, value)) return;
    const auto model = MDModelOf(Self());
    const auto attribute = model ? FindAttributeByValue(model->GetAttributes().get(), value) : nullptr;
    if (!attribute) return;
    LinkObject(attribute.get(), QByteArray(), linkKind);
    attribute->LinkObject(Self(), QByteArray(), linkKind);
}

void TMDAssociation::DetachAttribute(IQuilList* list, std::int32_t value)
{
    const auto attribute = FindAttributeByValue(list, value);
    if (!attribute) return;
    list->Remove(attribute.get());
    if (FindAttributeByValue(list == FAttributes1.get() ? FAttributes2.get() : FAttributes1.get(), value))
        return;
    if (auto* own = dynamic_cast<TMDAttribute*>(attribute->AsObject()))
        own->GetAssociations()->Remove(Self());
}

void TMDAssociation::UpdateEndAttributes()
{
    IQuilList* end1 = FAttributes1.get();
    IQuilList* end2 = FAttributes2.get();
    const auto toggle = [this](bool on, IQuilList* list, std::int32_t value, std::int32_t kind) {
        if (on)
            AttachAttribute(list, value, kind);
        else
            DetachAttribute(list, value);
    };
    toggle(FMany[0], end2, kAttrList, 2);
    toggle(FMany[1], end1, kAttrList, 1);
    toggle(FNavigable[0], end2, kAttrStore, 2);
    toggle(FNavigable[1], end1, kAttrStore, 1);
    if (FAssociationType == 0) {
        AttachAttribute(end1, kAttrLinkOnly, 1);
        AttachAttribute(end2, kAttrLinkOnly, 2);
    } else if (FAssociationType == 1) {
        IQuilList* owner = FOwnerIsO1 ? end1 : end2;
        IQuilList* owned = FOwnerIsO1 ? end2 : end1;
        AttachAttribute(owner, kAttrStore, FOwnerIsO1 ? 1 : 2);
        DetachAttribute(owner, kAttrLinkOnly);
        for (const std::int32_t value : {kAttrLinkOnly, kAttrStore, kAttrList})
            DetachAttribute(owned, value);
    }
}

void TMDAssociationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using A = IMDAssociation;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDAssociationFactory"));
    r.Property("Role1", "{4D9A50C2-189A-4EF0-BA3D-C5AC961909B7}", WideString, &MDWideGet<A, &A::GetRole1>,
               &MDWideSet<A, &A::SetRole1>)
        .Attributes({cp_store});
    r.Property("Role2", "{B4597FA6-57A7-46B1-B7B3-EAFA4C35644F}", WideString, &MDWideGet<A, &A::GetRole2>,
               &MDWideSet<A, &A::SetRole2>)
        .Attributes({cp_store});
    r.Property("Navigable1", "{AB6FD003-9E3E-4573-8A56-C2F7E2F56D0B}", Boolean,
               &MDBoolGet<A, &A::GetNavigable1>, &MDBoolSet<A, &A::SetNavigable1>)
        .Attributes({cp_store});
    r.Property("Navigable2", "{F3D01A78-16C7-4CDA-B3C0-14EEB986A7C0}", Boolean,
               &MDBoolGet<A, &A::GetNavigable2>, &MDBoolSet<A, &A::SetNavigable2>)
        .Attributes({cp_store});
    r.Property("Description", "{EA58A7E4-F9AB-49AB-A249-A47190DC48EB}", WideString,
               &MDWideGet<A, &A::GetDescription>, &MDWideSet<A, &A::SetDescription>)
        .Attributes({cp_store});
    r.Property("Notes", "{71EF6F9E-00B7-4E2F-B666-05C09AED01E7}", WideString, &MDWideGet<A, &A::GetNotes>,
               &MDWideSet<A, &A::SetNotes>)
        .Attributes({cp_store});
    r.Property("Overrideable", "{6249494D-F2A5-4391-AE57-EB43A5AF29A7}", Boolean,
               &MDBoolGet<A, &A::GetOverrideable>, &MDBoolSet<A, &A::SetOverrideable>)
        .Attributes({cp_store});
    r.Property("ReadOnly1", "{936660BD-431C-4E4D-8596-A1A5E0B42EEC}", Boolean,
               &MDEndBoolGet<1, &A::GetReadOnly>, &MDEndBoolSet<1, &A::SetReadOnly>)
        .Attributes({cp_store});
    r.Property("ReadOnly2", "{43601933-9D47-49CA-AEDD-810D2335ADED}", Boolean,
               &MDEndBoolGet<2, &A::GetReadOnly>, &MDEndBoolSet<2, &A::SetReadOnly>)
        .Attributes({cp_store});
    r.Property("WriteOnly1", "{72C5B088-5485-4631-B636-E699471AEDDF}", Boolean,
               &MDEndBoolGet<1, &A::GetWriteOnly>, &MDEndBoolSet<1, &A::SetWriteOnly>)
        .Attributes({cp_store});
    r.Property("WriteOnly2", "{9B2A869B-A40F-4C66-8F99-F24C2BC695E8}", Boolean,
               &MDEndBoolGet<2, &A::GetWriteOnly>, &MDEndBoolSet<2, &A::SetWriteOnly>)
        .Attributes({cp_store});
    r.Property("Dynamic", "{F05EC420-8D22-4A5D-9A21-C86719B77D5D}", Boolean, &MDBoolGet<A, &A::GetDynamic>,
               &MDBoolSet<A, &A::SetDynamic>)
        .Attributes({cp_store});
    r.Property("PropertyID1", "{75E1CC27-05CF-4CB8-8DB1-35E393DE9BC5}", String, &MDEndGuidGet<1>,
               &MDEndGuidSet<1>)
        .Attributes({cp_store});
    r.Property("PropertyID2", "{AF861180-48B5-45F5-8DFD-024133EFA6F9}", String, &MDEndGuidGet<2>,
               &MDEndGuidSet<2>)
        .Attributes({cp_store});
    r.Property("ConstantName1", "{9F216A00-35BE-4A0E-9525-421715FF6A02}", String, &MDEndConstGet<1>,
               &MDEndConstSet<1>)
        .Attributes({cp_store});
    r.Property("ConstantName2", "{55456AD3-CBBF-4CB6-92FE-E8C4A6A4F2AA}", String, &MDEndConstGet<2>,
               &MDEndConstSet<2>)
        .Attributes({cp_store});
    r.Property("ScriptLanguage1", "{65544717-5C5C-4C3E-9375-913830F0CDB1}", WideString,
               &MDEndWideGet<1, &A::GetScriptLanguage>, &MDEndWideSet<1, &A::SetScriptLanguage>)
        .Attributes({cp_store});
    r.Property("ScriptLanguage2", "{F7D68CBC-FF8B-484C-B010-5C4C567777ED}", WideString,
               &MDEndWideGet<2, &A::GetScriptLanguage>, &MDEndWideSet<2, &A::SetScriptLanguage>)
        .Attributes({cp_store});
    r.Property("GetScriptMethod1", "{E557EA20-A2FF-497F-998B-FEFBB09D961B}", WideString,
               &MDEndWideGet<1, &A::GetGetScriptMethod>, &MDEndWideSet<1, &A::SetGetScriptMethod>)
        .Attributes({cp_store});
    r.Property("SetScriptMethod1", "{C6D42C6C-1168-47AC-91FF-D7D0AD4C89ED}", WideString,
               &MDEndWideGet<1, &A::GetSetScriptMethod>, &MDEndWideSet<1, &A::SetSetScriptMethod>)
        .Attributes({cp_store});
    r.Property("GetScriptMethod2", "{08057B4A-FBCE-40EE-881C-7784DA7E6169}", WideString,
               &MDEndWideGet<2, &A::GetGetScriptMethod>, &MDEndWideSet<2, &A::SetGetScriptMethod>)
        .Attributes({cp_store});
    r.Property("SetScriptMethod2", "{0EDD67C2-E037-46E1-BA0D-79CB000A0AE5}", WideString,
               &MDEndWideGet<2, &A::GetSetScriptMethod>, &MDEndWideSet<2, &A::SetSetScriptMethod>)
        .Attributes({cp_store});
    r.Property("OwnerIsO1", "{32BEF44A-28BE-45CC-B8BB-C2DD33927709}", Boolean,
               &MDBoolGet<A, &A::GetOwnerIsO1>, &MDBoolSet<A, &A::SetOwnerIsO1>)
        .Attributes({cp_store});
    r.Property(
         "AssociationType", "{5C56D660-F7AB-46DA-A32A-F47611BF7C3E}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(RequiredInterface<IMDAssociation>(object)->GetAssociationType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             std::int32_t number = 0;
             if (MDIntegerOf(value, number))
                 RequiredInterface<IMDAssociation>(object)->SetAssociationType(
                     static_cast<std::uint8_t>(number & 0xFF));
         })
        .Attributes({cp_store});
    r.Property("Many1", "{D13CEF94-E378-4B5F-B36A-96EC3AE71764}", Boolean, &MDBoolGet<A, &A::GetMany1>,
               &MDBoolSet<A, &A::SetMany1>)
        .Attributes({cp_store});
    r.Property("Many2", "{AE194C24-D031-419D-9FE6-E24C89033938}", Boolean, &MDBoolGet<A, &A::GetMany2>,
               &MDBoolSet<A, &A::SetMany2>)
        .Attributes({cp_store});
    r.Property("AssociationID", "{546B93B1-0F85-41EB-9BFB-D56352E05E4B}", String,
               &MDGuidGet<A, &A::GetAssociationID>, &MDGuidSet<A, &A::SetAssociationID>)
        .Attributes({cp_store});
    r.Property("Required1", "{6191686F-2F81-4E31-BB46-3C1162F838AA}", Boolean,
               &MDEndBoolGet<1, &A::GetRequired>, &MDEndBoolSet<1, &A::SetRequired>)
        .Attributes({cp_store});
    r.Property("Required2", "{5A4E184F-D1D5-4CB2-A763-5C36360EE916}", Boolean,
               &MDEndBoolGet<2, &A::GetRequired>, &MDEndBoolSet<2, &A::SetRequired>)
        .Attributes({cp_store});
    r.Property("External", "{E080671A-ABFF-47B0-A529-510891878538}", Boolean, &MDBoolGet<A, &A::GetExternal>,
               &MDBoolSet<A, &A::SetExternal>)
        .Caption("External")
        .Attributes({cp_store});
    r.Property("Caption1", "{AD23CAB3-FFBD-46D7-927E-F02723AA3099}", WideString,
               &MDWideGet<A, &A::GetCaption1>, &MDWideSet<A, &A::SetCaption1>)
        .Caption("Caption1")
        .Attributes({cp_store, cp_editable});
    r.Property("Caption2", "{F222A1CB-A6C8-4993-8508-1A9227ED50E0}", WideString,
               &MDWideGet<A, &A::GetCaption2>, &MDWideSet<A, &A::SetCaption2>)
        .Caption("Caption2")
        .Attributes({cp_store, cp_editable});
    r.Property("Attributes1", "{3E800161-9920-4F47-A6AA-8D7D23E3BD4E}", Dispatch,
               &MDListGet<A, &A::GetAttributes1>)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
    r.Property("Attributes2", "{FF250AC0-0068-4000-8F65-17362354333D}", Dispatch,
               &MDListGet<A, &A::GetAttributes2>)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_PartialList});
}

// ---- TMDGeneralization ------------------------------------------------------------------------------

void* TMDGeneralization::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDGeneralization>(this, iid)) return p;
    return TMDLinkObject::GetInterface(iid);
}

void TMDGeneralizationFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using G = IMDGeneralization;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDGeneralizationFactory"));
    r.Property("Description", "{42946BE5-E289-417F-8DC9-BC2A3D0C1095}", WideString,
               &MDWideGet<G, &G::GetDescription>, &MDWideSet<G, &G::SetDescription>)
        .Attributes({cp_store});
    r.Property("Notes", "{E6788CF8-9644-46B1-87B9-A373334BBD83}", WideString, &MDWideGet<G, &G::GetNotes>,
               &MDWideSet<G, &G::SetNotes>)
        .Attributes({cp_store});
}

// ---- TMDAssociationProperty -------------------------------------------------------------------------

TMDAssociationProperty::TMDAssociationProperty(IMDClass* ownerClass, IMDAssociation* association)
    : TMDBase(ownerClass, QByteArray()), FAssociation(association), FClass(ownerClass)
{
    FAttributes = NewMDList(nullptr, QStringLiteral("Attributes"));
    if (const auto model = MDModelOf(ownerClass))
        if (const auto source = model->GetDataTypeSource())
            FDataType = source->FindDataType(QByteArrayLiteral("Dispatch"));
    const auto ends = com::Query<IQuilLinkObject>(association);
    const auto o1 = ends ? ends->GetO1() : nullptr;
    const auto o2 = ends ? ends->GetO2() : nullptr;
    if (o1 && ownerClass && o1->GetId() == ownerClass->GetId())
        FIsO1 = true;
    else if (o2 && ownerClass && o2->GetId() == ownerClass->GetId())
        FIsO1 = false;
    else
        throw EQuilInternalException(QStringLiteral("Incorrectly created AssociatonProperty"));
    QString name = FIsO1 ? association->GetRole2() : association->GetRole1();
    if (name.trimmed().isEmpty()) {
        const auto other = FIsO1 ? o2 : o1;
        name = other ? other->GetName() : QString();
    }
    FName = name;
}

const TQuilAOFactoryClass* TMDAssociationProperty::GetQuilAOFactoryClass() const
{
    return &TMDPropertyFactory::StaticClass();
}

void* TMDAssociationProperty::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDMember, IMDProperty>(this, iid)) return p;
    return TMDBase::GetInterface(iid);
}

void TMDAssociationProperty::SetCaption(const QString& value)
{
    if (FIsO1)
        FAssociation->SetCaption2(value);
    else
        FAssociation->SetCaption1(value);
}

QByteArray TMDAssociationProperty::GetDataTypeName()
{
    return MDDataTypeName(FDataType.get());
}

QByteArray TMDAssociationProperty::GetDataTypeConstantName()
{
    return MDDataTypeConstantName(FDataType.get());
}
