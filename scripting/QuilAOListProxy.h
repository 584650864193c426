#pragma once
// What a script holds when it reaches one of the framework's object lists: it counts, indexes,
// finds, enumerates ("for each"), sorts and moves, and it joins the items of a list into a text
// with "Iterate". Each query of a list for IDispatch makes a new proxy (RegisterQuilAOListProxy
// installs the maker at start-up).
//
// Iteration state (the text built so far and the position) lives in the list, so every proxy of
// one list continues the same iteration: a script may read the list property anew on each step.
//
//     Entity.Attributes.ResetIterator();
//     while (Entity.Attributes.Iterate("(", ", ", "", "", ")")) {}
//     text = Entity.Attributes.IterateText;   // "(" ... ", " ... ")"
//
// A list without that state (another IQuilList) keeps it in the proxy instead.
// "IterateItem" is the item that the next "Iterate" handles.

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "platform/com/EnumVariant.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"

#include <QByteArray>
#include <QString>

struct IQuilAOListSort : virtual IUnknown {
    ZMR_INTERFACE("{D432A58C-EF45-4B07-B797-FAFF92926771}")
    virtual void Sort() = 0;
    // Numbers the items in list order.
    virtual void InitSort() = 0;
    // False, with nothing changed, for an index outside the list.
    virtual bool Move(int from, int to) = 0;
};

struct IQuilAOListIteration : virtual IUnknown {
    ZMR_INTERFACE("{6D92D855-4E2D-4950-B87E-68043936B6EC}")
    virtual void ResetIterator() = 0;
    // Appends the texts for the item at the position and moves on; false when that item was the
    // last one (the position is then 0 again) and at once on an empty list.
    virtual bool Iterate(const QString& first, const QString& noFirst, const QString& all,
                         const QString& noLast, const QString& last) = 0;
    // The item at the position; nil on an empty list.
    virtual com::Ptr<IDispatch> GetIterateItem() = 0;
    virtual QString GetIterateText() = 0;
};

class TQuilAOListProxyAbstract : public TQuilAOScripting, public IQuilAOListSort, public IQuilListProxy {
public:
    using TQuilAOScripting::TQuilAOScripting;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }
    // DISPID_NEWENUM (a script's "for each") answers the enumerator of NewEnum as VT_UNKNOWN.
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    virtual HRESULT NewEnum(com::Ptr<IEnumVARIANT>& enumerator) = 0;
    int GetCount() override = 0;
    // Raises the list's bounds error outside the list.
    virtual com::Ptr<IQuilBaseCore> GetItem(int index) = 0;
    virtual com::Ptr<IQuilBaseCore> GetItemById(const GUID& id) = 0;
    // Exact comparison.
    virtual com::Ptr<IQuilBaseCore> GetItemByName(const QString& name) = 0;
    virtual com::Ptr<IQuilBaseCore> GetItemByFullName(const QString& name) = 0;
    com::Ptr<IQuilList> GetList() override = 0;

    com::Ptr<IQuilBaseCore> Get(int index) override { return GetItem(index); }
    com::Ptr<IQuilBaseCore> GetById(const GUID& id) override { return GetItemById(id); }
    com::Ptr<IQuilBaseCore> FindByName(const QByteArray& name) override;

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOListProxy : public TQuilAOListProxyAbstract, public IQuilAOListIteration {
public:
    explicit TQuilAOListProxy(IQuilList* list);

    // IQuilList answers the wrapped list itself.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

    // A new enumerator over this proxy, at the start.
    HRESULT NewEnum(com::Ptr<IEnumVARIANT>& enumerator) override;
    int GetCount() override { return FList->GetCount(); }
    com::Ptr<IQuilBaseCore> GetItem(int index) override { return FList->Get(index); }
    com::Ptr<IQuilBaseCore> GetItemById(const GUID& id) override { return FList->GetById(id); }
    com::Ptr<IQuilBaseCore> GetItemByName(const QString& name) override { return FList->FindByName(name); }
    com::Ptr<IQuilBaseCore> GetItemByFullName(const QString& name) override;
    com::Ptr<IQuilList> GetList() override { return FList; }
    void Sort() override { FList->Sort(); }
    void InitSort() override { FList->Renumber(); }
    // Raises rtl::EIntfCastError for a list that cannot move its items.
    bool Move(int from, int to) override;

    void ResetIterator() override;
    bool Iterate(const QString& first, const QString& noFirst, const QString& all, const QString& noLast,
                 const QString& last) override;
    com::Ptr<IDispatch> GetIterateItem() override;
    QString GetIterateText() override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilList> FList;

private:
    struct IterationState {
        QString text;
        int index = 0;
    };
    IterationState LoadState();
    void StoreState(const IterationState& state);

    com::Ptr<IIterateData> FListState;
    IterationState FOwnState;
};

// Key "List": the script members of every list proxy.
class TQuilAOListProxyAbstractFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TQuilAOListProxyAbstractFactory, TQuilAOScriptingFactory, "List")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Makes TQuilAOListProxy the script proxy of every object list, and reads an item's "FullNameRE"
// for the lists' look-up by it. Run once at start-up.
void RegisterQuilAOListProxy();
