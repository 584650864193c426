#pragma once
// Code generators as models keep them: the generator base (object type 1044) with its target file,
// selection and options, its generation order settings (1071 with items 1070 and offered
// positions 1072), and the physical generator (object type 2027) with the options every platform
// offers, its object-type order and its decision which objects are generated. The run that writes
// a script lives with the DDL generators (sqlgen/).

#include "model/ModelBase.h"
#include "model/ModelServices.h"
#include "physical/PERIntf.h"
#include "physical/WorkingSet.h"

#include <QString>
#include <QStringList>

#include <vector>

struct ITextStream;
struct ISelectedOTPs;
struct ISelectedOTPsProperty;
struct IClassDefStruct;
struct ISelectedOTPDefinitionSupport;
class TSelectedOTPPropertyDef;

struct IOrderSettings : virtual IQuilBase {
    ZMR_INTERFACE("{BE98A4EF-E1CB-4FC7-93F5-75233C18703B}")
    virtual com::Ptr<IQuilList> GetItems() = 0;
    virtual com::Ptr<IQuilList> GetAvailableItems() = 0;
    virtual void AddAvailableItem(std::int32_t objectType, const QString& caption, std::int32_t constant,
                                  const QString& valueCaption) = 0;
    // The chosen position of the object type; 0 when none was chosen.
    virtual std::int32_t OrderDetail(std::int32_t objectType) = 0;
    virtual void AddItem(std::int32_t objectType, const QString& caption, std::int32_t constant) = 0;
    // Once per object: the script procedure "LoadAvailableItems", whose native body is InitDefaultItems.
    virtual void LoadAvailableItems() = 0;
    virtual void InitDefaultItems() = 0;
    virtual void AssignItems(IOrderSettings* source) = 0;
};

// Script class "OrderSettingsItem".
class TOrderSettingsItemFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TOrderSettingsItemFactory, TBaseFactory, "OrderSettingsItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The chosen position of one object type.
class TOrderSettingsItem : public TModelBase {
public:
    using TModelBase::TModelBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TOrderSettingsItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettingsItem); }
    std::int32_t GetObjectType() override { return 1070; }
    QString GetObjectTypeName() override { return QStringLiteral("Order Settings Item"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    std::int32_t Constant = 0;
    std::int32_t ItemObjectType = 0;
};

// Script class "OrderSettingsAvailableItem".
class TOrderSettingsAvailableItemFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TOrderSettingsAvailableItemFactory, TBaseFactory, "OrderSettingsAvailableItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The positions offered for one object type.
class TOrderSettingsAvailableItem : public TModelBase {
public:
    using TModelBase::TModelBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TOrderSettingsAvailableItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettingsAvailableItem); }
    std::int32_t GetObjectType() override { return 1072; }
    QString GetObjectTypeName() override { return QStringLiteral("Order Settings Available Item"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // One line per offered position: caption=code.
    void AddValue(const QString& caption, std::int32_t constant);
    int GetCount() const { return static_cast<int>(Values.size()); }
    QString GetValueCaption(int index) const;
    // -1 when the code is not a number.
    std::int32_t GetValueConstant(int index) const;
    QString GetCaptionOfConstant(std::int32_t constant) const;

    std::int32_t ItemObjectType = 0;
    QStringList Values;
};

// Script class "OrderSettings".
class TOrderSettingsFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TOrderSettingsFactory, TBaseFactory, "OrderSettings")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TOrderSettings : public TModelBase, public virtual IOrderSettings {
public:
    TOrderSettings(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TOrderSettingsFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettings); }
    std::int32_t GetObjectType() override { return 1071; }
    QString GetObjectTypeName() override { return QStringLiteral("Order Settings"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The offered positions are there before anyone reads them.
    void Initialize() override;

    com::Ptr<IQuilList> GetItems() override { return FItems; }
    com::Ptr<IQuilList> GetAvailableItems() override { return FAvailableItems; }
    void AddAvailableItem(std::int32_t objectType, const QString& caption, std::int32_t constant,
                          const QString& valueCaption) override;
    std::int32_t OrderDetail(std::int32_t objectType) override;
    void AddItem(std::int32_t objectType, const QString& caption, std::int32_t constant) override;
    void LoadAvailableItems() override;
    // Triggers and indexes after each table or after the table section, keys also inside it.
    void InitDefaultItems() override;
    void AssignItems(IOrderSettings* source) override;
    // Items (1070) and offered positions (1072).
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FItems;
    com::Ptr<IQuilList> FAvailableItems;
    bool FLoaded = false;
};

// What the generators take from the application: the configured path of generated scripts and the
// code viewer. Filled at start-up; empty entries give an empty path and a preview that shows nothing.
struct TCodeGeneratorServices {
    QString (*GeneratedScriptPath)() = nullptr;
    // Shows the text modally; answers whether the user asked to save it.
    bool (*ShowPreview)(const QString& text, bool allowSave) = nullptr;
    // The saved selection of the category for the model's definition: the one of that name, else the
    // default one; nil when none is saved.
    com::Ptr<ISelectedOTPs> (*FindSavedSelection)(IQuilBase* model, const QString& category) = nullptr;
    // The text-stream encoding of generated scripts from the physical settings; UTF-8 without a byte
    // order mark when empty.
    std::int32_t (*ScriptEncoding)() = nullptr;
};
TCodeGeneratorServices& CodeGeneratorServices();

// Offers a script-overridable call to the package member of its name on the called object; the call
// that comes back to the native handler while the offer runs (no package member answered) runs the
// native body. The names being offered are kept per thread. A failing package member raises its
// error. True when the offer was made and result holds the answer.
bool OfferToPackageMember(TQuilAOFactory* factory, const QString& name, rScriptingParams& call,
                          QuilAOVariant& result);

// Script class "CodeGenerator" (script class name "TCodeGeneratorFactory").
class TCodeGeneratorFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TCodeGeneratorFactory, TBaseFactory, "CodeGenerator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCodeGenerator : public TModelBase, public virtual ICodeGeneratorObjectWatch {
public:
    TCodeGenerator(IQuilBase* owner, const QByteArray& scriptClassName);

    // The model tells its generators of new and unlinked objects; an unlinked object leaves the
    // selection.
    void NotifyObjectCreated(IQuilBase*) override {}
    void NotifyObjectRemoved(IQuilBase* object) override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCodeGeneratorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TCodeGenerator); }
    std::int32_t GetObjectType() override { return 1044; }
    QString GetObjectTypeName() override { return QStringLiteral("Code Generator"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // A new generator gets its order settings and does not append.
    void InitNewObject() override;
    // The values, then the source's selected objects in the source's order.
    void AssignProperties(IQuilBase* source) override;
    // Selections that did not resolve on loading go.
    void ConsolidateReferences() override;
    // The order settings (1071) only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    com::Ptr<IQuilList> GetSelectedObjects() { return FSelectedObjects; }
    com::Ptr<IOrderSettings> GetOrderSettings();
    void SetOrderSettings(IOrderSettings* settings);

    // Only objects of selectable types whose own settings ask for generation join the selection.
    void SelectObject(IQuilBase* object);
    void UnselectObject(IQuilBase* object);
    // Whether the object of the id is generated: its own settings or the selection and the
    // workspace, then the script member "IsGeneratedExtended" has the last word.
    bool IsGenerated(const GUID& id);
    // Objects not shown in the chosen workspace pass only when a workspace never draws their type.
    bool PassesWorkspaceFilter(IQuilBase* object);
    // The target file as an absolute path; the process's working folder is never changed.
    QString GetFSFileName();
    std::int32_t OrderDetail(std::int32_t objectType);
    // The model's objects in generation order.
    virtual std::vector<com::Ptr<IQuilBase>> CreateGlobalOrderList();
    virtual bool IsGeneratedByProperty(const GUID& id) { return false; }
    virtual bool IsSelectableObjectType(std::int32_t objectType) { return false; }
    virtual QString GetGeneratedScriptsFolder() { return QString(); }
    virtual bool IsGeneratedExtended(IQuilBase* object) { return true; }
    // The preview of a text stream; with allowSave the user may save it to the stream's file.
    bool ShowPreview(ITextStream* stream, bool allowSave);
    // The model object of the id; nil when none.
    com::Ptr<IQuilBase> FindModelObject(const GUID& id);

    QString FileName;
    bool GenerateFromModel = false;
    GUID GenerateWorkspaceID;
    bool IgnoreSelection = false;
    bool PreviewBeforeSave = false;
    std::int32_t TextCaseIndex = 0;
    bool AppendToFile = false;

protected:
    void* GetInterface(const IID& iid) override;
    com::Ptr<IQuilList> FSelectedObjects;
    int FOrderSettingsSlot = -1;
};

// The script-driven generator's own set-up of the selectable generation modes, which a model runs
// for its default generator in place of the script function "InitSelectedOTPDefinitions".
struct IPERCodeGeneratorExt : virtual IUnknown {
    ZMR_INTERFACE("{5A7873FC-9331-495A-9090-F82207604BCC}")
    virtual bool InitSelectedOTPDefinitions(IQuilBase* owner) = 0;
};

// Script class "PERCodeGenerator" (script class name "TPERCodeGeneratorFactory").
class TPERCodeGeneratorFactory : public TCodeGeneratorFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorFactory, TCodeGeneratorFactory, "PERCodeGenerator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The physical generator; the marks it quotes names with are its database definition's. As a
// working set it leaves out what it would not generate, so verification can check only that.
class TPERCodeGenerator : public TCodeGenerator,
                          public virtual IPERQuotingSettings,
                          public virtual IWorkingSet {
public:
    TPERCodeGenerator(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TPERCodeGenerator() override;
    // The class names older files stored for the native generators, as the classes are named now;
    // any other name unchanged.
    static QByteArray TranslateStoredClassName(const QByteArray& scriptClassName);
    // The values and selection, then a copy of the source's object-type order.
    void AssignProperties(IQuilBase* source) override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGenerator); }
    std::int32_t GetObjectType() override { return PERObjectType::CodeGenerator; }

    bool GetUseQuotations() override { return UseQuotations; }
    bool GetUseQualifiedNames() override { return UseQualifiedNames; }
    QString GetLeftQuotation() override;
    QString GetRightQuotation() override;

    void InitNewObject() override;
    void ApplyDefaultValues() override;
    void ConsolidateReferences() override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void RemoveOwnedObject(IQuilBase* object) override;

    // The name between the platform's marks, the closing mark doubled inside it. Without quotation a
    // name that is not a plain identifier is quoted all the same (and logged), so no name can change
    // what a script does.
    virtual QString QuoteName(const QString& name);
    QString GetTerminatorOnNewLine() const { return QStringLiteral("\r\n") + Terminator; }

    void ClearObjectTypeOrder() { ObjectTypeOrder.clear(); }
    void AddObjectTypeToOrder(std::int32_t objectType) { ObjectTypeOrder.push_back(objectType); }
    int IndexOfObjectTypeInOrder(std::int32_t objectType) const;
    // The native body of the script procedure "InitDefaultGlobalOrder".
    virtual void InitDefaultGlobalOrder();
    virtual QString ExtendedValuesComboItems();
    // Places the object by its GlobalOrder, or after the last object of its own type; false when
    // its type is not in the order.
    bool InsertByOrder(IQuilBase* object, std::vector<com::Ptr<IQuilBase>>& result);
    std::vector<com::Ptr<IQuilBase>> CreateGlobalOrderList() override;
    bool IsGeneratedByProperty(const GUID& id) override;
    bool IsSelectableObjectType(std::int32_t objectType) override;
    QString GetGeneratedScriptsFolder() override;
    // Empties the selected classes and asks the script procedure "LoadSelectedClasses" for them.
    virtual void LoadSelectedClasses();

    com::Ptr<IQuilList> GetSelectedClasses() { return FSelectedClasses; }
    com::Ptr<ITextStream> GetTextStream();
    void SetTextStream(ITextStream* stream);
    // The current selection of object types and properties (an owned object of type 118); nil when
    // there is none.
    com::Ptr<ISelectedOTPs> GetSelectedOTPs();
    void SetSelectedOTPs(ISelectedOTPs* selection);
    com::Ptr<ISelectedOTPs> GetSynchronizingSelectedOTPs();
    void SetSynchronizingSelectedOTPs(ISelectedOTPs* selection);
    // Applies the saved selection named after the generator's script class (or the default one) to
    // the current selection, made when missing.
    void ApplySelectedOTP();
    // A new, empty selection of the generator's category becomes the current one.
    void CreateSelectedOTPs();

    // The entry of the property in the current selection's container named the class name directly
    // followed by the name of the model's definition; nil when there is none.
    com::Ptr<ISelectedOTPsProperty> GetSelectedOTPProperty(const QString& className,
                                                           const QString& propertyName);
    bool IsSelectedOTPProperty(const QString& className, const QString& propertyName);

    // The values offered per class and property for the selection.
    com::Ptr<ISelectedOTPDefinitionSupport> GetSelectedOTPDefinitionSupport();
    // Defines the values offered for the property of the class of classObjectType that holds objects
    // of objectType, or for the property of the name; nil (nothing defined) when the class has no
    // such property.
    TSelectedOTPPropertyDef* CreateSelectedOTPPropertyDefinition(std::int32_t classObjectType,
                                                                 std::int32_t objectType,
                                                                 const QString& extendedValues,
                                                                 std::int32_t defaultIndex);
    TSelectedOTPPropertyDef* CreateSelectedOTPPropertyDefinition(std::int32_t classObjectType,
                                                                 const QString& propertyName,
                                                                 const QString& extendedValues,
                                                                 std::int32_t defaultIndex);
    // The class structure of the model as this generator's class sees it; built on first use and
    // kept. Nil when the model has none.
    com::Ptr<IClassDefStruct> GetClassDefStruct();

    // The working set: it ignores no object type and keeps no ignore list.
    void AddIgnoredObjectType(std::int32_t) override {}
    void RemoveIgnoredObjectType(std::int32_t) override {}
    std::int32_t IgnoredObjectTypeCount() override { return 0; }
    std::int32_t IgnoredObjectType(std::int32_t) override { return 0; }
    bool IsIgnoredObjectType(std::int32_t) override { return false; }
    com::Ptr<IQuilList> GetIgnoreList() override { return nullptr; }
    // Objects that verification can check.
    bool IsInModel(IQuilBase* object) override;
    // An object of a class the structure knows is left out when it is not generated or when its
    // owner's list of it is not selected.
    bool IsIgnored(IQuilBase* object) override;

    // How each referential action is implemented: 0 declaration, 1 trigger, -1 not at all.
    std::int32_t ParentRestrictUpdate = 0;
    std::int32_t ParentRestrictDelete = 0;
    std::int32_t ParentCascadeUpdate = 0;
    std::int32_t ParentCascadeDelete = 0;
    std::int32_t ParentSetNullUpdate = 0;
    std::int32_t ParentSetNullDelete = 0;
    std::int32_t ParentSetDefaultUpdate = 0;
    std::int32_t ParentSetDefaultDelete = 0;
    std::int32_t ChildRestrictInsert = 0;
    std::int32_t ChildRestrictUpdate = 0;
    bool UseQuotations = false;
    bool UseQualifiedNames = true;
    QString Terminator;
    bool RefGenChild = true;
    bool RefGenParent = false;
    bool RefGenBoth = false;
    bool CreateMaterializedViews = false;
    bool DropMaterializedViews = false;
    bool CreateUsers = false;
    bool CreateComments = false;
    std::vector<std::int32_t> ObjectTypeOrder;

protected:
    void* GetInterface(const IID& iid) override;
    com::Ptr<IQuilList> FSelectedClasses;
    com::Ptr<IUnknown> FTextStream;
    int FSelectionSlot = -1;
    int FSynchronizingSlot = -1;

private:
    // Whether the selection has the list property of the object's owner class that holds it.
    bool IsOwnerListSelected(IQuilBase* object);
    com::Ptr<ISelectedOTPDefinitionSupport> FDefinitionSupport;
    com::Ptr<IClassDefStruct> FClassDefStruct;
    // Whether FClassDefStruct was built for this generator (and so is torn down with it).
    bool FOwnsClassDefStruct = false;
    bool FClassDefStructFailed = false;
};

// Script class "PERGeneratorSelectedClass" (caption "Generator Selected Class").
class TPERGeneratorSelectedClassFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPERGeneratorSelectedClassFactory, TBaseFactory, "PERGeneratorSelectedClass")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// One class of objects that the DDL dialog lists (object type 2040).
class TPERGeneratorSelectedClass : public TModelBase {
public:
    using TModelBase::TModelBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERGeneratorSelectedClassFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERGeneratorSelectedClass); }
    std::int32_t GetObjectType() override { return 2040; }
    QString GetObjectTypeName() override { return QStringLiteral("Generator Selected Class"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    std::int32_t ModelObjectType = 0;
    std::int32_t ModelShapeObjectType = 0;
    QString Caption;
    QString PropertyName;
    com::Ptr<IQuilList> ModelList;
};

// The generator class of physical models on a definition: a class registered for the definition's
// id (the native generators), else TPERCodeGenerator.
const TBaseClass* CodeGeneratorClassFor(const GUID& definitionId);
void RegisterCodeGeneratorClass(const GUID& definitionId, const TBaseClass* cls);
