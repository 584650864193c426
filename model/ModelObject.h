#pragma once
// Model objects that can come from (or go to) the gallery of reusable model fragments: the three
// gallery ids say which gallery, which gallery item and which object of that item an object was
// made from. All three are the null GUID on a new object.

#include "model/ModelBase.h"

struct IGalleryObject : virtual IUnknown {
    ZMR_INTERFACE("{0FC2C04A-F87D-40AB-B136-7D38ADD3A74A}")
    virtual void SetGalleryItemID(const GUID& id) = 0;
    virtual GUID GetGalleryItemID() = 0;
    virtual void SetGalleryID(const GUID& id) = 0;
    virtual GUID GetGalleryID() = 0;
    virtual void SetGalleryObjectID(const GUID& id) = 0;
    virtual GUID GetGalleryObjectID() = 0;
};

// A marker of model objects. The system's id "{D4B8C7EB-FCC4-4VUZ-83F9-8E52C650D90D}" is not GUID
// text; this is its name-based GUID.
struct IModelObject : virtual IUnknown {
    ZMR_INTERFACE("{8BF71364-8844-5994-BB75-471B874B6CAE}")
};

// Script class "ModelObject": the gallery ids as GUID texts.
class TModelObjectFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TModelObjectFactory, TBaseFactory, "ModelObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TModelObject : public TModelBase, public virtual IGalleryObject, public virtual IModelObject {
public:
    using TModelBase::TModelBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TModelObject); }

    void SetGalleryItemID(const GUID& id) override { FGalleryItemID = id; }
    GUID GetGalleryItemID() override { return FGalleryItemID; }
    void SetGalleryID(const GUID& id) override { FGalleryID = id; }
    GUID GetGalleryID() override { return FGalleryID; }
    void SetGalleryObjectID(const GUID& id) override { FGalleryObjectID = id; }
    GUID GetGalleryObjectID() override { return FGalleryObjectID; }

protected:
    void* GetInterface(const IID& iid) override;

    GUID FGalleryID;
    GUID FGalleryItemID;
    GUID FGalleryObjectID;
};
