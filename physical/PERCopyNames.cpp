#include "physical/PERCopyNames.h"

#include "core/QuilList.h"
#include "core/TextTools.h"
#include "model/Base.h"
#include "model/CopyManagerIntf.h"
#include "model/ModelGenerableObject.h"

namespace {

struct TNameParts {
    QString Prefix;
    QString Real;
    QString Suffix;
};

// The source's name split by its real-name offset (1-based) and length; without them, or when they
// lie outside the name, the whole name is the real part.
TNameParts NamePartsOf(IQuilBase* source)
{
    const QString name = source->GetName();
    const auto naming = com::Query<INamingConventionSupport>(source);
    const int offset = naming ? naming->GetRNOffset() : 0;
    const int length = naming ? naming->GetRNLength() : 0;
    if (offset <= 0 || offset > name.size() || length < 0) return {QString(), name, QString()};
    TNameParts parts;
    parts.Prefix = name.left(offset - 1);
    parts.Real = name.mid(offset - 1, length);
    parts.Suffix = name.mid(offset - 1 + parts.Real.size());
    return parts;
}

QString CaptionOf(IUnknown* object)
{
    const auto caption = com::Query<ICaptionSupport>(object);
    return caption ? caption->GetCaption() : QString();
}

bool IsTaken(IQuilList* siblings, IQuilBase* copy, const QString& caption, const QString& name)
{
    for (int i = 0; siblings && i < siblings->GetCount(); ++i) {
        const auto other = com::Query<IQuilBase>(siblings->Get(i));
        if (!other || com::SameObject(other.get(), copy)) continue;
        if (CaptionOf(other.get()) == caption) return true;
        if (other->GetName().compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace

bool CopyKeepsIdentities(ICopyManager* copyManager)
{
    return copyManager && copyManager->GetExternal();
}

QString BuildCopyName(IQuilBase* source, const QString& caption)
{
    if (!source) return caption;
    const TNameParts parts = NamePartsOf(source);
    QString real = SplitTrailingNumber(parts.Real).Text;
    const TTrailingNumber number = SplitTrailingNumber(caption);
    if (number.Number > 0) real += QString::number(number.Number);
    return parts.Prefix + real + parts.Suffix;
}

void NameCopy(IQuilBase* source, IQuilBase* copy, IQuilList* siblings)
{
    auto* object = dynamic_cast<TModelGenerableObject*>(copy ? copy->AsObject() : nullptr);
    if (!source || !object) return;
    QString caption = CaptionOf(source);
    if (caption.isEmpty()) caption = source->GetName();
    // A copy that needs no new caption keeps the source's name as it is.
    QString name = source->GetName();
    bool renamed = false;
    const TTrailingNumber split = SplitTrailingNumber(caption);
    const QString text = split.Number < 0 ? caption : split.Text;
    qint64 number = std::max(split.Number, 0);
    while (IsTaken(siblings, copy, caption, name)) {
        caption = text + QString::number(++number);
        name = BuildCopyName(source, caption);
        renamed = true;
    }
    object->SetCaptionValue(caption);
    // Past the renamer log of the physical classes: the base store of the name.
    object->TModelGenerableObject::SetName(name);
    if (!renamed) return;
    const TNameParts parts = NamePartsOf(source);
    object->SetRNOffset(static_cast<std::int32_t>(parts.Prefix.size()) + 1);
    object->SetRNLength(static_cast<std::int32_t>(name.size() - parts.Prefix.size() - parts.Suffix.size()));
}
