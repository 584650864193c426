#pragma once
// The renamer log of a physical model: per object, the name it had before its first logged rename,
// so that change scripts can refer to the database object by its old name. The model stores it
// through its text form ("Items").
//
// Text form: per entry the name, ";", the id as GUID text and ";". A ";" inside a name is written
// as it is; reading joins the pieces up to the next GUID text into the name.

#include "model/Base.h"
#include "physical/PERIntf.h"

#include <QString>

#include <vector>

// Script class "IPERRenamerLog" (script class name "PER Renamer Log").
class TPERREnamerLogFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPERREnamerLogFactory, TBaseFactory, "IPERRenamerLog")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERRenamerLog : public TBase, public virtual IPERRenamerLog {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERREnamerLogFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERRenamerLog); }
    std::int32_t GetObjectType() override { return PERObjectType::RenamerLog; }
    QString GetObjectTypeName() override { return QStringLiteral("PER Renamer Log"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetItems() override;
    void SetItems(const QString& text) override;
    void Add(const QString& name, const GUID& id) override;
    void Delete(std::int32_t index) override;
    std::int32_t GetCount() override { return static_cast<std::int32_t>(FEntries.size()); }
    QString GetName(std::int32_t index) override;
    void SetName(std::int32_t index, const QString& name) override;
    GUID GetId(std::int32_t index) override;
    void SetId(std::int32_t index, const GUID& id) override;
    std::int32_t IndexOfId(const GUID& id) override;
    std::int32_t DeleteById(const GUID& id) override;

    // IQuilBase's name and id are the log's own.
    QString GetName() override { return TBase::GetName(); }
    void SetName(const QString& name) override { TBase::SetName(name); }
    GUID GetId() override { return TBase::GetId(); }
    void SetId(const GUID& id) override { TBase::SetId(id); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    struct Entry {
        QString Name;
        GUID Id;
    };
    Entry& At(std::int32_t index);

    std::vector<Entry> FEntries;
};
