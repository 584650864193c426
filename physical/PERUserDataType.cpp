#include "physical/PERUserDataType.h"

#include "model/Model.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

using namespace permembers;

TPERUserDataType::TPERUserDataType(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERDataTypeParamsImpl<TPERBase>(owner, scriptClassName)
{
    FAttributes = NewPERList(QStringLiteral("Attributes"));
    FDomains = NewPERList(QStringLiteral("Domains"));
    FDictTypes = NewPERList(QStringLiteral("DictTypes"));
    FToDoItems = NewPERList(QStringLiteral("ToDoItems"));
    FPermissions = NewPERList(QStringLiteral("InstanceUserGroupRelations"));
    for (const auto& list : {FAttributes, FDomains, FDictTypes, FToDoItems, FPermissions})
        FNotOwnedLists->Add(list.get());
}

void* TPERUserDataType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERDataTypeCommonParams, IPERToDoItemsSupport, IPERPermissionsSupport,
                                     IPERUserDataType>(this, iid))
        return p;
    return TPERDataTypeParamsImpl<TPERBase>::GetInterface(iid);
}

QString TPERUserDataType::GetDataTypeAsText(IPERDataTypeProvider* provider, std::int32_t)
{
    const int count = HasParam2() ? 2 : HasParam1() ? 1 : 0;
    return FormatUserDataTypeText(GetName(), count, provider);
}

IQuilList* TPERUserDataType::ListFor(IQuilBase* object)
{
    using namespace PERObjectType;
    return ListForType({{ModelObjectType::ToDo, FToDoItems.get()},
                        {InstanceUserGroupRelation, FPermissions.get()},
                        {Attribute, FAttributes.get()},
                        {Domain, FDomains.get()},
                        {DictType, FDictTypes.get()}},
                       object);
}

com::Ptr<IQuilBase> TPERUserDataType::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray&,
                                                               bool temp, bool init)
{
    auto child = CreateChildOfType(objectType, temp, init);
    if (!child) RaiseCannotCreateInternal(objectType);
    return child;
}

void TPERUserDataType::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    BeforeChange(2);
    if (IQuilList* list = ListFor(object))
        AddOnce(list, object);
    else
        TPERDataTypeParamsImpl<TPERBase>::LinkObject(object, name, flags);
}

void TPERUserDataType::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    if (IQuilList* list = ListFor(object))
        RemoveAll(list, object);
    else
        TPERDataTypeParamsImpl<TPERBase>::DoRemoveObjectLink(object, name, flag);
}

void TPERUserDataType::UnlinkObject(IQuilBase* object)
{
    if (ListFor(object)) {
        DoRemoveObjectLink(object, {}, 0);
        return;
    }
    TPERDataTypeParamsImpl<TPERBase>::UnlinkObject(object);
}

void TPERUserDataType::ApplyDefaultValues()
{
    FDontCheckParams = false;
    TPERDataTypeParamsImpl<TPERBase>::ApplyDefaultValues();
}

void TPERUserDataType::CopyAllProperties(IQuilBase* source)
{
    TPERDataTypeParamsImpl<TPERBase>::CopyAllProperties(source);
    if (const auto permissions = com::Query<IPERPermissionsSupport>(source))
        ReplaceItems(FPermissions.get(), permissions->GetInstanceUserGroupRelations().get());
    if (const auto toDo = com::Query<IPERToDoItemsSupport>(source))
        ReplaceItems(FToDoItems.get(), toDo->GetToDoItems().get());
}

void TPERUserDataType::AddChildToList(IQuilBase* object)
{
    FileCustomChild(object);
    TPERDataTypeParamsImpl<TPERBase>::AddChildToList(object);
    if (const auto registry = com::Query<IObjectRegistry>(GetRoot())) registry->RegisterObject(object);
}

void TPERUserDataType::ClearReferenceLists()
{
    TPERDataTypeParamsImpl<TPERBase>::ClearReferenceLists();
    FAttributes->Clear();
    FDomains->Clear();
    FDictTypes->Clear();
}

void TPERUserDataTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("User Data Type"));
    RegisterParamProperty(r, "Param1Name", "{3F311D16-2182-4BFE-8D56-3589E7B6F406}", "1st Parameter Name",
                          {1, 43});
    RegisterParamProperty(r, "Param1Min", "{2CBA3017-44FB-4E90-95A6-A12C6B949B85}",
                          "1st Parameter Lower Bound", {1, 43, 50});
    RegisterParamProperty(r, "Param1Max", "{82349FD3-CA6B-4951-9D1F-00F49376BBB9}",
                          "1st Parameter Upper Bound", {1, 43, 50});
    RegisterParamProperty(r, "Param1Default", "{8F053126-F7ED-4230-A45C-237ACE5CCA5B}",
                          "1st Parameter Default", {1, 43});
    RegisterParamProperty(r, "Param2Name", "{2F51D120-0676-499D-9C7E-93070225D59C}", "2nd Parameter Name",
                          {1, 43, 50});
    RegisterParamProperty(r, "Param2Min", "{000A4DB2-D4F4-4BF4-8BBB-7B84A994FB52}",
                          "2nd Parameter Lower Bound", {1, 43, 50});
    RegisterParamProperty(r, "Param2Max", "{25B910E3-8D4C-4911-B868-4F28E27AD4F1}",
                          "2nd Parameter Upper Bound", {1, 43, 50});
    RegisterParamProperty(r, "Param2Default", "{65906D54-69A7-4835-96F2-0EC8E2BA4C18}",
                          "2nd Parameter Default", {1, 43, 50});
    r.Property("Caption", "{0F46A547-8313-454D-AEAC-B8A77E4F5E36}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    RegisterParamProperty(r, "DontCheckParams", "{9282ACDF-7FA9-46A7-89FC-63ADBA68D7B1}",
                          "Do Not Check Params", {1, 43}, "False");
    // The scripts keep their stored and SQL-text codes: without 1 the files would lose them.
    RegisterScriptTextOverride(r, "AfterScript", "{45CAB6CC-C574-44F2-8D64-E6C8FC981EE2}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "BeforeScript", "{11B8301F-21A0-4B8A-BF14-E527E31169C7}", "Before Script",
                               {1, 53});
    r.Property("Attributes", "{522625BA-A3A9-4A59-BBE9-D97D4FA98C21}", Dispatch,
               &GetList<IPERUserDataType, &IPERUserDataType::GetAttributes>)
        .Caption("Attributes")
        .Attributes({1, 2, 4, 35, 41})
        .AllowedFactories({"TPERAttributeFactory"});
    r.Property("Domains", "{DD747FFD-353D-498D-B63F-4FD3D3589178}", Dispatch,
               &GetList<IPERUserDataType, &IPERUserDataType::GetDomains>)
        .Caption("Domains")
        .Attributes({1, 2, 4, 41})
        .AllowedFactories({"TPERDomainFactory"});
    r.Property("DictTypes", "{46CF42CA-4E8E-4A05-ADC5-5D562FDB490E}", Dispatch,
               &GetList<IPERUserDataType, &IPERUserDataType::GetDictTypes>)
        .Caption("Dictionary Types")
        .Attributes({1, 2, 4, 35, 41})
        .AllowedFactories({"TPERDictTypeFactory"});
    r.Property("InstanceUserGroupRelations", "{40739A64-EE42-46DF-933D-8EFA7DB64BAF}", Dispatch,
               &GetList<IPERPermissionsSupport, &IPERPermissionsSupport::GetInstanceUserGroupRelations>)
        .Caption("Permissions to User Data Types")
        .ReadOnly()
        .Attributes({2, 4, 33})
        .AllowedFactories({"TInstanceUserGroupRelationFactory"});
    r.Property("ToDoItems", "{1E46C13D-A200-4E6F-BDF8-DEDCB053EA26}", Dispatch,
               &GetList<IPERToDoItemsSupport, &IPERToDoItemsSupport::GetToDoItems>)
        .Caption("To Do Items")
        .Attributes({1, 2, 4, 23})
        .AllowedFactories({"TToDoFactory"});
}
