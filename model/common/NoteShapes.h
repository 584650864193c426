#pragma once
// The diagram objects of the common model objects that every model kind shares: the note shape,
// the line of a note line, the picture shape, the categories legend and the title block.

#include "model/workspace/WorkSpaceLine.h"
#include "model/workspace/WorkSpaceShape.h"
#include "model/workspace/WorkSpaceTypes.h"

#include <cstdint>

struct IWorkspaceLineNote : virtual IUnknown {
    ZMR_INTERFACE("{81139311-E583-4CE7-8401-A7BFCE9CE01E}")
    virtual std::int32_t GetEndType1() = 0;
    virtual void SetEndType1(std::int32_t value) = 0;
    virtual std::int32_t GetEndType2() = 0;
    virtual void SetEndType2(std::int32_t value) = 0;
};

// Script class "WorkSpaceShapeNote".
class TWorkSpaceShapeNoteFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeNoteFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeNote")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Shows a note.
class TWorkSpaceShapeNote : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapeNoteFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeNote); }
    std::int32_t GetObjectType() override { return WorkSpaceObjectType::ShapeNote; }
    QString GetObjectTypeName() override { return QStringLiteral("Note Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

// Script class "WorkSpaceLineNote".
class TWorkSpaceLineNoteFactory : public TWorkSpaceLineFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceLineNoteFactory, TWorkSpaceLineFactory, "WorkSpaceLineNote")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Shows a note line; its two end markers follow the workspace's defaults like its other format.
class TWorkSpaceLineNote : public TWorkSpaceLine, public virtual IWorkspaceLineNote {
public:
    using TWorkSpaceLine::TWorkSpaceLine;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceLineNoteFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceLineNote); }
    std::int32_t GetObjectType() override { return WorkSpaceObjectType::LineNote; }
    QString GetObjectTypeName() override { return QStringLiteral("Note Line Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    std::int32_t GetEndType1() override { return FEndType1; }
    void SetEndType1(std::int32_t value) override { FEndType1 = value; }
    std::int32_t GetEndType2() override { return FEndType2; }
    void SetEndType2(std::int32_t value) override { FEndType2 = value; }

    // Removed together with an end shape, the line also removes the note line it shows.
    void Remove(IQuilBase* sender) override;
    void TakeWorkSpaceFormat() override;
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    void BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force) override;

protected:
    void* GetInterface(const IID& iid) override;

    std::int32_t FEndType1 = 0;
    std::int32_t FEndType2 = 0;
};

// A picture; scripts see it as a plain shape.
class TWorkSpaceShapePicture : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapePicture); }
    std::int32_t GetObjectType() override { return WorkSpaceObjectType::ShapePicture; }
    QString GetObjectTypeName() override { return QStringLiteral("Picture Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

// Script class "WorkSpaceShapeCategories".
class TWorkSpaceShapeCategoriesFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeCategoriesFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeCategories")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The legend of the categories a workspace uses; it always shows its model's categories object.
class TWorkSpaceShapeCategories : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapeCategoriesFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeCategories); }
    std::int32_t GetObjectType() override { return WorkSpaceObjectType::ShapeCategories; }
    QString GetObjectTypeName() override { return QStringLiteral("Categories Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The shape's own step, then the model's categories object is shown, whatever was stored.
    void ConsolidateReferences() override;

private:
    template <class Shape> friend void ConsolidateShowing(Shape& shape, IQuilBase* shown);
};

// Script class "WorkSpaceShapeModelTitle".
class TWorkSpaceShapeModelTitleFactory : public TWorkSpaceShapeFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceShapeModelTitleFactory, TWorkSpaceShapeFactory, "WorkSpaceShapeModelTitle")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The title block; it always shows its model's title.
class TWorkSpaceShapeModelTitle : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceShapeModelTitleFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceShapeModelTitle); }
    std::int32_t GetObjectType() override { return WorkSpaceObjectType::ShapeModelTitle; }
    QString GetObjectTypeName() override { return QStringLiteral("Model Title Shortcut"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The shape's own step, then the model's title is shown, whatever was stored.
    void ConsolidateReferences() override;

private:
    template <class Shape> friend void ConsolidateShowing(Shape& shape, IQuilBase* shown);
};
