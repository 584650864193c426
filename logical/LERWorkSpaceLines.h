#pragma once
// The lines of a logical workspace: the relationship line (4503) from the parent entity's shape to
// the child entity's, the inheritance parent line (4505) from the parent entity's shape to the
// inheritance shape and the inheritance child line (4506) from a child entity's shape to it. The
// relationship line and the parent line carry a movable name label. Deleting the parent line, or the
// last child line of an inheritance shape, deletes the inheritance shape with it.

#include "logical/LERIntf.h"
#include "model/Category.h"
#include "model/workspace/WorkSpaceLine.h"
#include "model/workspace/WorkSpaceLineWithName.h"

// A named line of a logical workspace: the shared named line that takes its source's label position
// when copied.
class TLERWorkSpaceLineNamed : public TWorkSpaceLineWithName {
public:
    using TWorkSpaceLineWithName::TWorkSpaceLineWithName;
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceLineNamed); }

    // The points and end shapes, then the source's name position.
    void CopyAllProperties(IQuilBase* source) override;
};

// Script class "LERWorkSpaceLineRelation", caption "Relation Shortcut".
class TLERWorkSpaceLineRelationFactory : public TWorkSpaceLineFactory {
    ZMR_QUILAO_FACTORY(TLERWorkSpaceLineRelationFactory, TWorkSpaceLineFactory, "LERWorkSpaceLineRelation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERWorkSpaceLineRelation : public TLERWorkSpaceLineNamed,
                                  public virtual IWorkSpaceLineCategory,
                                  public virtual ILERWorkSpaceLineRelation {
public:
    using TLERWorkSpaceLineNamed::TLERWorkSpaceLineNamed;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERWorkSpaceLineRelationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceLineRelation); }
    std::int32_t GetObjectType() override { return LERObjectType::LineRelation; }
    QString GetObjectTypeName() override { return QStringLiteral("Relation Shortcut"); }

    // The relationship's category colour when it has a category.
    std::int32_t GetPenColor() override;
    GUID GetCategoryId() override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "LERWorkSpaceLineInheritanceParent", caption "Inheritance Parent Link Shortcut".
class TLERWorkSpaceLineInheritanceParentFactory : public TWorkSpaceLineFactory {
    ZMR_QUILAO_FACTORY(TLERWorkSpaceLineInheritanceParentFactory, TWorkSpaceLineFactory,
                       "LERWorkSpaceLineInheritanceParent")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERWorkSpaceLineInheritanceParent : public TLERWorkSpaceLineNamed,
                                           public virtual ILERWorkSpaceLineInheritanceParent {
public:
    using TLERWorkSpaceLineNamed::TLERWorkSpaceLineNamed;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERWorkSpaceLineInheritanceParentFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceLineInheritanceParent); }
    std::int32_t GetObjectType() override { return LERObjectType::LineInheritanceParent; }
    QString GetObjectTypeName() override { return QStringLiteral("Inheritance Parent Link Shortcut"); }

    // Deleted itself or with the parent entity's shape, it takes the inheritance shape along.
    void Remove(IQuilBase* sender) override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "ILERWorkSpaceLineInheritanceChild", caption "Inheritance Child Link Shortcut".
class TLERWorkSpaceLineInheritanceChildFactory : public TWorkSpaceLineFactory {
    ZMR_QUILAO_FACTORY(TLERWorkSpaceLineInheritanceChildFactory, TWorkSpaceLineFactory,
                       "ILERWorkSpaceLineInheritanceChild")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERWorkSpaceLineInheritanceChild : public TWorkSpaceLine,
                                          public virtual ICaptionSupport,
                                          public virtual ILERWorkSpaceLineInheritanceChild {
public:
    using TWorkSpaceLine::TWorkSpaceLine;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERWorkSpaceLineInheritanceChildFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceLineInheritanceChild); }
    std::int32_t GetObjectType() override { return LERObjectType::LineInheritanceChild; }
    QString GetObjectTypeName() override { return QStringLiteral("Inheritance Child Link Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // Deleted itself or with a child entity's shape, the last child line of an inheritance shape
    // takes the shape along.
    void Remove(IQuilBase* sender) override;

    QString GetCaption() override;
    void SetCaption(const QString&) override {}

protected:
    void* GetInterface(const IID& iid) override;
};
