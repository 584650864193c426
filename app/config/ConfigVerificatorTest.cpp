#include "app/config/ConfigVerificatorTest.h"

#include "app/config/Config.h"

namespace {

TConfigVerificatorTest* Test(TQuilAO* object)
{
    return static_cast<TConfigVerificatorTest*>(object);
}

} // namespace

void TConfigVerificatorTestFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Config Verificator Test"));
    r.Property(
         "Caption", "{B55CA0E3-C94A-4BA3-A566-2260DEC6C4C4}", WideString,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOWideStringValue(Test(o)->GetCaption());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
             Test(o)->SetCaption(QuilAOVariantText(v));
         })
        .Caption("Caption")
        .Attributes({ConfigAttribute::Stored});
    r.Property(
         "Category", "{B22DEB1F-FA37-4EDA-A72F-6C8DF510677C}", Integer,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOIntegerValue(Test(o)->GetCategory());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Test(o)->SetCategory(v.IntValue); })
        .Caption("Category")
        .Attributes({ConfigAttribute::Stored});
    r.Property(
         "TypeID", "{9D2DCE30-0999-4382-8DBC-5F14DA17F847}", Integer,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = QuilAOIntegerValue(Test(o)->GetTypeID()); },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Test(o)->SetTypeID(v.IntValue); })
        .Caption("TypeID")
        .Attributes({ConfigAttribute::Stored});
    r.Property(
         "Enabled", "{B605AA78-0B0A-471C-9B48-6B10703E8756}", Boolean,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) { v = QuilAOBooleanValue(Test(o)->GetEnabled()); },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Test(o)->SetEnabled(v.BooleanValue()); })
        .Caption("Enabled")
        .Attributes({ConfigAttribute::Stored});
}

void* TConfigVerificatorTest::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConfigVerificatorTest>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

void TConfigVerificatorTest::Assign(IQuilBase* source)
{
    const auto test = com::Query<IConfigVerificatorTest>(source);
    if (!test) return;
    FTypeID = test->GetTypeID();
    FCaption = test->GetCaption();
    FCategory = test->GetCategory();
    FEnabled = test->GetEnabled();
    SetName(source->GetName());
}
