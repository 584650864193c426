#pragma once
// What a script holds when it reaches one of the script-visible value lists: a scripting object
// over the list with the functions "GetCount", "Add" and "IndexOf".

#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/QuilDispInterfacedList.h"

class TQuilDispInterfacedListProxyAbstract : public TQuilAOScripting {
public:
    explicit TQuilDispInterfacedListProxyAbstract(IQuilDispInterfacedList* list) : FList(list) {}

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }

    virtual void GetItem(int index, QuilAOVariant& value) = 0;
    virtual int AddItem(const QuilAOVariant& value) = 0;
    virtual int IndexOfItem(const QuilAOVariant& value) = 0;
    int GetCount() { return FList->GetCount(); }
    IQuilDispInterfacedList* GetList() const { return FList.get(); }

protected:
    com::Ptr<IQuilDispInterfacedList> FList;
};

// Items are integer values; "Add" and "IndexOf" take the value's integer.
class TInterfacedIntegerListProxy : public TQuilDispInterfacedListProxyAbstract {
public:
    using TQuilDispInterfacedListProxyAbstract::TQuilDispInterfacedListProxyAbstract;

    // The value becomes an Integer holding the item.
    void GetItem(int index, QuilAOVariant& value) override;
    int AddItem(const QuilAOVariant& value) override;
    int IndexOfItem(const QuilAOVariant& value) override;
};

// Items are "key#value" texts; "Add" takes the value's text, "IndexOf" finds nothing.
class TInterfacedSetListProxy : public TQuilDispInterfacedListProxyAbstract {
public:
    using TQuilDispInterfacedListProxyAbstract::TQuilDispInterfacedListProxyAbstract;

    // Sets only the value's texts; its type code stays as the caller set it.
    void GetItem(int index, QuilAOVariant& value) override;
    // The index of a new item, or -1 when the item of the text's key took it.
    int AddItem(const QuilAOVariant& value) override;
    int IndexOfItem(const QuilAOVariant&) override { return -1; }
};

// Key "QuilDispInterfacedListProxy": the functions "GetCount", "Add" (Value: Integer) and "IndexOf"
// (Value: Integer).
class TQuilDispInterfacedListProxyFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilDispInterfacedListProxyFactory, TQuilAOFactory, "QuilDispInterfacedListProxy")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The proxy class P as a value (GetProxyClass of the lists).
template <class P> com::Ptr<IDispatch> MakeDispInterfacedListProxy(IQuilDispInterfacedList* list)
{
    return com::Ptr<IDispatch>(Create<P>(list).get());
}
