#pragma once
// The bases of the logical classes. TLERBase and TLERLinkObject give every logical object its
// verification call support (the script function that verifies objects of the class, answered by
// GetVerifyFunctionName); TLERBase also keeps the OnlyLogical flag. TLERBase2 and
// TLERLinkObjectCapNamSynchronized give an object a caption which its name follows while the two
// are equal (or the name is empty), without the naming-convention processing of physical captions.
//
// Entities, attributes, keys, inheritances, domains, rules and defaults derive from TLERBase2; the
// items of keys and rules from TLERBase; the inheritance links from TLERLinkObject; relationships
// from TLERLinkObjectCapNamSynchronized.

#include "logical/LERIntf.h"
#include "model/CallSupport.h"
#include "model/LinkObject.h"
#include "model/ModelGenerableObject.h"

#include <cstdint>
#include <vector>

// Script class "LERBase", caption "LER Base".
class TLERBaseFactory : public TModelGenerableObjectFactory {
    ZMR_QUILAO_FACTORY(TLERBaseFactory, TModelGenerableObjectFactory, "LERBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERBase : public TModelGenerableObject,
                 public virtual IVerificationCallSupportOwner,
                 public virtual ILERBase {
public:
    TLERBase(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERBaseFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERBase); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    bool GetOnlyLogical() override { return FOnlyLogical; }
    void SetOnlyLogical(bool value) override { FOnlyLogical = value; }
    // OnlyLogical false, then the base defaults.
    void ApplyDefaultValues() override;

    // --- IVerificationCallSupportOwner ---
    // Makes the verification call support, replacing an earlier one.
    void CreateCallSupport() override;
    // Empty: objects of the class are not verified by script.
    QString GetVerifyFunctionName() override { return QString(); }

protected:
    void* GetInterface(const IID& iid) override;
    // IVerificationSupport is answered by the call-support object.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

    com::Ptr<IVerificationSupport> FVerification;
    bool FOnlyLogical = false;
};

class TLERBase2 : public TLERBase {
public:
    using TLERBase::TLERBase;
    std::int64_t GetInstanceSize() override { return sizeof(TLERBase2); }

    // The caption; empty for an object that does not offer captions.
    QString GetCaption() override;
    // Renames the object first when its name is empty or equal to the caption (exact comparison),
    // then stores the caption. Objects without captions ignore it.
    void SetCaption(const QString& caption) override;
    // Only when the caption is empty: the owner's generated name becomes caption (and name, when
    // that was empty). Objects without captions are named as generable objects are.
    void AssignDefaultName() override;

protected:
    void* GetInterface(const IID& iid) override;
    // Every logical class of this branch offers captions.
    virtual bool OffersCaption() const { return true; }
};

// Script class "LERLinkObjectFactory", caption "Link Object".
class TLERLinkObjectFactory : public TLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TLERLinkObjectFactory, TLinkObjectFactory, "LERLinkObjectFactory")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERLinkObject : public TLinkObject,
                       public virtual IVerificationCallSupportOwner,
                       public virtual ILERLinkObject {
public:
    TLERLinkObject(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERLinkObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERLinkObject); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    void CreateCallSupport() override;
    QString GetVerifyFunctionName() override { return QString(); }

protected:
    void* GetInterface(const IID& iid) override;
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

    com::Ptr<IVerificationSupport> FVerification;
};

class TLERLinkObjectCapNamSynchronized : public TLERLinkObject {
public:
    using TLERLinkObject::TLERLinkObject;
    std::int64_t GetInstanceSize() override { return sizeof(TLERLinkObjectCapNamSynchronized); }

    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override;
    // A new caption from the owner every time, whatever the current one; the name follows when it
    // was empty or equal to the old caption.
    void AssignDefaultName() override;

protected:
    void* GetInterface(const IID& iid) override;
};

// The caption's text part followed by the name's trailing number (left out when it is 0): the
// copies of entities, attributes and relationships take it with their new numbered names.
QString CaptionWithNameNumber(const QString& name, const QString& caption);
// The object's id; the null GUID for nil.
GUID IdOrNull(IQuilBase* object);
// When first is not nil, second links first, then first links second.
void LinkBothWays(IQuilBase* first, IQuilBase* second);

// A new named object list, registered in the given list of lists (an object's owned or not-owned
// lists).
com::Ptr<IQuilList> NewLERList(IQuilList* listOfLists, const QString& name);
// Empties target and fills it with the items of the list, in order (the same objects, not copies);
// nothing when either is missing or both are the same list.
void RefillList(IQuilList* target, IQuilList* items);
// One list of an object's that takes the linked objects of one object type.
struct TTypedList {
    std::int32_t ObjectType;
    IQuilList* List;
};
// Adds the object to (add) or removes it from the list for its object type; false when none of the
// lists is for its type.
bool FileByType(IQuilBase* object, const std::vector<TTypedList>& lists, bool add);
// Entry index of a list of single objects (owned or not-owned entries); nil when the entry is empty
// or beyond the list.
com::Ptr<IUnknown> SlotOf(IQuilList* entries, int index);
void PutSlot(IQuilList* entries, int index, IUnknown* object);
// Hands a new child to the object index of its model (nothing outside a model).
void RegisterInModel(IQuilBase* child);
// The undo history of the object's root; nil without one.
com::Ptr<IHistoryManager> HistoryOf(IQuilBase* object);
// The object's model as a logical model; nil outside one.
com::Ptr<ILERModel> LERModelOf(IQuilBase* object);
