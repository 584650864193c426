#pragma once
// Binary model files (.zbp physical, .zbl logical): a header with the saving program's model and
// product versions, then the model root as a self-describing object record: every object carries
// its object type and scripting class name, every property its name and the length of its value,
// so a reader skips what its classes do not know. Extra data of the objects travels in special
// sections (model/persistence/BinarySections.h).
//
//     SaveModelBinaryFile(model, fileName);                    // temporary file, then renamed
//     const auto model = LoadModelBinaryFile(application, fileName);
//
// The file is outside input: the reader checks every length and count against the bytes left,
// never moves backwards, bounds the nesting of objects and sections, and answers any damaged or
// truncated file with EQuilFormatterBinaryException. A formatter serves one file operation.

#include "core/QuilFormatterException.h"
#include "model/Formatter.h"
#include "model/QuilSerializer.h"
#include "model/persistence/FormatterBinaryIntf.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct IQuilAO;
struct IQuilAOProperty;
struct IQuilBase;
struct IQuilBaseSerializableExtended;
struct QuilAOVariant;
class TBinaryDeserializer;
class TBinarySerializer;
class TSpecialSection;

// The markers of the stream, one byte each.
inline constexpr std::uint8_t cbfStop = 1;
inline constexpr std::uint8_t cbfObject = 2;
inline constexpr std::uint8_t cbfListBegin = 3;
inline constexpr std::uint8_t cbfListEnd = 4;
inline constexpr std::uint8_t cbfObjectValue = 5;
inline constexpr std::uint8_t cbfRefListBegin = 6;
inline constexpr std::uint8_t cbfRefListEnd = 7;
inline constexpr std::uint8_t cbfRefBegin = 8;
inline constexpr std::uint8_t cbfRefEnd = 9;
inline constexpr std::uint8_t cbfValue = 10;
inline constexpr std::uint8_t cbfProperty = 11;
inline constexpr std::uint8_t cbfHeaderBegin = 12;
inline constexpr std::uint8_t cbfHeaderEnd = 13;
inline constexpr std::uint8_t cbfStringsBegin = 14;
inline constexpr std::uint8_t cbfStringsEnd = 15;
inline constexpr std::uint8_t cbfSectionBegin = 20;
inline constexpr std::uint8_t cbfSectionEnd = 21;
inline constexpr std::uint8_t cbfSSInteger = 22;
inline constexpr std::uint8_t cbfSSBoolean = 23;
inline constexpr std::uint8_t cbfSSString = 24;
inline constexpr std::uint8_t cbfSSValue = 25;
inline constexpr std::uint8_t cbfSSWideString = 26;
inline constexpr std::uint8_t cbfVarInteger = 30;
inline constexpr std::uint8_t cbfVarFloat = 31;
// Never written; a reader leaves the property unchanged.
inline constexpr std::uint8_t cbfVarUnused = 32;
inline constexpr std::uint8_t cbfVarString = 33;
inline constexpr std::uint8_t cbfVarWideString = 34;
inline constexpr std::uint8_t cbfVarBoolean = 35;
inline constexpr std::uint8_t cbfVarEmpty = 36;

// The layout number the header carries.
inline constexpr std::int32_t kBinaryHeaderLayout = 2;
// Deepest nesting of objects (and, separately, of sections) a reader accepts.
inline constexpr int kMaxBinaryObjectDepth = 128;
inline constexpr int kMaxBinarySectionDepth = 128;

// Every format error of the reader: "Input can't be processed!", level 5, code 1020; the details
// name the fault.
class EQuilFormatterBinaryException : public EQuilFormatterException {
public:
    explicit EQuilFormatterBinaryException(const QString& details);
    const char* ClassName() const override { return "EQuilFormatterBinaryException"; }
};

class TFormatterBinary : public TFormatter, public virtual IQuilSerializer, public virtual IFormatterBinary {
public:
    TFormatterBinary();
    ~TFormatterBinary() override;

    // --- writing: the buffer gets the header and the root's tree ---
    void Serialize(IQuilBaseSerializable* root) override;
    // The special-section encoding of the extra data (the serializer forwards here).
    void BeginElement(const QString& name) override;
    void EndElement() override;
    void WriteString(const QString& name, const QByteArray& value) override;
    void WriteWideString(const QString& name, const QString& value) override;
    void WriteInteger(const QString& name, std::int32_t value) override;
    void WriteBoolean(const QString& name, bool value) override;
    // A value record holding the GUID.
    void WriteGUID(const QString& name, const GUID& value) override;
    // An empty buffer and a new serializer.
    void Reset() override;

    // --- reading: from the buffer's start (or from its current position when not at its end) ---
    // A package owner (object type 106) is read into; any other owner is the application.
    com::Ptr<IQuilBaseSerializable> Deserialize(IQuilBaseSerializable* owner) override;
    com::Ptr<IQuilBaseSerializable> DeserializeInto(IQuilBaseSerializable* object) override;
    // Reads the buffer into a new model root: the version check (raises EAbortLoadingModel when the
    // user declines a newer file), the root's creation, its tree, the after-load hooks, the
    // repairs. On any failure no model is left.
    com::Ptr<IQuilBaseSerializable> DeserializeModel(IUnknown* application);

    // --- IFormatterBinary ---
    // The written bytes as they are, without framing.
    void SaveToStream(QIODevice& stream) override;
    void LoadFromStream(QIODevice& stream) override;
    void WriteStr(const QByteArray& text) override;
    void WriteWStr(const QString& text) override;
    void WriteInt32(std::int32_t value) override;
    void WriteByte(std::uint8_t value) override;
    void WriteMarker(std::uint8_t marker) override;

    // --- the buffer ---
    // The bytes written so far, or the bytes being read.
    const QByteArray& GetBuffer() const { return FBuffer; }
    // Replaces the buffer with bytes to read, from their start.
    void SetBuffer(const QByteArray& bytes);
    qsizetype GetPosition() const { return FPosition; }
    // The internal version of the header read; empty when the file had no header.
    QByteArray GetInternalVersion() const { return FInternalVersion; }
    com::Ptr<IQuilSerializer> GetSerializer() const;

    // --- the steps subclasses may change ---
    // "ObjectType", "ClassName" and "ModelDefID" of the root.
    virtual void WriteHeaderValues(IQuilBaseSerializable* root);
    // Passes over a property record whose name the object does not store, by its length.
    virtual void SkipProperty();
    virtual void BeforeLoadRoot(IQuilBaseSerializable* root);
    // Reads the root's header values and has the application create the model root on its
    // model definition (EQuilException code 1013 when that is not installed).
    virtual com::Ptr<IQuilBaseSerializable> CreateRoot(IUnknown* application);
    // The owner's new child for loading; fileIt says whether the owner files it after reading.
    virtual com::Ptr<IQuilBaseSerializable> CreateChild(IQuilBaseSerializable* owner, std::int32_t objectType,
                                                        const QByteArray& className, bool& fileIt);
    // The repairs of models saved by older program versions.
    void RepairModel(IQuilBase* model);
    // What the version prompt names; the file formatter names its file.
    virtual QString SourceName() const { return QString(); }

protected:
    void* GetInterface(const IID& iid) override;

    // --- writing ---
    void WriteProperties(IQuilBaseSerializable* object);
    void WriteProperty(IQuilAO* scripting, IQuilAOProperty* property, int index);
    void WriteObject(IQuilBaseSerializable* object);
    // The object's extra data; sections it left open are closed.
    void SaveExtraData(IQuilBaseSerializableExtended* extended);
    void WriteValueHead(const QByteArray& name, std::int32_t length);
    // Starts a record whose length is known only at its end; EndLength fills it in.
    qsizetype BeginLength(const QByteArray& name);
    void EndLength(qsizetype lengthAt);

    // --- reading; every read checks the bytes left ---
    [[noreturn]] void Fail(const QString& details) const;
    // Fails unless count more bytes are left.
    void Need(qsizetype count) const;
    std::uint8_t ReadByte();
    std::uint8_t PeekByte() const;
    std::int32_t ReadInt32();
    // A length or count field: never negative, never more than the bytes left (each item taking
    // at least itemSize bytes).
    std::int32_t ReadLength(std::int32_t itemSize = 1);
    QByteArray ReadStr();
    QString ReadWStr();
    GUID ReadGuidPayload();
    double ReadFloat();
    void SkipBytes(std::int32_t count);
    void ReadHeader();
    // Up to the root's object marker: the header when there is one.
    void ReadStart();
    // A named header value: the name must be the expected one; the marker must be a value.
    void ReadValueHead(const char* expected);
    std::int32_t ReadHeaderInteger(const char* name);
    QByteArray ReadHeaderStr(const char* name);
    GUID ReadHeaderGuid(const char* name);
    void ReadProperties(IQuilBaseSerializable* object);
    void ReadProperty(IQuilBaseSerializable* object, IQuilAO* scripting, IQuilAOProperty* property,
                      int index);
    com::Ptr<IQuilBaseSerializable> ReadObject(IQuilBaseSerializable* owner);
    // Entered after a section-begin marker; enclosing is nil for a top-level section.
    TSpecialSection* ReadSection(TSpecialSection* enclosing, std::unique_ptr<TSpecialSection>& topLevel);
    void ReadRootTree(IQuilBaseSerializable* root);

    com::Ptr<TBinarySerializer> FSerializer;
    QByteArray FBuffer;
    qsizetype FPosition = 0;
    QByteArray FInternalVersion;
    int FObjectDepth = 0;
    int FSectionDepth = 0;
    // Sections begun and not yet ended while an object writes its extra data.
    int FWriteSectionDepth = 0;
};

// The formatter bound to a file. Loading answers the model root and needs the application that
// creates models (SetApplication).
class TFormatterBinaryFile : public TFormatterBinary, public virtual IFormatterBinaryFile {
public:
    explicit TFormatterBinaryFile(IUnknown* application = nullptr) : FApplication(application) {}

    // Writes the object's tree through a temporary file renamed over the old one. False when the
    // file is read-only (the user has been told); raises an error naming the file when it cannot
    // be written, and then the old file is kept.
    bool SaveToFile(IQuilBaseSerializable* object, const QString& fileName) override;
    // Reads the whole file and then the model root from it.
    com::Ptr<IQuilBaseSerializable> LoadFromFile(const QString& fileName) override;
    QString GetFileName() override { return FFileName; }

    void SetApplication(IUnknown* application) { FApplication = application; }
    QString SourceName() const override { return FFileName; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    IUnknown* FApplication;
    QString FFileName;
};

// Saves the model as a binary model file; a failed save leaves the old file as it was and raises an
// error naming the file. False when the file is read-only (the user has been told).
bool SaveModelBinaryFile(IQuilBaseSerializable* model, const QString& fileName);
// Opens a binary model file; the model is not added to the application's open models. A damaged
// file raises EQuilFormatterBinaryException naming the file; EAbortLoadingModel and the error of
// a model definition that is not installed (code 1013) pass through unchanged.
com::Ptr<IQuilBase> LoadModelBinaryFile(IUnknown* application, const QString& fileName);
