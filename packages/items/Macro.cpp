#include "packages/items/Macro.h"

#include "model/QuilSerializer.h"
#include "model/QuilXMLDeserializer.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

#include "platform/rtl/Exception.h"

namespace {

TMacro* MacroOf(TQuilAO* object)
{
    return dynamic_cast<TMacro*>(object);
}

template <bool (TMacro::*Getter)()> void FlagGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((MacroOf(object)->*Getter)());
}

// Defaults arrive as text ("true").
bool FlagOf(const QuilAOVariant& value)
{
    if (value.Type != QuilAOType::String && value.Type != QuilAOType::WideString) return value.BooleanValue();
    const QString text = QuilAOVariantText(value).trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text == QLatin1String("-1");
}

template <void (TMacro::*Setter)(bool)>
void FlagSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (MacroOf(object)->*Setter)(FlagOf(value));
}

template <QString (TMacro::*Getter)()> void TextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((MacroOf(object)->*Getter)());
}

template <void (TMacro::*Setter)(const QString&)>
void TextSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (MacroOf(object)->*Setter)(QuilAOVariantText(value));
}

const char kObjectTypesSection[] = "ObjectTypes";
const char kObjectTypeSection[] = "ObjectType";
const char kValue[] = "Value";

// Whether the reader's current node is the element of that name (a reader that cannot tell is
// taken at its word).
bool IsAtElement(IQuilDeserializer* reader, const QByteArray& name)
{
    const auto xml = com::Query<IQuilDeserializerXML>(reader);
    if (!xml) return true;
    const QString text = xml->GetXML();
    const QString open = QLatin1Char('<') + QString::fromLatin1(name);
    if (!text.startsWith(open) || text.size() == open.size()) return false;
    const QChar next = text.at(open.size());
    return next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace();
}

} // namespace

TMacroServices& MacroServices()
{
    static TMacroServices services;
    return services;
}

QString NewMacroSource()
{
    static const char* const kLines[] = {
        "function Main(){",
        "  var App = System.GetInterface(\"Application\");",
        "  var Model = App.ActiveModel;",
        "  var WS = App.ActiveWorkSpace;",
        "  var Log = System.CreateObject(\"Log\");",
        "  //if(Model==null) return;",
        "  //if(WS==null) return;",
        "",
        "  //var i, SelectObject;",
        "  //for(i=0; i<This.Count;i++)",
        "  //{",
        "  //  SelectObject = This.GetObject(i);",
        "  //  Log.Information(SelectObject.Name);",
        "  //}",
        "}",
    };
    QStringList lines;
    for (const char* line : kLines)
        lines << QString::fromLatin1(line);
    return lines.join(QStringLiteral("\r\n"));
}

// ---- members -----------------------------------------------------------------------------------

void TMacroFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Macro"));
    using namespace QuilAOType;
    const auto flag = [&r](const char* name, const char* guid, const char* caption,
                           TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter,
                           std::initializer_list<std::int32_t> codes) {
        r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Boolean, getter, setter)
            .Caption(QString::fromLatin1(caption))
            .Attributes(codes);
    };
    r.Property(
         "RegisterOrder", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F01}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(MacroOf(object)->GetRegisterOrder());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             MacroOf(object)->SetRegisterOrder(value.IntValue);
         })
        .Caption("Register Order")
        .Attributes({1, 7});
    flag("AddToPopUpMenu", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F02}", "Add To PopUp Menu",
         &FlagGetter<&TMacro::GetAddToPopUpMenu>, &FlagSetter<&TMacro::SetAddToPopUpMenu>, {1, 7});
    r.Property("MenuPath", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F03}", WideString,
               &TextGetter<&TMacro::GetMenuPath>, &TextSetter<&TMacro::SetMenuPath>)
        .Caption("Menu Path")
        .Attributes({1, 7});
    flag("AddToMenu", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F04}", "Add To Menu",
         &FlagGetter<&TMacro::GetAddToMenu>, &FlagSetter<&TMacro::SetAddToMenu>, {1, 7});
    flag("AlwaysAddToMainMenu", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F05}", "AlwaysAddToMainMenu",
         &FlagGetter<&TMacro::GetAlwaysAddToMainMenu>, &FlagSetter<&TMacro::SetAlwaysAddToMainMenu>, {1, 7});
    flag("SupportedAllObjectTypes", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F06}", "SupportedAllObjectTypes",
         &FlagGetter<&TMacro::GetSupportedAllObjectTypes>, &FlagSetter<&TMacro::SetSupportedAllObjectTypes>,
         {1, 7});
    r.Property("PopUpMenuPath", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F07}", WideString,
               &TextGetter<&TMacro::GetPopUpMenuPath>, &TextSetter<&TMacro::SetPopUpMenuPath>)
        .Caption("PopUpMenuPath")
        .Attributes({1, 7});
    flag("LERSupportedAllObjectTypes", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F08}", "LERSupportedAllObjectTypes",
         &FlagGetter<&TMacro::GetLERSupportedAllObjectTypes>,
         &FlagSetter<&TMacro::SetLERSupportedAllObjectTypes>, {1, 7});
    flag("PERSupportedAllObjectTypes", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F09}", "PERSupportedAllObjectTypes",
         &FlagGetter<&TMacro::GetPERSupportedAllObjectTypes>,
         &FlagSetter<&TMacro::SetPERSupportedAllObjectTypes>, {1, 7});
    // Readers set it; scripts see it read-only.
    r.Property("BlockUndo", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F0A}", Boolean,
               &FlagGetter<&TMacro::GetBlockUndo>, &FlagSetter<&TMacro::SetBlockUndo>)
        .Caption("Block Undo")
        .Attributes({1})
        .ReadOnly()
        .DefaultText("true");
    r.Property("ClearUndo", "{7C2E5A91-3D4B-4F6E-A018-9B5D2C7E4F0B}", Boolean,
               &FlagGetter<&TMacro::GetClearUndo>, &FlagSetter<&TMacro::SetClearUndo>)
        .Caption("Clear Undo")
        .Attributes({1})
        .DefaultText("true");
}

// ---- the macro -----------------------------------------------------------------------------------

TMacro::TMacro(IQuilBase* owner, const QByteArray& scriptClassName)
    : TScript(owner, scriptClassName), FObjectTypes(Create<TInterfacedIntegerList>())
{
}

TMacro::~TMacro()
{
    if (FObjectTypes) FObjectTypes->Clear();
}

void* TMacro::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageMacro, IMacro>(this, iid)) return p;
    return TScript::GetInterface(iid);
}

bool TMacro::SupportsObjectType(std::int32_t objectType)
{
    if (FSupportedAllObjectTypes) return objectType >= 2000;
    if (FPERSupportedAllObjectTypes) return objectType >= 2000 && objectType <= 2999;
    if (FLERSupportedAllObjectTypes) return objectType >= 4000 && objectType <= 4999;
    return FObjectTypes->IndexOf(objectType) >= 0;
}

com::Ptr<IQuilInterfacedList> TMacro::GetObjectTypes()
{
    return com::Ptr<IQuilInterfacedList>(static_cast<IInterfacedIntegerList*>(FObjectTypes.get()));
}

void TMacro::SetObjectTypes(IQuilInterfacedList* list)
{
    auto* integers = list ? dynamic_cast<TInterfacedIntegerList*>(list) : nullptr;
    FObjectTypes = integers ? com::Ptr<TInterfacedIntegerList>(integers) : Create<TInterfacedIntegerList>();
}

void TMacro::BeforeRun()
{
    FBlockedHistory = nullptr;
    const auto activeModel = MacroServices().ActiveModel;
    const auto model = activeModel ? activeModel() : nullptr;
    auto* base = model ? dynamic_cast<TBase*>(model->AsObject()) : nullptr;
    const auto history = base ? base->GetHistoryManager() : nullptr;
    if (!history) return;
    if (FBlockUndo) {
        history->SetBusy(true);
        FBlockedHistory = history;
    }
    if (FClearUndo) history->Clear();
}

void TMacro::AfterRun()
{
    const auto history = std::move(FBlockedHistory);
    if (history && FBlockUndo) history->SetBusy(false);
}

void TMacro::InitNewObject()
{
    TScript::InitNewObject();
    FMenuPath = QStringLiteral("Macros");
    const auto manager = com::Query<IPackageManager>(GetRoot());
    const auto macros = manager ? manager->GetMacros() : nullptr;
    FRegisterOrder = macros ? macros->GetCount() : 0;
    FCategory = 0;
    FAddToMenu = true;
    FPopUpMenuPath.clear();
    SetSource(NewMacroSource());
}

void TMacro::ApplyDefaultValues()
{
    FBlockUndo = true;
    FClearUndo = true;
    TScript::ApplyDefaultValues();
}

void TMacro::CopyAllProperties(IQuilBase* source)
{
    TScript::CopyAllProperties(source);
    const auto macro = com::Query<IPackageMacro>(source);
    const auto types = macro ? com::Query<IInterfacedIntegerList>(macro->GetObjectTypes()) : nullptr;
    if (!types ||
        com::Identity(types.get()) == com::Identity(static_cast<IInterfacedIntegerList*>(FObjectTypes.get())))
        return;
    FObjectTypes->Clear();
    for (int i = 0; i < types->GetCount(); ++i)
        FObjectTypes->Add(types->Get(i));
}

void TMacro::SaveExtraData(IUnknown* writer)
{
    TScript::SaveExtraData(writer);
    const auto serializer = com::Query<IQuilSerializer>(writer);
    if (!serializer) throw rtl::EIntfCastError();
    serializer->BeginElement(QString::fromLatin1(kObjectTypesSection));
    for (int i = 0; i < FObjectTypes->GetCount(); ++i) {
        serializer->BeginElement(QString::fromLatin1(kObjectTypeSection));
        serializer->WriteInteger(QString::fromLatin1(kValue), FObjectTypes->Get(i));
        serializer->EndElement();
    }
    serializer->EndElement();
}

void TMacro::LoadExtraData(IUnknown* reader)
{
    TScript::LoadExtraData(reader);
    const auto deserializer = com::Query<IQuilDeserializer>(reader);
    if (!deserializer) throw rtl::EIntfCastError();
    FObjectTypes->Clear();
    deserializer->MoveToChild(kObjectTypesSection);
    if (!IsAtElement(deserializer.get(), kObjectTypesSection)) return;
    const int count = deserializer->GetChildCount();
    for (int i = 0; i < count; ++i) {
        deserializer->MoveToChildIndex(i);
        if (IsAtElement(deserializer.get(), kObjectTypeSection))
            FObjectTypes->Add(deserializer->ReadInteger(kValue));
        deserializer->MoveToParent();
    }
    deserializer->MoveToParent();
}
