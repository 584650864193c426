// Metamodel files (.zxm) as the program opens them, and transfer text pasted into a metamodel.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "core/ObjectManager.h"
#include "metamodel/MDModel.h"
#include "metamodel/MDPackageModel.h"
#include "model/Base.h"
#include "model/copy/ExternalCopyManager.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

namespace metamodelxmlfuzz {

// The metamodel definition every input's models are made on, whatever definition id they name.
struct TMetamodelFiles {
    com::Ptr<TMDModelDef> Definition;
    com::Ptr<IObjectManager> SavedManager;
    decltype(ModelFileServices().FindModelDef) SavedFind = nullptr;
    decltype(ModelFileServices().CreateModel) SavedCreate = nullptr;
};

TMetamodelFiles* g_files = nullptr;

void SetUp()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    g_files = new TMetamodelFiles;
    g_files->SavedManager = GlobalObjectManager;
    GlobalObjectManager = Create<TObjectManager>();
    g_files->Definition = Create<TMDModelDef>(nullptr, QByteArray());
    g_files->Definition->NewId();
    g_files->SavedFind = ModelFileServices().FindModelDef;
    g_files->SavedCreate = ModelFileServices().CreateModel;
    ModelFileServices().FindModelDef = [](const GUID&) -> com::Ptr<IModelDef> {
        return com::Ptr<IModelDef>(g_files->Definition.get());
    };
    // Both metamodel kinds; a package metamodel finds no package here and says so.
    ModelFileServices().CreateModel = [](IUnknown*, std::int32_t objectType, const QByteArray& className,
                                         IModelDef* definition) -> com::Ptr<IQuilBase> {
        com::Ptr<TMDModel> model;
        if (objectType == MDObjectType::Model) model = Create<TMDModel>(nullptr, className);
        if (objectType == MDObjectType::PackageModel)
            model = com::Ptr<TMDModel>(Create<TMDPackageModel>(nullptr, className).get());
        if (!model) return nullptr;
        if (definition) model->SetModelDef(definition);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
    };
}

void TearDown()
{
    ModelFileServices().FindModelDef = g_files->SavedFind;
    ModelFileServices().CreateModel = g_files->SavedCreate;
    fuzzsupport::ReleaseTree(static_cast<IQuilBase*>(g_files->Definition.get()));
    GlobalObjectManager->DisconnectSenders();
    GlobalObjectManager = g_files->SavedManager;
    delete g_files;
    g_files = nullptr;
}

// A model that loaded is written again: what was read must be writable.
void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zxm"), input);
    fuzzsupport::ReadModelFile(path, [&path] {
        const auto model = LoadModelXmlFile(nullptr, path);
        if (model) {
            try {
                SaveModelXmlFile(com::Query<IQuilBaseSerializable>(model).get(),
                                 path + QStringLiteral(".out"));
            } catch (...) {
                fuzzsupport::ReleaseTree(model.get());
                throw;
            }
        }
        return model;
    });
}

// The input as transfer text pasted into a new metamodel.
void Paste(const QByteArray& input)
{
    auto model = Create<TMDModel>(nullptr, QByteArray());
    model->NewId();
    model->SetModelDef(g_files->Definition.get());
    model->InitNewObject();
    const auto manager = model->CreateExternalCopyManager();
    manager->PasteFromText(static_cast<IQuilBase*>(model.get()), QString::fromUtf8(input));
    if (manager->GetFailed() && model->GetClasses()->GetCount() != 0)
        fuzzsupport::Finding(QStringLiteral("a failed paste left classes in the metamodel"));
    fuzzsupport::ReleaseTree(static_cast<IQuilBase*>(model.get()));
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << " InternalVersion=\""
                                        << " ProductVersion=\""
                                        << "<ModelDefID>"
                                        << "<PackageID>";
}

const bool registered = RegisterFuzzTarget({"metamodel_xml", &SetUp, &TearDown, &Read, &Words});
const bool registeredPaste = RegisterFuzzTarget({"metamodel_paste", &SetUp, &TearDown, &Paste, &Words});

} // namespace metamodelxmlfuzz
