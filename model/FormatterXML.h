#pragma once
// The object XML formatter: writes scriptable objects with their stored properties, owned objects
// and references into an XML document (format version "1.20") and reads such documents back. The
// document lives in memory as a libxml2 tree; outside input is parsed only through the safe parser
// (no network, no DTD, no external entities) and files are saved through a temporary file.

#include "model/Formatter.h"
#include "model/QuilSerializer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

struct IFormatterFile : virtual IUnknown {
    ZMR_INTERFACE("{392155CF-0D7A-46F1-A98C-04D97CEEE493}")
    virtual bool SaveToFile(const QString& fileName) = 0;
    virtual bool LoadFromFile(const QString& fileName) = 0;
    virtual void Reset() = 0;
};

struct IFormatterXML : virtual IFormatter {
    ZMR_INTERFACE("{BBB5D0BE-6F57-43DC-8B7A-E9D9776819D2}")
    // The document as the DOM writes it (GetXMLText gives the same).
    virtual QString GetXML() = 0;
    virtual QString GetXMLText() = 0;
    // A fresh document from the text; raises EQuilFormatterException (and logs why) when it does not parse.
    virtual void LoadFromText(const QString& text) = 0;
    virtual bool GetIndentedOutput() = 0;
    virtual void SetIndentedOutput(bool value) = 0;
    // The document laid out one element per line, indented by tabs, lines joined by CR LF.
    virtual QString GetIndentedText() = 0;
    // The formatter keeps owning its document; SetDocument takes the given one over.
    virtual _xmlDoc* GetDocument() = 0;
    virtual void SetDocument(_xmlDoc* document) = 0;
    virtual _xmlNode* GetCurrentElement() = 0;
    virtual com::Ptr<IQuilBaseSerializable> DeserializeNode(IQuilBaseSerializable* owner, _xmlNode* node) = 0;
    virtual com::Ptr<IQuilBaseSerializable> DeserializeNodeInto(IQuilBaseSerializable* object,
                                                                _xmlNode* node) = 0;
    virtual bool SaveToFile(const QString& fileName) = 0;
    virtual bool LoadFromFile(const QString& fileName) = 0;
    virtual std::int32_t GetStoredTextHeight() = 0;
    virtual void SetStoredTextHeight(std::int32_t value) = 0;
    virtual std::int32_t GetScreenTextHeight() = 0;
    virtual void SetScreenTextHeight(std::int32_t value) = 0;
    // As LoadFromText, but raises with the parse error's details and reads the document's version.
    virtual void LoadFromTextChecked(const QString& text) = 0;
    virtual bool GetAuxFlag() = 0;
    virtual void SetAuxFlag(bool value) = 0;
};

class TFormatterXML : public TFormatter,
                      public virtual IFormatterFile,
                      public virtual IQuilSerializer,
                      public virtual IFormatterXML {
public:
    static constexpr const char* kCurrentVersion = "1.20";
    static constexpr std::int32_t kCurrentVersionNumber = 1020;

    TFormatterXML();
    ~TFormatterXML() override;

    // --- writing ---
    void Serialize(IQuilBaseSerializable* object) override;
    void WriteBoolean(const QString& name, bool value) override;
    void WriteInteger(const QString& name, std::int32_t value) override;
    void WriteString(const QString& name, const QByteArray& value) override;
    void WriteWideString(const QString& name, const QString& value) override;
    void WriteGUID(const QString& name, const GUID& value) override;
    void BeginElement(const QString& name) override;
    void EndElement() override;
    void Reset() override;
    bool SaveToFile(const QString& fileName) override;
    QString GetXML() override;
    QString GetXMLText() override { return GetXML(); }
    QString GetIndentedText() override;

    // --- reading ---
    com::Ptr<IQuilBaseSerializable> Deserialize(IQuilBaseSerializable* owner) override;
    com::Ptr<IQuilBaseSerializable> DeserializeInto(IQuilBaseSerializable* object) override;
    com::Ptr<IQuilBaseSerializable> DeserializeNode(IQuilBaseSerializable* owner, _xmlNode* node) override;
    com::Ptr<IQuilBaseSerializable> DeserializeNodeInto(IQuilBaseSerializable* object,
                                                        _xmlNode* node) override;
    bool LoadFromFile(const QString& fileName) override;
    void LoadFromText(const QString& text) override;
    void LoadFromTextChecked(const QString& text) override;

    // --- accessors ---
    QByteArray GetVersion() override { return TFormatter::GetVersion(); }
    void SetVersion(const QByteArray& version) override { TFormatter::SetVersion(version); }
    bool GetIndentedOutput() override { return FIndentedOutput; }
    void SetIndentedOutput(bool value) override { FIndentedOutput = value; }
    _xmlDoc* GetDocument() override;
    void SetDocument(_xmlDoc* document) override;
    _xmlNode* GetCurrentElement() override { return FCurrentElement; }
    std::int32_t GetStoredTextHeight() override { return FStoredTextHeight; }
    void SetStoredTextHeight(std::int32_t value) override { FStoredTextHeight = value; }
    std::int32_t GetScreenTextHeight() override { return FScreenTextHeight; }
    void SetScreenTextHeight(std::int32_t value) override { FScreenTextHeight = value; }
    bool GetAuxFlag() override { return FAuxFlag; }
    void SetAuxFlag(bool value) override { FAuxFlag = value; }
    QString GetLastFileName() const { return FLastFileName; }

    // --- the format's own operations ---
    // Writes object as an element below parent (nil: as the document element).
    virtual void WriteObject(_xmlNode* parent, IQuilBaseSerializable* object) = 0;
    // Reads the element as a new child of owner, or into owner itself.
    virtual com::Ptr<IQuilBaseSerializable> ReadObject(IQuilBaseSerializable* owner, _xmlNode* element,
                                                       bool intoOwner) = 0;
    virtual com::Ptr<IQuilBaseSerializable> ReadRootObject(IQuilBaseSerializable* owner, _xmlNode* element);
    virtual com::Ptr<IQuilBaseSerializable> ReadObjectInto(IQuilBaseSerializable* object, _xmlNode* element);

protected:
    void* GetInterface(const IID& iid) override;
    // A new element of that name (raises EQuilFormatterException for a name XML cannot hold).
    _xmlNode* NewElement(const QString& name);
    // Appends an element holding text below parent.
    _xmlNode* AppendTextElement(_xmlNode* parent, const QString& name, const QString& text);
    // Sets the version from the document element's "Version" ("0.1" when it has none).
    void ReadDocumentVersion();
    // The document element; raises EQuilFormatterException when the document has none.
    _xmlNode* DocumentElement();
    // Takes a parsed document over; nil leaves the formatter without one.
    void TakeDocument(_xmlDoc* document);

    struct DocFree {
        void operator()(_xmlDoc* document) const;
    };

    std::int32_t FScreenTextHeight = 13;
    std::int32_t FStoredTextHeight = 13;
    std::unique_ptr<_xmlDoc, DocFree> FDocument;
    bool FIndentedOutput = false;
    _xmlNode* FCurrentElement = nullptr;
    bool FAuxFlag = false;
    QString FLastFileName;
    // The formatter's own version while the version of a loaded document stands in for it; -1 when
    // no document version was read since the last Reset.
    std::int32_t FOwnVersionNumber = -1;

private:
    // Consolidates the references of what was read and lets owners finish.
    static void FinishLoad(IQuilBaseSerializable* object);
};
