#include "platform/activescript/ScriptEnumerator.h"

namespace activescript {

namespace {

enum : DISPID { IdAtEnd = 1, IdMoveNext, IdItem, IdMoveFirst };

struct MemberName {
    const char* name;
    DISPID id;
};
// The language's names are case-sensitive.
constexpr MemberName kMembers[] = {
    {"atEnd", IdAtEnd}, {"moveNext", IdMoveNext}, {"item", IdItem}, {"moveFirst", IdMoveFirst}};

} // namespace

ScriptEnumerator::ScriptEnumerator(com::Ptr<IEnumVARIANT> source) : FSource(std::move(source))
{
    MoveFirst();
}

com::Ptr<IEnumVARIANT> ScriptEnumerator::EnumeratorOf(IUnknown* collection, LCID lcid)
{
    if (!collection) return nullptr;
    if (com::Ptr<IEnumVARIANT> direct = com::Query<IEnumVARIANT>(collection)) return direct;
    const com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(collection);
    if (!dispatch) return nullptr;
    DISPPARAMS none;
    VARIANT result;
    EXCEPINFO info;
    const HRESULT hr = dispatch->Invoke(DISPID_NEWENUM, GUID(), lcid, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                        &none, &result, &info, nullptr);
    if (Failed(hr)) return nullptr;
    if (result.vt == VT_UNKNOWN) return com::Query<IEnumVARIANT>(result.punkVal);
    if (result.vt == VT_DISPATCH) return com::Query<IEnumVARIANT>(result.pdispVal);
    return nullptr;
}

void ScriptEnumerator::MoveNext()
{
    FItem.Clear();
    FAtEnd = true;
    if (!FSource) return;
    VARIANT value;
    std::uint32_t fetched = 0;
    const HRESULT hr = FSource->Next(1, &value, &fetched);
    if (hr == S_OK && fetched == 1) {
        FItem = value;
        FAtEnd = false;
    }
}

void ScriptEnumerator::MoveFirst()
{
    if (FSource) FSource->Reset();
    MoveNext();
}

HRESULT ScriptEnumerator::GetIDsOfNames(const IID&, const QString* names, std::uint32_t count, LCID,
                                        DISPID* dispIds)
{
    if (!dispIds) return E_POINTER;
    for (std::uint32_t i = 0; i < count; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    if (!names || count == 0) return DISP_E_UNKNOWNNAME;
    for (const MemberName& member : kMembers) {
        if (names[0] == QLatin1String(member.name)) {
            dispIds[0] = member.id;
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT ScriptEnumerator::Invoke(DISPID dispId, const IID&, LCID, std::uint16_t flags, DISPPARAMS*,
                                 VARIANT* result, EXCEPINFO*, std::uint32_t*)
{
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    switch (dispId) {
    case IdAtEnd:
        if (result) *result = VARIANT::Bool(FAtEnd);
        return S_OK;
    case IdMoveNext:
        MoveNext();
        if (result) result->Clear();
        return S_OK;
    case IdItem:
        if (result) *result = FItem;
        return S_OK;
    case IdMoveFirst:
        MoveFirst();
        if (result) result->Clear();
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace activescript
