#pragma once
// The framework's object list: items offer IQuilBaseCore and are found by identity, name or
// formatted name; the list sorts them by ordinal and renumbers them. A list is itself an
// IQuilBaseCore object, so lists can stand in lists.

#include "core/QuilBaseCore.h"
#include "core/QuilInterfaceList.h"
#include "platform/com/Dispatch.h"

#include <QString>

#include <optional>

struct IQuilListProxy;

struct IQuilListSortSupport : virtual IUnknown {
    ZMR_INTERFACE("{A3E27B24-DA54-43E5-822C-67376EE253A3}")
    // Moves one item and renumbers; false, with nothing changed, for an index out of range.
    virtual bool Move(int curIndex, int newIndex) = 0;
};

// The state a running script iteration keeps in the list; the list never reads it.
struct IIterateData : virtual IUnknown {
    ZMR_INTERFACE("{CA616A27-BD9F-41A3-A06C-6D58E3B193F7}")
    virtual QString GetIterateText() = 0;
    virtual void SetIterateText(const QString& text) = 0;
    virtual int GetIterateIndex() = 0;
    virtual void SetIterateIndex(int index) = 0;
};

struct IQuilList : virtual IUnknown {
    ZMR_INTERFACE("{FC6521A4-0571-422B-8C7C-54291AAD9D1D}")
    virtual int GetCount() = 0;
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual com::Ptr<IQuilBaseCore> Get(int index) = 0;
    virtual void Sort() = 0;
    virtual void Delete(int index) = 0;
    virtual int Remove(IUnknown* item) = 0;
    virtual com::Ptr<IQuilBaseCore> GetById(const GUID& id) = 0;
    virtual int IndexOfId(const GUID& id) = 0;
    virtual com::Ptr<IQuilListProxy> CreateProxy() = 0;
    virtual void Renumber() = 0;
    virtual int Add(IUnknown* item) = 0;
    virtual int IndexOfName(const QString& name) = 0;
    virtual int IndexOfNameNoCase(const QString& name) = 0;
    virtual com::Ptr<IQuilBaseCore> FindByName(const QString& name) = 0;
    virtual com::Ptr<IQuilBaseCore> FindByNameNoCase(const QString& name) = 0;
    virtual com::Ptr<IQuilBaseCore> FindByFormattedName(const QString& name) = 0;
    virtual com::Ptr<IQuilBaseCore> FindByFullNameRE(const QString& name) = 0;
    virtual void Clear() = 0;
    virtual void AddList(IQuilList* source) = 0;
    virtual void Assign(IQuilList* source) = 0;
};

// IQuilList and IInterfaceList both name an operation Get, with different results; this bridge
// lets one class offer both.
class TQuilListGetBridge : public virtual IQuilList {
public:
    com::Ptr<IQuilBaseCore> Get(int index) final { return GetBaseCore(index); }

protected:
    virtual com::Ptr<IQuilBaseCore> GetBaseCore(int index) = 0;
};

class TQuilList : public TQuilInterfaceList,
                  public TQuilListGetBridge,
                  public IQuilListSortSupport,
                  public IIterateData,
                  public IQuilBaseCore {
public:
    // Asked for IDispatch, answers a new script proxy of the list from the registered factory.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    // Get on a list answers the item as IQuilBaseCore; IInterfaceList's Get answers its IUnknown.
    using TQuilListGetBridge::Get;

    int GetCount() override { return TQuilInterfaceList::GetCount(); }
    int Add(IUnknown* item) override { return TQuilInterfaceList::Add(item); }
    void Clear() override { TQuilInterfaceList::Clear(); }
    void Delete(int index) override { TQuilInterfaceList::Delete(index); }
    // Removal by object identity: the last occurrence of the object goes.
    int Remove(IUnknown* item) override;

    // Stable bubble sort by ordinal, ascending; the ordinals stay as they are.
    void Sort() override;
    com::Ptr<IQuilBaseCore> GetById(const GUID& id) override;
    int IndexOfId(const GUID& id) override;
    com::Ptr<IQuilListProxy> CreateProxy() override;

    // The item at index k gets ordinal k + 1.
    void Renumber() override;
    int IndexOfName(const QString& name) override;
    // Ignores case by Unicode case folding.
    int IndexOfNameNoCase(const QString& name) override;
    com::Ptr<IQuilBaseCore> FindByName(const QString& name) override;
    com::Ptr<IQuilBaseCore> FindByNameNoCase(const QString& name) override;
    com::Ptr<IQuilBaseCore> FindByFormattedName(const QString& name) override;
    com::Ptr<IQuilBaseCore> FindByFullNameRE(const QString& name) override;
    void AddList(IQuilList* source) override;
    void Assign(IQuilList* source) override;

    bool Move(int curIndex, int newIndex) override;

    QString GetIterateText() override { return FIterateText; }
    void SetIterateText(const QString& text) override { FIterateText = text; }
    int GetIterateIndex() override { return FIterateIndex; }
    void SetIterateIndex(int index) override { FIterateIndex = index; }

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    // A list has no name of its own: always empty, and setting it does nothing.
    QString GetName() override { return QString(); }
    void SetName(const QString&) override {}

protected:
    void* GetInterface(const IID& iid) override;
    com::Ptr<IQuilBaseCore> GetBaseCore(int index) override;

    // The item's IQuilBaseCore; nil for a nil slot; rtl::EIntfCastError when the item lacks it.
    IQuilBaseCore* BaseCoreAt(int index, com::Ptr<IQuilBaseCore>& holder);
    int IndexOfNameWith(const QString& name, Qt::CaseSensitivity cs);

    std::int32_t FOrdinal = 0;
    int FIterateIndex = 0;
    QString FIterateText;
};

// The scripting layer registers the maker of a list's script proxy at start-up; it answers the
// proxy's IDispatch. Without one a list answers E_NOINTERFACE for IDispatch.
using ListProxyFactory = com::Ptr<IDispatch> (*)(IQuilList* list);
void SetListProxyFactory(ListProxyFactory factory);

// The scripting layer registers the reader of an item's script property "FullNameRE"; it answers
// nothing when the item has no such property. Without one FindByFullNameRE finds nothing.
using FullNameREReader = std::optional<QString> (*)(IUnknown* item);
void SetFullNameREReader(FullNameREReader reader);
