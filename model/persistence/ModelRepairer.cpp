#include "model/persistence/ModelRepairer.h"

#include "model/Base.h"
#include "model/persistence/ModelFileServices.h"
#include "scripting/QuilAO.h"

void TModelRepairer::RepairExternalFunctions(IQuilBase* model)
{
    const auto functions = ModelFileServices().Functions;
    if (!model || !functions) return;
    for (const auto& function : functions(model)) {
        const auto scripting = com::Query<IQuilAO>(function);
        if (!scripting) continue;
        if (scripting->GetStringByName(QStringLiteral("FunctionType")) != QLatin1String("EXTERNAL")) continue;
        const QString returns = scripting->GetStringByName(QStringLiteral("Returns")).toUpper();
        scripting->SetStringByName(QStringLiteral("FunctionType"), returns.startsWith(QLatin1String("TABLE("))
                                                                       ? QStringLiteral("EXTERNAL_TABLE")
                                                                       : QStringLiteral("EXTERNAL_SCALAR"));
    }
}
