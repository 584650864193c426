#pragma once
// What key items and index items share: the column they stand for (their name is its name), the
// sort direction, and the foreign keys that relationships pair with them.

#include "model/QuilWrapper.h"
#include "physical/PERBase.h"

class TPERKeyRelationItem : public TPERBase,
                            public virtual IQuilItemSortSupports,
                            public virtual IQuilWrapper,
                            public virtual IPERKeyRelationItem {
public:
    TPERKeyRelationItem(IQuilBase* owner, const QByteArray& scriptClassName, const QString& foreignKeysName);

    std::int64_t GetInstanceSize() override { return sizeof(TPERKeyRelationItem); }
    QString GetName() override;
    void ApplyDefaultValues() override;
    void ClearReferenceLists() override;
    // The column files the item again, and the item files the foreign keys paired with it (only
    // those, not every foreign key of its key's relationships).
    void RestoreBackLinks() override;

    bool GetSortDescending() override { return FSortDescending; }
    void SetSortDescending(bool value) override { FSortDescending = value; }
    com::Ptr<IQuilBase> GetWrappedObject() override;
    void SetWrappedObject(IQuilBase* object) override;
    com::Ptr<IPERAttribute> GetAttribute() override;
    void SetAttribute(IPERAttribute* attribute) override;
    com::Ptr<IQuilList> GetForeignKeys() override { return FForeignKeys; }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;

protected:
    void* GetInterface(const IID& iid) override;
    // The item's key or index, through its owner.
    com::Ptr<IPERKeyRelation> OwningKey();

    com::Ptr<IQuilList> FForeignKeys;
    bool FSortDescending = false;
};

// The check of keys and indexes that no column stands twice among their items.
bool HasDuplicateItems(IQuilList* items);
// An error of an ownership check: shown in a box (a warning or an error) and raised with code 1024,
// so that the caller learns of it too.
[[noreturn]] void RaiseOwnershipError(const QString& text, bool warning);
