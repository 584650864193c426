#include "model/datasource/DefaultDataSourceImportZMR2.h"

#include "scripting/InvalidCast.h"

void* TDefaultDataSourceImportZMR2::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDefaultDataSourceImportZMR2>(this, iid)) return p;
    return TDefaultDataSource::GetInterface(iid);
}

QString TDefaultDataSourceImportZMR2::GetDescription()
{
    return QStringLiteral("ZMR2 Model\r\n") + QuotedFileName(FFileName);
}

void TDefaultDataSourceImportZMR2Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DefaultDataSourceImportZMR2"));
    r.Property(
         "FileName", "{19D122D4-1A3C-497D-A69C-2BBE14396349}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<IDefaultDataSourceImportZMR2>(object).GetFileName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<IDefaultDataSourceImportZMR2>(object).SetFileName(QuilAOVariantText(value));
         })
        .Caption("FileName")
        .Attributes({1});
}
