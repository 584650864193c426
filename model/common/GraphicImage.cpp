#include "model/common/GraphicImage.h"

#include "core/PathTools.h"
#include "model/ModelServices.h"
#include "model/QuilSerializer.h"
#include "model/QuilXMLDeserializer.h"
#include "model/persistence/FormatterBinaryIntf.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOProperty.h"

namespace {

IImage* ImageOf(TQuilAO* object)
{
    return dynamic_cast<IImage*>(object);
}

bool IsPathSeparatorChar(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Whether the XML reader stands on an element of that name. MoveToChild stays where it is when the
// element is missing, and reading on would then read the object's own element.
bool IsAtXmlElement(IQuilDeserializer* reader, const QString& name)
{
    const auto xml = com::Query<IQuilDeserializerXML>(reader);
    if (!xml) return true;
    const QString text = xml->GetXML();
    const QString open = QLatin1Char('<') + name;
    if (!text.startsWith(open) || text.size() == open.size()) return false;
    const QChar next = text.at(open.size());
    return next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace();
}

} // namespace

QString StoredImagePath(const QString& path, const QString& modelFile)
{
    if (path.isEmpty() || modelFile.isEmpty()) return path;
    QString stored = MakeRelativePath(path, modelFile);
    if (!stored.isEmpty() && IsPathSeparatorChar(stored.back())) stored.chop(1);
    return stored;
}

QString LoadedImagePath(const QString& stored, const QString& fileBeingRead)
{
    // Expanding an empty path would give the model file itself.
    if (stored.isEmpty()) return QString();
    if (fileBeingRead.isEmpty()) return stored;
    return ExpandRelativePath(stored, fileBeingRead);
}

TImage::TImage(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName), FNoteLines(FNotOwnedLists.get())
{
    SetDefaultObjectName(QStringLiteral("Image"));
}

void* TImage::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IImage>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

void TImage::InitNewObject()
{
    FFilePath.clear();
    TModelObject::InitNewObject();
}

void TImage::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    FNoteLines.LinkObject(*this, object);
}

void TImage::DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t)
{
    FNoteLines.RemoveLink(*this, object);
}

void TImage::UnlinkObject(IQuilBase* object)
{
    FNoteLines.UnlinkObject(*this, object);
}

void TImage::CopyAllProperties(IQuilBase* source)
{
    TModelObject::CopyAllProperties(source);
    FNoteLines.CopyFrom(source);
}

void TImage::ClearReferenceLists()
{
    TModelObject::ClearReferenceLists();
    FNoteLines.Clear();
}

// ---- model files ---------------------------------------------------------------------------------

bool TImage::IsStoredProperty(IQuilAOProperty* property)
{
    if (property && property->GetName() == QLatin1String(kImageFilePathValue)) return false;
    return TModelObject::IsStoredProperty(property);
}

QString TImage::ModelFilePath()
{
    const auto file = com::Query<IProjectFileState>(GetRoot());
    return file ? file->GetFilePath() : QString();
}

QString TImage::FileNameOfReader(IUnknown* reader)
{
    if (const auto binary = com::Query<IBinaryDeserializer>(reader)) {
        const auto file = com::Query<IFormatterBinaryFile>(binary->GetFormatter());
        return file ? file->GetFileName() : QString();
    }
    if (const auto xml = com::Query<IQuilDeserializerXML>(reader)) return xml->GetFileName();
    return QString();
}

void TImage::SaveExtraData(IUnknown* writer)
{
    TModelObject::SaveExtraData(writer);
    const auto serializer = com::Query<IQuilSerializer>(writer);
    if (!serializer) throw rtl::EIntfCastError();
    serializer->BeginElement(QString::fromLatin1(kImageSection));
    serializer->WriteWideString(QString::fromLatin1(kImageFilePathValue),
                                StoredImagePath(FFilePath, ModelFilePath()));
    serializer->EndElement();
}

void TImage::LoadExtraData(IUnknown* reader)
{
    TModelObject::LoadExtraData(reader);
    const auto deserializer = com::Query<IQuilDeserializer>(reader);
    if (!deserializer) throw rtl::EIntfCastError();
    deserializer->MoveToChild(kImageSection);
    if (!IsAtXmlElement(deserializer.get(), QString::fromLatin1(kImageSection))) return;
    FFilePath = LoadedImagePath(deserializer->ReadWideString(kImageFilePathValue), FileNameOfReader(reader));
    deserializer->MoveToParent();
}

// ---- script members ------------------------------------------------------------------------------

void TImageFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Image"));
    r.Property(
         "FilePath", "{80AB1501-B614-4931-87D9-31FB5D9E05D0}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ImageOf(object)->GetFilePath());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ImageOf(object)->SetFilePath(QuilAOVariantText(value));
         })
        .Caption("FilePath")
        .Attributes({1, 43});
    r.Property("NoteLines", "{EE9AB294-9C43-4F95-BFCD-6E348B97AF30}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(com::Query<IDispatch>(ImageOf(object)->GetNoteLines()).get());
               })
        .Caption("Note Lines")
        .ReadOnly()
        .Attributes({1, 2, 4});
}
