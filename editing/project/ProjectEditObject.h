#pragma once
// The edit objects of the project and project-folder forms. Beyond what every single edit object
// does, the project's edit object keeps the version-control registration in step with the VCS type,
// and the folder's renames the disk folder along with the folder. The project (TProject::
// CreateEditObject) reaches them through the factories RegisterProjectEditObjects registers.

#include "editing/objects/QuilEditSingleObject.h"

#include <cstdint>

class TProjectEditobject : public TQuilEditSingleObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;
    std::int32_t GetObjectType() override { return 90; }
    QString GetObjectName() override { return QStringLiteral("Project"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Project Properties\""); }
    // Registers the project with the version-control manager when version control is switched on,
    // unregisters it when it is switched off, and connects the provider of the new type; then the
    // inherited commit.
    void Commit() override;
};

class TProjectFolderEditObject : public TQuilEditSingleObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;
    std::int32_t GetObjectType() override { return 91; }
    QString GetObjectName() override { return QStringLiteral("Folder"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Folder Properties\""); }
    // A new name moves the disk folder (or creates it when it does not exist yet); a name that
    // cannot be a folder name inside the project is refused before anything changes.
    void Commit() override;
};

// The factories of both edit objects (project object types 90 and 91).
void RegisterProjectEditObjects();
void UnregisterProjectEditObjects();
