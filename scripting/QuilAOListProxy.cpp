#include "scripting/QuilAOListProxy.h"

#include "core/GuidTools.h"
#include "core/Quil3Enumerator.h"
#include "platform/rtl/CodePage.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAO.h"

namespace {

TQuilAOListProxyAbstract& ListProxy(TQuilAO* object)
{
    return CheckedCast<TQuilAOListProxyAbstract>(object);
}

IQuilAOListIteration& Iteration(TQuilAO* object)
{
    return CheckedCast<IQuilAOListIteration>(object);
}

QuilAOVariant ItemValue(const com::Ptr<IQuilBaseCore>& item)
{
    return QuilAODispatchValue(com::Query<IDispatch>(item).get());
}

void GetObjectHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = ItemValue(ListProxy(call.Object).GetItem(call.Params[0].IntValue));
}

void GetObjectByIdHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const GUID id = StrToGUIDDef(rtl::ToAnsi(QuilAOVariantText(call.Params[0])));
    result = ItemValue(ListProxy(call.Object).GetItemById(id));
}

void GetObjectByNameHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = ItemValue(ListProxy(call.Object).GetItemByName(QuilAOVariantText(call.Params[0])));
}

void IterateHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    const TQuilAOVariantList& p = call.Params;
    result = QuilAOBooleanValue(Iteration(call.Object)
                                    .Iterate(QuilAOVariantText(p[0]), QuilAOVariantText(p[1]),
                                             QuilAOVariantText(p[2]), QuilAOVariantText(p[3]),
                                             QuilAOVariantText(p[4])));
}

void GetObjectByFullNameHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = ItemValue(ListProxy(call.Object).GetItemByFullName(QuilAOVariantText(call.Params[0])));
}

void MoveHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result =
        QuilAOBooleanValue(ListProxy(call.Object).Move(call.Params[0].IntValue, call.Params[1].IntValue));
}

void ResetIteratorHandler(TQuilAOFactory*, rScriptingParams& call)
{
    Iteration(call.Object).ResetIterator();
}

void SortHandler(TQuilAOFactory*, rScriptingParams& call)
{
    ListProxy(call.Object).Sort();
}

void InitSortHandler(TQuilAOFactory*, rScriptingParams& call)
{
    ListProxy(call.Object).InitSort();
}

void CountGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue(ListProxy(object).GetCount());
}

void IterateTextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(Iteration(object).GetIterateText());
}

void IterateItemGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(Iteration(object).GetIterateItem().get());
}

com::Ptr<IDispatch> MakeListProxy(IQuilList* list)
{
    return com::Ptr<IDispatch>(Create<TQuilAOListProxy>(list).get());
}

std::optional<QString> ReadFullNameRE(IUnknown* item)
{
    const QString name = QStringLiteral("FullNameRE");
    const com::Ptr<IQuilAO> object = com::Query<IQuilAO>(item);
    const com::Ptr<IQuilAOExt> ext = com::Query<IQuilAOExt>(item);
    if (!object || !ext || !ext->SupportsProperty(name)) return std::nullopt;
    QuilAOVariant value;
    object->GetPropertyValueByName(name, value);
    return QuilAOVariantText(value);
}

} // namespace

void RegisterQuilAOListProxy()
{
    SetListProxyFactory(&MakeListProxy);
    SetFullNameREReader(&ReadFullNameRE);
}

// --- TQuilAOListProxyAbstract ---

const TQuilAOFactoryClass* TQuilAOListProxyAbstract::GetQuilAOFactoryClass() const
{
    return &TQuilAOListProxyAbstractFactory::StaticClass();
}

void* TQuilAOListProxyAbstract::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOListSort, IQuilListProxy>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

HRESULT TQuilAOListProxyAbstract::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                         DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                         std::uint32_t* argErr)
{
    if (dispId != DISPID_NEWENUM || !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return TQuilAOScripting::Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
    return InvokeWithExceptionInfo(excepInfo, [&] {
        com::Ptr<IEnumVARIANT> enumerator;
        const HRESULT hr = NewEnum(enumerator);
        if (Succeeded(hr) && result) {
            result->Clear();
            result->vt = VT_UNKNOWN;
            result->punkVal = com::Ptr<IUnknown>(enumerator);
        }
        return hr;
    });
}

com::Ptr<IQuilBaseCore> TQuilAOListProxyAbstract::FindByName(const QByteArray& name)
{
    return GetItemByName(rtl::FromAnsi(name));
}

// --- TQuilAOListProxy ---

void* TQuilAOListProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOListIteration>(this, iid)) return p;
    return TQuilAOListProxyAbstract::GetInterface(iid);
}

HRESULT TQuilAOListProxy::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IQuilList)) return FList->QueryInterface(iid, object);
    return TQuilAOListProxyAbstract::ObjQueryInterface(iid, object);
}

HRESULT TQuilAOListProxy::NewEnum(com::Ptr<IEnumVARIANT>& enumerator)
{
    com::Ptr<TQuil3Enumerator> created = Create<TQuil3Enumerator>(static_cast<IQuilListProxy*>(this));
    const HRESULT hr = created->Reset();
    if (Succeeded(hr)) enumerator = created;
    return hr;
}

com::Ptr<IQuilBaseCore> TQuilAOListProxy::GetItemByFullName(const QString& name)
{
    return FList->FindByFormattedName(name);
}

bool TQuilAOListProxy::Move(int from, int to)
{
    return RequiredInterface<IQuilListSortSupport>(FList)->Move(from, to);
}

TQuilAOListProxy::TQuilAOListProxy(IQuilList* list) : FList(list), FListState(com::Query<IIterateData>(list)) {}

TQuilAOListProxy::IterationState TQuilAOListProxy::LoadState()
{
    if (!FListState) return FOwnState;
    return IterationState{FListState->GetIterateText(), FListState->GetIterateIndex()};
}

void TQuilAOListProxy::StoreState(const IterationState& state)
{
    if (!FListState) {
        FOwnState = state;
        return;
    }
    FListState->SetIterateText(state.text);
    FListState->SetIterateIndex(state.index);
}

void TQuilAOListProxy::ResetIterator()
{
    StoreState(IterationState{});
}

bool TQuilAOListProxy::Iterate(const QString& first, const QString& noFirst, const QString& all,
                               const QString& noLast, const QString& last)
{
    IterationState state = LoadState();
    const int count = GetCount();
    if (count == 0) {
        state.index = 0;
        StoreState(state);
        return false;
    }
    // A position at or beyond the end (the list shrank meanwhile) counts as the last item, so a loop
    // always ends.
    const bool isLast = state.index + 1 >= count;
    state.text += (state.index == 0 ? first : noFirst) + all + (isLast ? last : noLast);
    state.index = isLast ? 0 : state.index + 1;
    StoreState(state);
    return !isLast;
}

QString TQuilAOListProxy::GetIterateText()
{
    return LoadState().text;
}

com::Ptr<IDispatch> TQuilAOListProxy::GetIterateItem()
{
    const int index = LoadState().index;
    if (index >= GetCount()) return nullptr;
    return com::Query<IDispatch>(GetItem(index));
}

// --- TQuilAOListProxyAbstractFactory ---

void TQuilAOListProxyAbstractFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("GetObject", "{11F9C252-8EAD-4A3D-8817-909179A13CF2}", &GetObjectHandler)
        .Param("Index", Integer);
    r.Function("GetObjectById", "{3C4EFA7F-8631-4872-A4B5-E9BCDBE3A9A9}", &GetObjectByIdHandler)
        .Param("Id", String);
    r.Function("GetObjectByName", "{F1F27320-1FEC-4143-8605-8D161E63CEBC}", &GetObjectByNameHandler)
        .Param("Name", String);
    r.Function("Iterate", "{8C9ED17F-8FC2-458F-A3D3-AC868CDB8D9A}", &IterateHandler)
        .Param("AFirstItem", WideString)
        .Param("ANoFirstItem", WideString)
        .Param("AAllItem", WideString)
        .Param("ANoLastItem", WideString)
        .Param("ALastItem", WideString);
    r.Function("GetObjectByFullName", "{1C01873A-A45D-4F9A-9EB4-49410C3E588B}", &GetObjectByFullNameHandler)
        .Param("FullName", WideString);
    r.Function("Move", "{05F0F943-E2B9-40F8-97AD-EAC41CD20F9C}", &MoveHandler)
        .Param("ACurrentIndex", Integer)
        .Param("ADestinationIndex", Integer);
    r.Procedure("ResetIterator", "{E24CDF40-B3C8-405B-846A-C294828B43F9}", &ResetIteratorHandler);
    r.Procedure("Sort", "{372B988F-089A-432C-A700-49F02F8FDC79}", &SortHandler);
    r.Procedure("InitSort", "{C0A7033A-9BF9-4570-83A6-7908CC02DBF1}", &InitSortHandler);
    r.Property("Count", "{32B7EDCB-1DAD-4C32-925E-BC47C30E8773}", Integer, &CountGetter).ReadOnly();
    r.Property("IterateText", "{A79C65DE-F982-4676-8A56-F2317C6FCA27}", WideString, &IterateTextGetter)
        .Caption("Iterate Text")
        .ReadOnly();
    r.Property("IterateItem", "{FAB2E182-8E98-4EF3-8487-AC993828608E}", Dispatch, &IterateItemGetter)
        .Caption("Iterate Item")
        .ReadOnly();
}
