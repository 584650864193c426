#include "core/Quil3Enumerator.h"

HRESULT TQuil3Enumerator::Next(std::uint32_t, VARIANT* values, std::uint32_t* fetched)
{
    if (fetched) *fetched = 0;
    if (FCurrent >= FSource->GetCount()) return S_FALSE;
    if (!values) return E_POINTER;
    const com::Ptr<IQuilBaseCore> item = FSource->Get(FCurrent);
    if (com::Ptr<IDispatch> dispatch = com::Query<IDispatch>(item); dispatch || !item) {
        values[0] = VARIANT::Dispatch(dispatch.get());
    } else {
        values[0].Clear();
        values[0].vt = VT_UNKNOWN;
        values[0].punkVal = com::Ptr<IUnknown>(item);
    }
    if (fetched) *fetched = 1;
    ++FCurrent;
    return S_OK;
}

HRESULT TQuil3Enumerator::Skip(std::uint32_t count)
{
    if (static_cast<std::int64_t>(FCurrent) + count > FSource->GetCount()) return S_FALSE;
    FCurrent += static_cast<std::int32_t>(count);
    return S_OK;
}

HRESULT TQuil3Enumerator::Reset()
{
    FCurrent = 0;
    return S_OK;
}

HRESULT TQuil3Enumerator::Clone(com::Ptr<IEnumVARIANT>& enumerator)
{
    com::Ptr<TQuil3Enumerator> clone = Create<TQuil3Enumerator>(FSource.get());
    clone->FCurrent = FCurrent;
    enumerator = clone;
    return S_OK;
}

void* TQuil3Enumerator::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IEnumVARIANT>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
