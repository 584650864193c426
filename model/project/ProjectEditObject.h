#pragma once
// The edit objects of the project and project-folder forms. A form edits a working copy, a
// temporary object that the edited object's owner makes; Commit assigns the copy to the edited
// object as one undo step of the project and marks the project modified. The project's edit object
// keeps the version-control registration in step with the VCS type; the folder's renames the disk
// folder along with the folder.

#include "core/ObjectManager.h"
#include "core/QuilInterfacedObject.h"
#include "model/Base.h"

#include <cstdint>

struct IProjectEditObject : virtual IUnknown {
    ZMR_INTERFACE("{8C1E5A39-2F70-4D6B-B9E4-0A3D7F5C1E82}")
    virtual com::Ptr<IQuilBase> GetEditedObject() = 0;
    virtual com::Ptr<IQuilBase> GetWorkingCopy() = 0;
    virtual std::int32_t GetEditObjectType() = 0;
    virtual void Commit() = 0;
};

class TProjectEditObjectBase : public TQuilInterfacedObject, public IProjectEditObject {
public:
    // Makes the working copy through owner and copies the edited object's values into it.
    TProjectEditObjectBase(IObjectManager* objectManager, IQuilBase* owner, IQuilBase* object);
    ~TProjectEditObjectBase() override;

    com::Ptr<IQuilBase> GetEditedObject() override { return FObject; }
    com::Ptr<IQuilBase> GetWorkingCopy() override { return FCopy; }
    // The copy's values assigned to the edited object as one undo step, then AfterCommit.
    void Commit() override;
    // Marks the project modified and has the edited object shown again.
    virtual void AfterCommit();

protected:
    void* GetInterface(const IID& iid) override;
    // Called by the derived constructors, which know the object type.
    void CreateWorkingCopy();

    com::Ptr<IObjectManager> FObjectManager;
    com::Ptr<IQuilBase> FOwner;
    com::Ptr<IQuilBase> FObject;
    com::Ptr<IQuilBase> FCopy;
};

class TProjectEditobject : public TProjectEditObjectBase {
public:
    TProjectEditobject(IObjectManager* objectManager, IQuilBase* owner, IQuilBase* project);
    std::int32_t GetEditObjectType() override { return 90; }
    // Registers the project with the version-control manager when version control is switched on,
    // unregisters it when it is switched off, and connects the provider of the new type.
    void Commit() override;
};

class TProjectFolderEditObject : public TProjectEditObjectBase {
public:
    TProjectFolderEditObject(IObjectManager* objectManager, IQuilBase* owner, IQuilBase* folder);
    std::int32_t GetEditObjectType() override { return 91; }
    // A new name moves the disk folder (or creates it when it does not exist yet); a name that
    // cannot be a folder name inside the project is refused before anything changes.
    void Commit() override;
};
