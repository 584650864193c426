#include "model/ModelTitle.h"
#include "scripting/MemberAccessors.h"

#include <QDateTime>
#include <QLocale>

namespace {

IModelTitle* TitleOf(TQuilAO* object)
{
    return dynamic_cast<IModelTitle*>(object);
}

using TTitleDateGetter = TDateTime (IModelTitle::*)();
using TTitleDateSetter = void (IModelTitle::*)(TDateTime);

// Scripts and files see dates as XML date-time text; unreadable text gives the zero date-time.
template <TTitleDateGetter Get> void TitleDateGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(DateTimeToXmlText((TitleOf(object)->*Get)()));
}

template <TTitleDateSetter Set>
void TitleDateSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (TitleOf(object)->*Set)(XmlTextToDateTime(QuilAOVariantText(value)));
}

} // namespace

TModelTitle::TModelTitle(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Stamp"));
}

void* TModelTitle::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelTitle>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

void TModelTitle::ApplyDefaultValues()
{
    FCreatedDate = QDateTimeToDateTime(QDateTime::currentDateTime());
    FModifiedDate = FCreatedDate;
    TModelObject::ApplyDefaultValues();
}

QString TModelTitle::GetProject()
{
    if (const auto model = com::Query<IModelProject>(FOwner))
        if (const auto project = model->GetProject()) return project->GetName();
    return FProject;
}

void TModelTitle::TouchModifiedDate()
{
    FModifiedDate = QDateTimeToDateTime(QDateTime::currentDateTime());
}

QString TModelTitle::ShortDateText(TDateTime value)
{
    return QLocale::system().toString(DateTimeToQDateTime(value).date(), QLocale::ShortFormat);
}

// ---- script members ----------------------------------------------------------------------------

void TModelTitleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IModelTitle"));

    using T = IModelTitle;
    // The dates show the default text "Date of Model Creation" to users; it is not registered as the
    // members' default value text, since the default-value step would read it as a date and zero
    // the dates it has just set.
    r.Property("ModelName", "{60718052-749F-43BD-88E3-453104C9D11F}", WideString,
               &WideTextGetter<&T::GetModelName>, &TextSetter<&T::SetModelName>)
        .Caption("Model Definition Name")
        .Attributes({1});
    r.Property("Author", "{06B92FE2-2FF8-4CD8-B482-DC9BD88A8A3B}", WideString, &WideTextGetter<&T::GetAuthor>,
               &TextSetter<&T::SetAuthor>)
        .Caption("Author")
        .Attributes({1, 43});
    r.Property("Company", "{667E9B12-1CD4-475F-B3E4-99BBF49A2D01}", WideString,
               &WideTextGetter<&T::GetCompany>, &TextSetter<&T::SetCompany>)
        .Caption("Company")
        .Attributes({1, 43});
    r.Property("Version", "{69907E82-9DEF-4706-9967-BBA573AB9893}", WideString,
               &WideTextGetter<&T::GetVersion>, &TextSetter<&T::SetVersion>)
        .Caption("Version")
        .Attributes({1, 43});
    r.Property("CreatedDate", "{B8DBAB94-1FF6-4906-AA98-C327EEB6B8CE}", WideString,
               &TitleDateGetter<&T::GetCreatedDate>, &TitleDateSetter<&T::SetCreatedDate>)
        .Caption("Date of Creation")
        .Attributes({1, 43});
    r.Property("ModifiedDate", "{A7B3F831-3CD3-4600-A1D3-101C9CBFF7F8}", WideString,
               &TitleDateGetter<&T::GetModifiedDate>, &TitleDateSetter<&T::SetModifiedDate>)
        .Caption("Date of Modification")
        .Attributes({1, 43});
    r.Property("Project", "{BB7B6A3B-C0A5-444B-8FBA-3192A34BEA38}", WideString,
               &WideTextGetter<&T::GetProject>, &TextSetter<&T::SetProject>)
        .Caption("Project Name")
        .Attributes({1, 3, 43});
    r.Property("CreatedDateAsText", "{2B7F583C-5AFD-48B4-9F53-1995782B0396}", WideString,
               &WideTextGetter<&T::GetCreatedDateAsText>)
        .Caption("Created Date as Text")
        .ReadOnly();
    r.Property("ModifiedDateAsText", "{E163B272-7B3D-4B15-A6B9-1571536A9323}", WideString,
               &WideTextGetter<&T::GetModifiedDateAsText>)
        .Caption("Modified Date as Text")
        .ReadOnly();
    r.Property("Description", "{2367896B-F0FD-41A8-8296-C31AE3A5065A}", WideString,
               &WideTextGetter<&T::GetDescription>, &TextSetter<&T::SetDescription>)
        .Caption("Description")
        .Attributes({1, 43});
    // Through the factory's name accessors, so it reads the fixed name.
    r.Property(
         "Name", "{F1AFC5D2-6F74-42B6-92B2-C45822CBBFA0}", WideString,
         [](TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->GetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         },
         [](TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->SetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         })
        .Caption("Name")
        .Override();
}
