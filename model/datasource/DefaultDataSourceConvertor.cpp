#include "model/datasource/DefaultDataSourceConvertor.h"

#include "scripting/InvalidCast.h"
#include "scripting/MemberAccessors.h"

namespace {

IDefaultDataSourceConvertor& ConvertorOf(TQuilAO* object)
{
    return CheckedCast<IDefaultDataSourceConvertor>(object);
}

} // namespace

void* TDefaultDataSourceConvertor::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDefaultDataSourceConvertor>(this, iid)) return p;
    return TDefaultDataSource::GetInterface(iid);
}

QString TDefaultDataSourceConvertor::GetDescription()
{
    QString text = FConverted ? QStringLiteral("Converted Model\r\n") : QStringLiteral("Merged Model\r\n");
    if (!FModel1FileName.isEmpty())
        text += QStringLiteral("Source Model 1: ") + QuotedFileName(FModel1FileName) + QStringLiteral("\r\n");
    if (!FModel2FileName.isEmpty())
        text += QStringLiteral("Source Model 2: ") + QuotedFileName(FModel2FileName);
    return text;
}

void TDefaultDataSourceConvertorFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using T = IDefaultDataSourceConvertor;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("DefaultDataSourceConvertor"));
    r.Property("Model1FileName", "{0559E6AF-6550-4CFA-A9C4-14229FEBCB22}", WideString,
               &WideTextGetter<&T::GetModel1FileName>, &TextSetter<&T::SetModel1FileName>)
        .Caption("Model1FileName")
        .Attributes({1});
    r.Property("Model2FileName", "{43B38485-F4CE-49FB-95F1-E05E4180B1B6}", WideString,
               &WideTextGetter<&T::GetModel2FileName>, &TextSetter<&T::SetModel2FileName>)
        .Caption("Model2FileName")
        .Attributes({1});
    r.Property(
         "Converted", "{A0CE09BB-F2CC-4E60-AB3B-18118795C72E}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(ConvertorOf(object).GetConverted());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ConvertorOf(object).SetConverted(value.BooleanValue());
         })
        .Caption("Converted")
        .Attributes({1});
}
