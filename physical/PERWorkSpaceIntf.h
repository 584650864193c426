#pragma once
// The faces of a physical diagram: the workspace's display options and diagram operations, the
// entity shape's own copy of the display options, the full-name text of a shape, the two named
// lines and the relationship inference of a workspace.

#include "model/workspace/WorkSpaceIntf.h"

#include <QString>

#include <cstdint>

struct IWorkSpaceShape;

struct IPERWorkSpace : virtual IWorkSpace {
    ZMR_INTERFACE("{814CFE59-3EC8-4B51-9ECF-A04343A5111D}")
    virtual bool GetDisplayIndexes() = 0;
    virtual void SetDisplayIndexes(bool value) = 0;
    virtual bool GetAlignInColumns() = 0;
    virtual void SetAlignInColumns(bool value) = 0;
    virtual bool GetAutoFill() = 0;
    virtual void SetAutoFill(bool value) = 0;
    virtual bool GetDisplayTypes() = 0;
    virtual void SetDisplayTypes(bool value) = 0;
    virtual std::int32_t GetDisplayMode() = 0;
    virtual void SetDisplayMode(std::int32_t value) = 0;
    virtual std::int32_t GetNotation() = 0;
    virtual void SetNotation(std::int32_t value) = 0;
    virtual bool GetDisplayGraphicalKeys() = 0;
    virtual void SetDisplayGraphicalKeys(bool value) = 0;
    virtual bool GetDisplayDictTypesAsDataTypes() = 0;
    virtual void SetDisplayDictTypesAsDataTypes(bool value) = 0;
    // Shapes for the parents (children) of the shown entity that the workspace does not show yet,
    // placed in a row above (below) it, and the missing relationship lines; one undo step unless
    // nested. announce: the batch-begin notice of the workspace goes first.
    virtual void CompleteParentEntities(IWorkSpaceShape* shape, bool nested, bool announce) = 0;
    virtual void CompleteChildEntities(IWorkSpaceShape* shape, bool nested, bool announce) = 0;
    virtual void CompleteChildAndParentEntities(IWorkSpaceShape* shape) = 0;
    // MoveRelationEnd with the key preset for the new relationship; the preset is cleared again
    // whatever happens.
    virtual void MoveRelationEndWithKey(const GUID& lineId, const GUID& shapeId, std::int32_t end,
                                        IUnknown* key) = 0;
    // ReconnectLineEnd with the context object (a key) handed to the model while it runs; cleared
    // again whatever happens. MoveRelationEndWithKey with the arguments in this order.
    virtual void ReconnectLineEndInModel(const GUID& lineId, const GUID& shapeId, IUnknown* context,
                                         std::int32_t end) = 0;
    virtual void SetGradient(bool value) = 0;
    virtual bool GetGradient() = 0;
    virtual bool GetDisplayNotNullMark() = 0;
    virtual void SetDisplayNotNullMark(bool value) = 0;
    virtual bool GetDisplayKeyMark() = 0;
    virtual void SetDisplayKeyMark(bool value) = 0;
};

struct IWorkSpaceShapeFullNameSupport : virtual IUnknown {
    ZMR_INTERFACE("{2FF66B1F-42E7-470C-BA10-F546ADD50CA0}")
    // The shown object's full name, with " : " and the occurrence number when the object has
    // several shapes on the workspace.
    virtual QString GetFullNameText() = 0;
};

struct IWorkSpaceShapePEREntity : virtual IQuilBase {
    ZMR_INTERFACE("{8BEB910D-CBAF-47A9-81B6-79864AB6352F}")
    virtual bool GetDisplayIndexes() = 0;
    virtual void SetDisplayIndexes(bool value) = 0;
    virtual bool GetAlignInColumns() = 0;
    virtual void SetAlignInColumns(bool value) = 0;
    virtual std::int32_t GetDisplayMode() = 0;
    virtual void SetDisplayMode(std::int32_t value) = 0;
    virtual bool GetDisplayDictTypesAsDataTypes() = 0;
    virtual void SetDisplayDictTypesAsDataTypes(bool value) = 0;
    virtual bool GetDisplayTypes() = 0;
    virtual void SetDisplayTypes(bool value) = 0;
    virtual bool GetDisplayGraphicalKeys() = 0;
    virtual void SetDisplayGraphicalKeys(bool value) = 0;
    // The entity's caption, with " : " and the suffix when the suffix is not empty; empty when the
    // shape shows nothing.
    virtual QString GetCaptionWithSuffix(const QString& suffix) = 0;
    virtual bool GetGradient() = 0;
    virtual void SetGradient(bool value) = 0;
    virtual bool GetDisplayNotNullMark() = 0;
    virtual void SetDisplayNotNullMark(bool value) = 0;
    virtual bool GetDisplayKeyMark() = 0;
    virtual void SetDisplayKeyMark(bool value) = 0;
};

struct IWorkSpaceLinePERRelation : virtual IWorkSpaceLineNamePositionSupport {
    ZMR_INTERFACE("{7B4A404C-36D7-4B1A-89C4-38BBE33C223A}")
};

struct IWorkSpaceLinePERRelationView : virtual IQuilBase {
    ZMR_INTERFACE("{EF716049-7BF4-4C8F-A5C7-6638BF025797}")
};
