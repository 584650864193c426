#include "model/objecttypes/SelectedOTPsFolder.h"

#include "core/QuilListProxy.h"
#include "model/FormatterTBaseXML.h"
#include "model/QuilListOfLists.h"
#include "scripting/InvalidCast.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

TSelectedOTPs* FolderSelectionAt(IQuilList* list, int index)
{
    const auto object = com::Query<IQuilBase>(list->Get(index));
    return object ? dynamic_cast<TSelectedOTPs*>(object->AsObject()) : nullptr;
}

com::Ptr<TSelectedOTPsFolder> NewFolder()
{
    const auto folder = Create<TSelectedOTPsFolder>(nullptr, QByteArray("SelectedOTPsFolder"));
    folder->NewId();
    return folder;
}

void ReadFolderFile(TSelectedOTPsFolder* folder, const QString& path)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    if (!formatter->LoadFromFile(path))
        throw EQuilException(QStringLiteral("The saved selections \"%1\" could not be read.").arg(path));
    formatter->DeserializeInto(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(folder)).get());
}

// A copy of the folder read back from its text, keeping only the system or only the user selections.
com::Ptr<TSelectedOTPsFolder> PartOf(TSelectedOTPsFolder* folder, const QString& text, bool system)
{
    const auto copy = NewFolder();
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->LoadFromTextChecked(text);
    formatter->DeserializeInto(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(copy.get())).get());
    copy->SetModelDef(folder->GetModelDef().get());
    const auto list = copy->GetSelectedOTPsList();
    for (int i = list->GetCount() - 1; i >= 0; --i)
        if (auto* selection = FolderSelectionAt(list.get(), i); selection && selection->IsSystem != system)
            selection->Delete();
    return copy;
}

// A copy made for one write; its tree is cut when it goes.
struct TFolderCopy {
    com::Ptr<TSelectedOTPsFolder> Folder;
    ~TFolderCopy()
    {
        if (Folder) Folder->ReleaseTree();
    }
};

bool WriteFolderFile(TSelectedOTPsFolder* folder, const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = SelectedOTPsFolderText(folder).toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

QString InFolder(const QString& folder, const QString& fileName)
{
    // Stored settings may hold backslashes; no folder names no file (never the working folder).
    if (folder.isEmpty()) return QString();
    return QDir(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))).filePath(fileName);
}

} // namespace

TSelectedOTPsFolderServices& SelectedOTPsFolderServices()
{
    static TSelectedOTPsFolderServices services;
    return services;
}

TSelectedOTPsFolder::TSelectedOTPsFolder(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    FSelectedOTPsList = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FSelectedOTPsList->SetName(QStringLiteral("Selected OTPs"));
    FOwnedLists->Add(FSelectedOTPsList.get());
}

com::Ptr<IQuilBase> TSelectedOTPsFolder::CreateNewObjectByFactory(std::int32_t objectType,
                                                                  const QByteArray& factoryName, bool temp,
                                                                  bool init)
{
    if (objectType != 118) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TSelectedOTPs>(), temp, init, factoryName);
}

void TSelectedOTPsFolder::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == 118)
        FSelectedOTPsList->Add(object);
    else
        TModelBase::AddChildToList(object);
}

void TSelectedOTPsFolder::RemoveOwnedObject(IQuilBase* object)
{
    if (object && object->GetObjectType() == 118)
        FSelectedOTPsList->Remove(object);
    else
        TModelBase::RemoveOwnedObject(object);
}

void TSelectedOTPsFolder::AddPendingReference(const QByteArray& propertyName, const GUID& id)
{
    if (propertyName == "ModelDef") {
        FModelDefId = id;
        if (const auto find = SelectedOTPsFolderServices().FindModelDef) FModelDef = find(id);
        return;
    }
    TModelBase::AddPendingReference(propertyName, id);
}

void TSelectedOTPsFolder::SetModelDef(IQuilBase* modelDef)
{
    FModelDef = modelDef;
    if (modelDef) FModelDefId = modelDef->GetId();
}

bool TSelectedOTPsFolder::RemoveDuplicateSelections()
{
    bool removed = false;
    for (int i = FSelectedOTPsList->GetCount() - 1; i >= 1; --i) {
        auto* selection = FolderSelectionAt(FSelectedOTPsList.get(), i);
        if (!selection) continue;
        for (int j = 0; j < i; ++j) {
            auto* earlier = FolderSelectionAt(FSelectedOTPsList.get(), j);
            if (earlier && earlier->GetId() == selection->GetId()) {
                selection->Delete();
                removed = true;
                break;
            }
        }
    }
    return removed;
}

TSelectedOTPs* TSelectedOTPsFolder::FindSavedSelection(const QString& category)
{
    TSelectedOTPs* system = nullptr;
    for (int i = 0; i < FSelectedOTPsList->GetCount(); ++i) {
        auto* selection = FolderSelectionAt(FSelectedOTPsList.get(), i);
        if (!selection || selection->Category.compare(category, Qt::CaseInsensitive) != 0) continue;
        if (selection->GetIsDefault()) return selection;
        if (selection->IsSystem) system = selection;
    }
    return system;
}

void TSelectedOTPsFolderFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TSelectedOTPsFolderFactory"));
    r.Property(
         "ModelDef", "{F5E72786-6E5E-41C1-83AB-31FAA7EC13D0}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(CheckedCast<TSelectedOTPsFolder>(object).GetModelDef());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<TSelectedOTPsFolder>(object).SetModelDef(
                 com::Query<IQuilBase>(value.DispatchValue).get());
         })
        .Caption("Model Definition")
        .Attributes({1, 4});
    r.Property("SelectedOTPsList", "{14A05446-1C15-4B8F-B6E8-2178BC3A10FC}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAODispatchValueOf(CheckedCast<TSelectedOTPsFolder>(object).GetSelectedOTPsList());
               })
        .Caption("List of Selected OTPs")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TSelectedOTPsFactory"});
}

QString SelectedOTPsFileName(const QString& definitionName)
{
    return definitionName + QStringLiteral(".zxo");
}

QString SelectedOTPsFolderText(TSelectedOTPsFolder* folder)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->SetIndentedOutput(true);
    formatter->Serialize(com::Query<IQuilBaseSerializable>(static_cast<IQuilBase*>(folder)).get());
    return formatter->GetIndentedText();
}

com::Ptr<TSelectedOTPsFolder> LoadSelectedOTPsFolder(const QString& systemFolder, const QString& userFolder,
                                                     const QString& fileName)
{
    com::Ptr<TSelectedOTPsFolder> folder;
    const QString systemPath = InFolder(systemFolder, fileName);
    const QString userPath = InFolder(userFolder, fileName);
    for (const QString& path : {systemPath, userPath}) {
        if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
        if (!folder) folder = NewFolder();
        ReadFolderFile(folder.get(), path);
        if (systemPath == userPath) break;
    }
    if (folder && folder->RemoveDuplicateSelections()) {
        const TFolderCopy user{PartOf(folder.get(), SelectedOTPsFolderText(folder.get()), false)};
        WriteFolderFile(user.Folder.get(), userPath);
    }
    return folder;
}

bool SaveSelectedOTPsFolder(TSelectedOTPsFolder* folder, const QString& systemFolder,
                            const QString& userFolder, const QString& fileName, bool allowModifySystem)
{
    const QString text = SelectedOTPsFolderText(folder);
    const TFolderCopy user{PartOf(folder, text, false)};
    bool saved = WriteFolderFile(user.Folder.get(), InFolder(userFolder, fileName));
    if (allowModifySystem) {
        const TFolderCopy system{PartOf(folder, text, true)};
        saved = WriteFolderFile(system.Folder.get(), InFolder(systemFolder, fileName)) && saved;
    }
    return saved;
}

void ApplySelectedOTPs(TSelectedOTPs* target, ISelectedOTPs* source)
{
    if (!target || !source) return;
    const auto containers = target->GetClassContainers();
    for (int i = containers->GetCount() - 1; i >= 0; --i) {
        const auto container = com::Query<ISelectedOTPsClassContainer>(containers->Get(i));
        bool kept = false;
        for (int c = 0; c < source->GetClassCount() && !kept; ++c)
            kept = source->GetClassContainer(c)->GetName() == container->GetName();
        if (!kept) com::Query<IQuilBase>(container)->Delete();
    }
    for (int c = 0; c < source->GetClassCount(); ++c) {
        const auto from = source->GetClassContainer(c);
        auto* to = target->FindOrCreateClassContainer(from->GetName());
        const auto entries = to->GetProperties();
        for (int i = entries->GetCount() - 1; i >= 0; --i) {
            const auto entry = com::Query<ISelectedOTPsProperty>(entries->Get(i));
            bool kept = false;
            for (int p = 0; p < from->GetPropertyCount() && !kept; ++p)
                kept = from->GetProperty(p)->GetName() == entry->GetName();
            if (!kept) com::Query<IQuilBase>(entry)->Delete();
        }
        for (int p = 0; p < from->GetPropertyCount(); ++p)
            to->FindOrCreateProperty(from->GetProperty(p)->GetName())
                ->SetValue(from->GetProperty(p)->GetValue());
    }
}

bool ApplySelectedOTPsByName(TSelectedOTPs* target, TSelectedOTPsFolder* folder, const QString& category)
{
    TSelectedOTPs* source = folder ? folder->FindSavedSelection(category) : nullptr;
    if (!source) return false;
    ApplySelectedOTPs(target, static_cast<ISelectedOTPs*>(source));
    return true;
}
