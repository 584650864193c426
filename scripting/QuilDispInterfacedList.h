#pragma once
// Small lists of plain values that travel as interfaces, are shown to scripts as objects and are
// stored as texts: asked for IDispatch, such a list answers a new script proxy of its kind; through
// IQuilSerializableList the object formatter writes its items as texts and rebuilds it by AddText.

#include "core/QuilInterfacedList.h"
#include "platform/com/Dispatch.h"

#include <QString>

struct IQuilDispInterfacedList : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{57EB9C3D-4500-4812-91E9-8E1C1266B5B1}")
};

struct IQuilSerializableList : virtual IUnknown {
    ZMR_INTERFACE("{57AFC592-10D6-4EAB-B0ED-5929DB5C03A2}")
    virtual int GetCount() = 0;
    virtual QString GetItemText(int index) = 0;
    // Answers the index of the item that took the text (-1 where a kind of list answers none).
    virtual int AddText(const QString& text) = 0;
};

// The script proxy class of a kind of list, as the maker of a new proxy over a list.
using TQuilDispInterfacedListProxyClass = com::Ptr<IDispatch> (*)(IQuilDispInterfacedList* list);

class TQuilDispInterfacedList : public TQuilInterfacedList,
                                public IQuilDispInterfacedList,
                                public IQuilSerializableList {
public:
    // Asked for IDispatch, answers a new proxy of GetProxyClass each time; nothing else is wrapped.
    HRESULT QueryInterface(const IID& iid, void** object) override;

    int GetCount() override { return TQuilInterfacedList::GetCount(); }

    virtual TQuilDispInterfacedListProxyClass GetProxyClass() = 0;
    int AddText(const QString& text) override = 0;
    QString GetItemText(int index) override = 0;

protected:
    void* GetInterface(const IID& iid) override;
};

// Answers a new script proxy of the class over list as the IDispatch of a query; E_NOINTERFACE when
// the class makes none.
HRESULT QueryListProxy(TQuilDispInterfacedListProxyClass proxyClass, IQuilDispInterfacedList* list,
                       void** object);
