// The script members of every model (script class "Model").

#include "model/Model.h"

#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"

namespace {

// Property attribute codes the model's members carry.

TModel* ModelOf(TQuilAO* object)
{
    auto* model = dynamic_cast<TModel*>(object);
    if (!model) throw rtl::EIntfCastError();
    return model;
}

TModel* ModelTarget(rScriptingParams& call)
{
    return ModelOf(call.Object);
}

com::Ptr<IQuilBase> ModelBaseOfValue(const QuilAOVariant& value)
{
    return com::Query<IQuilBase>(value.DispatchValue.get());
}

// Script texts of GUIDs are in the registry form; anything else is a conversion error of the call.
GUID GuidOfText(const QuilAOVariant& value)
{
    const QString text = QuilAOVariantText(value);
    GUID id = com::NullGuid;
    if (!com::TryParseGuid(text, id))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    return id;
}

using TListGetter = com::Ptr<IQuilList> (TModel::*)();

// A list property's getter: the list itself as a script object.
template <TListGetter Getter> void GetList(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValueOf((ModelOf(object)->*Getter)());
}

} // namespace

void TModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TModelFactory"));

    // --- functions and procedures ---
    r.Function("Verify", "{640EFF43-373C-42ED-9441-7C32DA36B845}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(ModelTarget(call)->VerifyWithDefault());
               });
    r.Function("Verify", "{7A4B9A64-9D94-47D2-B701-528A0EEF2C80}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(
                       ModelTarget(call)->VerifyWithVerificator(call.Params[0].DispatchValue.get()));
               })
        .Param("Verificator", Dispatch);
    r.Function("VerifyFunctionCall", "{64050B29-80E0-420B-A73E-11AA06F2E988}",
               [](TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result) {
                   const QString name = QStringLiteral("VerifyFunctionCall");
                   // A script class of the model gets the call first; when its method calls the
                   // member again, the built-in verification runs.
                   if (!factory->RunningMethodNames().contains(name)) {
                       TQuilAO::InvokeScriptMethod(factory, name, call, result);
                       return;
                   }
                   result = QuilAOBooleanValue(ModelTarget(call)->CallVerifyModel(
                       call.Params[0].DispatchValue.get(), call.Params[1].DispatchValue.get(),
                       call.Params[3].IntValue, call.Params[2].DispatchValue.get()));
               })
        .Param("Verificator", Dispatch)
        .Param("WithObj", Dispatch)
        .Param("OnObj", Dispatch)
        .Param("Direction", Integer);
    r.Function("AddLink", "{23D38B2E-9108-4B0E-8011-E2BD6E7510AB}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const GUID source = GuidOfText(call.Params[1]);
                   const GUID target = GuidOfText(call.Params[2]);
                   const GUID workSpace = GuidOfText(call.Params[3]);
                   result = QuilAODispatchValueOf(ModelTarget(call)->AddLinkBetweenShapes(
                       call.Params[0].IntValue, source, target, workSpace));
               })
        .Param("AObjectType", Integer)
        .Param("SourceID", WideString)
        .Param("TargetID", WideString)
        .Param("WSID", WideString);
    r.Function("AddLinkObject", "{67B2144C-E2E0-4AB1-ACC8-DA656A8024B6}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   TModel* model = ModelTarget(call);
                   result = QuilAODispatchValueOf(model->CreateLinkObjectNotify(
                       ModelBaseOfValue(call.Params[1]).get(), ModelBaseOfValue(call.Params[2]).get(),
                       nullptr, call.Params[0].IntValue));
               })
        .Param("AObjectType", Integer)
        .Param("ASourceObject", Dispatch)
        .Param("ADestinationObject", Dispatch);
    r.Procedure("Tidy", "{D6B97B26-710E-43B2-AC74-FEA0D6634904}",
                [](TQuilAOFactory* factory, rScriptingParams& call) {
                    const QString name = QStringLiteral("Tidy");
                    if (factory->RunningMethodNames().contains(name)) return;
                    ModelTarget(call)->Tidy();
                    QuilAOVariant result;
                    TQuilAO::InvokeScriptMethod(factory, name, call, result);
                });
    r.Procedure("RefreshModel", "{AE55B1A2-CE55-4D3B-BCF9-3B2A7631B876}",
                [](TQuilAOFactory*, rScriptingParams& call) { ModelTarget(call)->RefreshModel(); });
    r.Procedure("RefreshAllWorkspaces", "{52780ABD-46FB-4D58-801A-3693F4284E4D}",
                [](TQuilAOFactory*, rScriptingParams& call) { ModelTarget(call)->RefreshAllWorkspaces(); });
    r.Procedure("RefreshWorkspace", "{43DCDF8B-13C1-498D-A0EF-94895A9A2909}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    ModelTarget(call)->RefreshWorkspace(GuidOfText(call.Params[0]));
                })
        .Param("AWSID", WideString);
    r.Procedure("BlockUndo", "{09F69278-74BF-4786-841A-8688A5D99CC2}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    if (const auto history = ModelTarget(call)->GetHistoryManager()) history->SetBusy(true);
                });
    r.Procedure("UnBlockUndo", "{C4B3F413-D190-4AFD-8112-B91F42E804B6}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    if (const auto history = ModelTarget(call)->GetHistoryManager()) history->SetBusy(false);
                });
    r.Procedure("SetModified", "{78EB2D14-86A4-4D06-A498-41811C9CF680}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    ModelTarget(call)->SetStateFlag(call.Params[0].BooleanValue() ? 1 : 0);
                })
        .Param("Value", Boolean);

    // --- properties ---
    r.Property(
         "ModelDefID", "{2A891C69-F4EB-4A0A-8530-EA6DC8DC1771}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(com::GuidToString(ModelOf(object)->GetModelDefId()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetModelDefId(GuidOfText(value));
         })
        .Caption("Model Definition Id")
        .Attributes({cp_store, cp_NotForCompare, cp_NoXSLTReport, cp_NoDefaultValue});
    r.Property(
         "LogicalNames", "{04DB8BCC-7503-462F-B269-9D0316F7D7B4}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(ModelOf(object)->GetRootInteger() == 0);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetRootInteger(value.BooleanValue() ? 0 : 1);
         })
        .Caption("Logical Names")
        .Attributes({cp_store, cp_Obsolete, cp_Feature, cp_NoXSLTReport, cp_NoDefaultValue});
    r.Property(
         "NamingConvFile", "{4FC656D0-47FD-4C51-9BF5-7B40C8765A53}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ModelOf(object)->GetNamingConvFile());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetNamingConvFile(QuilAOVariantText(value));
         })
        .Caption("Naming Convention File")
        .Attributes({cp_store, cp_NotForCompare, cp_NoXSLTReport});
    r.Property(
         "NameMode", "{3B696C69-2C37-48E1-8020-F10E5D245EEC}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(ModelOf(object)->GetRootInteger());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetRootInteger(value.IntValue);
         })
        .Caption("Name Mode")
        .Attributes({cp_store, cp_Feature, cp_NoXSLTReport, cp_NoDefaultValue});
    r.Property("FilePath", "{EEE51678-29E0-49D4-839E-30DC5F6CF72B}", WideString,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOWideStringValue(ModelOf(object)->GetFilePath());
               })
        .Caption("File Path")
        .ReadOnly();
    r.Property("WorkSpaces", "{A4D9F990-B5B4-49AF-9FE7-9B4B31D3DFAA}", Dispatch,
               &GetList<&TModel::GetWorkSpaces>)
        .Caption("Workspaces")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_ShowInAVTree, cp_ShowInExplorers, cp_Feature, cp_NoXSLTReport,
                     cp_NoDefaultValue})
        .AllowedFactories({"TWorkSpaceFactory"});
    r.Property("Categories", "{E5BEAB91-05B3-42CC-AED5-7C3250D2EF19}", Dispatch,
               &GetList<&TModel::GetCategories>)
        .Caption("Categories")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_ShowInExplorers, cp_Feature})
        .AllowedFactories({"TCategoryFactory"});
    r.Property("ToDoItems", "{0ECA67B9-14B9-44F4-94F2-E1E335036182}", Dispatch,
               &GetList<&TModel::GetToDoItems>)
        .Caption("To Do Items")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature})
        .AllowedFactories({"TToDoFactory"});
    r.Property("Notes", "{22D4277B-B4EE-47BC-BF04-BDA9AC9FC046}", Dispatch, &GetList<&TModel::GetNotes>)
        .Caption("Notes")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_ShowInExplorers, cp_Feature})
        .AllowedFactories({"TNoteFactory"});
    r.Property("NoteLines", "{DAB53227-8E10-4FAA-B720-662A7365398B}", Dispatch,
               &GetList<&TModel::GetNoteLines>)
        .Caption("Lines")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TNoteLineFactory"});
    r.Property(
         "ModelDef", "{D9F3C534-72D1-4DD6-A62E-2A3D5E2277A9}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(ModelOf(object)->GetModelDef());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetModelDef(com::Query<IModelDef>(value.DispatchValue.get()).get());
         })
        .Caption("Model Definition")
        .Attributes({cp_LinkOnly, cp_NoXSLTReport});
    r.Property(
         "CategoriesObject", "{2A0BCFC9-421B-47BE-9B1A-172991FCAF7A}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(ModelOf(object)->GetCategoriesObject());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetCategoriesObject(ModelBaseOfValue(value).get());
         })
        .Caption("Categories Object")
        .Attributes({cp_NotForCompare, cp_CopyNoOwnedBack});
    r.Property(
         "ModelTitle", "{E2DA34D1-276C-498E-9F97-AB1067D44538}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(ModelOf(object)->GetModelTitle());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ModelOf(object)->SetModelTitle(ModelBaseOfValue(value).get());
         })
        .Caption("Model Title")
        .Attributes({cp_store, cp_NotForCompare, cp_Feature})
        .AllowedFactories({"TModelTitleFactory"});
    r.Property("Verificators", "{33A81BED-D600-4928-962A-0A96628282CF}", Dispatch,
               &GetList<&TModel::GetVerificators>)
        .Caption("Verificators")
        .ReadOnly()
        .Attributes({cp_list, cp_Obsolete, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue, cp_NoClassDefStruct})
        .AllowedFactories({"TVerificatorFactory"});
    r.Property(
         "DefaultVerificator", "{544730F5-E095-4568-84A0-B077FF94430F}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(ModelOf(object)->GetDefaultVerificator());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto verificator = com::Query<IVerificator>(value.DispatchValue.get());
             ModelOf(object)->SetDefaultVerificator(com::Query<IQuilBase>(verificator).get());
         })
        .Caption("Default Verificator")
        .Attributes({cp_LinkOnly, cp_Obsolete, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue});
    r.Property(
         "DefaultCodeGenerator", "{716F1604-43A4-4C92-A731-2A75F9A5BA30}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(ModelOf(object)->GetDefaultCodeGenerator());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto generator = com::Query<ICodeGeneratorObjectWatch>(value.DispatchValue.get());
             ModelOf(object)->SetDefaultCodeGenerator(com::Query<IQuilBase>(generator).get());
         })
        .Caption("Default Code Generator")
        .Attributes({cp_store, cp_LinkOnly, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue});
    r.Property("CodeGenerators", "{B081D00C-A21C-4BA5-A85C-5558E7B38A22}", Dispatch,
               &GetList<&TModel::GetCodeGenerators>)
        .Caption("Code Generators")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue, cp_NoClassDefStruct})
        .AllowedFactories({"TCodeGeneratorFactory"});
    // Read-only by having no setter; the definition does not mark it.
    r.Property("Convertors", "{740C1902-F024-4D63-81FB-6BE6A9E43CFC}", Dispatch,
               &GetList<&TModel::GetConvertors>)
        .Caption("Convertors")
        .Attributes({cp_list, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport, cp_NoDefaultValue})
        .AllowedFactories({"TConvertorFactory"});
    r.Property("ReportConfigs", "{4E542C10-455E-4D2D-A319-8977CADEFC13}", Dispatch,
               &GetList<&TModel::GetReportConfigs>)
        .Caption("Report Configs")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue, cp_NoClassDefStruct})
        .AllowedFactories({"TReportHTMLConfigFactory", "TReportPDFConfigFactory", "TReportRTFConfigFactory"});
    r.Property("AllObjects", "{CD063A6E-1838-4946-B144-56ED5D0F4DBB}", Dispatch,
               &GetList<&TModel::GetAllObjects>)
        .Caption("AllObjects")
        .ReadOnly();
    r.Property("DefaultDataSources", "{B2CD48E7-A6BB-48AA-986D-257B24AFA214}", Dispatch,
               &GetList<&TModel::GetDefaultDataSources>)
        .Caption("DefaultDataSources")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue, cp_NoClassDefStruct})
        .AllowedFactories({"TDefaultDataSourceConvertorFactory", "TDefaultDataSourceImportERDFactory",
                           "TDefaultDataSourceREFactory", "TDefaultDataSourceImportZMR2Factory"});
    r.Property("Images", "{FFD6B1A5-ED4A-4BCE-BE6A-D37201B23988}", Dispatch, &GetList<&TModel::GetImages>)
        .Caption("Images")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_ShowInExplorers, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TImageFactory"});
    r.Property("Rectangles", "{8B8AC872-1BE5-4080-91F0-D82ADD83AF1A}", Dispatch,
               &GetList<&TModel::GetRectangles>)
        .Caption("Rectangles")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TRectangleFactory"});
    r.Property("Ellipses", "{6E68C72D-86C4-4E55-92DE-7CFB4517300B}", Dispatch, &GetList<&TModel::GetEllipses>)
        .Caption("Ellipses")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TEllipseFactory"});
    r.Property("SimpleTexts", "{834DA317-20E4-469A-8E3C-34D60E5C1A78}", Dispatch,
               &GetList<&TModel::GetSimpleTexts>)
        .Caption("SimpleTexts")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TSimpleTextFactory"});
    r.Property("LabelEllipses", "{7E4AA09C-9D10-409F-AEC3-246DAC608F1E}", Dispatch,
               &GetList<&TModel::GetLabelEllipses>)
        .Caption("LabelEllipses")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_editable, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TLabelEllipseFactory"});
    // The factory name's lower-case "l" is what scripts and files know.
    r.Property("LabelQuadrangles", "{E83FB1DF-C964-46D2-A3FA-617A036FC17A}", Dispatch,
               &GetList<&TModel::GetLabelQuadrangles>)
        .Caption("LabelQuadrangles")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_editable, cp_Feature, cp_NoDefaultValue})
        .AllowedFactories({"TlabelQuadrangleFactory"});
    r.Property("Verificators2", "{E1E4539E-C083-4417-9E5C-60F72D6C9ABF}", Dispatch,
               &GetList<&TModel::GetVerificators2>)
        .Caption("Verificators2")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_NotForCompare, cp_NoXSLTReport, cp_NotMacroSupport,
                     cp_NoDefaultValue, cp_NoClassDefStruct})
        .AllowedFactories({"TVerificator2Factory", "TPERVerificator2Factory", "TPERVerificator2OR10Factory",
                           "TPERVerificator2OR11Factory", "TPERVerificator2OR11R2Factory",
                           "TPERVerificator2OR9Factory", "TPERVerificator2ORFactory"});
    r.Property("WorkingSets", "{320F83A6-47B2-468E-8F0C-3968FC1312BD}", Dispatch,
               &GetList<&TModel::GetWorkingSets>)
        .Caption("Working Sets")
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_editable})
        .AllowedFactories({"TWorkingSetFactory"});
}
