#pragma once
// Selections of object types and properties (object type 118): per scripting class (a class
// container, 119) the chosen properties (120), each with an optional extension value such as
// "Create" or "Drop and Create". Operations such as DDL generation hold one as their working
// selection; names compare exactly.

#include "model/ModelBase.h"
#include "model/report/ReportIntf.h"

#include <QString>

class TSelectedOTPsPropertyFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TSelectedOTPsPropertyFactory, TBaseFactory, "SelectedOTPsProperty")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TSelectedOTPsProperty : public TModelBase, public virtual ISelectedOTPsProperty {
public:
    using TModelBase::TModelBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSelectedOTPsPropertyFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TSelectedOTPsProperty); }
    std::int32_t GetObjectType() override { return 120; }
    QString GetObjectTypeName() override { return QStringLiteral("Selected OTPs Property"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    bool CanRecordHistory() override { return false; }

    QString GetName() override { return TModelBase::GetName(); }
    QString GetValue() override { return ExtensionValue; }
    void SetValue(const QString& value) override { ExtensionValue = value; }
    void Remove() override;

    QString ExtensionValue;

protected:
    void* GetInterface(const IID& iid) override;
};

class TSelectedOTPsClassContainerFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TSelectedOTPsClassContainerFactory, TBaseFactory, "SelectedOTPsClassContainer")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The interface's GetPropertyCount counts the entries; the scripting object's own one (its script
// properties, which the release and the file writer walk) must stay apart from it.
class TSelectedOTPsEntryCount : public virtual ISelectedOTPsClassContainer {
public:
    int GetPropertyCount() override { return GetEntryCount(); }
    virtual int GetEntryCount() = 0;
};

class TSelectedOTPsClassContainer : public TModelBase, public TSelectedOTPsEntryCount {
public:
    TSelectedOTPsClassContainer(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSelectedOTPsClassContainerFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TSelectedOTPsClassContainer); }
    std::int32_t GetObjectType() override { return 119; }
    QString GetObjectTypeName() override { return QStringLiteral("Selected OTPs Class Container"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    bool CanRecordHistory() override { return false; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    QString GetName() override { return TModelBase::GetName(); }
    int GetEntryCount() override { return FProperties->GetCount(); }
    com::Ptr<ISelectedOTPsProperty> GetProperty(int index) override;
    com::Ptr<IQuilList> GetProperties() { return FProperties; }
    // The entry of the name, made when missing.
    com::Ptr<ISelectedOTPsProperty> FindOrCreateProperty(const QString& name);

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FProperties;
};

class TSelectedOTPsFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TSelectedOTPsFactory, TBaseFactory, "SelectedOTPs")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TSelectedOTPs : public TModelBase, public virtual ISelectedOTPs {
public:
    TSelectedOTPs(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSelectedOTPsFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TSelectedOTPs); }
    std::int32_t GetObjectType() override { return 118; }
    QString GetObjectTypeName() override { return QStringLiteral("Selected OTPs"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    bool CanRecordHistory() override { return false; }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    int GetClassCount() override { return FClassContainers->GetCount(); }
    com::Ptr<ISelectedOTPsClassContainer> GetClassContainer(int index) override;
    com::Ptr<IQuilList> GetClassContainers() { return FClassContainers; }
    // The container of the class name, made when missing.
    TSelectedOTPsClassContainer* FindOrCreateClassContainer(const QString& className);
    // The entry of the class and property; nil when either is missing.
    com::Ptr<ISelectedOTPsProperty> FindProperty(const QString& className, const QString& propertyName);
    // A system selection is never the default.
    bool GetIsDefault() const { return IsDefault && !IsSystem; }

    QString Category;
    bool IsDefault = false;
    bool IsSystem = false;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FClassContainers;
};
