#pragma once
// The QuilAO manager: the one registry of scripting class definitions, keyed by class-definition
// key, and of the object types of model classes; it answers the member look-ups by name on which
// all dispatch rests.
//
// Every member look-up answers the member id (0 or more), -1 when no member has the name, or -2
// when members have the name but none accepts the call. Names are compared with a to z upper-cased;
// the walk goes from the last registered member backwards, so a later registration wins, and Skip
// passes over that many members of the name first (the member a later one overrides, overloads).

#include "core/HashedNamedList2.h"
#include "core/OTNameCaptionHashList.h"
#include "core/QuilException.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "scripting/QuilAOClassDef.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <unordered_map>

struct IQuilAOFactory;
struct IQuilAOMember;
struct IQuilAOProperty;
class TQuilAO;

// An object asked for a class definition that was made for objects of another kind: its members would
// act on an object they do not know. Key is the class definition's key.
class EQuilAOClassMismatch : public EQuilException {
public:
    EQuilAOClassMismatch(const QString& key, const QString& details);
    const char* ClassName() const override { return "EQuilAOClassMismatch"; }

    QString Key;
};

// The class definitions hashed by upper-cased key.
class TQuilAOClassDefList : public THashedNamedList2 {};

class TQuilAOManager {
public:
    TQuilAOManager();
    ~TQuilAOManager();
    TQuilAOManager(const TQuilAOManager&) = delete;
    TQuilAOManager& operator=(const TQuilAOManager&) = delete;

    // The class definition of the key; created, registered and filed for the object when missing.
    // Raises "QuilAO doesn't return Factory class" when the object names no factory class, and
    // EQuilAOClassMismatch when the key's class definition was made for a factory class that the
    // object's own factory class does not descend from, unless the key is the object's own default
    // class name: then the other kind only borrowed it, its class definition leaves the list (its
    // objects keep it until the last goes) and the object gets a new one.
    com::Ptr<IQuilAOClassDef> GetClassDefForObject(TQuilAO* object, const QString& key);
    // Removes the object's class definition when it has no live instances left.
    void ReleaseClassDefForObject(TQuilAO* object);
    // The class definition whose key is the factory's class-definition key; nil when none.
    com::Ptr<IQuilAOClassDef> FindClassDefByFactory(IQuilAOFactory* factory);
    com::Ptr<IQuilAOClassDef> FindClassDef(const QString& key);

    // The core look-up. With checkCall the member must accept the invoke flags and the arguments
    // (DISPPARAMS layout, last argument first); args may be nil for a call without arguments.
    int FindMemberId(IAbstractQuilAOClassDef* classDef, const QString& name, int skip, bool checkCall,
                     std::uint16_t invokeFlags, const DISPPARAMS* args);
    // By the object's key, without checks. Raises as FindMemberIdByKey.
    int FindMemberIdByName(TQuilAO* object, const QString& name, int skip);
    // Raises "QuilAO class definition has not been found!" when the key has no class definition.
    int FindMemberIdByKey(const QString& key, const QString& name, int skip, bool checkCall,
                          std::uint16_t invokeFlags, const DISPPARAMS* args);
    // In the object's own class definition, checked.
    int FindMemberIdForCall(TQuilAO* object, const QString& name, int skip, std::uint16_t invokeFlags,
                            const DISPPARAMS* args);
    int FindMemberIdWithArgs(IAbstractQuilAOClassDef* classDef, const QString& name, int skip,
                             std::uint16_t invokeFlags, const DISPPARAMS* args);

    // Gives the class definition a new name (its key from now on) and files it under that name.
    void RenameClassDef(IQuilAOClassDef* classDef, const QString& newName);
    // The package manager (an IQuilAOLoader); the first one set stays.
    void SetPackageManager(IUnknown* packageManager);
    com::Ptr<IUnknown> GetPackageManager();

    // The key of an object type's class; false when the type is not registered.
    bool GetObjectTypeName(std::int32_t objectType, QString& name);
    // Key (name), factory name (caption) and implementing class of an object type; nil when absent.
    com::Ptr<IOTNameCaptionItem> GetObjectTypeEntry(std::int32_t objectType);

    // Writes every class definition's key and the lines of its external members, each class ended
    // by an empty line, to the file (Windows-1252). Raises EQuilException when the file cannot be
    // written; the old file then stays.
    void ReportClassDefinitions(const QString& fileName = DefaultReportFileName());
    // "QuilAOClassDef.txt" in the user's documents folder.
    static QString DefaultReportFileName();

    QRecursiveMutex& Lock() { return FLock; }
    std::int32_t CreatorThreadId() const { return FCreatorThreadId; }

    // Whether the member accepts the invoke flags and the arguments.
    static bool MemberAcceptsCall(IQuilAOMember* member, std::uint16_t invokeFlags, const DISPPARAMS* args);

private:
    void RemoveClassDef(IQuilAOClassDef* classDef);

    com::Ptr<IUnknown> FPackageManager;
    QRecursiveMutex FLock;
    com::Ptr<TQuilAOClassDefList> FClassDefs;
    // Object types with their key (name), factory name (caption) and class; the first entry of a
    // type stays.
    std::unordered_map<std::int32_t, com::Ptr<IOTNameCaptionItem>> FObjectTypes;
    QMutex FObjectTypesLock;
    std::int32_t FCreatorThreadId;
};

// The process's one manager; made at start-up (CreateGlobalQuilAOManager) and not freed before the
// process ends.
extern TQuilAOManager* GlobalQuilAOManager;
// Makes GlobalQuilAOManager when it does not exist yet; answers it.
TQuilAOManager& CreateGlobalQuilAOManager();

// Records name as the factory name of the factory's class definition; every registration level
// calls it with its own factory class name.
void SetClassDefFactoryName(IQuilAOFactory* factory, const QString& name);
// Adds the member to the member list of the factory's class definition.
void RegisterMember(IQuilAOFactory* factory, IQuilAOMember* member);
// Replaces the property of the same name in the factory's class definition.
void RegisterPropertyOverride(IQuilAOFactory* factory, IQuilAOProperty* property);
