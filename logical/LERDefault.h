#pragma once
// A default of the logical model (object type 4010): a named code text ("SQL") that attributes and
// domains refer to; it lists them, and they drop it when it goes.

#include "logical/LERBase.h"
#include "model/Category.h"

// Script class "LERDefault", caption "Default".
class TLERDefaultFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERDefaultFactory, TLERBaseFactory, "LERDefault")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERDefault : public TLERBase2, public virtual ILERDefault, public virtual IToDoItemsHolder {
public:
    TLERDefault(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERDefaultFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERDefault); }
    std::int32_t GetObjectType() override { return LERObjectType::Default; }
    QString GetObjectTypeName() override { return QStringLiteral("Default"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Default"); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // The base copy and the to-do items; the attributes and domains stay.
    void CopyAllProperties(IQuilBase* source) override;
    // One undo step with the references it clears.
    void Remove(IQuilBase* sender) override;

    QString GetCode() override { return FCode; }
    void SetCode(const QString& code) override { FCode = code; }
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The lists that take linked objects, by object type.
    std::vector<TTypedList> LinkedLists();

    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FToDoItems;
    QString FCode;
};
