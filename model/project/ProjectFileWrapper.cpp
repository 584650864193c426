#include "model/project/ProjectFileWrapper.h"

#include "core/PathTools.h"
#include "model/Model.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/project/ProjectFolder.h"
#include "model/project/ProjectServices.h"
#include "scripting/InvalidCast.h"
#include "scripting/ThreadSaveDialogs.h"

#include <QFileInfo>

// ---- TProjectFileBaseWrapper -------------------------------------------------------------------

TProjectFileBaseWrapper::TProjectFileBaseWrapper(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
}

void* TProjectFileBaseWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IProjectFileBaseWrapper, IProjectFileState>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

QString TProjectFileBaseWrapper::GetFullPath()
{
    const auto owner = com::Query<IProjectDiscLocation>(FOwner);
    return (owner ? owner->GetPath() : QString()) + QLatin1Char('/') + GetFileName();
}

bool TProjectFileBaseWrapper::IsUnderVersionControl()
{
    const auto owner = com::Query<IProjectFolderBase>(FOwner);
    return owner && owner->IsUnderVersionControl();
}

void TProjectFileBaseWrapper::Delete()
{
    const QString path = GetFullPath();
    const auto project = ProjectOf(Self());
    const QFileInfo info(path);
    if (project && (info.exists() || info.isSymLink())) {
        const int answer = ThreadSafeMessageDlg(
            QStringLiteral("Would you like to delete file \n\r\"%1\"\n\r from File System?").arg(path),
            rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0);
        if (answer == rtl::mrYes && !DeleteProjectFile(path, project->GetPath()))
            ThreadSafeMessageDlg(QStringLiteral("Error during delete file."), rtl::MsgDlgType::Information,
                                 rtl::mbOK, 0);
    }
    TBase::Delete();
}

// ---- TProjectFileWrapper -----------------------------------------------------------------------

void* TProjectFileWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IProjectFileWrapper>(this, iid)) return p;
    return TProjectFileBaseWrapper::GetInterface(iid);
}

// ---- TProjectModelWrapper ----------------------------------------------------------------------

void* TProjectModelWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IProjectModelWrapperEx, IProjectModelWrapper>(this, iid)) return p;
    return TProjectFileBaseWrapper::GetInterface(iid);
}

QString TProjectModelWrapper::GetName()
{
    return FModel ? FModel->GetName() : TProjectFileBaseWrapper::GetName();
}

void TProjectModelWrapper::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    // The model's deletion lets go of the wrapper (ReleaseModel).
    if (const auto model = FModel) model->Delete();
    FModel = nullptr;
    TProjectFileBaseWrapper::Remove(sender);
}

com::Ptr<IQuilBase> TProjectModelWrapper::FindObjectById(const GUID& id)
{
    if (auto found = TProjectFileBaseWrapper::FindObjectById(id)) return found;
    if (!FModel) return nullptr;
    if (FModel->GetId() == id) return FModel;
    return FModel->FindObjectById(id);
}

void TProjectModelWrapper::BeforeChange(std::uint8_t kind)
{
    TProjectFileBaseWrapper::BeforeChange(kind);
    if (FModel) FModel->BeforeChange(kind);
}

void TProjectModelWrapper::ClearPropertyValue(IQuilAOProperty* property)
{
    if (property && property->GetName() == QLatin1String("ModelFileName")) return;
    TProjectFileBaseWrapper::ClearPropertyValue(property);
}

void TProjectModelWrapper::ReleaseReferences()
{
    FModel = nullptr;
    TProjectFileBaseWrapper::ReleaseReferences();
}

void TProjectModelWrapper::SetFilePath(const QString& path)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (IsPathSeparator(path.at(i)) || path.at(i) == QLatin1Char(':')) start = i + 1;
    FModelFileName = path.mid(start);
}

void TProjectModelWrapper::SetModel(IQuilBase* model)
{
    FModel = model;
    // Changes of the wrapper are undone with its model while the model is open.
    const auto source = model ? model : FOwner.get();
    const auto internal = com::Query<_IQuilBaseInternal>(source);
    SetHistoryManager(internal ? internal->GetHistoryManager().get() : nullptr);
}

// ---- script members ----------------------------------------------------------------------------

namespace {

TProjectFileBaseWrapper& WrapperOf(TQuilAO* object)
{
    return CheckedCast<TProjectFileBaseWrapper>(object);
}

TProjectModelWrapper& ModelWrapperOf(TQuilAO* object)
{
    return CheckedCast<TProjectModelWrapper>(object);
}

} // namespace

void TProjectFileBaseWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Project File Base Wrapper"));
    r.Property(
         "FilePath", "{6A0E3B71-C2D5-4F89-A317-9D4B8E1F0C26}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(WrapperOf(object).GetFullPath());
         },
         // Older files still carry the path; only its file name is taken.
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WrapperOf(object).SetFilePath(QuilAOVariantText(value));
         })
        .ReadOnly()
        .Attributes({1, 31});
    r.Property(
         "LockState", "{F2B84D09-7E31-4A6C-95D0-2C8E6A1B3F74}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(WrapperOf(object).GetLockState());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WrapperOf(object).SetLockState(static_cast<std::uint8_t>(value.IntValue));
         })
        .Attributes({1});
    r.Property(
         "FileState", "{0C5D7A93-B186-4E2F-8D49-6F1A3E0B7C58}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(WrapperOf(object).GetFileState());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WrapperOf(object).SetFileState(static_cast<std::uint8_t>(value.IntValue));
         })
        .Attributes({1});
    r.Property(
         "Version", "{9E4F1C62-0A7B-4D35-B8E6-1F2C9D5A0B83}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(WrapperOf(object).GetVersion());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WrapperOf(object).SetVersion(QuilAOVariantText(value));
         })
        .Attributes({1});
}

void TProjectFileWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Project File Wrapper"));
}

void TProjectModelWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Project Model Wrapper"));
    r.Property(
         "ModelObjectType", "{B3A6E852-4D19-4C70-9F2B-8E5D0A7C1F46}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(ModelWrapperOf(object).GetModelObjectType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelWrapperOf(object).SetModelObjectType(value.IntValue);
         })
        .Attributes({1});
    r.Property(
         "ModelFileName", "{7F0C2E94-A853-4B1D-86E0-D4B9A3F5C712}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ModelWrapperOf(object).GetModelFileName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelWrapperOf(object).SetModelFileName(QuilAOVariantText(value));
         })
        .Attributes({1});
    r.Property(
        "Model", "{D81B5F37-6E2A-4C94-B0D7-3A9C1E8F2B05}", Dispatch,
        [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
            value = QuilAODispatchValue(com::Query<IDispatch>(ModelWrapperOf(object).GetModel()).get());
        },
        [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
            const auto model =
                value.DispatchValue ? RequiredInterface<IModel>(value.DispatchValue.get()) : nullptr;
            ModelWrapperOf(object).SetModel(com::Query<IQuilBase>(model).get());
        });
}

// ---- putting a model into a folder -------------------------------------------------------------

QString ProjectModelFileExtension(std::int32_t modelObjectType)
{
    return modelObjectType == ProjectModelType::Logical ? QStringLiteral("zxl") : QStringLiteral("zxp");
}

namespace {

// The main window's save-as when there is one; otherwise the model XML file is written here.
bool SaveModelAs(IQuilBase* model, const QString& fileName)
{
    if (const auto save = ProjectServices().SaveModelAs) return save(model, fileName);
    auto* typed = dynamic_cast<TModel*>(model->AsObject());
    const auto params = typed ? typed->GetStorageParams() : nullptr;
    if (!params) return false;
    const QString previous = params->GetFileName();
    params->SetFileName(fileName);
    bool saved = false;
    try {
        saved = SaveModelXmlFile(com::Query<IQuilBaseSerializable>(model).get(), fileName);
    } catch (...) {
        params->SetFileName(previous);
        throw;
    }
    if (!saved) {
        params->SetFileName(previous);
        return false;
    }
    typed->SetStateFlag(0);
    return true;
}

} // namespace

com::Ptr<IProjectModelWrapperEx> AddModelToFolder(IProjectEx* project, IQuilBase* folder, IQuilBase* model)
{
    const auto wrapper = com::Query<IProjectModelWrapperEx>(
        folder->CreateNewObjectInternal(ProjectObjectType::ModelWrapper, false, false));
    wrapper->SetModel(model);
    auto* typed = dynamic_cast<TModel*>(model->AsObject());
    const QString filePath = typed ? typed->GetFilePath() : QString();
    if (!filePath.isEmpty()) {
        wrapper->SetFilePath(filePath);
    } else {
        const auto location = com::Query<IProjectDiscLocation>(folder);
        const QString path = MakeUniqueFileName(QStringLiteral("%1/%2.%3")
                                                    .arg(location ? location->GetPath() : QString(),
                                                         ReplaceInvalidFileNameChars(model->GetName()),
                                                         ProjectModelFileExtension(model->GetObjectType())));
        wrapper->SetFilePath(path);
        // A failed save leaves the model unsaved; the wrapper stays all the same.
        SaveModelAs(model, path);
    }
    wrapper->SetName(model->GetName());
    wrapper->SetModelObjectType(model->GetObjectType());
    if (typed) {
        typed->SetProject(project);
        typed->SetProjectModelWrapper(wrapper.get());
    }
    return wrapper;
}
