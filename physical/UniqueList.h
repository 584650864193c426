#pragma once
// The name-uniqueness lists of the verificators: the first-generation unique list (object type
// 1049) that every verificator owns, its second-generation form that groups each set of objects
// sharing a key into one conflict (object type 1246), and the conflict itself. Their checks come
// with the verification engine; here they exist, are created by type and keep their settings.

#include "model/Base.h"

#include <QString>

struct IUniqueList : virtual IQuilBase {
    ZMR_INTERFACE("{A935BC84-EA5A-4942-9EC8-BAC13E69ADA3}")
    virtual bool GetAddOnlyNotEmptyProperties() = 0;
    virtual void SetAddOnlyNotEmptyProperties(bool value) = 0;
    virtual com::Ptr<IQuilList> GetConflicts() = 0;
    virtual QString GetSortedProperties() = 0;
    virtual void SetSortedProperties(const QString& text) = 0;
};

struct IUniqueConflict : virtual IQuilBase {
    ZMR_INTERFACE("{4ECC6E05-0118-49EC-B57D-351EE0EB0BC3}")
    virtual com::Ptr<IQuilList> GetConflictObjects() = 0;
};

// Script class "UniqueList".
class TUniqueListFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TUniqueListFactory, TBaseFactory, "UniqueList")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUniqueList : public TBase, public virtual IUniqueList {
public:
    TUniqueList(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUniqueListFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUniqueList); }
    std::int32_t GetObjectType() override { return 1049; }
    QString GetObjectTypeName() override { return QStringLiteral("Unique List"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    bool GetAddOnlyNotEmptyProperties() override { return FAddOnlyNotEmptyProperties; }
    void SetAddOnlyNotEmptyProperties(bool value) override { FAddOnlyNotEmptyProperties = value; }
    com::Ptr<IQuilList> GetConflicts() override { return FConflicts; }
    QString GetSortedProperties() override { return FSortedProperties; }
    void SetSortedProperties(const QString& text) override { FSortedProperties = text; }

protected:
    void* GetInterface(const IID& iid) override;

    bool FAddOnlyNotEmptyProperties = false;
    QString FSortedProperties = QStringLiteral("Name");
    com::Ptr<IQuilList> FConflicts;
};

// The second-generation unique list: its conflicts are TUniqueConflict objects it owns.
class TVerUniqueList : public TUniqueList {
public:
    using TUniqueList::TUniqueList;
    std::int64_t GetInstanceSize() override { return sizeof(TVerUniqueList); }
    // Conflicts (1246) only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
};

// Script class "IUniqueConflict".
class TUniqueConflictFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TUniqueConflictFactory, TBaseFactory, "IUniqueConflict")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TUniqueConflict : public TBase, public virtual IUniqueConflict {
public:
    TUniqueConflict(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TUniqueConflictFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TUniqueConflict); }
    std::int32_t GetObjectType() override { return 1246; }
    QString GetObjectTypeName() override { return QStringLiteral("Unique Conflict"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilList> GetConflictObjects() override { return FObjects; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FObjects;
};
