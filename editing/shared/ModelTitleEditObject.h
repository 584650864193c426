#pragma once
// The edit object of the model's title block (the "Stamp" dialog). Its working copy is an edit
// proxy that keeps the title's values in fields of its own. The title carries the model's name, so
// the edit object also locks the model, records it in the undo step, repeats its messages about the
// title as messages about the model, and renames the model's entry in its project.

#include "editing/objects/QuilEditProxy.h"
#include "editing/objects/QuilEditSingleObject.h"
#include "model/ModelTitle.h"

class TModelTitleEditProxy : public TQuilEditProxy, public virtual IModelTitle {
public:
    TModelTitleEditProxy(IQuilBase* title, IQuilEditObject* editObject, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelTitleFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kModelTitleObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Model Title"); }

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
    QString GetProject() override { return FProject; }
    void SetProject(const QString& project) override { FProject = project; }
    QString GetCreatedDateAsText() override { return TModelTitle::ShortDateText(FCreatedDate); }
    QString GetModifiedDateAsText() override { return TModelTitle::ShortDateText(FModifiedDate); }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& description) override { FDescription = description; }
    void ResetModifiedDate() override { FModifiedDate = FCreatedDate; }
    // The date part of now.
    void TouchModifiedDate() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FModelName;
    QString FAuthor;
    QString FCompany;
    QString FVersion;
    TDateTime FCreatedDate = 0;
    TDateTime FModifiedDate = 0;
    QString FProject;
    QString FDescription;
};

class TModelTitleEditObject : public TQuilEditSingleObject {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;

    std::int32_t GetObjectType() override { return kModelTitleObjectType; }
    QString GetObjectName() override { return QStringLiteral("ModelTitle"); }
    QString GetCommandCaption() override { return QStringLiteral("change in form \"Stamp\""); }
    // Also locks the model and its entry in the project (announced to the project).
    void Open() override;
    void Cancel() override;
    // Messages about the title are also sent as messages about the model.
    void Notify(const GUID& objectId, const GUID& ownerId, const GUID& transactionId, std::int32_t objectType,
                std::uint8_t kind, std::int32_t parameter) override;

protected:
    com::Ptr<IQuilBaseEditable> CreateWorkingCopy() override;
    void CommitChanges(const GUID& transactionId) override;

private:
    // The model's entry in its project; nil outside a project.
    com::Ptr<IQuilBase> ProjectItem();
    void DispatchToProject(IQuilBase* item, const GUID& transactionId, std::uint8_t kind);
};
