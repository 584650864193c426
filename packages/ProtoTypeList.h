#pragma once
// The package manager's prototypes: which model-definition class builds models of an object type.
// Look-up goes from the first record on, so the first record of a type wins.

#include "core/QuilInterfacedList.h"

#include <QString>

#include <cstdint>

struct TBaseClass;

// A model-definition class with its class-level answers. Empty answers are those of the plain
// model definition: no kind caption, one definition per kind.
struct TModelDefClass {
    const TBaseClass* Class = nullptr;
    QString (*GetKindCaption)() = nullptr;
    // False for kinds with one definition per platform and version.
    bool (*IsSingleDefinitionKind)() = nullptr;
};

// The writing side.
struct IProtoTypeListS : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{77409AB3-8162-4ECD-970D-3EDC9D0D43E0}")
    virtual void Add(std::int32_t objectType, const TModelDefClass* modelDefClass) = 0;
    // Nil when the type is not registered.
    virtual const TModelDefClass* FindClass(std::int32_t objectType) = 0;
};

// The reading side; the count is the list's.
struct IProtoTypeList : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{48871E0D-A26D-4556-91E9-7D04255F13C9}")
    virtual std::int32_t GetObjectType(int index) = 0;
    virtual QString GetCaption(int index) = 0;
    // Empty when the type is not registered.
    virtual QString FindCaption(std::int32_t objectType) = 0;
    virtual bool IsSingleDefinitionKind(int index) = 0;
};

class TProtoTypeList : public TQuilInterfacedList, public IProtoTypeList, public IProtoTypeListS {
public:
    ~TProtoTypeList() override;

    int GetCount() override { return TQuilInterfacedList::GetCount(); }
    void Clear() override { TQuilInterfacedList::Clear(); }
    void Delete(int index) override { TQuilInterfacedList::Delete(index); }
    void Exchange(int index1, int index2) override { TQuilInterfacedList::Exchange(index1, index2); }

    void Add(std::int32_t objectType, const TModelDefClass* modelDefClass) override;
    const TModelDefClass* FindClass(std::int32_t objectType) override;
    // An index outside the list raises the list's index error.
    std::int32_t GetObjectType(int index) override;
    QString GetCaption(int index) override;
    QString FindCaption(std::int32_t objectType) override;
    bool IsSingleDefinitionKind(int index) override;

protected:
    void* GetInterface(const IID& iid) override;
    void ItemDeleted(void* item) override;

private:
    struct TRecord {
        std::int32_t ObjectType;
        const TModelDefClass* Class;
    };
    const TRecord& RecordAt(int index) const;
    const TRecord* Find(std::int32_t objectType) const;
};

QString KindCaptionOf(const TModelDefClass* modelDefClass);
bool IsSingleDefinitionKindOf(const TModelDefClass* modelDefClass);
