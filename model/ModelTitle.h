#pragma once
// The title block (stamp) of a model: the model's name, author, company, version, project,
// description and its creation and modification dates. Every model has exactly one; it cannot be
// removed, and its own name is always "Stamp" (the model's name is ModelName).

#include "core/DateTools.h"
#include "model/ModelObject.h"

#include <QString>

#include <cstdint>

// What a title needs of its model: the project the model belongs to (nil outside a project).
// Offered by model roots.
struct IModelProject : virtual IUnknown {
    ZMR_INTERFACE("{9BC5D653-0EB9-4AF0-9C46-CAE1AB32A3B8}")
    virtual com::Ptr<IQuilBase> GetProject() = 0;
};

struct IModelTitle : virtual IQuilBase {
    ZMR_INTERFACE("{3E541E9D-2024-4619-A6EE-79A4A722FBB9}")
    virtual QString GetModelName() = 0;
    virtual void SetModelName(const QString& name) = 0;
    virtual QString GetAuthor() = 0;
    virtual void SetAuthor(const QString& author) = 0;
    virtual QString GetCompany() = 0;
    virtual void SetCompany(const QString& company) = 0;
    virtual QString GetVersion() = 0;
    virtual void SetVersion(const QString& version) = 0;
    virtual TDateTime GetCreatedDate() = 0;
    virtual void SetCreatedDate(TDateTime date) = 0;
    virtual TDateTime GetModifiedDate() = 0;
    virtual void SetModifiedDate(TDateTime date) = 0;
    // The name of the model's project while the model is in one, else the stored text.
    virtual QString GetProject() = 0;
    virtual void SetProject(const QString& project) = 0;
    // The date part in the user's short date format.
    virtual QString GetCreatedDateAsText() = 0;
    virtual QString GetModifiedDateAsText() = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& description) = 0;
    // ModifiedDate becomes CreatedDate.
    virtual void ResetModifiedDate() = 0;
    // ModifiedDate becomes now.
    virtual void TouchModifiedDate() = 0;
};

constexpr std::int32_t kModelTitleObjectType = 1011;

// Script class "ModelTitle".
class TModelTitleFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TModelTitleFactory, TModelObjectFactory, "ModelTitle")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TModelTitle : public TModelObject, public virtual IModelTitle {
public:
    TModelTitle(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelTitleFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TModelTitle); }
    std::int32_t GetObjectType() override { return kModelTitleObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Model Title"); }
    QString GetName() override { return QStringLiteral("Stamp"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    // The title stays with its model.
    void Remove(IQuilBase*) override {}
    // Created now and not modified since, then the defaults configured for the model definition.
    void ApplyDefaultValues() override;

    QString GetModelName() override { return FModelName; }
    void SetModelName(const QString& name) override { FModelName = name; }
    QString GetAuthor() override { return FAuthor; }
    void SetAuthor(const QString& author) override { FAuthor = author; }
    QString GetCompany() override { return FCompany; }
    void SetCompany(const QString& company) override { FCompany = company; }
    QString GetVersion() override { return FVersion; }
    void SetVersion(const QString& version) override { FVersion = version; }
    TDateTime GetCreatedDate() override { return FCreatedDate; }
    void SetCreatedDate(TDateTime date) override { FCreatedDate = date; }
    TDateTime GetModifiedDate() override { return FModifiedDate; }
    void SetModifiedDate(TDateTime date) override { FModifiedDate = date; }
    QString GetProject() override;
    void SetProject(const QString& project) override { FProject = project; }
    QString GetCreatedDateAsText() override { return ShortDateText(FCreatedDate); }
    QString GetModifiedDateAsText() override { return ShortDateText(FModifiedDate); }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& description) override { FDescription = description; }
    void ResetModifiedDate() override { FModifiedDate = FCreatedDate; }
    void TouchModifiedDate() override;

    static QString ShortDateText(TDateTime value);

protected:
    void* GetInterface(const IID& iid) override;

    QString FModelName;
    QString FCompany;
    TDateTime FCreatedDate = 0;
    TDateTime FModifiedDate = 0;
    QString FVersion;
    QString FAuthor;
    QString FProject;
    QString FDescription;
};
