#pragma once
// The lines of a physical workspace: the relationship line (2504) from the parent table's shape to
// the child table's, and the view-relationship line (2505). Both carry a movable name label and
// take their pen colour from the category of the object they show; a relationship line whose
// relationship is no longer in the model removes itself in the validity pass.

#include "model/Category.h"
#include "model/workspace/WorkSpaceLineWithName.h"
#include "physical/PERIntf.h"
#include "physical/PERWorkSpaceIntf.h"

// Script class "IWorkSpaceLinePERLineWithName": the name-label members of both lines.
class TWorkSpaceLinePERLineWithNameFactory : public TWorkSpaceLineFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceLinePERLineWithNameFactory, TWorkSpaceLineFactory,
                       "IWorkSpaceLinePERLineWithName")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The named line of a physical workspace, with the category of the shown object.
class TWorkspaceLinePERLineWithName : public TWorkSpaceLineWithName, public virtual IWorkSpaceLineCategory {
public:
    using TWorkSpaceLineWithName::TWorkSpaceLineWithName;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkspaceLinePERLineWithName); }

    // The category colour of the shown object when it has a category.
    std::int32_t GetPenColor() override;
    GUID GetCategoryId() override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "WorkSpaceLinePERRelation" (script class name "Relation Shortcut").
class TWorkSpaceLinePERRelationFactory : public TWorkSpaceLinePERLineWithNameFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceLinePERRelationFactory, TWorkSpaceLinePERLineWithNameFactory,
                       "WorkSpaceLinePERRelation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceLinePERRelation : public TWorkspaceLinePERLineWithName,
                                  public virtual IWorkSpaceLinePERRelation {
public:
    using TWorkspaceLinePERLineWithName::TWorkspaceLinePERLineWithName;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceLinePERRelationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceLinePERRelation); }
    std::int32_t GetObjectType() override { return PERObjectType::LineRelation; }
    QString GetObjectTypeName() override { return QStringLiteral("Relation Shortcut"); }

    // The points and end shapes, then the source line's name position.
    void CopyAllProperties(IQuilBase* source) override;
    // Unless being removed: a line that shows nothing, or a relationship the model no longer
    // holds, removes itself.
    bool CheckValidity() override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "WorkSpaceLinePERRelationView" (script class name "View Relation Shortcut").
class TWorkSpaceLinePERRelationViewFactory : public TWorkSpaceLinePERLineWithNameFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceLinePERRelationViewFactory, TWorkSpaceLinePERLineWithNameFactory,
                       "WorkSpaceLinePERRelationView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkspaceLinePERRelationView : public TWorkspaceLinePERLineWithName,
                                      public virtual IWorkSpaceLinePERRelationView {
public:
    using TWorkspaceLinePERLineWithName::TWorkspaceLinePERLineWithName;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceLinePERRelationViewFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkspaceLinePERRelationView); }
    std::int32_t GetObjectType() override { return PERObjectType::LineRelationView; }
    QString GetObjectTypeName() override { return QStringLiteral("View Relation Shortcut"); }

protected:
    void* GetInterface(const IID& iid) override;
};
