#pragma once
// A working set (object type 1080): objects an operation (verification, the Excel and CSV
// exchange) leaves out, by reference and by object type. Every model keeps the standard ones.

#include "model/Base.h"

#include <cstdint>
#include <vector>

struct IWorkingSet : virtual IQuilBase {
    ZMR_INTERFACE("{22EC6C31-3003-526C-8AB5-824ED4735891}") // the name-based GUID of "IWorkingSet"
    // 0 is never added; adding does not look for duplicates.
    virtual void AddIgnoredObjectType(std::int32_t objectType) = 0;
    virtual void RemoveIgnoredObjectType(std::int32_t objectType) = 0;
    virtual std::int32_t IgnoredObjectTypeCount() = 0;
    virtual std::int32_t IgnoredObjectType(std::int32_t index) = 0;
    virtual bool IsIgnoredObjectType(std::int32_t objectType) = 0;
    // Whether the set takes the object at all: the object or one of its owners is a model.
    virtual bool IsInModel(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilList> GetIgnoreList() = 0;
    // Its type is ignored or the ignore list holds it.
    virtual bool IsIgnored(IQuilBase* object) = 0;
};

// Script class "WorkingSet" (script class name "Working Set").
class TWorkingSetFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TWorkingSetFactory, TBaseFactory, "WorkingSet")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkingSet : public TBase, public virtual IWorkingSet {
public:
    TWorkingSet(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkingSetFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkingSet); }
    std::int32_t GetObjectType() override { return 1080; }
    QString GetObjectTypeName() override { return QStringLiteral("Working Set"); }
    QString GetDefaultObjectName() override { return QStringLiteral("WorkingSet"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    void AddIgnoredObjectType(std::int32_t objectType) override;
    void RemoveIgnoredObjectType(std::int32_t objectType) override;
    std::int32_t IgnoredObjectTypeCount() override { return static_cast<std::int32_t>(FIgnoredTypes.size()); }
    std::int32_t IgnoredObjectType(std::int32_t index) override;
    bool IsIgnoredObjectType(std::int32_t objectType) override;
    bool IsInModel(IQuilBase* object) override;
    com::Ptr<IQuilList> GetIgnoreList() override { return FIgnoreList; }
    bool IsIgnored(IQuilBase* object) override;

    void CopyAllProperties(IQuilBase* source) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // The ignored types as "IgnoreClasses" with one "IgnoreClasse" (attribute "OT") each.
    void SaveExtraData(IUnknown* writer) override;
    void LoadExtraData(IUnknown* reader) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::vector<std::int32_t> FIgnoredTypes;
    com::Ptr<IQuilList> FIgnoreList;
};
