#include "scripting/AttributeList.h"

#include "scripting/QuilDispInterfacedListProxy.h"
#include "scripting/TextConversion.h"

HRESULT TAttributeList::QueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IDispatch))
        return QueryListProxy(&MakeDispInterfacedListProxy<TInterfacedIntegerListProxy>,
                              static_cast<IQuilDispInterfacedList*>(this), object);
    return TQuilInterfacedObject::QueryInterface(iid, object);
}

QString TAttributeList::GetItemText(int index)
{
    return QString::number(Get(index));
}

int TAttributeList::AddText(const QString& text)
{
    return Add(TextToInt(text));
}

void* TAttributeList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilInterfacedList, IQuilDispInterfacedList, IInterfacedIntegerList,
                                     IQuilSerializableList>(this, iid))
        return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
