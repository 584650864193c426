// Dictionary files (.zxi) of models on the shipped definitions: a model's dictionary types and domains
// go to a file and into a second model of the same definition, keeping the definition's data types;
// a model of another definition refuses the file and stays as it was.

#include "ShippedDefinitions.h"

#include "model/persistence/ModelFileServices.h"
#include "packages/items/ModelDef.h"
#include "physical/PERExportImportDictionary.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERIntf.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace dbdefstest;

namespace {

QStringList NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i) names << list->Get(i)->GetName();
    return names;
}

QStringList Dictionary(TPERModel* model)
{
    return NamesOf(model->GetUserDataTypes().get()) + NamesOf(model->GetDictTypes().get()) +
           NamesOf(model->GetDomains().get());
}

} // namespace

TEST(ShippedDictionaryFiles, ADictionaryGoesIntoAModelOfItsDefinitionOnly)
{
    auto oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
    // As the program does: a file's definition is found among the packages' definitions.
    const auto oldFind = ModelFileServices().FindModelDef;
    ModelFileServices().FindModelDef = &FindPackageModelDef;
    const auto& definitions = ShippedDefinitions().Definitions;
    ASSERT_GE(definitions.size(), 2u);
    for (size_t i = 0; i < definitions.size(); ++i) {
        TPERDatabaseDef* definition = definitions[i];
        SCOPED_TRACE(definition->GetName().toStdString());
        TNewModel source(definition);
        IQuilBase* root = static_cast<IQuilBase*>(static_cast<TModel*>(source.operator->()));
        const auto dict = root->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_CODE"));
        ASSERT_TRUE(dict);
        const auto domain = root->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_CODE"));
        ASSERT_TRUE(domain);
        domain->SetLinkedObject("DictType", dict.get());
        const QStringList expected = Dictionary(source.operator->());
        const QString path =
            testsupport::TempPath(QStringLiteral("dictionaries/%1.zxi").arg(i));
        ASSERT_TRUE(ExportPERDictionary(*source.operator->(), path));

        TNewModel target(definition);
        const QStringList before = Dictionary(target.operator->());
        ASSERT_TRUE(ImportPERDictionary(*target.operator->(), path));
        QStringList after = Dictionary(target.operator->());
        for (const QString& name : before) after.removeOne(name);
        EXPECT_EQ(after, expected);
        // The imported dictionary type rests on the definition's own data type.
        const auto imported = com::Query<IPERDictType>(
            target->GetDictTypes()->Get(target->GetDictTypes()->GetCount() - 1));
        ASSERT_TRUE(imported);
        const auto sourceDict = com::Query<IPERDictType>(dict);
        ASSERT_TRUE(sourceDict->GetDataType());
        ASSERT_TRUE(imported->GetDataType());
        EXPECT_TRUE(com::SameObject(imported->GetDataType().get(), sourceDict->GetDataType().get()));

        // Another definition's model refuses the file and keeps what it had.
        TNewModel other(definitions[(i + 1) % definitions.size()]);
        const QStringList otherBefore = Dictionary(other.operator->());
        EXPECT_FALSE(ImportPERDictionary(*other.operator->(), path));
        EXPECT_EQ(Dictionary(other.operator->()), otherBefore);
    }
    ModelFileServices().FindModelDef = oldFind;
    rtl::SetUiPort(std::move(oldUi));
}
