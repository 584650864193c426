#pragma once
// The scripting automation object: the base of every object that scripts can see. Its scripting
// class is given by a class definition of the QuilAO manager, taken when the object is made; it
// gives program code typed access to the class's members: properties by index or name, the values
// of dynamic properties, and calls of functions and procedures by name with up to five parameters.
// The dispatch that scripts call (names to dispatch ids, invocation) is built on top of it.
//
// Make objects with Create<T>(...) or New<T>(...) (core/QuilInterfacedObject.h). The class
// definition is taken in Initialize, after the C++ constructors, so that a class's overrides of
// GetQuilAOFactoryClass, GetClassDefClass and GetDefaultClassName apply; a descendant that needs its
// class definition to finish its construction overrides Initialize and calls its parent's first.

#include "core/QuilException.h"
#include "platform/com/AutoObject.h"
#include "platform/com/Variant.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOVariant.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

// Receives the outcome of a call run on a worker thread, on the main thread.
struct ICallBack : virtual IUnknown {
    ZMR_INTERFACE("{9BC8D0EE-6D77-582E-91B1-87BF1BCFC92A}") // the name-based GUID of "ICallBack"
    virtual void OnCallBack(const QuilAOVariant& result, bool failed) = 0;
};

struct IQuilAO : virtual IUnknown {
    ZMR_INTERFACE("{C767B882-C3B7-4094-A19E-F7F51E93B7D7}")
    // The class-definition key.
    virtual QString GetScriptClassName() = 0;
    // The implementing class's name.
    virtual QString GetObjectClassName() = 0;
    virtual com::Ptr<IMemberList> GetMemberList() = 0;
    // External getter code allowed.
    virtual void GetPropertyValueByIndex(int propertyIndex, QuilAOVariant& value) = 0;
    virtual void GetDynamicValueByDynamicIndex(int dynamicIndex, QuilAOVariant& value) = 0;
    // An unknown name sets only value's Type to 0.
    virtual void GetPropertyValueByName(const QString& name, QuilAOVariant& value) = 0;
    virtual void SetPropertyValueByIndex(int propertyIndex, const QuilAOVariant& value) = 0;
    // An unknown name does nothing.
    virtual void SetPropertyValueByName(const QString& name, const QuilAOVariant& value) = 0;
    // The text of a String or WideString value; empty for others.
    virtual QString GetStringByName(const QString& name) = 0;
    virtual bool GetBooleanByName(const QString& name) = 0;
    // Writes a String or WideString value as the property's data type asks; nothing for others.
    virtual void SetStringByName(const QString& name, const QString& text) = 0;
    virtual void SetBooleanByName(const QString& name, bool value) = 0;
    virtual void GetDynamicValue(int propertyIndex, QuilAOVariant& value) = 0;
    // The stored record keeps its declared type.
    virtual void SetDynamicValue(int propertyIndex, const QuilAOVariant& value) = 0;
    virtual void CallFunction(const QString& name, const TQuilAOVariantList& params,
                              QuilAOVariant& result) = 0;
    virtual void CallProcedure(const QString& name, const TQuilAOVariantList& params) = 0;
    // Run the call on a worker thread; answer its thread id.
    virtual std::int32_t CallProcedureInThread(const QString& name, const TQuilAOVariantList& params,
                                               ICallBack* callback) = 0;
    virtual std::int32_t CallFunctionInThread(const QString& name, const TQuilAOVariantList& params,
                                              ICallBack* callback) = 0;
};

struct IQuilAOExt : virtual IUnknown {
    ZMR_INTERFACE("{012E2885-1D89-4C0C-8818-1D5E1873C82A}")
    virtual com::Ptr<IQuilAOClassDef> GetClassDef() = 0;
    virtual com::Ptr<IClassDefStruct> CreateClassDefStruct() = 0;
    // allowExternal lets a package property's script code do the work.
    virtual void SetPropertyValue(int propertyIndex, const QuilAOVariant& value, bool allowExternal) = 0;
    virtual void GetPropertyValue(int propertyIndex, bool allowExternal, QuilAOVariant& value) = 0;
    // Whether the class has a property of the name (case-insensitive).
    virtual bool SupportsProperty(const QString& name) = 0;
    virtual QString GetExtClassName() = 0;
};

struct IPropertyList : virtual IUnknown {
    ZMR_INTERFACE("{30099C7D-41C5-4887-B9D0-88E5DC1F2319}")
    virtual int GetPropertyCount() = 0;
    virtual com::Ptr<IQuilAOProperty> GetPropertyDef(int propertyIndex) = 0;
};

// The error of a scripting member: code 1002, level 6, the dispatch error code DISP_E_EXCEPTION. The
// dispatch layer fills in the member and class names when the exception passes through a call.
class QuilAO_Exception : public EQuilException {
public:
    explicit QuilAO_Exception(const QString& text);
    static QuilAO_Exception CreateDetailed2(const QString& text, const QString& details);
    const char* ClassName() const override { return "QuilAO_Exception"; }

    HRESULT ErrorCode = DISP_E_EXCEPTION;
    QByteArray MemberName;
    // The class-definition key of the called object ("ClassName" of the system; the name is taken
    // by the exception's class name here).
    QByteArray ErrorClassName;
};

// Raises the error of a failed member look-up: -1 not found, -2 wrong number or types of
// parameters, anything else unknown.
[[noreturn]] void RaiseMemberError(int id, const QString& name, const QString& className);

class TQuilAO : public com::AutoObject, public IQuilAO, public IQuilAOExt, public IPropertyList {
public:
    // An empty key takes the default one (GetDefaultClassName).
    explicit TQuilAO(const QString& key = QString());
    ~TQuilAO() override;

    // Obtains the class definition (creating and registering it for the first object of the key).
    void Initialize() override;
    void AfterConstruction() override;
    // A reference taken and given back while the object is being made cannot destroy it.
    std::int32_t ObjAddRef() override;
    std::int32_t ObjRelease() override;
    // IQuilAOClassDef goes to the class definition.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

    virtual const TQuilAOClassDefClass& GetClassDefClass() const { return TQuilAOClassDef::StaticClass(); }
    virtual com::Ptr<IQuilAOClassDef> CreateClassDef(const QString& key);
    virtual void AfterClassDefHook() {}
    virtual VARIANT GetClassNameVariant();
    // The factory class's own key, or its class name without the first character and the last seven.
    virtual QString GetDefaultClassName();
    com::Ptr<IClassDefStruct> CreateClassDefStruct() override;
    virtual void BeforeClassDefHook() {}
    QString GetExtClassName() override { return GetScriptClassName(); }
    // Nil only in a faulty class; the class definition then cannot be made.
    virtual const TQuilAOFactoryClass* GetQuilAOFactoryClass() const
    {
        return &TQuilAOFactory::StaticClass();
    }
    virtual com::Ptr<IDispatch> GetParentDispatch() { return nullptr; }

    QString GetScriptClassName() override;
    QString GetObjectClassName() override { return ClassName(); }
    com::Ptr<IMemberList> GetMemberList() override;
    void GetPropertyValueByIndex(int propertyIndex, QuilAOVariant& value) override;
    void GetDynamicValueByDynamicIndex(int dynamicIndex, QuilAOVariant& value) override;
    void GetPropertyValueByName(const QString& name, QuilAOVariant& value) override;
    void SetPropertyValueByIndex(int propertyIndex, const QuilAOVariant& value) override;
    void SetPropertyValueByName(const QString& name, const QuilAOVariant& value) override;
    QString GetStringByName(const QString& name) override;
    bool GetBooleanByName(const QString& name) override;
    void SetStringByName(const QString& name, const QString& text) override;
    void SetBooleanByName(const QString& name, bool value) override;
    void GetDynamicValue(int propertyIndex, QuilAOVariant& value) override;
    void SetDynamicValue(int propertyIndex, const QuilAOVariant& value) override;
    void CallFunction(const QString& name, const TQuilAOVariantList& params, QuilAOVariant& result) override;
    void CallProcedure(const QString& name, const TQuilAOVariantList& params) override;
    std::int32_t CallProcedureInThread(const QString& name, const TQuilAOVariantList& params,
                                       ICallBack* callback) override;
    std::int32_t CallFunctionInThread(const QString& name, const TQuilAOVariantList& params,
                                      ICallBack* callback) override;

    // The class definition without a counted reference: the object holds it while it lives.
    IQuilAOClassDef* ClassDefOfObject() const { return FClassDef.get(); }
    com::Ptr<IQuilAOClassDef> GetClassDef() override { return FClassDef; }
    // Setter failures reach the caller.
    void SetPropertyValue(int propertyIndex, const QuilAOVariant& value, bool allowExternal) override;
    // A property index outside the list reads nothing and leaves value as it was.
    void GetPropertyValue(int propertyIndex, bool allowExternal, QuilAOVariant& value) override;
    bool SupportsProperty(const QString& name) override;

    int GetPropertyCount() override;
    com::Ptr<IQuilAOProperty> GetPropertyDef(int propertyIndex) override;

    void SetIntegerValue(int propertyIndex, std::int32_t value);
    void SetStringValue(int propertyIndex, const QByteArray& value);
    void SetBooleanValue(int propertyIndex, bool value);
    com::Ptr<IQuilAOPropertyList> GetPropertyList();
    com::Ptr<IDispatch> GetDispatch() { return com::Ptr<IDispatch>(this); }
    // Finds the member for a method call with the parameters' types and runs it.
    void InvokeMember(const QString& name, const TQuilAOVariantList& params, QuilAOVariant& result);
    // Offers a native call to a package script that defines a member of the same name on the called
    // object; native handlers call it at their start when the name is not among the factory's
    // running method names. result is the script's result, Empty when nothing ran.
    static void InvokeScriptMethod(TQuilAOFactory* factory, const QString& name, rScriptingParams& call,
                                   QuilAOVariant& result);

    // Reading and writing through the property's handlers or the object's own dynamic value, without
    // package code.
    void ReadNativeProperty(IQuilAOProperty* property, QuilAOVariant& value);
    void WriteNativeProperty(IQuilAOProperty* property, const QuilAOVariant& value);

    // The companion's pointer to this object, cleared when this object goes.
    void SetCompanion(TQuilAO** companionLink) { FCompanion = companionLink; }
    bool DefaultNameUsed() const { return FDefaultNameUsed; }
    bool CreatedClassDef() const { return FCreatedClassDef; }
    void SetCreatedClassDef(bool created) { FCreatedClassDef = created; }
    const std::vector<QuilAOVariant>& DynamicValues() const { return FDynamicValues; }

protected:
    void* GetInterface(const IID& iid) override;
    // The property at the index, checked as a dynamic one, with the values made up to its index.
    com::Ptr<IQuilAOProperty> GetDynamicProperty(int propertyIndex);
    // Appends a value per dynamic property up to the end of the dynamic list; raises when the
    // dynamic index lies outside it.
    void EnsureDynamicValues(int dynamicIndex);
    QuilAOVariant& DynamicValueOf(IQuilAOProperty* property);

    TQuilAO** FCompanion = nullptr;
    std::atomic<std::int32_t> FConstructionGuard{1};
    bool FDefaultNameUsed = false;
    std::vector<QuilAOVariant> FDynamicValues;
    bool FCreatedClassDef = false;
    com::Ptr<IQuilAOClassDef> FClassDef;

private:
    QString FRequestedKey;
};
