#pragma once
// The member list of one class definition: members by member id, the properties by property
// index, the dynamic properties by dynamic index, and a sorted name index for large classes.

#include "core/NamedList.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOProperty.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// Properties by property index; a deleted property leaves a nil slot.
struct IQuilAOPropertyList : virtual IInterfaceList {
    ZMR_INTERFACE("{44072F9F-3360-4503-9225-18249AAA40A4}")
    // Ignores the case of a to z; the property of the name with the highest index; -1 when absent.
    virtual int IndexOfName(const QByteArray& name) = 0;
};

class TPropertyList : public TNamedList, public IQuilAOPropertyList {
public:
    int IndexOfName(const QByteArray& name) override;

protected:
    void* GetInterface(const IID& iid) override;
};

struct IMemberNameIndex : virtual IUnknown {
    ZMR_INTERFACE("{6AE043F9-0DE1-4E03-A131-2B93304C967B}")
    virtual void BuildNameIndex() = 0;
    virtual bool IsNameIndexed() = 0;
    // The highest member id with the upper-case name; -1 when no member has it.
    virtual int FindInNameIndex(const QString& upperName) = 0;
};

struct IMemberList : virtual IInterfaceList {
    ZMR_INTERFACE("{1887C4C8-4993-4706-B46F-112795DA4B82}")
    virtual void ReleaseOwner() = 0;
    // Binds the member to the owner, then Add.
    virtual int AddMember(IQuilAOMember* member) = 0;
    // A property goes through AddProperty; any other member is appended. Answers the member id.
    virtual int Add(IQuilAOMember* member) = 0;
    virtual com::Ptr<IQuilAOProperty> NewProperty() = 0;
    virtual int AddProperty(IQuilAOProperty* property) = 0;
    // Puts the property in place of the member of its name, keeping member id and property index;
    // logs and changes nothing when the class has no member of the name.
    virtual void OverrideProperty(IQuilAOProperty* property) = 0;
    virtual com::Ptr<IQuilAOProcedure> NewProcedure() = 0;
    virtual com::Ptr<IQuilAOFunction> NewFunction() = 0;
    virtual com::Ptr<IQuilAOExtProperty> NewExtProperty() = 0;
    virtual com::Ptr<IQuilAOExtProcedure> NewExtProcedure() = 0;
    virtual com::Ptr<IQuilAOExtFunction> NewExtFunction() = 0;
    // The first member with the identity; -1 when none.
    virtual int IndexOfId(const GUID& id) = 0;
    virtual com::Ptr<IQuilAOPropertyList> GetPropertyList() = 0;
    virtual com::Ptr<IQuilAOMember> GetMember(int index) = 0;
    virtual com::Ptr<IInterfaceList> GetDynamicList() = 0;
    // Raises the list's bounds error outside the property list; nil for a deleted property.
    virtual com::Ptr<IQuilAOProperty> GetProperty(int propertyIndex) = 0;
    virtual void PutMember(int index, IQuilAOMember* member) = 0;
    // The member ids of the members of the name (letters a to z in any case), highest first.
    virtual QVarLengthArray<int, 4> MemberIdsOfName(const QString& name);
    // Changes with every change of the members or their ids and is never the same for two lists;
    // 0 for a list that does not follow its changes.
    virtual std::uint64_t GetLookupGeneration() { return 0; }
};

// The sorted name index's entry: an upper-case member name and the highest member id of the name.
struct TMemeberRec {
    QString Name;
    int MemberIndex = 0;
};

// The name index, once built, follows every change of the list and every renamed member, so a
// member added or renamed later is found as well.
class TMemberList : public TNamedList, public IMemberNameIndex, public IMemberList {
public:
    explicit TMemberList(IAbstractQuilAOClassDef* owner);

    void ReleaseOwner() override { FOwner = nullptr; }
    int AddMember(IQuilAOMember* member) override;
    int Add(IQuilAOMember* member) override;
    // A member given as IUnknown takes the same road as one given as member.
    int Add(IUnknown* item) override;
    com::Ptr<IQuilAOProperty> NewProperty() override;
    int AddProperty(IQuilAOProperty* property) override;
    void OverrideProperty(IQuilAOProperty* property) override;
    com::Ptr<IQuilAOProcedure> NewProcedure() override;
    com::Ptr<IQuilAOFunction> NewFunction() override;
    com::Ptr<IQuilAOExtProperty> NewExtProperty() override;
    com::Ptr<IQuilAOExtProcedure> NewExtProcedure() override;
    com::Ptr<IQuilAOExtFunction> NewExtFunction() override;
    int IndexOfId(const GUID& id) override;
    com::Ptr<IQuilAOPropertyList> GetPropertyList() override { return FProperties; }
    com::Ptr<IQuilAOMember> GetMember(int index) override;
    com::Ptr<IInterfaceList> GetDynamicList() override { return FDynamicProperties; }
    com::Ptr<IQuilAOProperty> GetProperty(int propertyIndex) override;
    void PutMember(int index, IQuilAOMember* member) override;

    // A deleted property leaves nil slots in the property and dynamic lists, so the other indexes
    // stay valid; later member ids shift down by one.
    void Delete(int index) override;
    // Every member and property drops its class definition and its references first.
    void Clear() override;
    void Insert(int index, IUnknown* item) override;
    void Put(int index, IUnknown* item) override;
    void Exchange(int index1, int index2) override;
    void SetCount(int count) override;

    // Keeps the look-ups current after a member of the list changed its name.
    void MemberRenamed(IQuilAOMember* member);

    // The answer for a name is kept until the list changes; safe to ask from any thread.
    QVarLengthArray<int, 4> MemberIdsOfName(const QString& name) override;
    std::uint64_t GetLookupGeneration() override { return FLookupGeneration.load(); }

    void BuildNameIndex() override;
    bool IsNameIndexed() override { return FIsIndexed; }
    int FindInNameIndex(const QString& upperName) override;
    const std::vector<TMemeberRec>& NameIndex() const { return FNameIndex; }

    TPropertyList& Properties() const { return *FProperties; }

protected:
    void* GetInterface(const IID& iid) override;
    // The owner as class definition of new members.
    IAbstractQuilAOClassDef* Owner() const { return FOwner.get(); }
    // Appends the member without the property bookkeeping; keeps the name index.
    int Append(IQuilAOMember* member);
    // The index after a change of the member ids; nothing while the list is not indexed.
    void RefreshNameIndex();
    // Every change of the members or their ids drops the kept answers of MemberIdsOfName.
    void ForgetNameLookups();

    com::Ptr<IAbstractQuilAOClassDef> FOwner;
    com::Ptr<TPropertyList> FProperties;
    std::vector<TMemeberRec> FNameIndex;
    bool FIsIndexed = false;
    com::Ptr<TQuilInterfaceList> FDynamicProperties;
    std::mutex FLookupLock;
    QHash<QString, QVarLengthArray<int, 4>> FLookups;
    std::atomic<std::uint64_t> FLookupGeneration;
};
