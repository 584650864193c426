#pragma once
// TPERBase: the base of the named objects of a physical model (entities, attributes, keys, views,
// procedures, domains, data types of the model, schemas, synonyms, extended properties...). Besides
// what TPERObjectBase gives every physical object it carries the SQL texts generated before and
// after the object, and answers IPERBase.
//
// A kind declares its interfaces by overriding GetInterface; the optional faces that TPERBase
// implements for all (IPERSQLPropertiesSupport) are offered by the kinds that declare them:
//
//     void* TPERSchema::GetInterface(const IID& iid)
//     {
//         if (void* p = com::FindInterface<IPERSchema, IPERToDoItemsSupport>(this, iid)) return p;
//         return TPERBase::GetInterface(iid);
//     }

#include "model/ModelGenerableObject.h"
#include "physical/PERObjectBase.h"
#include "scripting/QuilAOFactory.h"

#include <QString>

#include <initializer_list>

// Script class "PERBase": the members every TPERBase descendant inherits.
class TPERBaseFactory : public TModelGenerableObjectFactory {
    ZMR_QUILAO_FACTORY(TPERBaseFactory, TModelGenerableObjectFactory, "PERBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERBase : public TPERObjectBase<TModelGenerableObject>, public virtual IPERBase {
public:
    using TPERObjectBase<TModelGenerableObject>::TPERObjectBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERBaseFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERBase); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // --- IPERBase ---
    QString GetBeforeScript() override { return FBeforeScript; }
    void SetBeforeScript(const QString& text) override { FBeforeScript = text; }
    QString GetAfterScript() override { return FAfterScript; }
    void SetAfterScript(const QString& text) override { FAfterScript = text; }
    QString GetFullName() override { return GetFormattedName(); }
    QString GetBuiltInFullName() override { return ApplyNameFormat(); }
    // The shared operations, for this interface too.
    QString GetQuotedFullName() override { return TPERObjectBase::GetQuotedFullName(); }
    QString GetQuotedName() override { return TPERObjectBase::GetQuotedName(); }
    QString GetNotes() override { return TPERObjectBase::GetNotes(); }
    void SetNotes(const QString& notes) override { TPERObjectBase::SetNotes(notes); }
    QString GetComments() override { return TPERObjectBase::GetComments(); }
    void SetComments(const QString& comments) override { TPERObjectBase::SetComments(comments); }
    QString GetQuotedNameFor(IUnknown* generator) override
    {
        return TPERObjectBase::GetQuotedNameFor(generator);
    }
    QString GetQuotedFullNameFor(IUnknown* generator) override
    {
        return TPERObjectBase::GetQuotedFullNameFor(generator);
    }

    // --- macros: "OwnerFullName" after those of TBase ---
    int GetMacroCount() override { return TPERObjectBase::GetMacroCount() + 1; }
    void GetMacroName(int index, QString& name) override;
    QString GetMacroValue(int index, IUnknown* codeGenerator) override;

protected:
    void* GetInterface(const IID& iid) override;
    // Kinds that declare IPERSQLPropertiesSupport answer true.
    virtual bool OffersSQLProperties() const { return false; }

    QString FBeforeScript;
    QString FAfterScript;
};

// The functions that the factories of the three physical bases register alike, each under its own
// member id and parameter names.
namespace permembers {

enum class CommonFunction {
    CodeWithFlag,         // Code (Flag)
    Verify,               // Verify ()
    VerifyWith,           // Verify (Verificator)
    Code,                 // Code ()
    VerifyFunctionCall,   // (Verificator, WithObj, OnObj, Direction), script-overridable
    CodeWithGenerator,    // Code (CodeGenerator, Flag)
    CodeFunctionCall,     // (CodeGenerator, GeneratedObject, Flag), script-overridable
    ImportQuil2Object,    // (ImportObject), script-overridable
    CreateImportedObject, // CreateNewObjectInternalQuil2Import (ImportObject), script-overridable
    QuotedFullName,       // ()
    QuotedFullNameFor,    // (Generator)
    QuotedName,           // ()
    QuotedNameFor,        // (Generator)
    SupportsSQLPreview,   // (), script-overridable, true
    SupportsUserRights,   // (), script-overridable, false
};

struct CommonFunctionRow {
    CommonFunction Function;
    const char* Guid;
    std::initializer_list<const char*> ParamNames;
};

void RegisterCommonFunction(TQuilAOMemberRegistrar& r, const CommonFunctionRow& row);

// A property replaced at its inherited place (RegisterPropertyOverride): an SQL text, or the
// comments, with the getter and setter of IPERBase.
void RegisterScriptTextOverride(TQuilAOMemberRegistrar& r, const char* name, const char* guid,
                                const char* caption, std::initializer_list<std::int32_t> attributes);

} // namespace permembers
