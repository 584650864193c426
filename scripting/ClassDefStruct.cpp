#include "scripting/ClassDefStruct.h"

#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"
#include "scripting/BaseTemplate.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOHooks.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kPropertyOwnsObjects = 1;
constexpr std::int32_t kPropertyNotExpanded = 4;
constexpr std::int32_t kPropertyNotExpandedEither = 56;

com::Ptr<IClassDefStructServices> GServices;

com::Ptr<IClassDefStruct> NewStruct()
{
    return Create<TClassDefStruct>();
}

void ClearStruct(IClassDefStruct* item)
{
    if (const auto own = com::Query<_IClassDefStruct>(item)) own->Clear();
}

com::Ptr<IClassDefStruct> StructAt(IInterfaceList* list, int index)
{
    return com::Query<IClassDefStruct>(list->Get(index));
}

QString ClassNameOf(IClassDefStruct* item)
{
    const com::Ptr<IAbstractQuilAOClassDef> classDef = item ? item->GetClassDef() : nullptr;
    return classDef ? classDef->GetName() : QString();
}

QString PropertyNameOf(const rPropertyStruct* entry)
{
    return entry && entry->Property ? entry->Property->GetName() : QString();
}

int EntryCount(IClassDefStruct* item)
{
    const com::Ptr<IPropertyDefStructList> list = item ? item->GetPropertyList() : nullptr;
    return list ? list->GetCount() : 0;
}

// The object type a structure is found by: its class definition's, else its definition source's;
// 0 when it has neither, which hides the structure and everything below it from look-ups by type.
std::int32_t StructObjectType(IClassDefStruct* item)
{
    const com::Ptr<IAbstractQuilAOClassDef> classDef = item->GetClassDef();
    if (!classDef) return 0;
    if (const std::int32_t own = classDef->GetObjectType()) return own;
    const auto source = com::Query<IBaseTemplate>(classDef->GetDefinitionSource());
    return source ? source->GetObjectType() : 0;
}

// The nested structures of a structure in the standard order: entries from the last to the first;
// an entry's Structs list in list order when it has one, else its Struct. Stops when visit answers
// true.
bool ForEachNested(IClassDefStruct* item, const std::function<bool(IClassDefStruct*)>& visit)
{
    const com::Ptr<IPropertyDefStructList> list = item->GetPropertyList();
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        const rPropertyStruct* entry = list->Get(i);
        if (entry->Structs) {
            const com::Ptr<IClassDefStructList> structs = entry->Structs;
            for (int k = 0; k < structs->GetCount(); ++k)
                if (const auto nested = StructAt(structs.get(), k); nested && visit(nested.get()))
                    return true;
        } else if (entry->Struct && visit(entry->Struct.get())) {
            return true;
        }
    }
    return false;
}

void AppendAll(IInterfaceList* target, IInterfaceList* source)
{
    for (int i = 0; i < source->GetCount(); ++i)
        target->Add(source->Get(i).get());
}

com::Ptr<IClassDefStruct> CopyOf(IClassDefStruct* source, IClassDefStruct* parent)
{
    com::Ptr<IClassDefStruct> copy = NewStruct();
    copy->SetParent(parent);
    source->CopyTo(copy.get());
    return copy;
}

// Adds what source holds to target, property by property.
void MergeInto(IClassDefStruct* target, IClassDefStruct* source)
{
    const com::Ptr<IPropertyDefStructList> targets = target->GetPropertyList();
    const com::Ptr<IPropertyDefStructList> sources = source->GetPropertyList();
    for (int i = 0; i < sources->GetCount(); ++i) {
        const rPropertyStruct* from = sources->Get(i);
        rPropertyStruct* to = targets->FindByName(PropertyNameOf(from));
        if (!to) {
            auto entry = std::make_unique<rPropertyStruct>();
            entry->Property = from->Property;
            if (from->Struct) entry->Struct = CopyOf(from->Struct.get(), target);
            if (from->Struct && from->Structs) {
                entry->Structs = Create<TClassDefStructList>();
                for (int k = 0; k < from->Structs->GetCount(); ++k)
                    entry->Structs->Add(CopyOf(StructAt(from->Structs.get(), k).get(), nullptr).get());
            }
            targets->Add(entry.release());
            continue;
        }
        if (!from->Struct) continue;
        if (to->Structs) {
            // Each class of the source merges into the target's structure of the same class.
            const auto mergeByClass = [&](IClassDefStruct* part) {
                if (!part) return;
                const QString name = ClassNameOf(part);
                for (int k = 0; k < to->Structs->GetCount(); ++k) {
                    const auto member = StructAt(to->Structs.get(), k);
                    if (member && ClassNameOf(member.get()) == name) {
                        MergeInto(member.get(), part);
                        return;
                    }
                }
            };
            if (from->Structs) {
                for (int k = 0; k < from->Structs->GetCount(); ++k)
                    mergeByClass(StructAt(from->Structs.get(), k).get());
            } else {
                mergeByClass(from->Struct.get());
            }
        } else if (to->Struct) {
            MergeInto(to->Struct.get(), from->Struct.get());
        } else {
            // The target never expanded the property: it takes the source's classes whole.
            to->Struct = CopyOf(from->Struct.get(), target);
        }
    }
}

// The entry of parent that holds path: the entry holding path itself, else (path is a copy) the
// entry holding a structure of its class name. Matching by name alone would send every structure of
// a class that two properties hold through the first of them.
rPropertyStruct* FindOwnerEntry(IClassDefStruct* parent, IClassDefStruct* path)
{
    const QString className = ClassNameOf(path);
    const com::Ptr<IPropertyDefStructList> list = parent->GetPropertyList();
    for (const bool byIdentity : {true, false}) {
        const auto matches = [&](IClassDefStruct* item) {
            if (!item) return false;
            return byIdentity ? com::Identity(item) == com::Identity(path) : ClassNameOf(item) == className;
        };
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            rPropertyStruct* entry = list->Get(i);
            if (entry->Structs) {
                for (int k = entry->Structs->GetCount() - 1; k >= 0; --k)
                    if (matches(StructAt(entry->Structs.get(), k).get())) return entry;
            } else if (entry->Struct && matches(entry->Struct.get())) {
                return entry;
            }
        }
    }
    return nullptr;
}

void LogFillProblem(const QString& text)
{
    GlobalLog->AddMessage(text, QString(), 1004, 6, 0, false);
}

com::Ptr<IClassDefStruct> CreateFilledStruct(IQuilAOExt* object)
{
    const com::Ptr<TClassDefStruct> result = Create<TClassDefStruct>();
    try {
        result->Fill(object);
    } catch (...) {
        result->Clear();
        throw;
    }
    return result;
}

} // namespace

void ReplaceClassDefStruct(com::Ptr<IClassDefStruct>& slot, IClassDefStruct* value)
{
    if (slot.get() == value) return;
    const com::Ptr<IClassDefStruct> old = std::move(slot);
    slot = value;
    if (old) ClearStruct(old.get());
}

void InstallClassDefStructs(IClassDefStructServices* services)
{
    GServices = services;
    QuilAOHooks().CreateClassDefStruct = services ? &CreateFilledStruct : nullptr;
}

// --- lists ---

void* TClassDefStructList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IClassDefStructList>(this, iid)) return p;
    return TQuilInterfaceList::GetInterface(iid);
}

TPropertyDefStructList::TPropertyDefStructList() : Serial(NextObjectSerial()) {}

TPropertyDefStructList::~TPropertyDefStructList()
{
    TQuilInterfacedList::Clear();
}

void* TPropertyDefStructList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPropertyDefStructList>(this, iid)) return p;
    return TPointerInterfacedList::GetInterface(iid);
}

void TPropertyDefStructList::ItemDeleted(void* item)
{
    std::unique_ptr<rPropertyStruct> entry(static_cast<rPropertyStruct*>(item));
    if (entry->Struct) ClearStruct(entry->Struct.get());
    entry->Struct = nullptr;
    if (const com::Ptr<IClassDefStructList> structs = std::move(entry->Structs)) {
        for (int i = 0; i < structs->GetCount(); ++i)
            ClearStruct(StructAt(structs.get(), i).get());
        structs->Clear();
    }
    entry->Property = nullptr;
}

int TPropertyDefStructList::IndexOfName(const QString& name)
{
    for (int i = 0; i < GetCount(); ++i)
        if (PropertyNameOf(Get(i)) == name) return i;
    return -1;
}

rPropertyStruct* TPropertyDefStructList::FindByName(const QString& name)
{
    const int index = IndexOfName(name);
    return index >= 0 ? Get(index) : nullptr;
}

rPropertyStruct* TPropertyDefStructList::Get(int index)
{
    return static_cast<rPropertyStruct*>(TQuilInterfacedList::Get(index));
}

void TPropertyDefStructList::Remove(const QString& name)
{
    if (const int index = IndexOfName(name); index >= 0) Delete(index);
}

int TPropertyDefStructList::AddCopy(rPropertyStruct* entry)
{
    auto copy = std::make_unique<rPropertyStruct>();
    copy->Struct = entry->Struct;
    copy->Property = entry->Property;
    return Add(copy.release());
}

// --- the structure ---

TClassDefStruct::TClassDefStruct()
    : FProperties(Create<TPropertyDefStructList>()), FSerial(NextObjectSerial())
{
}

// The entry list may be shared with another structure (SetPropertyList): it is released, not cleared;
// it disposes of its entries itself when its last holder goes.
TClassDefStruct::~TClassDefStruct() = default;

void* TClassDefStruct::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IClassDefStruct, _IClassDefStruct>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

com::Ptr<IAbstractQuilAOClassDef> TClassDefStruct::GetClassDef()
{
    return FClassDef;
}

void TClassDefStruct::SetClassDef(IAbstractQuilAOClassDef* classDef)
{
    FClassDef = classDef;
}

void TClassDefStruct::Fill(IQuilAOExt* object)
{
    const com::Ptr<IQuilAOClassDef> classDef = object->GetClassDef();
    FClassDef = classDef;
    if (!classDef) return;
    if (const com::Ptr<IMemberList> members = classDef->GetMemberList()) {
        const com::Ptr<IQuilAOPropertyList> properties = members->GetPropertyList();
        for (int i = 0; properties && i < properties->GetCount(); ++i) {
            // A deleted property leaves a nil slot.
            const auto property = com::Query<IQuilAOProperty>(properties->Get(i));
            if (!property) continue;
            auto entry = std::make_unique<rPropertyStruct>();
            entry->Property = property;
            FProperties->Add(entry.release());
        }
    }

    // A class that can own objects of its own class (or of a class above it in the tree being
    // built) would expand without end: its nested structure lists the properties only.
    thread_local std::vector<IUnknown*> filling;
    IUnknown* identity = com::Identity(classDef.get());
    if (std::find(filling.begin(), filling.end(), identity) != filling.end()) return;
    filling.push_back(identity);
    struct Leave {
        ~Leave() { filling.pop_back(); }
    } leave;

    FSource = object;
    try {
        if (const auto source = com::Query<IBaseTemplate>(classDef->GetDefinitionSource())) {
            source->ForEachOwnedLink([this](IBaseTemplateLink* link, IBaseTemplate* target) {
                AddOwnedLinkStructure(link->GetTargetPropertyName(), target->GetObjectType());
            });
        }
        ExpandDispatchProperties();
    } catch (...) {
        FSource = nullptr;
        throw;
    }
    FSource = nullptr;
}

void TClassDefStruct::AddOwnedLinkStructure(const QByteArray& propertyName, std::int32_t targetObjectType)
{
    rPropertyStruct* entry = FProperties->FindByName(rtl::FromAnsi(propertyName));
    if (!entry) return;
    com::Ptr<IClassDefStruct> nested = CreateNestedStruct(targetObjectType);
    // Two links through one property: the tree replaced must not stay behind in its cycles.
    if (entry->Struct) ClearStruct(entry->Struct.get());
    entry->Struct = std::move(nested);
}

com::Ptr<IClassDefStruct> TClassDefStruct::CreateNestedStruct(std::int32_t objectType)
{
    if (!GServices) return nullptr;
    const com::Ptr<IUnknown> temporary = GServices->CreateTemporaryObject(FSource.get(), objectType);
    if (!temporary) return nullptr;
    struct Disposal {
        IUnknown* object;
        ~Disposal() { GServices->DisposeTemporaryObject(object); }
    } disposal{temporary.get()};
    const auto ext = com::Query<IQuilAOExt>(temporary);
    com::Ptr<IClassDefStruct> nested = ext ? ext->CreateClassDefStruct() : nullptr;
    if (nested) nested->SetParent(this);
    return nested;
}

void TClassDefStruct::ExpandDispatchProperties()
{
    for (int i = 0; i < FProperties->GetCount(); ++i) {
        rPropertyStruct* entry = FProperties->Get(i);
        const com::Ptr<IQuilAOProperty> property = entry->Property;
        if (entry->Struct || property->GetDataType() != QuilAOType::Dispatch) continue;
        if (!property->HasAttribute(kPropertyOwnsObjects) || property->HasAttribute(kPropertyNotExpanded) ||
            property->HasAttribute(kPropertyNotExpandedEither))
            continue;
        const auto definition = com::Query<_IQuilAOProperty>(property);
        const QStringList names = definition ? definition->GetAllowedFactories() : QStringList();
        if (names.isEmpty()) {
            LogFillProblem(QStringLiteral("Dispatch property ") + rtl::FromAnsi(FClassDef->GetNameA()) +
                           QLatin1Char('.') + property->GetName() +
                           QStringLiteral(" has not the QuilAOFactoryClass defined."));
            continue;
        }
        if (names.size() > 1) entry->Structs = Create<TClassDefStructList>();
        for (int k = 0; k < names.size(); ++k) {
            std::int32_t objectType = 0;
            if (!GServices || !GServices->FindObjectType(names[k], objectType)) {
                LogFillProblem(QStringLiteral("Object Type for QuilAO class ") + names[k] +
                               QStringLiteral(" not registered."));
                continue;
            }
            const com::Ptr<IClassDefStruct> nested = CreateNestedStruct(objectType);
            if (!nested) continue;
            if (k == 0) entry->Struct = nested;
            if (entry->Structs) entry->Structs->Add(nested.get());
        }
    }
}

void TClassDefStruct::CopyTo(IClassDefStruct* dest)
{
    const auto target = com::Query<_IClassDefStruct>(dest);
    if (!target || dest == static_cast<IClassDefStruct*>(this)) return;
    target->SetClassDef(FClassDef.get());
    const com::Ptr<IPropertyDefStructList> targets = dest->GetPropertyList();
    targets->Clear();
    for (int i = 0; i < FProperties->GetCount(); ++i) {
        const rPropertyStruct* own = FProperties->Get(i);
        auto entry = std::make_unique<rPropertyStruct>();
        if (own->Struct) entry->Struct = CopyOf(own->Struct.get(), dest);
        if (own->Structs) {
            entry->Structs = Create<TClassDefStructList>();
            for (int k = 0; k < own->Structs->GetCount(); ++k)
                if (const auto member = StructAt(own->Structs.get(), k))
                    entry->Structs->Add(CopyOf(member.get(), dest).get());
        }
        entry->Property = own->Property;
        targets->Add(entry.release());
    }
}

com::Ptr<IClassDefStruct> TClassDefStruct::FindByName(const QString& className)
{
    if (ClassNameOf(this) == className) return com::Ptr<IClassDefStruct>(this);
    com::Ptr<IClassDefStruct> found;
    ForEachNested(this, [&](IClassDefStruct* nested) {
        found = nested->FindByName(className);
        return bool(found);
    });
    return found;
}

com::Ptr<IInterfaceList> TClassDefStruct::FindAllByName(const QString& className)
{
    com::Ptr<IInterfaceList> result = Create<TQuilInterfaceList>();
    if (ClassNameOf(this) == className) result->Add(static_cast<IClassDefStruct*>(this));
    ForEachNested(this, [&](IClassDefStruct* nested) {
        AppendAll(result.get(), nested->FindAllByName(className).get());
        return false;
    });
    return result;
}

com::Ptr<IClassDefStruct> TClassDefStruct::FindByObjectType(std::int32_t objectType)
{
    const std::int32_t own = StructObjectType(this);
    if (own == 0) return nullptr;
    if (own == objectType) return com::Ptr<IClassDefStruct>(this);
    com::Ptr<IClassDefStruct> found;
    ForEachNested(this, [&](IClassDefStruct* nested) {
        found = nested->FindByObjectType(objectType);
        return bool(found);
    });
    return found;
}

com::Ptr<IInterfaceList> TClassDefStruct::FindAllByObjectType(std::int32_t objectType)
{
    com::Ptr<IInterfaceList> result = Create<TQuilInterfaceList>();
    const std::int32_t own = StructObjectType(this);
    if (own == 0) return result;
    if (own == objectType) result->Add(static_cast<IClassDefStruct*>(this));
    ForEachNested(this, [&](IClassDefStruct* nested) {
        if (const auto found = nested->FindByObjectType(objectType)) result->Add(found.get());
        return false;
    });
    return result;
}

void TClassDefStruct::Prune(IClassDefStruct* other)
{
    if (!other) return;
    const com::Ptr<IPropertyDefStructList> others = other->GetPropertyList();
    for (int i = FProperties->GetCount() - 1; i >= 0; --i) {
        const rPropertyStruct* own = FProperties->Get(i);
        const int index = others->IndexOfName(PropertyNameOf(own));
        if (index < 0) {
            FProperties->Delete(i);
            continue;
        }
        const rPropertyStruct* match = others->Get(index);
        if (own->Struct && match->Struct)
            if (const auto nested = com::Query<_IClassDefStruct>(own->Struct))
                nested->Prune(match->Struct.get());
    }
}

com::Ptr<IClassDefStruct> TClassDefStruct::Intersect(IClassDefStruct* other)
{
    if (EntryCount(other) == 0) return nullptr;
    const QString otherName = ClassNameOf(other);
    com::Ptr<IClassDefStruct> result;
    if (ClassNameOf(this) == otherName) {
        result = CopyOf(this, nullptr);
    } else {
        const com::Ptr<IInterfaceList> found = FindAllByName(otherName);
        if (found->GetCount() == 0) {
            if (other->FindAllByName(ClassNameOf(this))->GetCount() > 0) return other->Intersect(this);
            return nullptr;
        }
        for (int i = 0; i < found->GetCount(); ++i) {
            // Only the last copy is answered; the earlier ones are torn down, not leaked.
            if (result) ClearStruct(result.get());
            result = CopyOf(StructAt(found.get(), i).get(), nullptr);
        }
    }
    if (const auto pruned = com::Query<_IClassDefStruct>(result)) pruned->Prune(other);
    return result;
}

void TClassDefStruct::Subtract(IClassDefStruct* other)
{
    if (EntryCount(other) == 0) return;
    const QString otherName = ClassNameOf(other);
    if (ClassNameOf(this) != otherName) {
        const com::Ptr<IInterfaceList> found = FindAllByName(otherName);
        for (int i = 0; i < found->GetCount(); ++i)
            StructAt(found.get(), i)->Subtract(other);
        return;
    }
    const com::Ptr<IPropertyDefStructList> others = other->GetPropertyList();
    for (int i = others->GetCount() - 1; i >= 0; --i) {
        const rPropertyStruct* from = others->Get(i);
        const int index = FProperties->IndexOfName(PropertyNameOf(from));
        if (index < 0) continue;
        rPropertyStruct* own = FProperties->Get(index);
        if (!from->Struct) {
            FProperties->Delete(index);
            continue;
        }
        if (EntryCount(from->Struct.get()) == 0 || !own->Struct) continue;
        if (from->Structs && own->Structs) {
            for (int k = from->Structs->GetCount() - 1; k >= 0; --k) {
                const com::Ptr<IClassDefStruct> part = StructAt(from->Structs.get(), k);
                const QString partName = ClassNameOf(part.get());
                for (int m = own->Structs->GetCount() - 1; m >= 0; --m) {
                    const com::Ptr<IClassDefStruct> member = StructAt(own->Structs.get(), m);
                    if (ClassNameOf(member.get()) != partName) continue;
                    member->Subtract(part.get());
                    if (EntryCount(member.get()) == 0) {
                        own->Structs->Delete(m);
                        // The entry's Struct is the first member: it stays until the entry goes.
                        if (member != own->Struct) ClearStruct(member.get());
                    }
                    break;
                }
                if (own->Structs->GetCount() == 0) {
                    own->Structs = nullptr;
                    break;
                }
            }
        }
        if (own->Structs) continue;
        own->Struct->Subtract(from->Struct.get());
        if (EntryCount(own->Struct.get()) == 0) FProperties->Delete(index);
    }
}

void TClassDefStruct::Merge(IClassDefStruct* other, IClassDefStruct* root)
{
    if (EntryCount(other) == 0) return;
    const QString otherName = ClassNameOf(other);
    com::Ptr<IInterfaceList> targets = Create<TQuilInterfaceList>();
    if (ClassNameOf(this) == otherName) {
        targets->Add(static_cast<IClassDefStruct*>(this));
    } else {
        targets = FindAllByName(otherName);
        if (targets->GetCount() == 0 && root) {
            EnsurePath(other, root);
            targets = FindAllByName(otherName);
        }
    }
    for (int i = 0; i < targets->GetCount(); ++i)
        MergeInto(StructAt(targets.get(), i).get(), other);
}

void TClassDefStruct::EnsurePath(IClassDefStruct* other, IClassDefStruct* root)
{
    const com::Ptr<IInterfaceList> places = root->FindAllByName(ClassNameOf(other));
    for (int i = 0; i < places->GetCount(); ++i) {
        const com::Ptr<IClassDefStruct> made = BuildPath(StructAt(places.get(), i).get());
        if (!made) continue;
        const com::Ptr<IClassDefStruct> copy = CopyOf(other, nullptr);
        const com::Ptr<IPropertyDefStructList> entries = copy->GetPropertyList();
        // The nested structures of the taken entries belong to the new structure from now on.
        for (int k = 0; k < entries->GetCount(); ++k) {
            const rPropertyStruct* entry = entries->Get(k);
            if (entry->Struct) entry->Struct->SetParent(made.get());
            if (entry->Structs)
                for (int m = 0; m < entry->Structs->GetCount(); ++m)
                    if (const auto member = StructAt(entry->Structs.get(), m)) member->SetParent(made.get());
        }
        if (const auto target = com::Query<_IClassDefStruct>(made)) target->SetPropertyList(entries.get());
    }
}

com::Ptr<IClassDefStruct> TClassDefStruct::BuildPath(IClassDefStruct* path)
{
    const com::Ptr<IClassDefStruct> parent = path->GetParent();
    if (!parent) return nullptr;
    com::Ptr<IClassDefStruct> holder = FindByName(ClassNameOf(parent.get()));
    if (!holder) holder = BuildPath(parent.get());
    if (!holder) return nullptr;
    const rPropertyStruct* owner = FindOwnerEntry(parent.get(), path);
    if (!owner) return nullptr;

    const com::Ptr<IClassDefStruct> made = NewStruct();
    com::Query<_IClassDefStruct>(made)->SetClassDef(path->GetClassDef().get());
    made->SetParent(holder.get());
    const com::Ptr<IPropertyDefStructList> entries = holder->GetPropertyList();
    rPropertyStruct* entry = entries->FindByName(PropertyNameOf(owner));
    if (!entry) {
        auto added = std::make_unique<rPropertyStruct>();
        added->Struct = made;
        added->Property = owner->Property;
        entries->Add(added.release());
    } else if (entry->Struct) {
        if (!entry->Structs) {
            entry->Structs = Create<TClassDefStructList>();
            entry->Structs->Add(entry->Struct.get());
        }
        entry->Structs->Add(made.get());
    } else {
        entry->Struct = made;
    }
    return made;
}

com::Ptr<IClassDefStruct> TClassDefStruct::BuildFromSelection(IQuilList* selection)
{
    if (!selection || selection->GetCount() == 0) return nullptr;
    const com::Ptr<IClassDefStruct> result = NewStruct();
    com::Query<_IClassDefStruct>(result)->SetClassDef(FClassDef.get());
    for (int i = 0; i < selection->GetCount(); ++i) {
        const auto selected = com::Query<IClassDefStructSelectionClass>(selection->Get(i));
        if (!selected) continue;
        const com::Ptr<IInterfaceList> found = FindAllByObjectType(selected->GetObjectType());
        for (int k = 0; k < found->GetCount(); ++k) {
            const com::Ptr<IAbstractQuilAOClassDef> classDef = StructAt(found.get(), k)->GetClassDef();
            const com::Ptr<IMemberList> members = classDef ? classDef->GetMemberList() : nullptr;
            const com::Ptr<IQuilAOPropertyList> properties = members ? members->GetPropertyList() : nullptr;
            const auto named = com::Query<INamedList>(properties);
            if (!named) continue;
            const com::Ptr<TClassDefStruct> chosen = Create<TClassDefStruct>();
            chosen->SetClassDef(classDef.get());
            for (int p = selected->GetPropertyCount() - 1; p >= 0; --p) {
                const auto property =
                    com::Query<IQuilAOProperty>(named->FindByName(selected->GetPropertyName(p)));
                if (!property) continue;
                auto entry = std::make_unique<rPropertyStruct>();
                entry->Property = property;
                chosen->FProperties->Add(entry.release());
            }
            if (chosen->FProperties->GetCount() > 0) result->Merge(chosen.get(), this);
            chosen->Clear();
        }
    }
    return result;
}

rPropertyStruct* TClassDefStruct::FindPropertyByObjectType(std::int32_t objectType)
{
    const auto isOfType = [objectType](IClassDefStruct* item) {
        const com::Ptr<IAbstractQuilAOClassDef> classDef = item ? item->GetClassDef() : nullptr;
        return classDef && classDef->GetObjectType() == objectType;
    };
    for (int i = 0; i < FProperties->GetCount(); ++i) {
        rPropertyStruct* entry = FProperties->Get(i);
        if (isOfType(entry->Struct.get())) return entry;
        if (!entry->Structs) continue;
        for (int k = 0; k < entry->Structs->GetCount(); ++k)
            if (isOfType(StructAt(entry->Structs.get(), k).get())) return entry;
    }
    return nullptr;
}

QString TClassDefStruct::GetPropertyNameByObjectType(std::int32_t objectType)
{
    return PropertyNameOf(FindPropertyByObjectType(objectType));
}

void TClassDefStruct::Clear()
{
    // Held while the entries go: a nested structure may hold the last reference to this one.
    const com::Ptr<IClassDefStruct> self(this);
    FParent = nullptr;
    FProperties->Clear();
    FClassDef = nullptr;
}

// --- the wrapper and its cache ---

com::Ptr<IClassDefStruct> TQuillassDefStructHashList::Find(std::int32_t objectType)
{
    if (objectType < 0) return nullptr;
    const com::Ptr<TClassDefStructList>& bucket = FBuckets[objectType % 100];
    if (!bucket) return nullptr;
    for (int i = 0; i < bucket->GetCount(); ++i) {
        const com::Ptr<IClassDefStruct> item = StructAt(bucket.get(), i);
        if (item && StructObjectType(item.get()) == objectType) return item;
    }
    return nullptr;
}

void TQuillassDefStructHashList::Add(std::int32_t objectType, IClassDefStruct* item)
{
    if (objectType < 0) return;
    com::Ptr<TClassDefStructList>& bucket = FBuckets[objectType % 100];
    if (!bucket) bucket = Create<TClassDefStructList>();
    bucket->Add(item);
}

void TQuillassDefStructHashList::Clear()
{
    for (auto& bucket : FBuckets)
        bucket = nullptr;
}

TClassDefStructWrapper::TClassDefStructWrapper(IClassDefStruct* wrapped) : FStruct(wrapped) {}

HRESULT TClassDefStructWrapper::QueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(_IClassDefStruct) && FStruct) return FStruct->QueryInterface(iid, object);
    return com::Object<IClassDefStruct>::QueryInterface(iid, object);
}

com::Ptr<IClassDefStruct> TClassDefStructWrapper::FindByObjectType(std::int32_t objectType)
{
    if (const auto cached = FCache.Find(objectType)) return cached;
    com::Ptr<IClassDefStruct> found = FStruct->FindByObjectType(objectType);
    if (found) FCache.Add(objectType, found.get());
    return found;
}

void TClassDefStructWrapper::Subtract(IClassDefStruct* other)
{
    FStruct->Subtract(other);
    FCache.Clear();
}
