#include "model/common/Note.h"

#include "model/QuilListOfLists.h"
#include "model/common/NoteLine.h"
#include "scripting/InvalidCast.h"

namespace {

INote* NoteOf(TQuilAO* object)
{
    return &CheckedCast<INote>(object);
}

bool IsNoteLine(IQuilBase* object)
{
    return object && object->GetObjectType() == kNoteLineObjectType;
}

} // namespace

TNote::TNote(IQuilBase* owner, const QByteArray& scriptClassName) : TModelObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Note"));
    FNoteLines = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FNoteLines->SetName(QStringLiteral("NoteLines"));
    FNotOwnedLists->Add(FNoteLines.get());
}

void* TNote::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INote>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

void TNote::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    BeforeChange(2);
    if (IsNoteLine(object)) FNoteLines->Add(object);
}

void TNote::DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t)
{
    BeforeChange(2);
    if (!IsNoteLine(object)) return;
    // A line linked twice is listed twice; every entry goes.
    const GUID id = object->GetId();
    for (int i = FNoteLines->GetCount() - 1; i >= 0; --i) {
        const auto item = com::Query<IQuilBaseCore>(FNoteLines->Get(i));
        if (item && item->GetId() == id) FNoteLines->Delete(i);
    }
}

void TNote::UnlinkObject(IQuilBase* object)
{
    if (!IsNoteLine(object)) return;
    const com::Ptr<IQuilBase> keep(object);
    RemoveObjectLink(object, 0);
    RemoveOwnedById(object->GetId());
}

void TNote::CopyAllProperties(IQuilBase* source)
{
    TModelObject::CopyAllProperties(source);
    const auto other = com::Query<INote>(source);
    if (!other) return;
    const auto lines = other->GetNoteLines();
    // Copying from oneself must not empty the list it reads.
    if (lines.get() == FNoteLines.get()) return;
    FNoteLines->Clear();
    for (int i = 0; lines && i < lines->GetCount(); ++i)
        FNoteLines->Add(lines->Get(i).get());
}

void TNote::ClearReferenceLists()
{
    TModelObject::ClearReferenceLists();
    FNoteLines->Clear();
}

// ---- script members ----------------------------------------------------------------------------

void TNoteFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Note"));
    r.Property(
         "Text", "{BC7FF467-F751-4DE8-BEA7-10827063A117}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(NoteOf(object)->GetText());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             NoteOf(object)->SetText(QuilAOVariantText(value));
         })
        .Caption("Text")
        .Attributes({1, 43});
    r.Property(
         "WordWrap", "{82584E74-8C58-42CF-8963-3B78280C9D4C}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(NoteOf(object)->GetWordWrap());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             NoteOf(object)->SetWordWrap(value.BooleanValue());
         })
        .DefaultText("False")
        .Caption("Wrap")
        .Attributes({1});
    r.Property("NoteLines", "{7C5C5E1A-15EF-4A41-AE74-B5D0E238A07E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(com::Query<IDispatch>(NoteOf(object)->GetNoteLines()).get());
               })
        .Caption("Note Lines")
        .Attributes({1, 2, 4})
        .AllowedFactories({"TNotelineFactory"});
}
