// Transfer text of copy and paste pasted into a metamodel.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "core/QuilList.h"
#include "metamodel/MDModel.h"
#include "model/copy/ExternalCopyManager.h"

namespace metamodelpastefuzz {

void Read(const QByteArray& input)
{
    const auto model = fuzzsupport::NewMetamodel();
    const auto manager = model->CreateExternalCopyManager();
    manager->PasteFromText(static_cast<IQuilBase*>(model.get()), QString::fromUtf8(input));
    const bool leftClasses = manager->GetFailed() && model->GetClasses()->GetCount() != 0;
    fuzzsupport::ReleaseTree(static_cast<IQuilBase*>(model.get()));
    if (leftClasses) fuzzsupport::Finding(QStringLiteral("a failed paste left classes in the metamodel"));
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds);
}

const bool registered = RegisterFuzzTarget(
    {"metamodel_paste", &fuzzsupport::StartMetamodels, &fuzzsupport::StopMetamodels, &Read, &Words});

} // namespace metamodelpastefuzz
