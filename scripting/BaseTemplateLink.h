#pragma once
// One end of an association between two base templates. The two ends of an association point at
// each other and each at its own template; `ReleaseReferences` cuts those references so the
// templates can go.

#include "core/QuilInterfacedObject.h"

#include <QByteArray>

#include <cstdint>

struct IBaseTemplate;

struct IBaseTemplateLink : virtual IUnknown {
    ZMR_INTERFACE("{E5886DBA-6306-4AE1-ABF4-72CEE1043E43}")
    // The class at the other end holds many objects of this end's class (a list property).
    virtual bool GetMany() = 0;
    virtual void SetMany(bool value) = 0;
    // The role of this end: the property of the other end's class that holds this end's objects.
    virtual QByteArray GetPropertyName() = 0;
    virtual void SetPropertyName(const QByteArray& value) = 0;
    virtual bool GetFlag1() = 0;
    virtual void SetFlag1(bool value) = 0;
    // The class at this end owns the objects at the other end.
    virtual bool GetOwned() = 0;
    virtual void SetOwned(bool value) = 0;
    virtual bool GetFlag2() = 0;
    virtual void SetFlag2(bool value) = 0;
    virtual com::Ptr<IBaseTemplateLink> GetOpposite() = 0;
    virtual void SetOpposite(IBaseTemplateLink* value) = 0;
    virtual bool GetFromPackage() = 0;
    virtual void SetFromPackage(bool value) = 0;
    virtual GUID GetAssociationId() = 0;
    virtual void SetAssociationId(const GUID& value) = 0;
    virtual bool GetFlag3() = 0;
    virtual void SetFlag3(bool value) = 0;
    // Model objects create the list properties of external associations at run time.
    virtual bool GetExternal() = 0;
    virtual void SetExternal(bool value) = 0;
    virtual std::int32_t GetSerial() = 0;
    virtual void SetSerial(std::int32_t value) = 0;
    // The template at the other end; none once the references are released.
    virtual com::Ptr<IBaseTemplate> GetTargetTemplate() = 0;
    virtual com::Ptr<IBaseTemplate> GetTemplate() = 0;
    // The property of this end's class that holds the objects at the other end.
    virtual QByteArray GetTargetPropertyName() = 0;
};

struct IBaseTemplateLinkInternal : virtual IUnknown {
    ZMR_INTERFACE("{F9899472-C70A-4E0C-A21B-E09690C402BA}")
    // Drops the opposite end and the template.
    virtual void ReleaseReferences() = 0;
};

class TBaseTemplateLink : public TQuilInterfacedObject,
                          public IBaseTemplateLink,
                          public IBaseTemplateLinkInternal {
public:
    TBaseTemplateLink(IBaseTemplate* owner, std::int32_t serial);
    ~TBaseTemplateLink() override;

    bool GetMany() override { return FMany; }
    void SetMany(bool value) override { FMany = value; }
    QByteArray GetPropertyName() override { return FPropertyName; }
    void SetPropertyName(const QByteArray& value) override { FPropertyName = value; }
    bool GetFlag1() override { return FFlag1; }
    void SetFlag1(bool value) override { FFlag1 = value; }
    bool GetOwned() override { return FOwned; }
    void SetOwned(bool value) override { FOwned = value; }
    bool GetFlag2() override { return FFlag2; }
    void SetFlag2(bool value) override { FFlag2 = value; }
    com::Ptr<IBaseTemplateLink> GetOpposite() override { return FOpposite; }
    void SetOpposite(IBaseTemplateLink* value) override;
    bool GetFromPackage() override { return FFromPackage; }
    void SetFromPackage(bool value) override { FFromPackage = value; }
    GUID GetAssociationId() override { return FAssociationId; }
    void SetAssociationId(const GUID& value) override { FAssociationId = value; }
    bool GetFlag3() override { return FFlag3; }
    void SetFlag3(bool value) override { FFlag3 = value; }
    bool GetExternal() override { return FExternal; }
    void SetExternal(bool value) override { FExternal = value; }
    std::int32_t GetSerial() override { return FSerial; }
    void SetSerial(std::int32_t value) override { FSerial = value; }
    com::Ptr<IBaseTemplate> GetTargetTemplate() override;
    com::Ptr<IBaseTemplate> GetTemplate() override;
    QByteArray GetTargetPropertyName() override;

    void ReleaseReferences() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IBaseTemplateLink> FOpposite;
    com::Ptr<IBaseTemplate> FTemplate;
    bool FOwned = false;
    bool FMany = false;
    QByteArray FPropertyName;
    bool FFlag1 = false;
    bool FFlag2 = false;
    bool FFromPackage = false;
    GUID FAssociationId;
    bool FFlag3 = false;
    bool FExternal = false;
    std::int32_t FSerial = 0;
};
