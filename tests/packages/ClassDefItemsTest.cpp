// The small package items that describe classes and forms: default-values containers, available
// object types, partial form definitions and scripting extensions, made in memory under a package.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "packages/items/AvailableOTPs.h"
#include "packages/items/CustomEODef.h"
#include "packages/items/DefaultValue.h"
#include "packages/items/PartialFormDef.h"
#include "packages/items/QuilAOExtension.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOFactory.h"

#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

class ClassDefItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        Manager = Create<TTestPackageManager>();
        Package = Manager->AddPackage(QStringLiteral("System"), G("{7E000000-0000-0000-0000-000000000001}"));
    }
    void TearDown() override { Manager->ReleaseAll(); }

    template <class T> T* New(IQuilBase* owner = nullptr)
    {
        auto* base = owner ? dynamic_cast<TBase*>(owner->AsObject()) : static_cast<TBase*>(Package);
        const auto item = base->CreateObjectOfClass(BaseClassOf<T>(), false, true, QByteArray());
        return dynamic_cast<T*>(item->AsObject());
    }

    com::Ptr<TTestPackageManager> Manager;
    TTestPackage* Package = nullptr;
};

TEST_F(ClassDefItems, DefaultValuesContainerMakesOnlyDefaultValues)
{
    auto* container = New<TDefaultValuesContainer>();
    EXPECT_TRUE(container->IsLoaded());
    EXPECT_GT(Package->ModifiedMarks, 0);

    const auto value = container->CreateNewObjectInternal(PackageObjectType::DefaultValue, false, true);
    ASSERT_TRUE(value);
    EXPECT_EQ(container->GetDefaultValues()->GetCount(), 1);
    EXPECT_THROW(container->CreateNewObjectInternal(PackageObjectType::Script, false, true), EQuilException);
    EXPECT_EQ(container->GetDefaultValues()->GetCount(), 1);

    // The script property carries the variant both ways.
    auto* typed = dynamic_cast<TDefaultValue*>(value->AsObject());
    typed->SetPropertyValueByName(QStringLiteral("DefaultValue"), QuilAOIntegerValue(42));
    QuilAOVariant read;
    typed->GetPropertyValueByName(QStringLiteral("DefaultValue"), read);
    EXPECT_EQ(read.Type, QuilAOType::Integer);
    EXPECT_EQ(read.IntValue, 42);
}

TEST_F(ClassDefItems, AvailableOTPsFileTheirContainersAndPropertyEntries)
{
    auto* item = New<TAvailableOTPs>();
    EXPECT_TRUE(item->IsLoaded());

    const auto supported =
        item->CreateNewObjectInternal(PackageObjectType::AvailableOTPsSupported, false, true);
    const auto unsupported =
        item->CreateNewObjectInternal(PackageObjectType::AvailableOTPsUnSupported, false, true);
    ASSERT_TRUE(supported && unsupported);
    EXPECT_FALSE(
        item->CreateNewObjectByFactory(PackageObjectType::AvailableOTPsProperty, QByteArray(), false, true));
    EXPECT_EQ(item->GetSupported()->GetCount(), 1);
    EXPECT_EQ(item->GetUnSupported()->GetCount(), 1);
    EXPECT_EQ(item->GetUnSupported()->Get(0)->GetId(), unsupported->GetId());

    auto* container = dynamic_cast<TAvailableOTPsClassContainer*>(supported->AsObject());
    container->SetPropertyValueByName(QStringLiteral("AvailableOTPsOT"), QuilAOIntegerValue(2002));
    EXPECT_EQ(container->GetClassObjectType(), 2002);
    EXPECT_EQ(container->GetObjectType(), PackageObjectType::AvailableOTPsSupported);
    container->CreateNewObjectInternal(PackageObjectType::AvailableOTPsProperty, false, true);
    EXPECT_EQ(container->GetProperties()->GetCount(), 1);
}

TEST_F(ClassDefItems, PartialFormDefinitionKeepsItsFormAndComponents)
{
    auto* form = New<TPartialFormDefXML>();
    EXPECT_EQ(form->GetPackageId(), Package->GetId());

    const GUID formId = G("{7E000000-0000-0000-0000-000000000010}");
    form->SetPropertyValueByName(QStringLiteral("FormId"), QuilAOStringValue(com::GuidToString(formId)));
    EXPECT_EQ(form->GetFormId(), formId);
    QuilAOVariant text;
    form->GetPropertyValueByName(QStringLiteral("FormId"), text);
    EXPECT_EQ(QuilAOVariantText(text), QStringLiteral("{7E000000-0000-0000-0000-000000000010}"));
    form->SetPropertyValueByName(QStringLiteral("FormId"), QuilAOStringValue(QString()));
    EXPECT_TRUE(form->GetFormId().isNull());

    // Package items stand in for the form designer's components.
    auto* button = New<TCustomEODef>();
    button->SetName(QStringLiteral("Button"));
    auto* label = New<TCustomEODef>();
    label->SetName(QStringLiteral("Label"));
    const auto components = form->GetComponents();
    components->Add(static_cast<IQuilBase*>(button));
    components->Add(static_cast<IQuilBase*>(label));

    EXPECT_FALSE(form->RemoveComponent(G("{7E000000-0000-0000-0000-000000000099}")));
    EXPECT_EQ(components->GetCount(), 2);
    const auto found = form->FindComponentsByName(QStringLiteral("Label"));
    ASSERT_EQ(found->GetCount(), 1);
    EXPECT_EQ(found->Get(0)->GetId(), label->GetId());
    EXPECT_TRUE(form->RemoveComponent(button->GetId()));
    ASSERT_EQ(components->GetCount(), 1);
    EXPECT_EQ(components->Get(0)->GetId(), label->GetId());
}

TEST_F(ClassDefItems, ScriptingExtensionMakesNothingForStoredMembers)
{
    auto* extension = New<TQuilAOExtension>();
    for (const std::int32_t kind : {401, 402, 403})
        EXPECT_FALSE(extension->CreateObjectForLoading(kind, QByteArray())) << kind;
    EXPECT_THROW(extension->CreateObjectForLoading(PackageObjectType::Script, QByteArray()), EQuilException);
    EXPECT_EQ(extension->GetMembers()->GetCount(), 0);
}

// A structure of the class with the named properties, in that order.
com::Ptr<TClassDefStruct> StructOf(IAbstractQuilAOClassDef* classDef, const QStringList& names)
{
    auto result = Create<TClassDefStruct>();
    result->SetClassDef(classDef);
    const auto members = classDef->GetMemberList();
    for (const QString& name : names)
        for (int i = 0; i < members->GetCount(); ++i) {
            const auto property = com::Query<IQuilAOProperty>(members->Get(i));
            if (!property || property->GetName() != name) continue;
            auto* entry = new rPropertyStruct;
            entry->Property = property;
            result->GetPropertyList()->Add(entry);
            break;
        }
    return result;
}

// "Class.Property" for every entry of the containers.
QStringList Entries(const com::Ptr<IQuilList>& containers)
{
    QStringList entries;
    for (int i = 0; i < containers->GetCount(); ++i) {
        const auto container = com::Query<IAvailableOTPsClassContainer>(containers->Get(i));
        const auto properties = container->GetProperties();
        for (int k = 0; k < properties->GetCount(); ++k)
            entries << containers->Get(i)->GetName() + QLatin1Char('.') + properties->Get(k)->GetName();
    }
    return entries;
}

TEST_F(ClassDefItems, UpdateFromClassStructureRecordsWhatThePackageAddsAndTakesAway)
{
    auto* item = New<TAvailableOTPs>();
    auto* holder = New<TDefaultValuesContainer>();
    const auto value = holder->CreateNewObjectInternal(PackageObjectType::DefaultValue, false, true);
    const auto classDef = dynamic_cast<TDefaultValue*>(value->AsObject())->GetClassDef();
    const auto nameOnly = StructOf(classDef.get(), {"Name"});
    const auto both = StructOf(classDef.get(), {"Name", "DefaultValue"});
    const auto valueOnly = StructOf(classDef.get(), {"DefaultValue"});
    const int marks = Package->ModifiedMarks;

    item->UpdateFromClassStructure(nameOnly.get(), both.get());
    EXPECT_EQ(Entries(item->GetSupported()), QStringList{QStringLiteral("DefaultValue.DefaultValue")});
    EXPECT_TRUE(Entries(item->GetUnSupported()).isEmpty());
    EXPECT_GT(Package->ModifiedMarks, marks);
    // The edited structure is copied, not consumed.
    EXPECT_EQ(both->GetPropertyList()->GetCount(), 2);

    // Added and then removed again: the supported entry goes instead of an unsupported one coming.
    item->UpdateFromClassStructure(both.get(), nameOnly.get());
    EXPECT_TRUE(Entries(item->GetSupported()).isEmpty());
    EXPECT_TRUE(Entries(item->GetUnSupported()).isEmpty());

    item->UpdateFromClassStructure(both.get(), valueOnly.get());
    EXPECT_EQ(Entries(item->GetUnSupported()), QStringList{QStringLiteral("DefaultValue.Name")});
    // Given back: the unsupported entry goes.
    item->UpdateFromClassStructure(valueOnly.get(), both.get());
    EXPECT_TRUE(Entries(item->GetUnSupported()).isEmpty());
    EXPECT_TRUE(Entries(item->GetSupported()).isEmpty());

    for (const auto& s : {nameOnly, both, valueOnly})
        s->Clear();
}

} // namespace
