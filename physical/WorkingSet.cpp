#include "physical/WorkingSet.h"

#include "model/ModelBaseServices.h"
#include "model/QuilSerializer.h"
#include "model/QuilXMLDeserializer.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr char kIgnoreClasses[] = "IgnoreClasses";
constexpr char kIgnoreClass[] = "IgnoreClasse";

// Whether the reader stands at an element of that name (always, for readers without XML).
bool ReaderAt(IQuilDeserializer* reader, const char* name)
{
    const auto xml = com::Query<IQuilDeserializerXML>(reader);
    if (!xml) return true;
    const QString text = xml->GetXML();
    const QString open = QLatin1Char('<') + QString::fromLatin1(name);
    if (!text.startsWith(open) || text.size() == open.size()) return false;
    const QChar next = text.at(open.size());
    return next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace();
}

// The type of an "IgnoreClasse" element: its child "OT", or its attribute "OT" as older files hold it.
std::int32_t IgnoredTypeAt(IQuilDeserializer* reader)
{
    if (const std::int32_t type = reader->ReadInteger("OT")) return type;
    const auto xml = com::Query<IQuilDeserializerXML>(reader);
    if (!xml) return 0;
    static const QRegularExpression attribute(QStringLiteral("^<[^>]*\\sOT=\"(-?\\d+)\""));
    const auto match = attribute.match(xml->GetXML());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

TWorkingSet::TWorkingSet(IQuilBase* owner, const QByteArray& scriptClassName) : TBase(owner, scriptClassName)
{
    FIgnoreList = NewPERList(QStringLiteral("IgnoreList"));
    FNotOwnedLists->Add(FIgnoreList.get());
}

void* TWorkingSet::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkingSet>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TWorkingSet::AddIgnoredObjectType(std::int32_t objectType)
{
    if (objectType != 0) FIgnoredTypes.push_back(objectType);
}

void TWorkingSet::RemoveIgnoredObjectType(std::int32_t objectType)
{
    const auto found = std::find(FIgnoredTypes.begin(), FIgnoredTypes.end(), objectType);
    if (found != FIgnoredTypes.end()) FIgnoredTypes.erase(found);
}

std::int32_t TWorkingSet::IgnoredObjectType(std::int32_t index)
{
    if (index < 0 || index >= IgnoredObjectTypeCount()) throw rtl::EListError::IndexOutOfBounds(index);
    return FIgnoredTypes[static_cast<size_t>(index)];
}

bool TWorkingSet::IsIgnoredObjectType(std::int32_t objectType)
{
    return std::find(FIgnoredTypes.begin(), FIgnoredTypes.end(), objectType) != FIgnoredTypes.end();
}

bool TWorkingSet::IsInModel(IQuilBase* object)
{
    // A damaged owner chain that loops ends the walk.
    com::Ptr<IQuilBase> current(object);
    for (int depth = 0; current && depth < 1000; ++depth) {
        if (com::Query<IModel>(current)) return true;
        current = current->GetOwner();
    }
    return false;
}

bool TWorkingSet::IsIgnored(IQuilBase* object)
{
    if (!object) return false;
    if (IsIgnoredObjectType(object->GetObjectType())) return true;
    // Entries a file named but did not hold stay as placeholders: they match no object.
    const auto items = com::Query<IInterfaceList>(FIgnoreList);
    const GUID id = object->GetId();
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const auto entry = com::Query<IQuilBaseCore>(items->Get(i)); entry && entry->GetId() == id)
            return true;
    return false;
}

void TWorkingSet::CopyAllProperties(IQuilBase* source)
{
    TBase::CopyAllProperties(source);
    if (const auto other = com::Query<IWorkingSet>(source)) {
        FIgnoredTypes.clear();
        for (std::int32_t i = 0; i < other->IgnoredObjectTypeCount(); ++i)
            FIgnoredTypes.push_back(other->IgnoredObjectType(i));
    }
}

void TWorkingSet::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    const auto items = com::Query<IInterfaceList>(FIgnoreList);
    if (object && items && items->IndexOf(object) >= 0) {
        RemoveAll(FIgnoreList.get(), object);
        return;
    }
    TBase::DoRemoveObjectLink(object, name, flag);
}

void TWorkingSet::SaveExtraData(IUnknown* writer)
{
    TBase::SaveExtraData(writer);
    const auto serializer = com::Query<IQuilSerializer>(writer);
    if (!serializer) throw rtl::EIntfCastError();
    serializer->BeginElement(QString::fromLatin1(kIgnoreClasses));
    for (const std::int32_t type : FIgnoredTypes) {
        serializer->BeginElement(QString::fromLatin1(kIgnoreClass));
        serializer->WriteInteger(QStringLiteral("OT"), type);
        serializer->EndElement();
    }
    serializer->EndElement();
}

void TWorkingSet::LoadExtraData(IUnknown* reader)
{
    TBase::LoadExtraData(reader);
    const auto deserializer = com::Query<IQuilDeserializer>(reader);
    if (!deserializer) throw rtl::EIntfCastError();
    deserializer->MoveToChild(kIgnoreClasses);
    if (!ReaderAt(deserializer.get(), kIgnoreClasses)) return;
    const int count = deserializer->GetChildCount();
    for (int i = 0; i < count; ++i) {
        deserializer->MoveToChildIndex(i);
        if (ReaderAt(deserializer.get(), kIgnoreClass))
            AddIgnoredObjectType(IgnoredTypeAt(deserializer.get()));
        deserializer->MoveToParent();
    }
    deserializer->MoveToParent();
}

void TWorkingSetFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Working Set"));
    r.Property("IgnoreList", "{54D10C83-B452-5238-8B1D-DF4F75CC357B}", QuilAOType::Dispatch,
               &permembers::GetList<IWorkingSet, &IWorkingSet::GetIgnoreList>)
        .Caption("Ignore List")
        .ReadOnly()
        .Attributes({1, 2, 3, 4});
}
