#include "model/persistence/FormatterBinary.h"

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "model/Base.h"
#include "model/FormatterTBaseXML.h"
#include "model/Model.h"
#include "model/ModelBaseServices.h"
#include "model/PropertyListView.h"
#include "model/persistence/AbortLoadingModel.h"
#include "model/persistence/BinarySections.h"
#include "model/persistence/ModelFileServices.h"
#include "model/persistence/ModelRepairer.h"
#include "model/persistence/ModelVersion.h"
#include "scripting/NamePropertyList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilDispInterfacedList.h"
#include "scripting/ThreadSaveDialogs.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t kPackageType = 106;
// Lines of files saved before this major version are re-anchored on load.
constexpr std::int32_t kReanchorBelowVersion = 13;

// Payload lengths of value records (the marker byte included).
constexpr std::int32_t kIntegerLength = 5;
constexpr std::int32_t kBooleanLength = 2;
constexpr std::int32_t kGuidLength = 17;

// Counts the nesting of the reader's recursion and refuses it beyond the limit.
class TDepthGuard {
public:
    TDepthGuard(int& depth, int limit, const std::function<void()>& fail) : FDepth(depth)
    {
        if (++FDepth > limit) {
            --FDepth;
            fail();
        }
    }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};

IUnknown* ListHolder(const QuilAOVariant& value)
{
    return value.ListValue ? static_cast<IUnknown*>(value.ListValue.get())
                           : static_cast<IUnknown*>(value.DispatchValue.get());
}

void ReleaseObjectTree(IQuilBaseSerializable* object)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(object)) internal->ReleaseTree();
}

// Asks before a model saved by a newer program is opened.
bool ConfirmNewerModel(const QString& source, const QString& fileProduct)
{
    const QString running = RunningProductVersion();
    // The source goes into the first piece only: the version texts come from the file and must
    // not be taken for place markers.
    const QString text =
        QStringLiteral("Model '%1' you are attempting to open in this product version (version ")
            .arg(source) +
        running + QStringLiteral(") was last saved in a developmentally ") +
        QStringLiteral("higher version of the product (version ") + fileProduct + QStringLiteral(").") +
        QStringLiteral("\r\n") +
        QStringLiteral("If you save the model in this lower product version (version ") + running +
        QStringLiteral("), some information of the model can get lost.") + QStringLiteral("\r\n\r\n") +
        QStringLiteral("Would you like to open the model anyway?");
    return ThreadSafeMessageDlg(text, rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0) == rtl::mrYes;
}

QString ErrorDetails(const std::exception& e)
{
    if (const auto* quil = dynamic_cast<const EQuilException*>(&e)) {
        QString details = quil->ErrorText.isEmpty() ? quil->Message() : quil->ErrorText;
        if (!quil->Details.isEmpty()) details += QStringLiteral("\r\n") + quil->Details;
        return details;
    }
    if (const auto* rtlError = dynamic_cast<const rtl::Exception*>(&e)) return rtlError->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

EQuilFormatterBinaryException::EQuilFormatterBinaryException(const QString& details)
    : EQuilFormatterException(QStringLiteral("Input can't be processed!"), details)
{
}

// --- TFormatterBinary ---

TFormatterBinary::TFormatterBinary()
    : FSerializer(Create<TBinarySerializer>(static_cast<IQuilSerializer*>(this)))
{
}

TFormatterBinary::~TFormatterBinary()
{
    if (FSerializer) FSerializer->Detach();
}

void* TFormatterBinary::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilSerializer, IFormatterBinary>(this, iid)) return p;
    return TFormatter::GetInterface(iid);
}

com::Ptr<IQuilSerializer> TFormatterBinary::GetSerializer() const
{
    return com::Ptr<IQuilSerializer>(static_cast<IQuilSerializer*>(FSerializer.get()));
}

void TFormatterBinary::Reset()
{
    if (FSerializer) FSerializer->Detach();
    FSerializer = Create<TBinarySerializer>(static_cast<IQuilSerializer*>(this));
    FBuffer.clear();
    FPosition = 0;
    FInternalVersion.clear();
    FWriteSectionDepth = 0;
}

void TFormatterBinary::SetBuffer(const QByteArray& bytes)
{
    FBuffer = bytes;
    FPosition = 0;
}

// --- primitives of writing ---

void TFormatterBinary::WriteByte(std::uint8_t value)
{
    FBuffer.append(static_cast<char>(value));
}

void TFormatterBinary::WriteMarker(std::uint8_t marker)
{
    WriteByte(marker);
}

void TFormatterBinary::WriteInt32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    FBuffer.append(bytes, 4);
}

namespace {

std::int32_t CheckedLength(qsizetype length)
{
    if (length > std::numeric_limits<std::int32_t>::max())
        throw EQuilInternalException(QStringLiteral("A value is too long for a binary model file."));
    return static_cast<std::int32_t>(length);
}

} // namespace

void TFormatterBinary::WriteStr(const QByteArray& text)
{
    WriteInt32(CheckedLength(text.size()));
    FBuffer.append(text);
}

void TFormatterBinary::WriteWStr(const QString& text)
{
    WriteInt32(CheckedLength(text.size()));
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        WriteByte(static_cast<std::uint8_t>(unit & 0xFF));
        WriteByte(static_cast<std::uint8_t>(unit >> 8));
    }
}

void TFormatterBinary::WriteValueHead(const QByteArray& name, std::int32_t length)
{
    WriteStr(name);
    WriteInt32(length);
    WriteByte(cbfValue);
}

void TFormatterBinary::WriteGUID(const QString& name, const GUID& value)
{
    WriteValueHead(rtl::ToAnsi(name), kGuidLength);
    WriteInt32(static_cast<std::int32_t>(value.data1));
    WriteByte(static_cast<std::uint8_t>(value.data2 & 0xFF));
    WriteByte(static_cast<std::uint8_t>(value.data2 >> 8));
    WriteByte(static_cast<std::uint8_t>(value.data3 & 0xFF));
    WriteByte(static_cast<std::uint8_t>(value.data3 >> 8));
    for (const auto byte : value.data4)
        WriteByte(byte);
}

qsizetype TFormatterBinary::BeginLength(const QByteArray& name)
{
    WriteStr(name);
    const qsizetype at = FBuffer.size();
    WriteInt32(0);
    return at;
}

void TFormatterBinary::EndLength(qsizetype lengthAt)
{
    const auto bits = static_cast<std::uint32_t>(CheckedLength(FBuffer.size() - lengthAt - 4));
    for (int i = 0; i < 4; ++i)
        FBuffer[lengthAt + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void TFormatterBinary::SaveToStream(QIODevice& stream)
{
    if (stream.write(FBuffer) != FBuffer.size())
        throw EQuilInternalException(
            QStringLiteral("The binary data cannot be written: %1").arg(stream.errorString()));
}

void TFormatterBinary::LoadFromStream(QIODevice& stream)
{
    SetBuffer(stream.readAll());
}

// --- special sections ---

void TFormatterBinary::BeginElement(const QString& name)
{
    WriteByte(cbfSectionBegin);
    WriteStr(rtl::ToAnsi(name));
    ++FWriteSectionDepth;
}

void TFormatterBinary::EndElement()
{
    // An end without a begin would end the enclosing object's record in the reader's eyes.
    if (FWriteSectionDepth <= 0)
        throw EQuilInternalException(QStringLiteral("A section was ended that had not been begun."));
    --FWriteSectionDepth;
    WriteByte(cbfSectionEnd);
}

void TFormatterBinary::WriteString(const QString& name, const QByteArray& value)
{
    WriteByte(cbfSSValue);
    WriteStr(rtl::ToAnsi(name));
    WriteByte(cbfSSString);
    WriteStr(value);
}

void TFormatterBinary::WriteWideString(const QString& name, const QString& value)
{
    WriteByte(cbfSSValue);
    WriteStr(rtl::ToAnsi(name));
    WriteByte(cbfSSWideString);
    WriteWStr(value);
}

void TFormatterBinary::WriteInteger(const QString& name, std::int32_t value)
{
    WriteByte(cbfSSValue);
    WriteStr(rtl::ToAnsi(name));
    WriteByte(cbfSSInteger);
    WriteInt32(value);
}

void TFormatterBinary::WriteBoolean(const QString& name, bool value)
{
    WriteByte(cbfSSValue);
    WriteStr(rtl::ToAnsi(name));
    WriteByte(cbfSSBoolean);
    WriteByte(value ? 1 : 0);
}

void TFormatterBinary::SaveExtraData(IQuilBaseSerializableExtended* extended)
{
    FWriteSectionDepth = 0;
    extended->SaveExtraData(static_cast<IQuilSerializer*>(FSerializer.get()));
    // Sections an object left open are closed, so the record stays readable.
    while (FWriteSectionDepth > 0) {
        --FWriteSectionDepth;
        WriteByte(cbfSectionEnd);
    }
}

// --- writing objects ---

void TFormatterBinary::Serialize(IQuilBaseSerializable* root)
{
    if (!root) throw EQuilInternalException(QStringLiteral("No object to save."));
    FBuffer.clear();
    FPosition = 0;
    const auto extended = com::Query<IQuilBaseSerializableExtended>(root);
    if (extended) extended->BeforeSave();
    WriteByte(cbfHeaderBegin);
    WriteInt32(kBinaryHeaderLayout);
    WriteStr(QByteArray(ModelInternalVersion));
    WriteWStr(RunningProductVersion());
    WriteByte(cbfHeaderEnd);
    WriteByte(cbfObject);
    WriteHeaderValues(root);
    WriteProperties(root);
    if (extended) SaveExtraData(extended.get());
    WriteByte(cbfStop);
}

void TFormatterBinary::WriteHeaderValues(IQuilBaseSerializable* root)
{
    WriteValueHead("ObjectType", kIntegerLength);
    WriteInt32(root->GetObjectType());
    const QByteArray className = root->GetScriptClassNameA();
    WriteValueHead("ClassName", CheckedLength(className.size() + 5));
    WriteStr(className);
    GUID modelDefId = com::NullGuid;
    if (const auto provider = com::Query<IModelDefProvider>(root))
        if (const auto modelDef = provider->GetModelDef()) modelDefId = modelDef->GetId();
    if (const auto model = modelDefId.isNull() ? com::Query<IModel>(root) : nullptr) {
        const auto modelDef = model->GetModelDef();
        modelDefId = modelDef ? modelDef->GetId() : model->GetModelDefId();
    }
    WriteGUID(QStringLiteral("ModelDefID"), modelDefId);
}

void TFormatterBinary::WriteProperties(IQuilBaseSerializable* object)
{
    const auto scripting = com::Query<IQuilAO>(object);
    const auto members = scripting ? scripting->GetMemberList() : nullptr;
    const auto properties = members ? members->GetPropertyList() : nullptr;
    for (int i = 0; properties && i < properties->GetCount(); ++i) {
        const auto property = com::Query<IQuilAOProperty>(properties->Get(i));
        if (!property || !property->HasAttribute(cp_store) || !object->IsStoredProperty(property.get()) ||
            property->HasAttribute(cp_Obsolete) || property->GetName() == QLatin1String("ObjectType"))
            continue;
        const qsizetype start = FBuffer.size();
        const int sectionDepth = FWriteSectionDepth;
        try {
            WriteProperty(scripting.get(), property.get(), i);
        } catch (const std::exception&) {
            // Nothing of the failed record stays: a part of it could not be skipped by a reader.
            FBuffer.truncate(start);
            FWriteSectionDepth = sectionDepth;
            ThreadSafeMessageDlg(property->GetName(), rtl::MsgDlgType::Warning, rtl::mbOK, 0);
        }
    }
}

void TFormatterBinary::WriteProperty(IQuilAO* scripting, IQuilAOProperty* property, int index)
{
    const std::uint8_t type = property->GetDataType() & 0x7F;
    QuilAOVariant value;
    scripting->GetPropertyValueByIndex(index, value);
    const QByteArray name = rtl::ToAnsi(property->GetName());

    switch (type) {
    case QuilAOType::Integer:
        WriteByte(cbfProperty);
        WriteValueHead(name, kIntegerLength);
        WriteInt32(value.IntValue);
        return;
    case QuilAOType::Real: {
        const QByteArray text = RealText(value.FloatValue).toLatin1();
        WriteByte(cbfProperty);
        WriteValueHead(name, CheckedLength(text.size() + 5));
        WriteStr(text);
        return;
    }
    case QuilAOType::String: {
        const QByteArray text = rtl::ToAnsi(QuilAOVariantText(value));
        WriteByte(cbfProperty);
        WriteValueHead(name, CheckedLength(text.size() + 5));
        WriteStr(text);
        return;
    }
    case QuilAOType::Boolean:
        WriteByte(cbfProperty);
        WriteValueHead(name, kBooleanLength);
        WriteByte(value.BooleanValue() ? 1 : 0);
        return;
    case QuilAOType::WideString: {
        const QString text = QuilAOVariantText(value);
        WriteByte(cbfProperty);
        WriteValueHead(name, CheckedLength(2 * text.size() + 5));
        WriteWStr(text);
        return;
    }
    case QuilAOType::Dispatch: {
        const bool isList = property->HasAttribute(cp_list);
        const bool isReference = property->HasAttribute(cp_LinkOnly);
        const ListView list = isList ? ListOf(value) : ListView{};
        com::Ptr<IQuilBaseSerializable> owned;
        if (isList) {
            if (!list || list.Count() == 0) return;
        } else {
            if (!value.DispatchValue) return;
            if (!isReference) {
                owned = com::Query<IQuilBaseSerializable>(value.DispatchValue);
                if (!owned) return;
            }
        }
        WriteByte(cbfProperty);
        const qsizetype lengthAt = BeginLength(name);
        if (isList && !isReference) {
            WriteByte(cbfListBegin);
            for (int i = 0; i < list.Count(); ++i)
                if (const auto child = com::Query<IQuilBaseSerializable>(list.Get(i)))
                    WriteObject(child.get());
            WriteByte(cbfListEnd);
        } else if (isList) {
            WriteByte(cbfRefListBegin);
            for (int i = 0; i < list.Count(); ++i) {
                GUID id;
                if (IdOf(list.Get(i).get(), id)) WriteGUID(QStringLiteral("Id"), id);
            }
            WriteByte(cbfRefListEnd);
        } else if (isReference) {
            GUID id = com::NullGuid;
            IdOf(value.DispatchValue.get(), id);
            WriteByte(cbfRefBegin);
            WriteGUID(QStringLiteral("Id"), id);
            WriteByte(cbfRefEnd);
        } else {
            WriteByte(cbfObjectValue);
            WriteObject(owned.get());
        }
        EndLength(lengthAt);
        return;
    }
    case QuilAOType::List: {
        WriteByte(cbfProperty);
        const qsizetype lengthAt = BeginLength(name);
        WriteByte(cbfStringsBegin);
        const auto list = com::Query<IQuilSerializableList>(ListHolder(value));
        const int count = list ? list->GetCount() : 0;
        WriteInt32(count);
        for (int i = 0; i < count; ++i)
            WriteStr(rtl::ToAnsi(list->GetItemText(i)));
        WriteByte(cbfStringsEnd);
        EndLength(lengthAt);
        return;
    }
    case QuilAOType::Variant: {
        WriteByte(cbfProperty);
        const qsizetype lengthAt = BeginLength(name);
        switch (value.Type) {
        case QuilAOType::Integer:
            WriteByte(cbfVarInteger);
            WriteInt32(value.IntValue);
            break;
        case QuilAOType::Real:
            WriteByte(cbfVarFloat);
            WriteStr(RealText(value.FloatValue).toLatin1());
            break;
        case QuilAOType::String:
            WriteByte(cbfVarString);
            WriteStr(rtl::ToAnsi(QuilAOVariantText(value)));
            break;
        case QuilAOType::WideString:
            WriteByte(cbfVarWideString);
            WriteWStr(QuilAOVariantText(value));
            break;
        case QuilAOType::Boolean:
            WriteByte(cbfVarBoolean);
            WriteByte(value.BooleanValue() ? 1 : 0);
            break;
        default:
            // Empty values, and kinds the format has no encoding for, read back as "unchanged".
            WriteByte(cbfVarEmpty);
            break;
        }
        EndLength(lengthAt);
        return;
    }
    default:
        // Null, Date and untyped properties have no encoding; no class stores one.
        return;
    }
}

void TFormatterBinary::WriteObject(IQuilBaseSerializable* object)
{
    const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
    // A failed step is run once more from where it began; a second failure propagates.
    const auto step = [this](const std::function<void()>& work) {
        const qsizetype start = FBuffer.size();
        try {
            work();
            return;
        } catch (const std::exception&) {
            FBuffer.truncate(start);
        }
        work();
    };
    if (extended) step([&] { extended->BeforeSave(); });
    step([&] {
        WriteByte(cbfObject);
        WriteValueHead("ObjectType", kIntegerLength);
        WriteInt32(object->GetObjectType());
        const QByteArray className = object->GetScriptClassNameA();
        WriteValueHead("ClassName", CheckedLength(className.size() + 5));
        WriteStr(className);
        WriteProperties(object);
    });
    if (extended) step([&] { SaveExtraData(extended.get()); });
    WriteByte(cbfStop);
}

// --- primitives of reading ---

void TFormatterBinary::Fail(const QString& details) const
{
    throw EQuilFormatterBinaryException(details);
}

void TFormatterBinary::Need(qsizetype count) const
{
    if (count < 0 || count > FBuffer.size() - FPosition)
        Fail(QStringLiteral("Unexpected end of input at position %1.").arg(FPosition));
}

std::uint8_t TFormatterBinary::ReadByte()
{
    Need(1);
    return static_cast<std::uint8_t>(FBuffer[FPosition++]);
}

std::uint8_t TFormatterBinary::PeekByte() const
{
    Need(1);
    return static_cast<std::uint8_t>(FBuffer[FPosition]);
}

std::int32_t TFormatterBinary::ReadInt32()
{
    Need(4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(FBuffer[FPosition + i])) << (8 * i);
    FPosition += 4;
    return static_cast<std::int32_t>(bits);
}

std::int32_t TFormatterBinary::ReadLength(std::int32_t itemSize)
{
    const qsizetype at = FPosition;
    const std::int32_t length = ReadInt32();
    if (length < 0) Fail(QStringLiteral("Negative length %1 at position %2.").arg(length).arg(at));
    if (static_cast<qint64>(length) * itemSize > FBuffer.size() - FPosition)
        Fail(QStringLiteral("Length %1 at position %2 runs past the end of the input.").arg(length).arg(at));
    return length;
}

QByteArray TFormatterBinary::ReadStr()
{
    const std::int32_t length = ReadLength(1);
    const QByteArray text = FBuffer.mid(FPosition, length);
    FPosition += length;
    return text;
}

QString TFormatterBinary::ReadWStr()
{
    const std::int32_t length = ReadLength(2);
    QString text(length, Qt::Uninitialized);
    for (std::int32_t i = 0; i < length; ++i) {
        const auto low = static_cast<std::uint8_t>(FBuffer[FPosition + 2 * i]);
        const auto high = static_cast<std::uint8_t>(FBuffer[FPosition + 2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(low | (high << 8)));
    }
    FPosition += 2 * static_cast<qsizetype>(length);
    return text;
}

GUID TFormatterBinary::ReadGuidPayload()
{
    Need(16);
    const auto data1 = static_cast<std::uint32_t>(ReadInt32());
    const auto byteAt = [this](int i) { return static_cast<std::uint8_t>(FBuffer[FPosition + i]); };
    const auto data2 = static_cast<std::uint16_t>(byteAt(0) | (byteAt(1) << 8));
    const auto data3 = static_cast<std::uint16_t>(byteAt(2) | (byteAt(3) << 8));
    const GUID id(data1, data2, data3, byteAt(4), byteAt(5), byteAt(6), byteAt(7), byteAt(8), byteAt(9),
                  byteAt(10), byteAt(11));
    FPosition += 12;
    return id;
}

double TFormatterBinary::ReadFloat()
{
    const QByteArray text = ReadStr();
    bool ok = false;
    // Always "." as decimal separator, whatever the locale.
    const double value = QString::fromLatin1(text).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        Fail(QStringLiteral("\"%1\" is not a valid floating point value.").arg(QString::fromLatin1(text)));
    return value;
}

void TFormatterBinary::SkipBytes(std::int32_t count)
{
    Need(count);
    FPosition += count;
}

void TFormatterBinary::ReadValueHead(const char* expected)
{
    const QByteArray name = ReadStr();
    if (name != expected)
        Fail(QStringLiteral("Expected identificator \"%1\" is not input identificator \"%2\".")
                 .arg(QString::fromLatin1(expected), rtl::FromAnsi(name)));
    ReadLength();
    const std::uint8_t marker = ReadByte();
    if (marker != cbfValue) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
}

std::int32_t TFormatterBinary::ReadHeaderInteger(const char* name)
{
    ReadValueHead(name);
    return ReadInt32();
}

QByteArray TFormatterBinary::ReadHeaderStr(const char* name)
{
    ReadValueHead(name);
    return ReadStr();
}

GUID TFormatterBinary::ReadHeaderGuid(const char* name)
{
    ReadValueHead(name);
    return ReadGuidPayload();
}

// --- reading objects ---

void TFormatterBinary::ReadHeader()
{
    ReadInt32();
    FInternalVersion = ReadStr();
    const QString fileProduct = ReadWStr();
    for (const std::uint8_t expected : {cbfHeaderEnd, cbfObject}) {
        const std::uint8_t marker = ReadByte();
        if (marker != expected) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
    }
    bool notNewer = true;
    try {
        notNewer = IsModelVersionNotNewer(FInternalVersion);
    } catch (const rtl::EConvertError&) {
        Fail(QStringLiteral("\"%1\" is not a model version.").arg(rtl::FromAnsi(FInternalVersion)));
    }
    if (!notNewer && !ConfirmNewerModel(SourceName(), fileProduct)) throw EAbortLoadingModel(com::NullGuid);
}

// Reads up to the root's byte 2: a header, or a file that starts with the root.
void TFormatterBinary::ReadStart()
{
    if (FPosition >= FBuffer.size()) FPosition = 0;
    FInternalVersion.clear();
    const std::uint8_t first = ReadByte();
    if (first == cbfHeaderBegin)
        ReadHeader();
    else if (first != cbfObject)
        Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(first));
}

com::Ptr<IQuilBaseSerializable> TFormatterBinary::CreateRoot(IUnknown* application)
{
    const std::int32_t objectType = ReadHeaderInteger("ObjectType");
    const QByteArray className = ReadHeaderStr("ClassName");
    const GUID modelDefId = ReadHeaderGuid("ModelDefID");
    const auto& services = ModelFileServices();
    com::Ptr<IModelDef> modelDef;
    if (services.FindModelDef) modelDef = services.FindModelDef(modelDefId);
    // As with model XML files: a model without its definition would be built on the wrong platform.
    if (!modelDef) {
        const QString source = SourceName().isEmpty() ? QStringLiteral("unknown") : SourceName();
        throw EQuilException(
            QStringLiteral("Not able to load model \"%1\"!").arg(source),
            QStringLiteral("Probably the database package with appropriate database support has not been "
                           "installed.\r\nModel definition id: %1")
                .arg(com::GuidToString(modelDefId)),
            kModelNotInstalledCode, 4, 0);
    }
    const std::int32_t defType =
        services.ModelDefObjectType ? services.ModelDefObjectType(modelDef.get()) : 0;
    if (defType != kMetamodelDefType && services.CompleteModelDefPackage)
        services.CompleteModelDefPackage(modelDef.get());
    com::Ptr<IQuilBase> model;
    if (services.CreateModel)
        model = services.CreateModel(application, objectType, className, modelDef.get());
    const auto root = com::Query<IQuilBaseSerializable>(model);
    if (!root) {
        if (model) com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
        Fail(QStringLiteral("A model of type %1 (\"%2\") cannot be created.")
                 .arg(objectType)
                 .arg(rtl::FromAnsi(className)));
    }
    return root;
}

void TFormatterBinary::BeforeLoadRoot(IQuilBaseSerializable* root)
{
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(root)) extended->BeforeLoad();
}

void TFormatterBinary::ReadRootTree(IQuilBaseSerializable* root)
{
    BeforeLoadRoot(root);
    ReadProperties(root);
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(root)) {
        extended->AfterLoad();
        extended->ConsolidateReferences();
        extended->AfterLoadOwned();
    }
}

com::Ptr<IQuilBaseSerializable> TFormatterBinary::DeserializeModel(IUnknown* application)
{
    FObjectDepth = 0;
    FSectionDepth = 0;
    ReadStart();
    const auto root = CreateRoot(application);
    try {
        ReadRootTree(root.get());
        if (const auto model = com::Query<IModel>(root)) RepairModel(com::Query<IQuilBase>(root).get());
    } catch (...) {
        ReleaseObjectTree(root.get());
        throw;
    }
    return root;
}

com::Ptr<IQuilBaseSerializable> TFormatterBinary::DeserializeInto(IQuilBaseSerializable* object)
{
    if (!object) throw EQuilFormatterException(QByteArray("An object must be given to load into."));
    FObjectDepth = 0;
    FSectionDepth = 0;
    ReadStart();
    ReadHeaderInteger("ObjectType");
    ReadHeaderStr("ClassName");
    ReadRootTree(object);
    return com::Ptr<IQuilBaseSerializable>(object);
}

com::Ptr<IQuilBaseSerializable> TFormatterBinary::Deserialize(IQuilBaseSerializable* owner)
{
    if (owner && owner->GetObjectType() == kPackageType) return DeserializeInto(owner);
    return DeserializeModel(owner);
}

void TFormatterBinary::SkipProperty()
{
    SkipBytes(ReadLength());
}

com::Ptr<IQuilBaseSerializable> TFormatterBinary::CreateChild(IQuilBaseSerializable* owner,
                                                              std::int32_t objectType,
                                                              const QByteArray& className, bool& fileIt)
{
    fileIt = true;
    com::Ptr<IQuilBaseSerializable> child;
    try {
        child = owner->CreateObjectForLoading(objectType, className);
    } catch (const EQuilAOClassMismatch& e) {
        Fail(QStringLiteral("The object of type %1 names the class \"%2\" of another kind of object.")
                 .arg(objectType)
                 .arg(e.Key));
    }
    if (!child)
        Fail(QStringLiteral("An object of type %1 (\"%2\") cannot be created.")
                 .arg(objectType)
                 .arg(rtl::FromAnsi(className)));
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(child)) {
        try {
            extended->BeforeLoad();
        } catch (...) {
            ReleaseObjectTree(child.get());
            throw;
        }
    }
    return child;
}

com::Ptr<IQuilBaseSerializable> TFormatterBinary::ReadObject(IQuilBaseSerializable* owner)
{
    const std::uint8_t marker = ReadByte();
    if (marker != cbfObject) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
    const std::int32_t objectType = ReadHeaderInteger("ObjectType");
    const QByteArray className = ReadHeaderStr("ClassName");
    bool fileIt = true;
    const auto child = CreateChild(owner, objectType, className, fileIt);
    try {
        ReadProperties(child.get());
    } catch (...) {
        // Not yet filed, so no tree release of the owner would reach it (and it holds its owner).
        if (fileIt) ReleaseObjectTree(child.get());
        throw;
    }
    if (fileIt) owner->AddLoadedChild(child.get());
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(child)) extended->AfterLoad();
    return child;
}

void TFormatterBinary::ReadProperties(IQuilBaseSerializable* object)
{
    const TDepthGuard depth(FObjectDepth, kMaxBinaryObjectDepth, [this] {
        Fail(QStringLiteral("Objects are nested deeper than %1 levels.").arg(kMaxBinaryObjectDepth));
    });
    const auto scripting = com::Query<IQuilAO>(object);
    const auto members = scripting ? scripting->GetMemberList() : nullptr;
    const auto properties = members ? members->GetPropertyList() : nullptr;
    TNamePropertyList names;
    if (properties)
        names.Fill(properties.get(), [object](IQuilAOProperty* p) { return object->IsStoredProperty(p); });
    const auto deserializer = Create<TBinaryDeserializer>(static_cast<IFormatterBinary*>(this));

    for (std::uint8_t marker = ReadByte(); marker != cbfStop; marker = ReadByte()) {
        if (marker == cbfSectionBegin) {
            std::unique_ptr<TSpecialSection> section;
            ReadSection(nullptr, section);
            deserializer->AddSection(section.release());
            continue;
        }
        if (marker != cbfProperty) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
        const QByteArray name = ReadStr();
        const int index = names.Extract(rtl::FromAnsi(name));
        const auto property = index < 0 ? nullptr : com::Query<IQuilAOProperty>(properties->Get(index));
        if (!property) {
            SkipProperty();
            continue;
        }
        ReadProperty(object, scripting.get(), property.get(), index);
    }

    const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
    if (!extended) return;
    extended->LoadExtraData(static_cast<IQuilDeserializer*>(deserializer.get()));
    for (int i = 0; i < names.Count(); ++i)
        if (!names.Items(i).Prop->HasAttribute(cp_Obsolete))
            extended->ClearPropertyValue(names.Items(i).Prop.get());
}

void TFormatterBinary::ReadProperty(IQuilBaseSerializable* object, IQuilAO* scripting,
                                    IQuilAOProperty* property, int index)
{
    ReadLength();
    const std::uint8_t marker = ReadByte();
    const auto closing = [this](std::uint8_t expected) {
        const std::uint8_t read = ReadByte();
        if (read != expected) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(read));
    };
    switch (marker) {
    case cbfListBegin:
        while (PeekByte() != cbfListEnd)
            ReadObject(object);
        ReadByte();
        return;
    case cbfObjectValue: {
        const auto child = ReadObject(object);
        scripting->SetPropertyValueByIndex(index, QuilAODispatchValue(com::Query<IDispatch>(child).get()));
        return;
    }
    case cbfRefListBegin: {
        QuilAOVariant value;
        scripting->GetPropertyValueByIndex(index, value);
        const ListView list = ListOf(value);
        while (PeekByte() != cbfRefListEnd) {
            ReadStr();
            ReadLength();
            closing(cbfValue);
            const GUID id = ReadGuidPayload();
            if (!list) continue;
            // Placeholders until the whole tree is read; ConsolidateReferences replaces them.
            const auto placeholder = Create<_TBaseIdOnly>();
            placeholder->SetId(id);
            list.Add(static_cast<_IBaseIdOnly*>(placeholder.get()));
        }
        ReadByte();
        return;
    }
    case cbfRefBegin: {
        const QByteArray name = ReadStr();
        if (name != "Id")
            Fail(QStringLiteral("Property Id was expected but there was proceeded property ") +
                 rtl::FromAnsi(name) + QStringLiteral("."));
        ReadLength();
        closing(cbfValue);
        const GUID id = ReadGuidPayload();
        if (!id.isNull())
            if (const auto extended = com::Query<IQuilBaseSerializableExtended>(object))
                extended->AddPendingReference(rtl::ToAnsi(property->GetName()), id);
        closing(cbfRefEnd);
        return;
    }
    case cbfValue:
        switch (property->GetDataType() & 0x7F) {
        case QuilAOType::Integer:
            scripting->SetPropertyValueByIndex(index, QuilAOIntegerValue(ReadInt32()));
            return;
        case QuilAOType::Real: {
            QuilAOVariant value;
            value.Type = QuilAOType::Real;
            value.FloatValue = ReadFloat();
            scripting->SetPropertyValueByIndex(index, value);
            return;
        }
        case QuilAOType::String:
            scripting->SetPropertyValueByIndex(index, QuilAOStringValue(rtl::FromAnsi(ReadStr())));
            return;
        case QuilAOType::Boolean:
            scripting->SetPropertyValueByIndex(index, QuilAOBooleanValue(ReadByte() != 0));
            return;
        case QuilAOType::WideString:
            scripting->SetPropertyValueByIndex(index, QuilAOWideStringValue(ReadWStr()));
            return;
        default:
            Fail(QStringLiteral("Error durin processing deserialization of property \"%1\".")
                     .arg(property->GetName()));
        }
    case cbfStringsBegin: {
        const std::int32_t count = ReadLength(4);
        QuilAOVariant value;
        scripting->GetPropertyValueByIndex(index, value);
        const auto list = com::Query<IQuilSerializableList>(ListHolder(value));
        for (std::int32_t i = 0; i < count; ++i) {
            const QByteArray item = ReadStr();
            if (list) list->AddText(rtl::FromAnsi(item));
        }
        closing(cbfStringsEnd);
        return;
    }
    case cbfVarInteger:
        scripting->SetPropertyValueByIndex(index, QuilAOIntegerValue(ReadInt32()));
        return;
    case cbfVarFloat: {
        QuilAOVariant value;
        value.Type = QuilAOType::Real;
        value.FloatValue = ReadFloat();
        scripting->SetPropertyValueByIndex(index, value);
        return;
    }
    case cbfVarString:
        scripting->SetPropertyValueByIndex(index, QuilAOStringValue(rtl::FromAnsi(ReadStr())));
        return;
    case cbfVarWideString:
        scripting->SetPropertyValueByIndex(index, QuilAOWideStringValue(ReadWStr()));
        return;
    case cbfVarBoolean:
        scripting->SetPropertyValueByIndex(index, QuilAOBooleanValue(ReadByte() != 0));
        return;
    case cbfVarUnused:
    case cbfVarEmpty:
        return;
    default:
        Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
    }
}

TSpecialSection* TFormatterBinary::ReadSection(TSpecialSection* enclosing,
                                               std::unique_ptr<TSpecialSection>& topLevel)
{
    const TDepthGuard depth(FSectionDepth, kMaxBinarySectionDepth, [this] {
        Fail(
            QStringLiteral("Special sections are nested deeper than %1 levels.").arg(kMaxBinarySectionDepth));
    });
    const QByteArray name = ReadStr();
    TSpecialSection* section = nullptr;
    if (enclosing) {
        section = enclosing->AddChild(name);
    } else {
        topLevel = std::make_unique<TSpecialSection>(name);
        section = topLevel.get();
    }
    const QString sectionName = rtl::FromAnsi(name);
    for (std::uint8_t marker = ReadByte(); marker != cbfSectionEnd; marker = ReadByte()) {
        if (marker == cbfSectionBegin) {
            ReadSection(section, topLevel);
            continue;
        }
        if (marker != cbfSSValue)
            Fail(QStringLiteral("Flag value \"%1 or %2\" was expected in special section \"%3\".")
                     .arg(cbfSSValue)
                     .arg(cbfSectionBegin)
                     .arg(sectionName));
        const QByteArray entry = ReadStr();
        const std::uint8_t type = ReadByte();
        switch (type) {
        case cbfSSInteger:
            section->AddValue(std::make_unique<TSSValueInt>(entry, ReadInt32()));
            break;
        case cbfSSBoolean:
            section->AddValue(std::make_unique<TSSValueBool>(entry, ReadByte() != 0));
            break;
        case cbfSSString:
            section->AddValue(std::make_unique<TSSValueString>(entry, ReadStr()));
            break;
        case cbfSSWideString:
            section->AddValue(std::make_unique<TSSValueWString>(entry, ReadWStr()));
            break;
        default:
            Fail(QStringLiteral("Flag value \"%1, %2 or %3\" was expected in special section \"%4\".")
                     .arg(cbfSSInteger)
                     .arg(cbfSSBoolean)
                     .arg(cbfSSString)
                     .arg(sectionName));
        }
    }
    return section;
}

void TFormatterBinary::RepairModel(IQuilBase* model)
{
    if (!model) return;
    // Only the major field decides (V < 13 for the decimal version V); a file without header is
    // older than every version.
    std::int32_t major = INT_MIN;
    if (!FInternalVersion.isEmpty()) major = SplitModelVersion(FInternalVersion)[0];
    if (major >= kReanchorBelowVersion) return;
    if (auto* root = dynamic_cast<TModel*>(model)) root->ReanchorAllLines();
    const auto& services = ModelFileServices();
    if (model->GetObjectType() != kPhysicalModelType || !services.DatabaseType) return;
    const auto provider = com::Query<IModelDefProvider>(model);
    const auto modelDef = provider ? provider->GetModelDef() : nullptr;
    if (modelDef && services.DatabaseType(modelDef.get()) == kDB2DatabaseType)
        TModelRepairer::RepairExternalFunctions(model);
}

// --- TFormatterBinaryFile ---

void* TFormatterBinaryFile::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IFormatterBinaryFile>(this, iid)) return p;
    return TFormatterBinary::GetInterface(iid);
}

bool TFormatterBinaryFile::SaveToFile(IQuilBaseSerializable* object, const QString& fileName)
{
    FFileName = fileName;
    const QFileInfo info(fileName);
    // Read-only: no write permission for the owner (the super-user may write any file).
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))) {
        ThreadSafeMessageDlg(
            QStringLiteral("Error during saving file \"%1\". File is read only.").arg(fileName),
            rtl::MsgDlgType::Error, rtl::mbOK, 0);
        return false;
    }
    try {
        Serialize(object);
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(FBuffer) != FBuffer.size() ||
            !CommitSaveFile(file))
            throw rtl::Exception(file.errorString());
    } catch (const std::exception& e) {
        throw EQuilException::CreateDetailed(QStringLiteral("Error during saving file \"%1\".").arg(fileName),
                                             ErrorDetails(e), 0, 4, 0);
    }
    return true;
}

com::Ptr<IQuilBaseSerializable> TFormatterBinaryFile::LoadFromFile(const QString& fileName)
{
    FFileName = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The file \"%1\" cannot be read: %2").arg(fileName, file.errorString()));
    // The file is read once and not kept open.
    SetBuffer(file.readAll());
    file.close();
    return DeserializeModel(FApplication);
}

bool SaveModelBinaryFile(IQuilBaseSerializable* model, const QString& fileName)
{
    const auto formatter = Create<TFormatterBinaryFile>();
    return formatter->SaveToFile(model, fileName);
}

com::Ptr<IQuilBase> LoadModelBinaryFile(IUnknown* application, const QString& fileName)
{
    const auto formatter = Create<TFormatterBinaryFile>(application);
    const auto fault = [&](const QString& details) {
        return EQuilFormatterBinaryException(
            QStringLiteral("Error during loading of model file \"%1\".\r\n%2").arg(fileName, details));
    };
    try {
        return com::Query<IQuilBase>(formatter->LoadFromFile(fileName));
    } catch (const EAbortLoadingModel&) {
        throw;
    } catch (const EQuilFormatterBinaryException& e) {
        throw fault(e.Details);
    } catch (const EQuilException& e) {
        if (e.Code == kModelNotInstalledCode) throw;
        // Whatever a damaged file makes the objects raise, the answer is the format error.
        throw fault(ErrorDetails(e));
    } catch (const std::exception& e) {
        throw fault(ErrorDetails(e));
    }
}
