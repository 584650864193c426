#pragma once
// The lines of a logical workspace: the relationship line (4503) from the parent entity's shape to
// the child entity's, the inheritance parent line (4505) from the parent entity's shape to the
// inheritance shape and the inheritance child line (4506) from a child entity's shape to it. The
// relationship line and the parent line carry a movable name label. Deleting the parent line, or the
// last child line of an inheritance shape, deletes the inheritance shape with it.

#include "logical/LERIntf.h"
#include "model/Category.h"
#include "model/workspace/WorkSpaceLine.h"

// A line with a name label, kept in 0.1 mm in the coordinates of the line's points.
class TLERWorkSpaceLineNamed : public TWorkSpaceLine,
                               public virtual ICaptionSupport,
                               public virtual IWorkSpaceLineNamePositionSupport {
public:
    using TWorkSpaceLine::TWorkSpaceLine;
    std::int64_t GetInstanceSize() override { return sizeof(TLERWorkSpaceLineNamed); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The points and end shapes, then the source's name position.
    void CopyAllProperties(IQuilBase* source) override;
    // The label moves with the line.
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    // The points go and the label returns to (0, 0).
    void ClearPoints() override;
    // The smaller of the points' smallest coordinate (0 without points) and the label's.
    std::int32_t GetMinX() override;
    std::int32_t GetMinY() override;

    QString GetCaption() override;
    void SetCaption(const QString&) override {}

    QPoint GetNamePosition() override { return FNamePosition; }
    void SetNamePosition(const QPoint& position) override { FNamePosition = position; }
    std::int32_t GetNamePositionX() override { return FNamePosition.x(); }
    void SetNamePositionX(std::int32_t value) override { FNamePosition.setX(value); }
    std::int32_t GetNamePositionY() override { return FNamePosition.y(); }
    void SetNamePositionY(std::int32_t value) override { FNamePosition.setY(value); }
    // The label position in screen pixels.
    std::int32_t GetNamePositionXPx() { return LoMetricToPixelsX(FNamePosition.x()); }
    std::int32_t GetNamePositionYPx() { return LoMetricToPixelsY(FNamePosition.y()); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QPoint FNamePosition;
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

// The caption of a line: the shown object's caption when it has one, else its name; empty when the
// line shows nothing.
QString LineCaption(IWorkSpaceLine* line);
