#pragma once
// A view relationship (object type 2036): links a view (O2) to a table or view it selects from
// (O1), lists the view's columns that come through it and holds the alias under which the view's
// query names the source.

#include "model/Category.h"
#include "model/CopyManagerIntf.h"
#include "physical/PERLinkObject.h"
#include "physical/PERReferences.h"
#include "physical/PERViewIntf.h"

// Script class "PERRelationView" (script class name "View Relationship").
class TPERRelationViewFactory : public TPERLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TPERRelationViewFactory, TPERLinkObjectFactory, "PERRelationView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERRelationView : public TPERLinkObject,
                         public virtual ICategorySupport,
                         public virtual IPERRelationView,
                         public virtual ICopyExtended,
                         public virtual IPERLoadRepair {
public:
    TPERRelationView(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERRelationViewFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERRelationView); }
    std::int32_t GetObjectType() override { return PERObjectType::RelationView; }
    QString GetObjectTypeName() override { return QStringLiteral("View Relationship"); }
    QString GetDefaultObjectName() override { return QStringLiteral("View Relationship"); }

    // One undo step: the columns that came through the relationship go with it.
    void Remove(IQuilBase* sender) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Drops from the list every column that names another relationship, or none.
    bool CheckValidity() override;
    void RepairAfterLoad() override { CheckValidity(); }

    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;

    com::Ptr<IPERView> GetView() override;
    com::Ptr<IPERViewSource> GetSource() override;
    QString GetAlias() override { return FAlias; }
    void SetAlias(const QString& text) override { FAlias = text; }
    com::Ptr<IQuilList> GetViewAttributes() override { return FViewAttributes; }

    // --- ICopyExtended ---
    // A copy that takes new ids gets a caption and name of its own among the model's view
    // relationships, and its owner is told that it was created.
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }

private:
    QString FAlias;
    com::Ptr<IQuilList> FViewAttributes;
};
