#pragma once
// The script object of a scripting class: the value of the property "ClassDefinition" that every
// scripting object has. Through it a script asks what the class has ("ExistProperty",
// "GetProperty") and changes the class at run time: it overrides a member with a package-style
// definition that it then fills through the wrapper it receives, or removes a member. The changes
// go to the shared class definition, so every object of the class sees them at once.
//
// Every factory holds one such object, named with the factory's key, from the moment the factory
// is made (InstallQuilAOClassDefinitions fills the factories' hook at start-up); the factory of
// the class-definition object itself holds none.

#include "scripting/QuilAOScripting.h"

#include <QString>

struct IQuilAOClassDefinition : virtual IUnknown {
    ZMR_INTERFACE("{AD893AA6-5C11-407F-9474-9B719A49FC57}")
    // The class-definition key of the class that the object stands for.
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
};

class TQuilAOClassDefinition : public TQuilAOScripting, public IQuilAOClassDefinition {
public:
    TQuilAOClassDefinition() = default;
    ~TQuilAOClassDefinition() override;

    QString GetName() override { return FClassName; }
    void SetName(const QString& name) override { FClassName = name; }

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    // The class definition that the object stands for; nil when the manager no longer has it.
    com::Ptr<IQuilAOClassDef> DescribedClassDef();

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FClassName;
};

// Key "QuilAOClassDefinition": "OverridePropertyDef", "OverrideFunctionDef", "OverrideProcedureDef",
// "ExistProperty", "GetProperty" and "UnRegisterMember".
class TQuilAOClassDefinitionFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TQuilAOClassDefinitionFactory, TQuilAOScriptingFactory, "QuilAOClassDefinition")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// A new class-definition object named with the factory's key; nil for the factory of the
// class-definition object itself.
com::Ptr<IDispatch> CreateQuilAOClassDefinition(TQuilAOFactory* factory);
// Makes every factory made from now on hold its class's class-definition object.
void InstallQuilAOClassDefinitions();
