#pragma once
// The package system as its contents see it: the package that owns an item, the package manager at
// the root of the tree and the loading face that packages and their items share. Each interface
// holds only what the items call; the package and the manager add their own operations.

#include "core/MessageSender.h"
#include "core/QuilList.h"
#include "model/Base.h"
#include "model/CopyManagerIntf.h"
#include "packages/PackageManagerIntf.h"

#include <cstdint>

// Object types of the package system that the item bases need.
namespace PackageObjectType {
constexpr std::int32_t PackageManager = 101;
constexpr std::int32_t ScriptFolder = 104;
constexpr std::int32_t Script = 105;
constexpr std::int32_t Package = 106;
constexpr std::int32_t Macro = 121;
} // namespace PackageObjectType

// "My Package": every item a user or a script creates goes into it.
GUID UserPackageId();
// The package the basic contents are loaded from.
GUID RootPackageId();

// Content that is read from a package file in passes and can be loaded on demand. Packages answer
// it for themselves too, so an item asks its owner the same questions.
struct IPackageLoadableItem : virtual IQuilBase {
    ZMR_INTERFACE("{6B41F463-F3DC-4B23-BCDA-AA75946F65CD}")
    virtual bool IsLoaded() = 0;
    virtual void Load() = 0;
    // Whether the package file was opened read-only.
    virtual bool GetOpenedReadOnly() = 0;
    virtual bool Differs(IPackageLoadableItem* other) = 0;
    // Read-only file, or a system package while the expert mode is off.
    virtual bool IsReadOnly() = 0;
};

struct IPackage : virtual IQuilBase {
    ZMR_INTERFACE("{E4F83239-25E6-4E49-971D-8C1F9D5C1CE0}")
    // Has the package file read the item once more (the next pass); true when the item was found
    // and read.
    virtual bool LoadItem(IQuilBase* item) = 0;
    // The package's own modified mark (set once, announced through the manager's sender); not the
    // edit state that IQuilBaseEditable::MarkModified sets.
    virtual void MarkPackageModified() = 0;
    // The stage the package file has been read to; -1 while the package is being written.
    virtual std::int32_t GetLoadState() = 0;
};

// The package bound to a file on disk.
struct IPackageFile : virtual IUnknown {
    ZMR_INTERFACE("{BC9E397B-B4AE-470B-BBBF-D563307C275C}")
    // The file name with its extension.
    virtual QString GetFileName() = 0;
    // The folder, without a trailing path delimiter.
    virtual QString GetFolder() = 0;
};

// The package copy manager as tree items use it while they are copied. The meaning of the three
// mode flags is the copy manager's.
struct IPackageCopyManager : virtual IUnknown {
    ZMR_INTERFACE("{E268C3A3-5AE5-4E6B-A699-3EDEB8A058A5}")
    virtual bool IsObjectToCopy(IQuilBase* object) = 0;
    // which: 1, 2 or 3.
    virtual bool GetModeFlag(int which) = 0;
    virtual bool IsTargetOwnerMissingOrPackage() = 0;
};

struct ITreeCopyExtended : virtual ICopyExtended {
    ZMR_INTERFACE("{F51B32B3-E33A-4D9D-8C89-A45F8677838B}")
    // Every descendant, each child followed by its own descendants.
    virtual com::Ptr<IQuilList> GetObjectsToCopy() = 0;
};
