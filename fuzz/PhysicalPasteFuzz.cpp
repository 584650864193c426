// Transfer text of copy and paste pasted into a physical model on the tests' test platform: the
// physical transfer wrapper reads tables, columns, keys, relationships and what travels with them
// (domains, dictionary types, user data types, defaults, users), and the paste binds or converts
// their data types.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PhysicalFuzzServices.h"

#include "core/QuilList.h"
#include "model/copy/ExternalCopyManager.h"

namespace physicalpastefuzz {

void Read(const QByteArray& input)
{
    const physicalfuzz::TPlatformServices services;
    const fuzzsupport::LiveObjectCheck check;
    const auto created = NewPERModel(nullptr, QByteArray(), nullptr);
    const auto model = phystest::AsPERModel(created.get());
    model->NewId();
    model->InitNewObject();
    model->SetModelDef(static_cast<IModelDef*>(phystest::Platform().Definition));
    const auto manager = model->CreateExternalCopyManager();
    manager->PasteFromText(created.get(), QString::fromUtf8(input));
    const bool leftTables = manager->GetFailed() && model->GetEntities()->GetCount() != 0;
    fuzzsupport::ReleaseTree(created.get());
    if (leftTables) fuzzsupport::Finding(QStringLiteral("a failed paste left tables in the model"));
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << "ObjectType=\"2002\""
                                        << "ObjectType=\"2004\""
                                        << "ObjectType=\"2006\""
                                        << "ObjectType=\"2014\""
                                        << "<DataType>";
}

const bool registered =
    RegisterFuzzTarget({"physical_paste", &physicalfuzz::SetUp, &physicalfuzz::TearDown, &Read, &Words});

} // namespace physicalpastefuzz
