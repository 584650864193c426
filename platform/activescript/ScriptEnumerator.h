#pragma once
// What JScript's `new Enumerator(collection)` makes: a walk over the elements that the
// collection's enumerator (DISPID_NEWENUM -> IEnumVARIANT) hands out, with the members atEnd(),
// moveNext(), item() and moveFirst(). The script sees it as a host object.

#include "platform/com/Dispatch.h"
#include "platform/com/EnumVariant.h"
#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace activescript {

class ScriptEnumerator final : public com::Object<IDispatch> {
public:
    // None walks nothing (atEnd() is true at once). Starts on the first element.
    explicit ScriptEnumerator(com::Ptr<IEnumVARIANT> source);

    // The collection's enumerator: the object itself when it is one, else what the collection's
    // DISPID_NEWENUM answers. None when it is no collection.
    static com::Ptr<IEnumVARIANT> EnumeratorOf(IUnknown* collection, LCID lcid);

    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    bool AtEnd() const { return FAtEnd; }
    const VARIANT& Item() const { return FItem; }
    void MoveNext();
    void MoveFirst();

private:
    com::Ptr<IEnumVARIANT> FSource;
    VARIANT FItem;
    bool FAtEnd = true;
};

} // namespace activescript
