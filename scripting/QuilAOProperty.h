#pragma once
// Property members: native properties with their getter and setter handlers, and the external
// properties that packages define with script code.

#include "platform/com/Variant.h"
#include "scripting/ExternalSource.h"
#include "scripting/QuilAOMember.h"
#include "scripting/QuilAOParamDef.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Attribute codes of properties (HasAttribute).
constexpr std::int32_t cp_store = 1;
constexpr std::int32_t cp_list = 2;
constexpr std::int32_t cp_editable = 3;
constexpr std::int32_t cp_LinkOnly = 4;
constexpr std::int32_t cp_CData = 9;
constexpr std::int32_t cp_ShowInAVTree = 22;
constexpr std::int32_t cp_CopyAutoFindOutside = 23;
constexpr std::int32_t cp_NotForCopy = 24;
constexpr std::int32_t cp_CopyAutoFindInside = 25;
constexpr std::int32_t cp_Obsolete = 31;
constexpr std::int32_t cp_ShowInExplorers = 32;
constexpr std::int32_t cp_CopyNoOwned = 33;
constexpr std::int32_t cp_NotForCompare = 34;
constexpr std::int32_t cp_CopyNoOwnedBack = 35;
constexpr std::int32_t cp_TextHeightSize = 40;
constexpr std::int32_t cp_Feature = 43;
constexpr std::int32_t cp_NoXSLTReport = 44;
constexpr std::int32_t cp_NotMacroSupport = 47;
constexpr std::int32_t cp_NoDefaultValue = 50;
constexpr std::int32_t cp_NoOwnedAlwaysVisibleInConvertor = 51;
constexpr std::int32_t cp_NoClassDefStruct = 56;

struct IQuilAOProperty : virtual IQuilAOMember {
    ZMR_INTERFACE("{6A544B3D-13A0-4084-9890-29CDCD93AD19}")
    virtual bool HasAttribute(std::int32_t code) = 0;
    virtual VARIANT GetDefaultValue() = 0;
    virtual void SetDefaultValue(const VARIANT& value) = 0;
    virtual QString GetDefaultValueText() = 0;
    virtual void SetDefaultValueText(const QString& text) = 0;
    // The caption, or the name when the caption is empty.
    virtual QString GetCaption() = 0;
    virtual bool GetReadOnly() = 0;
    virtual bool GetWriteOnly() = 0;
    virtual std::int32_t GetDynamicIndex() = 0;
    virtual std::int32_t GetPropertyIndex() = 0;
    virtual bool GetIsDynamic() = 0;
    virtual std::uint8_t GetDataType() = 0;
    virtual void AddAllowedFactory(const QString& className) = 0;
};

struct _IQuilAOProperty : virtual _IQuilAOMember {
    ZMR_INTERFACE("{CDA19F70-A129-45DA-AEE0-2C071E6D67AF}")
    virtual void SetDataType(std::uint8_t dataType) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetWriteOnly(bool writeOnly) = 0;
    virtual void SetExtraFlag(bool extraFlag) = 0;
    virtual void SetIsDynamic(bool isDynamic) = 0;
    virtual void SetPropertyIndex(std::int32_t index) = 0;
    virtual void SetGetter(TQuilAOPropertyGetter handler, TQuilAOFactory* factory) = 0;
    virtual void SetSetter(TQuilAOPropertySetter handler, TQuilAOFactory* factory) = 0;
    virtual void SetDynamicIndex(std::int32_t index) = 0;
    virtual void SetTypeDef(IQuilAOParamDef* typeDef) = 0;
    virtual com::Ptr<IQuilAOParamDef> GetTypeDef() = 0;
    // No effect when present; answers the new position, or -1.
    virtual int AddAttribute(std::int32_t code) = 0;
    virtual TQuilAOPropertyGetter GetGetter() = 0;
    virtual TQuilAOPropertySetter GetSetter() = 0;
    virtual const TQuilAOGetPropertyMethod& GetGetPropertyMethod() = 0;
    virtual const TQuilAOSetPropertyMethod& GetSetPropertyMethod() = 0;
    virtual const QStringList& GetAllowedFactories() = 0;
};

struct _IPropertyAttributes : virtual IUnknown {
    ZMR_INTERFACE("{0EB52DFB-9764-4F35-95B6-73931359E59C}")
    virtual int GetAttributeCount() = 0;
    virtual std::int32_t GetAttribute(int index) = 0;
    virtual int AddAttribute(std::int32_t code) = 0;
    virtual int IndexOfAttribute(std::int32_t code) = 0;
    virtual void ClearAttributes() = 0;
};

// Setting what defines an external member: its package and, when no package does, the object.
struct _IQuilAOExtMemberOwner : virtual IUnknown {
    ZMR_INTERFACE("{E8F107CF-F9BF-4A09-965A-7530339219A3}")
    virtual void SetPackage(IUnknown* package) = 0;
    virtual void SetOwnerObject(IUnknown* ownerObject) = 0;
};

struct IQuilAOExtMemberOwner : virtual IUnknown {
    ZMR_INTERFACE("{4F35EFEB-7470-4E37-AB9D-BC586A8C3544}")
    virtual com::Ptr<IUnknown> GetPackage() = 0;
    virtual com::Ptr<IUnknown> GetOwnerObject() = 0;
};

struct _IQuilAOExtProperty : virtual _IQuilAOProperty {
    ZMR_INTERFACE("{155632C9-69D3-4B94-B501-EAF09A873B00}")
    virtual com::Ptr<IExternalSource> GetGetterSource() = 0;
    virtual void SetGetterSource(IExternalSource* source) = 0;
    virtual com::Ptr<IExternalSource> GetSetterSource() = 0;
    virtual void SetSetterSource(IExternalSource* source) = 0;
};

struct IQuilAOExtProperty : virtual IQuilAOProperty {
    ZMR_INTERFACE("{9FEAA500-C6CD-4195-AF78-8C9415DC3E50}")
    virtual com::Ptr<IUnknown> GetPackage() = 0;
    virtual com::Ptr<IExternalSource> GetGetterSource() = 0;
    virtual com::Ptr<IExternalSource> GetSetterSource() = 0;
    virtual GUID GetReferenceId() = 0;
    virtual void SetReferenceId(const GUID& id) = 0;
    virtual com::Ptr<IUnknown> GetOwnerObject() = 0;
};

class TQuilAOProperty : public TQuilAOMember,
                        public virtual IQuilAOProperty,
                        public virtual _IQuilAOProperty,
                        public virtual _IPropertyAttributes {
public:
    // Dynamic index -1, default value unassigned, a type definition of its own.
    explicit TQuilAOProperty(IAbstractQuilAOClassDef* classDef);

    std::int32_t GetKind() override { return QuilAOMemberKind::Property; }
    // "Property Name: string  read only"; see the code for the blanks.
    QString GetDescription() override;
    // The type definition carries the same name.
    void SetName(const QString& name) override;
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOPropertyWrapper"); }
    // Caption, flags, type definition, handlers and attribute codes as well.
    void CopyTo(IQuilAOMember* target) override;

    bool HasAttribute(std::int32_t code) override { return IndexOfAttribute(code) >= 0; }
    VARIANT GetDefaultValue() override { return FDefaultValue; }
    void SetDefaultValue(const VARIANT& value) override { FDefaultValue = value; }
    QString GetDefaultValueText() override { return FDefaultValueText; }
    void SetDefaultValueText(const QString& text) override { FDefaultValueText = text; }
    QString GetCaption() override { return FCaption.isEmpty() ? FName : FCaption; }
    bool GetReadOnly() override { return FReadOnly; }
    bool GetWriteOnly() override { return FWriteOnly; }
    std::int32_t GetDynamicIndex() override { return FDynamicIndex; }
    std::int32_t GetPropertyIndex() override { return FPropertyIndex; }
    bool GetIsDynamic() override { return FIsDynamic; }
    std::uint8_t GetDataType() override;
    void AddAllowedFactory(const QString& className) override { FAllowedFactories.append(className); }

    void SetDataType(std::uint8_t dataType) override;
    void SetCaption(const QString& caption) override { FCaption = caption; }
    void SetReadOnly(bool readOnly) override { FReadOnly = readOnly; }
    void SetWriteOnly(bool writeOnly) override { FWriteOnly = writeOnly; }
    void SetExtraFlag(bool extraFlag) override { FExtraFlag = extraFlag; }
    bool GetExtraFlag() const { return FExtraFlag; }
    void SetIsDynamic(bool isDynamic) override { FIsDynamic = isDynamic; }
    void SetPropertyIndex(std::int32_t index) override { FPropertyIndex = index; }
    void SetGetter(TQuilAOPropertyGetter handler, TQuilAOFactory* factory) override;
    void SetSetter(TQuilAOPropertySetter handler, TQuilAOFactory* factory) override;
    void SetDynamicIndex(std::int32_t index) override { FDynamicIndex = index; }
    void SetTypeDef(IQuilAOParamDef* typeDef) override { FTypeDef = typeDef; }
    com::Ptr<IQuilAOParamDef> GetTypeDef() override { return FTypeDef; }
    TQuilAOPropertyGetter GetGetter() override { return FGetter; }
    TQuilAOPropertySetter GetSetter() override { return FSetter; }
    TQuilAOFactory* GetGetterFactory() const { return FGetterFactory; }
    TQuilAOFactory* GetSetterFactory() const { return FSetterFactory; }
    const TQuilAOGetPropertyMethod& GetGetPropertyMethod() override { return FGetPropertyMethod; }
    const TQuilAOSetPropertyMethod& GetSetPropertyMethod() override { return FSetPropertyMethod; }
    void SetGetPropertyMethod(TQuilAOGetPropertyMethod method) { FGetPropertyMethod = std::move(method); }
    void SetSetPropertyMethod(TQuilAOSetPropertyMethod method) { FSetPropertyMethod = std::move(method); }
    const QStringList& GetAllowedFactories() override { return FAllowedFactories; }

    int GetAttributeCount() override { return static_cast<int>(FAttributes.size()); }
    std::int32_t GetAttribute(int index) override;
    int AddAttribute(std::int32_t code) override;
    int IndexOfAttribute(std::int32_t code) override;
    void ClearAttributes() override { FAttributes.clear(); }

protected:
    void* GetInterface(const IID& iid) override;
    // The access text at the end of the description: "", " read only" or " write only".
    QString AccessText() const;

    std::vector<std::int32_t> FAttributes;
    QStringList FAllowedFactories;
    std::int32_t FDynamicIndex = -1;
    bool FIsDynamic = false;
    QString FCaption;
    VARIANT FDefaultValue;
    QString FDefaultValueText;
    com::Ptr<IQuilAOParamDef> FTypeDef;
    bool FReadOnly = false;
    bool FWriteOnly = false;
    bool FExtraFlag = false;
    std::int32_t FPropertyIndex = -1;
    TQuilAOPropertyGetter FGetter = nullptr;
    TQuilAOFactory* FGetterFactory = nullptr;
    TQuilAOPropertySetter FSetter = nullptr;
    TQuilAOFactory* FSetterFactory = nullptr;
    TQuilAOGetPropertyMethod FGetPropertyMethod;
    TQuilAOSetPropertyMethod FSetPropertyMethod;
};

// A property that a package or a script defines: always dynamic (each object keeps its value), with
// getter and setter script code that may be missing.
class TQuilAOExtProperty : public TQuilAOProperty,
                           public virtual _IQuilAOExtMemberOwner,
                           public virtual IQuilAOExtMemberOwner,
                           public virtual _IQuilAOExtProperty,
                           public virtual IQuilAOExtProperty {
public:
    using TQuilAOProperty::TQuilAOProperty;

    std::int32_t GetKind() override { return QuilAOMemberKind::ExtProperty; }
    QString GetDescription() override;
    bool GetIsDynamic() override { return true; }
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOExtPropertyWrapper"); }
    std::int32_t GetSerializationKind() override { return 401; }
    QString GetSerialName() override { return QStringLiteral("IExternalProperty"); }
    // Also the default value and copies of both sources.
    void CopyTo(IQuilAOMember* target) override;
    void ReleaseReferences() override;
    // "Name;Package" (or the name of the owner of the defining object).
    void WriteReport(QStringList& lines) override;
    // Kind 405 makes a getter source, 406 a setter source.
    com::Ptr<IUnknown> CreateChild(std::int32_t kind) override;
    void AddChild(IUnknown* child) override;

    void SetPackage(IUnknown* package) override { FPackage = package; }
    void SetOwnerObject(IUnknown* ownerObject) override { FOwnerObject = ownerObject; }
    com::Ptr<IUnknown> GetPackage() override { return FPackage; }
    com::Ptr<IUnknown> GetOwnerObject() override { return FOwnerObject; }
    com::Ptr<IExternalSource> GetGetterSource() override { return FGetterSource; }
    void SetGetterSource(IExternalSource* source) override { FGetterSource = source; }
    com::Ptr<IExternalSource> GetSetterSource() override { return FSetterSource; }
    void SetSetterSource(IExternalSource* source) override { FSetterSource = source; }
    GUID GetReferenceId() override { return FReferenceId; }
    void SetReferenceId(const GUID& id) override { FReferenceId = id; }

protected:
    void* GetInterface(const IID& iid) override;

    GUID FReferenceId;
    com::Ptr<IUnknown> FPackage;
    com::Ptr<IUnknown> FOwnerObject;
    com::Ptr<IExternalSource> FGetterSource;
    com::Ptr<IExternalSource> FSetterSource;
};

// The name of what defines an external member, for the class-definition report: the package's
// name, else the name of the owner of the defining object; empty when neither is set.
QString ExtMemberDefinerName(IUnknown* package, IUnknown* ownerObject);

// A new external source of the kind (405 getter, 406 setter, 407 body) for the owning member; nil
// while no maker of sources is registered.
com::Ptr<IUnknown> CreateExternalSourceChild(std::int32_t kind, IQuilBaseCore* owner);
// Gives target a new source of the same kind as source, with source's contents.
void CopyExternalSource(IExternalSource* source, TQuilAOSerializableWrappableObject& target);
