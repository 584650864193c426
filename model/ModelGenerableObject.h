#pragma once
// Model objects that generation, verification and naming conventions work on: a caption beside the
// name, the naming-convention data (ignore flag, offset and length of the part of the name that the
// convention derives from the caption) and a verification state.
//
// Only classes that take part in naming conventions offer ICaptionSupport and
// INamingConventionSupport to QueryInterface; they say so by overriding OffersCaptionNC:
//
//     class TPEREntity : public TModelGenerableObject {
//     protected:
//         bool OffersCaptionNC() const override { return true; }
//     };
//
// Without them an object keeps no caption, and its naming-convention data is neither shown to
// scripts nor stored.

#include "model/ModelObject.h"
#include "model/NamingConvention.h"

#include <QString>

#include <cstdint>

struct IVerificationObject : virtual IUnknown {
    ZMR_INTERFACE("{CA407ACC-828C-4E4F-AF14-D07A2F8C12A4}")
    virtual std::int32_t GetVerifyState() = 0;
    virtual void SetVerifyState(std::int32_t state) = 0;
};

// A marker of generable model objects.
struct IModelGenerableObject : virtual IUnknown {
    ZMR_INTERFACE("{5B32693A-B2D5-45C1-A5B0-D821DED79366}")
};

// Script class "ModelGenerableObject": the naming-convention data and the verification state.
class TModelGenerableObjectFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TModelGenerableObjectFactory, TModelObjectFactory, "ModelGenerableObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TModelGenerableObject : public TModelObject,
                              public virtual IVerificationObject,
                              public virtual IModelGenerableObject,
                              public virtual ICaptionSupport,
                              public virtual INamingConventionSupport {
public:
    using TModelObject::TModelObject;

    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TModelGenerableObjectClassDef::StaticClass();
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelGenerableObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TModelGenerableObject); }

    // Emptying the name also clears RNOffset.
    void SetName(const QString& name) override;
    // With captions: a new object is named through its caption (and the model's convention).
    void AssignDefaultName() override;
    // Also resets the verification state.
    void ApplyDefaultValues() override;
    // Without naming-convention support "IgnoreNC", "RNOffset" and "RNLength" are not stored.
    bool IsStoredProperty(IQuilAOProperty* property) override;

    // Plain stores: no history record, no notification.
    void SetIgnoreNC(bool ignore) override { FIgnoreNC = ignore; }
    void SetRNOffset(std::int32_t offset) override { FRNOffset = offset; }
    void SetRNLength(std::int32_t length) override { FRNLength = length; }
    bool GetIgnoreNC() override { return FIgnoreNC; }
    std::int32_t GetRNOffset() override { return FRNOffset; }
    std::int32_t GetRNLength() override { return FRNLength; }

    std::int32_t GetVerifyState() override { return FVerifyState; }
    void SetVerifyState(std::int32_t state) override { FVerifyState = state; }

    // The caption; empty for objects without captions.
    QString GetCaption() override;
    // Stores the caption and keeps the name in step: without a convention the name follows when it
    // is empty or equal to the old caption; with one the convention renames the object when the name
    // follows the old caption. Objects without captions ignore it.
    void SetCaption(const QString& caption) override;
    // Stores the caption as it is, without touching the name.
    void SetCaptionValue(const QString& caption) { FCaption = caption; }
    // Whether the object offers both ICaptionSupport and INamingConventionSupport.
    bool SupportsCaptionNC();

protected:
    void* GetInterface(const IID& iid) override;
    // Classes that take part in naming conventions answer true.
    virtual bool OffersCaptionNC() const { return false; }

    std::int32_t FVerifyState = 0;
    bool FIgnoreNC = false;
    std::int32_t FRNOffset = 0;
    std::int32_t FRNLength = 0;
    QString FCaption;

private:
    // The synchronizer of this object under its model's convention; nil without a convention.
    com::Ptr<INCCaptionNameSynchronizer> Synchronizer();
};
