#pragma once
// XML as text, without a DOM. XmlDoc appends elements, attributes and text with optional indentation
// while keeping the path of open elements, and reads element texts by tag name. XmlFileWriter flushes
// its text to an open file whenever it grows past 64 KiB; XmlTextWriter writes into its text or into
// an open file and can start with a declaration.
//
// Texts are escaped so that the result is well-formed XML 1.0: characters XML cannot hold (control
// characters, U+FFFE, U+FFFF) are written as U+FFFD.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

// The process-wide switch that turns indentation off; each returns the previous value.
bool SetXmlIndentOff(bool off);
bool GetXmlIndentOff();

// Escapes markup characters (and quotes with the flag); CR LF and lone CR become LF.
String EncodeXML(const char* text, bool quotes);
// Replaces character and entity references; with the UTF-8 flag numbers are written in UTF-8, without
// it as one byte (up to 255) or "?". Unknown names are dropped.
String DecodeXML(const char* text, bool utf8);

class XmlDoc {
public:
    explicit XmlDoc(OrvHeap* heap = nullptr);
    // The text with blanks, line feeds, carriage returns and tabs trimmed at both ends.
    explicit XmlDoc(const String& text, OrvHeap* heap = nullptr);
    virtual ~XmlDoc();
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    XmlDoc& operator=(const String& text);
    XmlDoc& operator=(const char* text);

    const String& Text() const { return FText; }
    virtual unsigned Size() const;
    void Clear();
    void SetDeclaration(const char* encoding);
    bool IsComplete() const;
    String CurrentElement() const;
    void Indent(int count);
    // -1 before the first element, -2 after CloseAll.
    int Depth() const { return FDepth; }

    // The decoded text of the first element of that name, or the default; cut to the buffer size.
    virtual bool Read(const char* tag, const char* defaultText, char* buffer, unsigned size);
    String ReadValue(const char* tag, const char* defaultText) const;
    virtual String ReadXml(const char* tag);
    virtual void Rewind();
    // The next start tag (without "<" and ">") and the text after it; false at the end.
    virtual bool ReadNextElement(String& tag, String& value);
    virtual bool RemoveLine(const char* tag);

    virtual bool OpenElement(const char* name);
    virtual bool WriteAttribute(const char* name, const char* value);
    virtual bool WriteAttributeUnsigned(const char* name, unsigned long long value);
    virtual bool WriteAttributeInt(const char* name, long long value);
    // Written as it stands except for markup characters, which are escaped all the same.
    virtual bool WriteRawAttribute(const char* name, const char* value);
    // A blank and the text, unescaped, into the open start tag.
    virtual bool WriteRawAttributeText(const char* text);
    virtual bool WriteText(const char* text, bool inlineText = false);
    virtual bool AddXmlText(const String& xml);
    bool AddXmlDoc(const XmlDoc& other);
    virtual bool CloseUpTo(const char* name);
    virtual bool CloseTo(int depth);
    virtual bool CloseElement();
    virtual bool CloseUntil(const char* name);
    virtual bool WriteElement(const char* name, const char* text, bool inlineText = false);
    virtual bool CloseAll();

protected:
    String FText;
    OrvHeap* FHeap;

private:
    void AppendIndent(int levels);
    void CloseStartTag(bool lineFeed);
    bool AppendXml(const String& xml, bool lineFeedAfterTag);

    unsigned FCursor = 0;
    int FDepth = -1;
    bool FTagOpen = false;
    bool FInlineText = false;
    String FPath;
};

class XmlFileWriter : public XmlDoc {
public:
    // The file descriptor stays the caller's; operations fail while it is negative.
    explicit XmlFileWriter(int fd, OrvHeap* heap = nullptr);
    ~XmlFileWriter() override;

    unsigned Size() const override;
    bool Read(const char*, const char*, char* buffer, unsigned size) override;
    String ReadXml(const char*) override;
    void Rewind() override {}
    bool RemoveLine(const char*) override { return false; }
    bool CloseUpTo(const char* name) override;
    bool CloseTo(int depth) override;
    bool CloseElement() override;
    bool CloseUntil(const char* name) override;
    bool WriteElement(const char* name, const char* text, bool inlineText = false) override;
    bool CloseAll() override;

    // Writes the buffered text when forced or when it exceeds 65535 bytes; false when a write failed
    // (the text stays buffered).
    bool Flush(bool force);
    unsigned long long BytesWritten() const { return FWritten; }
    bool Succeeded() const { return FOk; }

protected:
    XmlFileWriter(int fd, bool toFile, OrvHeap* heap);
    bool ToFile() const { return FToFile; }

private:
    bool After(bool result);

    int FFd;
    bool FToFile;
    bool FOk = true;
    unsigned long long FWritten = 0;
};

// The writer the parse-info and message writers use: into its own text, or into an open file.
class XmlTextWriter : public XmlFileWriter {
public:
    explicit XmlTextWriter(OrvHeap* heap = nullptr);
    explicit XmlTextWriter(int fd, OrvHeap* heap = nullptr);

    void SetEncoding(const char* name, bool utf8);
    const String& EncodingName() const { return FEncoding; }
    bool IsUtf8() const { return FUtf8; }
    // "<?xml version="1.0" encoding="..."?>" and a line feed; nothing when the encoding name is empty.
    void WriteDeclaration();
    bool WriteIntegerAttribute(const char* name, long long value) { return WriteAttributeInt(name, value); }
    const String& GetText() const { return Text(); }
    // Room for the text about to be written (nothing for a writer into a file).
    void Reserve(unsigned bytes)
    {
        if (!ToFile()) FText.Reserve(bytes);
    }

private:
    String FEncoding;
    bool FUtf8 = true;
};

} // namespace dovek5
