#pragma once
// Custom objects: objects of the kinds that packages declare without a class of their own. One class
// serves all of them; the kind is the base template attached to the object as its custom-object
// definition. The template gives the object type and, through its links, the kinds of the children;
// its name is the object's script class name. The class definition of a kind gives the default
// name of its objects.
//
// Containers make custom objects through CreateChildOfType (TBase), which reaches
// CreateQuilCustomObject below; custom objects make their children through their template.

#include "model/ModelGenerableObject.h"

#include <QString>

struct IQuilCustomObject : virtual IUnknown {
    ZMR_INTERFACE("{6E7C4DF7-F408-4F63-835C-F0120A1FE032}")
};

struct IQuilCustomObjectClassDef : virtual IUnknown {
    ZMR_INTERFACE("{C4039732-37FD-4D7A-B30E-FE49832DA3D4}")
};

// The class definition of one custom kind: its object type comes from the kind's base template.
class TQuilCustomObjectClassDef : public TModelGenerableObjectClassDef, public IQuilCustomObjectClassDef {
    ZMR_QUILAO_CLASSDEF(TQuilCustomObjectClassDef, TModelGenerableObjectClassDef)
public:
    QString GetDefaultName() const { return FDefaultObjectName; }
    void SetDefaultName(const QString& name) { FDefaultObjectName = name; }
    // Also takes the class's object type from the template held.
    void SetDefinitionSource(IUnknown* source) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FDefaultObjectName;
};

// Script class "CustomObject": the members of TBaseFactory and "InitForm".
class TQuilCustomObjectFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TQuilCustomObjectFactory, TBaseFactory, "CustomObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilCustomObject : public TModelGenerableObject, public virtual IQuilCustomObject {
public:
    // The constructor "Create": the template (an IBaseTemplate) is the object's kind.
    TQuilCustomObject(IQuilBase* owner, const QByteArray& scriptClassName, IUnknown* definition);
    // For containers that know only the class: the kind is the target template of the owner's kind
    // named like the script class.
    TQuilCustomObject(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilCustomObjectClassDef::StaticClass();
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilCustomObjectFactory::StaticClass();
    }

    // A custom object never removes itself because an object it refers to went away.
    void UnlinkObject(IQuilBase* object) override { RemoveObjectLink(object, 0); }
    // A child of the kind that the template links to objectType, filed in the list property the
    // child kind's link names. Raises for a kind the template does not link or holds singly.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // A temporary object of the same type from the owner, with this object's property values.
    com::Ptr<IQuilBase> Clone() override;
    // Custom objects create and announce no link objects.
    com::Ptr<IQuilBase> CreateLinkObjectNotify(IQuilBase*, IQuilBase*, IUnknown*, std::int32_t) override
    {
        return nullptr;
    }
    // The template's object type; 0 without a template.
    std::int32_t GetObjectType() override;
    QString GetObjectTypeName() override;
    // The class definition's default name, else "UserObject".
    QString GetDefaultObjectName() override;
    // Children made through the template go to the list property their kind names.
    void AddChildToList(IQuilBase* object) override { FileCustomChild(object); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The script procedure "InitForm" does its work here when no package script does it.
    virtual void InitCustomForm(IDispatch* form) {}
    // A child of the class made with its light constructor and a new id; when not temporary it is
    // initialised (when init is set) and appended to list.
    virtual com::Ptr<IQuilBase> CreateChildOfClass(const TBaseClass& cls, IInterfaceList* list, bool temp,
                                                   bool init);

    com::Ptr<IBaseTemplate> GetTemplate();

protected:
    void* GetInterface(const IID& iid) override;
};

// The custom object of the kind given by definition (an IBaseTemplate), owned by owner; the script
// class name is the template's name when className is empty. Nil without a template.
com::Ptr<IQuilBase> CreateQuilCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className);
