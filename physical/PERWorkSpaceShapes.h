#pragma once
// The shapes of a physical workspace: the entity shape (2502), which carries its own copy of the
// workspace's display options (taken when it is created, following the workspace's changes where
// the user did not change them on the shape), and the view (2503) and materialized-view (2506)
// shapes. All three answer the shown object's caption and full name, with the occurrence number
// when the object is shown more than once, and colour themselves with its category.

#include "model/Category.h"
#include "model/workspace/WorkSpaceShape.h"
#include "physical/PERIntf.h"
#include "physical/PERWorkSpaceIntf.h"

// Clearing one of the two mark options of a workspace or an entity shape sets it: true when the
// property is one of them (and the option was set).
bool ClearPERMarkSetting(IQuilAOProperty* property, bool& keyMark, bool& notNullMark);

// What the three physical shapes share: caption, full name, full-name owner and category of the
// shown object.
class TPERWorkSpaceShape : public TWorkSpaceShape,
                           public virtual IPERFullNameOwnerSupport,
                           public virtual INameQualifierSupport,
                           public virtual IWorkSpaceShapeFullNameSupport,
                           public virtual ICaptionSupport,
                           public virtual IWorkSpaceShapeCategory {
public:
    using TWorkSpaceShape::TWorkSpaceShape;
    std::int64_t GetInstanceSize() override { return sizeof(TPERWorkSpaceShape); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The category colour of the shown object when it has a category.
    std::int32_t GetBrushColor() override;

    com::Ptr<IQuilBase> GetFullNameOwner() override;
    // The shown object's name qualifier; nil when it has none or answers none.
    com::Ptr<IQuilBase> GetNameQualifier() override;
    QString GetFullNameText() override;
    QString GetCaption() override { return ShapeCaption(this); }
    void SetCaption(const QString&) override {}
    GUID GetCategoryId() override;

protected:
    void* GetInterface(const IID& iid) override;
    com::Ptr<ICategory> ShownCategory();
};

// Script class "WorkSpaceShapePEREntity" (script class name "Entity Shortcut").
class TWorkSpaceShapePEREntityFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapePEREntityFactory, TWorkSpaceShapeFactory, "WorkSpaceShapePEREntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceShapePEREntity : public TPERWorkSpaceShape, public virtual IWorkSpaceShapePEREntity {
public:
    using TPERWorkSpaceShape::TPERWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapePEREntityFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapePEREntity); }
    std::int32_t GetObjectType() override { return PERObjectType::ShapeEntity; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity Shortcut"); }
    // The formatted name is the full-name text.
    QString GetFormattedName() override { return GetFullNameText(); }

    // The base step, then 200 wide and 300 high.
    void InitNewObject() override;
    // "DisplayKeyMark" and "DisplayNotNullMark" clear to true.
    void ClearPropertyValue(IQuilAOProperty* property) override;
    // An option equal to the workspace's makes the shape follow the change.
    void BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force) override;
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    void TakeWorkSpaceFormat() override;
    // The base format and the options of another entity shape but the two marks.
    void TakeFormatFromObject(IWorkSpaceObject* other) override;

    // --- IWorkSpaceShapePEREntity ---
    bool GetDisplayIndexes() override { return FDisplayIndexes; }
    void SetDisplayIndexes(bool value) override { FDisplayIndexes = value; }
    bool GetAlignInColumns() override { return FAlignInColumns; }
    void SetAlignInColumns(bool value) override { FAlignInColumns = value; }
    std::int32_t GetDisplayMode() override { return FDisplayMode; }
    void SetDisplayMode(std::int32_t value) override { FDisplayMode = value; }
    bool GetDisplayDictTypesAsDataTypes() override { return FDisplayDictTypesAsDataTypes; }
    void SetDisplayDictTypesAsDataTypes(bool value) override { FDisplayDictTypesAsDataTypes = value; }
    bool GetDisplayTypes() override { return FDisplayTypes; }
    void SetDisplayTypes(bool value) override { FDisplayTypes = value; }
    bool GetDisplayGraphicalKeys() override { return FDisplayGraphicalKeys; }
    void SetDisplayGraphicalKeys(bool value) override { FDisplayGraphicalKeys = value; }
    QString GetCaptionWithSuffix(const QString& suffix) override;
    bool GetGradient() override { return FGradient; }
    void SetGradient(bool value) override { FGradient = value; }
    bool GetDisplayNotNullMark() override { return FDisplayNotNullMark; }
    void SetDisplayNotNullMark(bool value) override { FDisplayNotNullMark = value; }
    bool GetDisplayKeyMark() override { return FDisplayKeyMark; }
    void SetDisplayKeyMark(bool value) override { FDisplayKeyMark = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    bool FAlignInColumns = false;
    bool FDisplayIndexes = false;
    std::int32_t FDisplayMode = 0;
    bool FDisplayDictTypesAsDataTypes = false;
    bool FDisplayTypes = false;
    bool FDisplayGraphicalKeys = false;
    bool FGradient = false;
    bool FDisplayNotNullMark = true;
    bool FDisplayKeyMark = true;
};

// Script class "WorkSpaceShapePERView" (script class name "View Shortcut").
class TWorkSpaceShapePERViewFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapePERViewFactory, TWorkSpaceShapeFactory, "WorkSpaceShapePERView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceShapePERView : public TPERWorkSpaceShape {
public:
    using TPERWorkSpaceShape::TPERWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapePERViewFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapePERView); }
    std::int32_t GetObjectType() override { return PERObjectType::ShapeView; }
    QString GetObjectTypeName() override { return QStringLiteral("View Shortcut"); }
};

// Script class "WorkSpaceShapePERMaterializedView" (script class name "Materialized View Shortcut").
class TWorkSpaceShapePERMaterializedViewFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapePERMaterializedViewFactory, TWorkSpaceShapeFactory,
                       "WorkSpaceShapePERMaterializedView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceShapePERMaterializedView : public TPERWorkSpaceShape {
public:
    using TPERWorkSpaceShape::TPERWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapePERMaterializedViewFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapePERMaterializedView); }
    std::int32_t GetObjectType() override { return PERObjectType::ShapeMaterializedView; }
    QString GetObjectTypeName() override { return QStringLiteral("Materialized View Shortcut"); }
};
