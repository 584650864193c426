#include "packages/PackageUnit.h"

#include "core/QuilList.h"
#include "packages/PackageIntf.h"

#include <QDir>
#include <QFileInfo>

QString ModelFileExtension(std::int32_t objectType, int kind)
{
    struct Entry {
        std::int32_t objectType;
        int kind;
        const char* extension;
    };
    static const Entry kExtensions[] = {
        {106, PackageFileKind::Xml, "zxg"},     {2001, PackageFileKind::Xml, "zxp"},
        {3001, PackageFileKind::Xml, "zxm"},    {3013, PackageFileKind::Xml, "zxm"},
        {4003, PackageFileKind::Xml, "zxl"},    {7503, PackageFileKind::Xml, "zxa"},
        {106, PackageFileKind::Binary, "zbg"},  {2001, PackageFileKind::Binary, "zbp"},
        {4003, PackageFileKind::Binary, "zbl"},
    };
    for (const Entry& e : kExtensions)
        if (e.objectType == objectType && e.kind == kind) return QString::fromLatin1(e.extension);
    return QString();
}

QString PackageFilePath(IPackageFile* packageFile)
{
    if (!packageFile) return QString();
    QString path = packageFile->GetFolder() + QLatin1Char('/') + packageFile->GetFileName();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void RemoveObjectsOfList(IQuilList* source, IQuilList* target)
{
    if (!source || !target) return;
    for (int i = target->GetCount() - 1; i >= 0; --i) {
        const auto item = target->Get(i);
        if (item && source->IndexOfId(item->GetId()) >= 0) target->Delete(i);
    }
}

void AddObjectsOfList(IQuilList* source, IQuilList* target)
{
    if (!source || !target) return;
    const int count = source->GetCount();
    for (int i = 0; i < count; ++i)
        target->Add(source->Get(i).get());
}

void ReplaceObjectsOfList(IQuilList* source, IQuilList* target)
{
    if (!target) return;
    // The same list as both would otherwise empty itself.
    if (source && com::Identity(source) == com::Identity(target)) return;
    target->Clear();
    AddObjectsOfList(source, target);
}
