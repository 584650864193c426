#pragma once
// What the three bases of physical objects (TPERBase, TPERLinkObject, TPERCustomObject) share, on
// top of their different model bases: the verification and code-generation call supports, the
// GenerateCode switch, notes and comments, quoted and owner-qualified names, the renamer-log step
// of a rename, the SQL-text properties, the import hooks of older models and the creation of
// custom children (extended properties for definitions of type 2042).
//
// Each base answers the interfaces its kind declares (OfferedInterface); the operations live here.

#include "model/CallSupport.h"
#include "model/QuilCustomObject.h"
#include "physical/PERIntf.h"
#include "physical/PERNaming.h"
#include "scripting/BaseTemplate.h"

#include <QString>

#include <utility>

// The custom children of physical objects: an extended property for a definition of object type
// 2042 (where extended properties are allowed), a physical custom object for any other.
com::Ptr<IQuilBase> CreatePERCustomChild(IQuilBase* owner, IUnknown* definition, const QByteArray& className,
                                         bool allowExtendedProperty = true);

template <class Base>
class TPERObjectBase : public Base,
                       public virtual IPERQuotedNameSupport,
                       public virtual IPERFullNameOwnerSupport,
                       public virtual INameQualifierSupport,
                       public virtual IPERQuil2ImportSupport,
                       public virtual IPERNotesSupport,
                       public virtual IVerificationCallSupportOwner,
                       public virtual IGenerateCodeCallSupportOwner,
                       public virtual IPERSQLPropertiesSupport {
public:
    template <class... Args>
    explicit TPERObjectBase(IQuilBase* owner, const QByteArray& scriptClassName, Args&&... more)
        : Base(owner, scriptClassName, std::forward<Args>(more)...)
    {
        CreateCallSupport();
    }

    // --- the call supports ---
    void CreateCallSupport() override
    {
        FVerification = Create<TVerificationCallSupport>(static_cast<IQuilBase*>(this));
        FCodeGeneration = Create<TGenerateCodeCallSupport>(static_cast<IQuilBase*>(this));
    }
    // Empty: no script function of the verificator or the code generator serves the kind.
    QString GetVerifyFunctionName() override { return QString(); }
    QString GetCodeFunctionName() override { return QString(); }
    bool GetGenerateCode() override { return FGenerateCode; }
    void SetGenerateCode(bool generate) override { FGenerateCode = generate; }
    // Whether renames of the kind go to the model's renamer log.
    virtual bool IsRenameLogged() { return false; }

    // --- notes and comments ---
    QString GetNotes() override { return FNotes; }
    void SetNotes(const QString& notes) override { FNotes = notes; }
    QString GetComments() override { return FComments; }
    void SetComments(const QString& comments) override { FComments = comments; }

    // --- names ---
    // The name as the property "FullName" gives it.
    virtual QString ApplyNameFormat() { return this->FormatName(this->GetName()); }
    // The owner-qualified name, whatever text is given.
    QString FormatName(const QString&) override { return QualifiedName(this, this->GetName()); }
    // The value of the script property "FullName", so that a package's getter decides.
    QString GetFormattedName() override
    {
        QuilAOVariant value;
        this->GetPropertyValueByName(QStringLiteral("FullName"), value);
        return QuilAOVariantText(value);
    }
    QString GetDisplayName() override { return ApplyNameFormat(); }
    com::Ptr<IQuilBase> GetFullNameOwner() override { return NameQualifierOf(this); }
    com::Ptr<IQuilBase> GetNameQualifier() override { return NameQualifierOf(this); }
    QString GetQuotedNameFor(IUnknown* generator) override
    {
        return QuotedNameFor(this->GetName(), generator);
    }
    QString GetQuotedFullNameFor(IUnknown* generator) override
    {
        return QuotedFullNameFor(this, this->GetName(), generator);
    }
    QString GetQuotedFullName() override { return GetQuotedFullNameFor(DefaultCodeGeneratorOf(this).get()); }
    QString GetQuotedName() override { return GetQuotedNameFor(DefaultCodeGeneratorOf(this).get()); }
    void SetName(const QString& name) override
    {
        if (IsRenameLogged()) LogRename(this, name);
        Base::SetName(name);
    }

    // --- SQL-text properties ---
    std::int32_t GetSQLPropertyCount() override { return SQLPropertyCount(this); }
    void GetSQLPropertyValue(std::int32_t index, QString& text) override
    {
        ::GetSQLPropertyValue(this, index, text);
    }
    void SetSQLPropertyValue(std::int32_t index, const QString& text) override
    {
        ::SetSQLPropertyValue(this, index, text);
    }
    void GetSQLPropertyName(std::int32_t index, QString& name) override
    {
        ::GetSQLPropertyName(this, index, name);
    }

    // --- import of older models ---
    bool ImportQuil2Object(IUnknown*) override { return true; }
    bool CreateNewObjectInternalQuil2Import(IUnknown*, com::Ptr<IQuilBase>& object) override
    {
        object = nullptr;
        return false;
    }

    // --- lifecycle ---
    void ApplyDefaultValues() override
    {
        FGenerateCode = true;
        Base::ApplyDefaultValues();
    }
    com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className) override
    {
        return CreatePERCustomChild(owner, definition, className);
    }
    // The children the definition's class template declares (extended properties, custom objects),
    // after the kinds' own; the kinds pass what they do not make themselves on to here.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (auto child = this->CreateChildOfType(objectType, temp, init)) return child;
        return Base::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }
    // A template child goes to the list its template link names, loaded or made.
    void AddChildToList(IQuilBase* object) override
    {
        this->FileCustomChild(object);
        Base::AddChildToList(object);
    }

protected:
    // The interfaces every kind answers; the kinds add theirs before asking this.
    void* GetInterface(const IID& iid) override
    {
        if (void* p =
                com::FindInterface<IPERQuotedNameSupport, INameQualifierSupport, IPERQuil2ImportSupport,
                                   IVerificationCallSupportOwner, IGenerateCodeCallSupportOwner>(this, iid))
            return p;
        return Base::GetInterface(iid);
    }
    // Both call supports answer for the object.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_OF(IVerificationSupport) && FVerification)
            return FVerification->QueryInterface(iid, object);
        if (iid == IID_OF(IGenerateCodeSupport) && FCodeGeneration)
            return FCodeGeneration->QueryInterface(iid, object);
        return Base::ObjQueryInterface(iid, object);
    }

    com::Ptr<TVerificationCallSupport> FVerification;
    com::Ptr<TGenerateCodeCallSupport> FCodeGeneration;
    bool FGenerateCode = false;
    QString FNotes;
    QString FComments;
};
