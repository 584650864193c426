#pragma once
// A workspace that holds further workspaces, its sub-workspaces, in the owned list "Workspaces".
// The physical and logical workspaces derive from it. Deleting the diagram objects of a model
// object reaches every level.

#include "model/workspace/WorkSpace.h"

// Script class "WorkSpaceRecursive"; the members are registered in WorkSpaceMembers.cpp.
class TWorkSpaceRecursiveFactory : public TWorkSpaceFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceRecursiveFactory, TWorkSpaceFactory, "WorkSpaceRecursive")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpaceRecursive : public TWorkSpace, public virtual IWorkSpaceRecursive {
public:
    TWorkSpaceRecursive(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceRecursiveFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceRecursive); }

    // Creates a sub-workspace as one undo step (when the root keeps a history).
    com::Ptr<IWorkSpace> NewSubWorkSpace(const QString& name) override;
    // Creates and names a sub-workspace: a workspace of the kind, child of this one, named name or a
    // generated default name when name is blank. Abstract: raises "Abstract Error" here.
    virtual com::Ptr<IWorkSpace> CreateSubWorkSpace(const QString& name);

    // This workspace's own objects first, then every sub-workspace's, in list order.
    void DeleteShapesOfObject(const GUID& objectId) override;
    void DeleteLinesOfObject(const GUID& objectId) override;

    com::Ptr<IQuilList> GetWorkSpaces() override { return FWorkSpaces; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilList> FWorkSpaces;
};
