#pragma once
// What the default data sources need of the reverse-engineering core: its saved connections
// (aliases) and the class of a new alias. The reverse-engineering subsystem fills the hooks at
// start-up; while a hook is empty the data sources answer as noted.

#include "platform/com/Com.h"

#include <QString>

struct IQuilBase;
struct TBaseClass;

// A saved connection (object type 7503) as the data sources use it; its name is the object's name.
struct IREAlias : virtual IUnknown {
    ZMR_INTERFACE("{8D3A4DE7-F04A-4976-878C-97DB6F6FEFBA}")
    virtual QString GetDescription() = 0;
    virtual QString GetPassword() = 0;
    virtual void SetPassword(const QString& password) = 0;
};

constexpr std::int32_t kREAliasObjectType = 7503;

struct TREAliasServices {
    // The class of a new alias. Nil: no alias can be created.
    const TBaseClass* AliasClass = nullptr;
    // Makes sure the reverse-engineering package is loaded and the manager's data sources are
    // filled. Empty: nothing to prepare.
    void (*PrepareManager)() = nullptr;
    // The manager's alias with that id; nil when none. Empty: the manager has no aliases.
    com::Ptr<IREAlias> (*FindAlias)(const GUID& id) = nullptr;
    // The manager's alias with that name; nil when none. Empty: the manager has no aliases.
    com::Ptr<IREAlias> (*FindAliasByName)(const QString& name) = nullptr;
};

TREAliasServices& REAliasServices();
