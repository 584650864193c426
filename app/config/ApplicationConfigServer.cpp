#include "app/config/ApplicationConfigServer.h"

namespace {

IApplicationConfigServer* Server(TQuilAO* object)
{
    return static_cast<TApplicationConfigServer*>(object);
}

} // namespace

void TApplicationConfigServerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "ProjectDir", "{7E1A51B0-4C0F-5E59-9F58-2B2E4B0C8A11}", WideString,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOWideStringValue(Server(o)->GetProjectDir());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
             Server(o)->SetProjectDir(QuilAOVariantText(v));
         })
        .Attributes({ConfigAttribute::Stored, ConfigAttribute::Path});
    r.Property(
         "ProjectsFile", "{0D6E8F3C-2A7B-5C14-8E9D-4F1A6B3C5D22}", WideString,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOWideStringValue(Server(o)->GetProjectsFile());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
             Server(o)->SetProjectsFile(QuilAOVariantText(v));
         })
        .Attributes({ConfigAttribute::Stored, ConfigAttribute::Path});
    r.Property(
         "UsersFile", "{B3C9D2E1-6F4A-5B87-9C0D-1E2F3A4B5C33}", WideString,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOWideStringValue(Server(o)->GetUsersFile());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
             Server(o)->SetUsersFile(QuilAOVariantText(v));
         })
        .Caption("Users File")
        .Attributes({ConfigAttribute::Stored, ConfigAttribute::Path});
}
