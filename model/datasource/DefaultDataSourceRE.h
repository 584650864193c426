#pragma once
// A model reverse-engineered from a database connection, and its ERD-import variant. The data
// source holds its own copy of the connection (the alias), which never carries the connection's
// password: the password stays with the reverse-engineering manager's alias and its protected store,
// so a model file neither stores one nor hands one back when it is read.

#include "model/datasource/DefaultDataSource.h"

struct IREAlias;

struct IDefaultDataSourceRE : virtual IDefaultDataSource {
    ZMR_INTERFACE("{4E549581-1DC7-4BBF-9359-618B57A242EC}")
    virtual GUID GetOriginAliasID() = 0;
    virtual void SetOriginAliasID(const GUID& id) = 0;
    virtual com::Ptr<IREAlias> GetAlias() = 0;
    // Holds the alias itself when this data source owns it, else a copy of it made here; either way
    // without a password. Nil lets the held alias go.
    virtual void SetAlias(IUnknown* alias) = 0;
};

struct IDefaultDataSourceImportERD : virtual IDefaultDataSourceRE {
    ZMR_INTERFACE("{475F9F33-5131-4B83-B6CF-4E8709697243}")
    virtual QString GetERDFileName() = 0;
    virtual void SetERDFileName(const QString& fileName) = 0;
};

class TDefaultDataSourceREFactory : public TDefaultDataSourceFactory {
    ZMR_QUILAO_FACTORY(TDefaultDataSourceREFactory, TDefaultDataSourceFactory, "IDefaultDataSourceRE")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDefaultDataSourceRE : public TDefaultDataSource, public virtual IDefaultDataSourceRE {
public:
    TDefaultDataSourceRE(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultDataSourceREFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultDataSourceRE); }
    std::int32_t GetObjectType() override { return DefaultDataSourceType::RE; }

    QString GetDescription() override;
    GUID GetOriginAliasID() override { return FOriginAliasID; }
    void SetOriginAliasID(const GUID& id) override { FOriginAliasID = id; }
    com::Ptr<IREAlias> GetAlias() override;
    void SetAlias(IUnknown* alias) override;

    // Only the alias (7503) can be created here; any other type raises.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void ConsolidateReferences() override;
    // A password set on the held alias after it was taken is dropped before writing.
    void BeforeSave() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    void PutAlias(IQuilBase* alias);

    GUID FOriginAliasID;
    // The alias lives in this entry of the owned objects, so the tree operations reach it.
    int FAliasSlot = -1;
};

class TDefaultDataSourceImportERDFactory : public TDefaultDataSourceREFactory {
    ZMR_QUILAO_FACTORY(TDefaultDataSourceImportERDFactory, TDefaultDataSourceREFactory,
                       "DefaultDataSourceImportERD")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TDefaultDataSourceImportERD : public TDefaultDataSourceRE, public virtual IDefaultDataSourceImportERD {
public:
    using TDefaultDataSourceRE::TDefaultDataSourceRE;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TDefaultDataSourceImportERDFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TDefaultDataSourceImportERD); }
    std::int32_t GetObjectType() override { return DefaultDataSourceType::ImportERD; }

    // The reverse-engineering lines, a line break and the quoted ERD file name.
    QString GetDescription() override;
    QString GetERDFileName() override { return FERDFileName; }
    void SetERDFileName(const QString& fileName) override { FERDFileName = fileName; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FERDFileName;
};
