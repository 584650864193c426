#pragma once
// What the diagrams of the physical and logical models share. A model kind's workspace names the
// kind's diagram types in one table (which shape or line shows which model object type); from it
// this class answers the type questions, files the children, names the sub-workspaces, and gives
// the kinds the steps their fills are made of: the objects already shown, new shapes at random
// places, and the lines of the links between shown objects.

#include "model/workspace/WorkSpaceRecursive.h"
#include "model/workspace/WorkSpaceTypes.h"

#include <QList>
#include <algorithm>
#include <initializer_list>

#include <span>

class TModelWorkSpace : public TWorkSpaceRecursive {
public:
    TModelWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName);

    // The kind's diagram types.
    virtual std::span<const TWorkSpaceDiagramType> DiagramTypes() = 0;

    // The kind's shapes (lines) and the common ones.
    bool IsShapeType(std::int32_t objectType) override;
    bool IsLineType(std::int32_t objectType) override;
    std::int32_t WorkSpaceTypeForObjectType(std::int32_t objectType) override;
    std::int32_t GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape) override;
    // The kind's shapes and lines into their lists, a workspace of this kind into the sub-workspaces,
    // the rest as every workspace files them; each is registered with the model.
    void AddChildToList(IQuilBase* object) override;
    // Only sub-workspaces are named: "Workspace" and the model's next number, new among them.
    QString GenerateChildName(IQuilBase* child) override;
    com::Ptr<IWorkSpace> CreateSubWorkSpace(const QString& name) override;
    // The engine of the kind (AutoLayoutServices) lays out every shape in width by height; a kind
    // without an engine moves nothing.
    void AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                    std::int32_t orientation) override;

protected:
    using TShapeIndex = QHash<GUID, com::Ptr<IWorkSpaceShape>>;

    // The undo-step caption of AutoLayout; none here.
    virtual QString AutoLayoutCaption() { return QString(); }
    // The ids of the objects that the shapes and then the lines show.
    QList<GUID> ShownObjectIds();
    // The ids of the objects that the lines show.
    QList<GUID> DrawnLinkIds();
    // The first shape of every shown object; chosen gets the objects a given shape shows (every
    // shown object without a list).
    TShapeIndex IndexShapes(IQuilList* given, QList<GUID>* chosen);
    // A shape of the type for every object not in skip, at a random place of width by height from
    // offset, recorded as added and announced.
    void AddShapesForObjects(IQuilList* objects, const QList<GUID>& skip, std::int32_t shapeType,
                             std::int32_t width, std::int32_t height, std::int32_t offset);
    // A new line of the type between the shapes, showing the link; nil when a shape is missing.
    com::Ptr<IWorkSpaceLine> LineForLink(IQuilBase* link, std::int32_t lineType, IWorkSpaceShape* shape1,
                                         IWorkSpaceShape* shape2);
    // A line of the type for every link not drawn yet whose ends are both shown and one of them
    // chosen, announced under the transaction and recorded as added; drawn takes the new ones.
    void FillLinkLines(IQuilList* links, std::int32_t lineType, const TShapeIndex& shown,
                       const QList<GUID>& chosen, QList<GUID>& drawn, const GUID& transactionId);
    // The creation notice of a new diagram object under the transaction of the fill that made it,
    // through the root.
    virtual void AnnounceInTransaction(IQuilBase* object, const GUID& transactionId);
};

// A display setting that clears to true (the mark settings of the diagrams and their shapes).
struct TMarkSetting {
    const char* Name;
    bool* Value;
};
// Whether the property names one of the settings; that setting is then true.
bool ClearMarkSettingToTrue(IQuilAOProperty* property, std::initializer_list<TMarkSetting> settings);
