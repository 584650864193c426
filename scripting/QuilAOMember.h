#pragma once
// Members of scripting classes (properties, functions, procedures) and what every one has: an
// identity, a name, a kind, its class definition and whether an ancestor's registration made it.
// A member's position in its class's member list is its member id.

#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOVariant.h"
#include "scripting/QuilAOWrappableObject.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TQuilAO;
class TQuilAOFactory;
struct IQuilAOMember;

// The kinds of member (GetKind).
namespace QuilAOMemberKind {
enum : std::int32_t {
    Function = 1,
    Procedure = 2,
    Property = 3,
    ExtFunction = 4,
    ExtProcedure = 5,
    ExtProperty = 6,
};
inline bool IsProperty(std::int32_t kind)
{
    return kind == Property || kind == ExtProperty;
}
inline bool IsInvokable(std::int32_t kind)
{
    return kind == Function || kind == Procedure || kind == ExtFunction || kind == ExtProcedure;
}
} // namespace QuilAOMemberKind

// One call of a native function or procedure: the called object, the member and the parameters,
// parameter 1 first; a call with fewer arguments leaves the rest empty.
struct rScriptingParams {
    TQuilAO* Object = nullptr;
    com::Ptr<IQuilAOMember> Member;
    TQuilAOVariantList Params;
};

// Native handlers; each receives the factory that registered it first.
using TQuilAOPropertyGetter = void (*)(TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value);
using TQuilAOPropertySetter = void (*)(TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value);
using TQuilAOFunctionHandler = void (*)(TQuilAOFactory* factory, rScriptingParams& call,
                                        QuilAOVariant& result);
using TQuilAOProcedureHandler = void (*)(TQuilAOFactory* factory, rScriptingParams& call);
// Getter and setter bound to data of their own.
using TQuilAOGetPropertyMethod = std::function<void(TQuilAO* object, QuilAOVariant& value)>;
using TQuilAOSetPropertyMethod = std::function<void(TQuilAO* object, const QuilAOVariant& value)>;

struct IQuilAOMember : virtual IUnknown {
    ZMR_INTERFACE("{149E3C71-E13B-4466-A9A9-429939693FDD}")
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetUpperName() = 0;
    // Deletes the member from its class definition's member list and drops the class definition.
    virtual void Remove() = 0;
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual QString GetDescription() = 0;
    virtual bool GetInherited() = 0;
    virtual std::int32_t GetKind() = 0;
};

struct _IQuilAOMember : virtual IUnknown {
    ZMR_INTERFACE("{1D2AF436-C559-4EF6-9571-02D3B3F5F07E}")
    virtual void SetInherited(bool inherited) = 0;
    virtual void CopyTo(IQuilAOMember* target) = 0;
    virtual com::Ptr<IAbstractQuilAOClassDef> GetClassDef() = 0;
    virtual void SetClassDef(IAbstractQuilAOClassDef* classDef) = 0;
    virtual void ReleaseReferences() = 0;
    virtual void WriteReport(QStringList& lines) = 0;
};

class TQuilAOMember : public TQuilAOSerializableWrappableObject,
                      public virtual IQuilAOMember,
                      public virtual _IQuilAOMember {
public:
    // Bound to its class definition from the start.
    explicit TQuilAOMember(IAbstractQuilAOClassDef* classDef);

    QString GetName() override { return FName; }
    // Keeps the name index of the class's member list current.
    void SetName(const QString& name) override;
    QString GetUpperName() override { return FUpperName; }
    void Remove() override;
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    bool GetInherited() override { return FInherited; }

    void SetInherited(bool inherited) override { FInherited = inherited; }
    // Id, name and the inherited flag.
    void CopyTo(IQuilAOMember* target) override;
    com::Ptr<IAbstractQuilAOClassDef> GetClassDef() override { return FClassDef; }
    void SetClassDef(IAbstractQuilAOClassDef* classDef) override { FClassDef = classDef; }
    void ReleaseReferences() override;
    void WriteReport(QStringList& lines) override {}

    // Only members that are not inherited are stored.
    bool IsStoredProperty(IUnknown* property) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IAbstractQuilAOClassDef> FClassDef;
    bool FInherited = false;
};

// The member's GUID from registration text; text that is not GUID text gives its name-based GUID.
GUID MemberGuid(const QString& text);
