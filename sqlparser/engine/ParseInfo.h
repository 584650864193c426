#pragma once
// Parse info: the element/attribute tree derived from a chunk's syntax tree, which callers query and
// which is written as XML. Elements and attributes live in the chunk's node heap and go with it; no
// one is freed on its own. PiWriter builds a tree element by element and keeps per-kind chains of the
// elements it opened.
//
// Some attributes of an element are computed from the first token of its syntax node instead of
// stored: position (line, col, offset, size), value, undelimited_value and cat, one bit each.

#include "sqlparser/Dovekbase/String.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace dovek5 {

class Chunk;
class SyntaxNode;
class XmlDoc;

namespace pi {
constexpr int ElementBase = 400000;
constexpr int ElementCount = 1221;
constexpr int AttributeBase = 500000;
constexpr int AttributeCount = 183;

constexpr int PIE_CHUNK = 400029;
constexpr int PIE_COMMENT = 400035;
constexpr int PIE_IDENTIFIER = 400100;
constexpr int PIE_MESSAGE = 400150;
constexpr int PIE_MESSAGES = 400151;
constexpr int PIE_PARSEINFO = 400185;
constexpr int PIE_QNAME = 400196;
constexpr int PIE_TOKEN = 400244;
constexpr int PIE_UNIMPLEMENTED = 400254;
constexpr int PIE_PIECE = 400342;
constexpr int PIE_SQL_INFO = 400493;
constexpr int PIE_ANALYSIS_INFO = 400878;
constexpr int PIE_ERROR = 400917;
constexpr int PIE_STMT = 400967;

constexpr int PIA_cat = 500008;
constexpr int PIA_col = 500012;
constexpr int PIA_content = 500014;
constexpr int PIA_count = 500015;
constexpr int PIA_flags = 500027;
constexpr int PIA_language = 500037;
constexpr int PIA_line = 500040;
constexpr int PIA_offset = 500051;
constexpr int PIA_parser = 500055;
constexpr int PIA_severity = 500065;
constexpr int PIA_size = 500067;
constexpr int PIA_status = 500078;
constexpr int PIA_type = 500083;
constexpr int PIA_value = 500087;
constexpr int PIA_version = 500089;
constexpr int PIA_source_encoding = 500109;
constexpr int PIA_undelimited_value = 500161;

// Computed-attribute bits.
constexpr unsigned ComputedPosition = 1;
constexpr unsigned ComputedValue = 2;
constexpr unsigned ComputedUndelimited = 4;
constexpr unsigned ComputedCategory = 8;

// Skip-mask bits of navigation.
constexpr unsigned SkipTokens = 1;
constexpr unsigned SkipComments = 2;
constexpr unsigned SkipSqlInfo = 4;
} // namespace pi

// "PIE_..." / "PIA_..." names by id; "bad_ID" outside the tables.
const char* PiElementIdName(int id);
const char* PiAttributeIdName(int id);

enum PiValueKind { PiNoValue = 0, PiInteger = 1, PiBoolean = 3, PiText = 4 };

// A stored value: the kind tags which member holds it (a text pointer keeps its full width).
struct PiValue {
    PiValueKind kind = PiNoValue;
    union {
        std::int32_t integer;
        unsigned char boolean;
        const char* text;
    };
    PiValue() : text(nullptr) {}
};

class PiAttribute {
public:
    explicit PiAttribute(int id) : FId(id) {}
    virtual ~PiAttribute() = default;

    int GetId() const { return FId; }
    PiValueKind Kind() const { return FValue.kind; }
    const PiValue& Value() const { return FValue; }
    void SetInteger(int n);
    // Keeps the low byte.
    void SetBoolean(int b);
    // Copied into the chunk's heap.
    void SetText(Chunk* chunk, const char* text, std::size_t length);
    void SetConstText(const char* text);
    // Integer and Boolean as numbers; a text read as a whole number (NaN when something follows it).
    double GetNumber() const;
    // Integer in signed decimal, Boolean "true"/"false", Text as stored.
    void AppendValueText(String& out) const;

    PiAttribute* next = nullptr;

private:
    int FId;
    PiValue FValue;
};

// Validation messages of an element, written once as M elements.
struct PiMessageText {
    const char* text = nullptr;
    PiMessageText* next = nullptr;
};
struct PiValidationRecord {
    PiMessageText* first = nullptr;
    PiMessageText* last = nullptr;
    const char* summary = nullptr;
    void Add(Chunk* chunk, const char* text);
};

class PiElement {
public:
    // A free element of the chunk with the chunk's next sequence number.
    PiElement(int id, Chunk* chunk, SyntaxNode* node);
    virtual ~PiElement() = default;

    int GetId() const { return FId; }
    Chunk* GetChunk() const { return FChunk; }
    PiElement* GetParent() const { return parent; }
    PiElement* GetParentWithin(const PiElement* bound) const { return this == bound ? nullptr : parent; }
    SyntaxNode* GetSyntaxNode() const { return FNode; }
    int GetSequence() const { return FSequence; }
    void SetSequence(int sequence) { FSequence = sequence; }
    // The sequence number of the element after the subtree; 0x7fffffff when there is none.
    int GetEndSequence(unsigned skipMask) const;
    // Without "PIE_".
    const char* GetName() const;
    String GetText() const { return String(FText ? FText : ""); }
    const char* GetTextPointer() const { return FText; }
    void SetText(const char* text);
    double GetTextAsNumber() const;

    unsigned computed = 0;

    // --- attributes ----------------------------------------------------------------------------
    bool HasAttribute(int id) const;
    // Iteration: computed position, value, undelimited value, then listed ones, cat last; 0 ends.
    int FirstAttribute() const;
    int NextAttribute(int id) const;
    String AttributeName(int id) const;
    int AttributeKind(int id) const;
    int GetIntegerValue(int id) const;
    int GetBooleanValue(int id) const;
    String GetTextValue(int id) const;
    String GetAttributeValue(int id) const;
    double GetNumberValue(int id) const;
    String GetValueText() const;
    String GetUndelimitedValueText() const;
    PiAttribute* FindAttribute(int id) const;
    PiAttribute* AddTextAttribute(int id, const char* text);
    PiAttribute* AddTextAttributeNoCopy(int id, const char* text);
    PiAttribute* AddIntegerAttribute(int id, int n);
    PiAttribute* AddBooleanAttribute(int id, int b);
    // Change the first listed attribute of the id; nothing when there is none.
    void SetTextValue(int id, const char* text);
    void SetIntegerValue(int id, int n);
    void SetBooleanValue(int id, int b);

    // From the node's first token (0 without a node); a comment without computed position reads its
    // listed attributes (-1 when absent).
    int Line() const;
    int Column() const;
    int Offset() const;
    int Size() const;

    // --- tree (masks: pi::Skip...) -------------------------------------------------------------
    void AppendChild(PiElement* child);
    // Takes the element out of its parent's children.
    void Unlink();
    PiElement* FirstChild(unsigned mask) const;
    PiElement* LastChild(unsigned mask) const;
    PiElement* NextSibling(unsigned mask) const;
    PiElement* PrevSibling(unsigned mask) const;
    PiElement* NextSiblingWithin(const PiElement* bound, unsigned mask) const;
    PiElement* PrevSiblingWithin(const PiElement* bound, unsigned mask) const;
    PiElement* NextInPreorder() const;
    PiElement* NextWithin(const PiElement* bound, unsigned mask) const;
    PiElement* NextWithinExclusive(const PiElement* bound, unsigned mask) const;
    PiElement* PrevWithinExclusive(const PiElement* bound, unsigned mask) const;
    PiElement* FollowingWithin(const PiElement* bound, unsigned mask) const;
    PiElement* PrecedingWithin(const PiElement* bound, unsigned mask) const;
    PiElement* Following(unsigned mask) const;

    // --- XML -----------------------------------------------------------------------------------
    void WriteXml(XmlDoc& xml);
    // Writes the validation messages as M elements and drops them.
    void WriteMessages(XmlDoc& xml);
    String ToXml();

    PiElement* parent = nullptr;
    PiElement* firstChild = nullptr;
    PiElement* lastChild = nullptr;
    PiElement* nextSibling = nullptr;
    PiElement* prevSibling = nullptr;
    PiElement* nextSameId = nullptr;
    PiElement* nextSameCategory = nullptr;
    PiValidationRecord* validation = nullptr;

private:
    bool Skipped(unsigned mask) const;
    static PiElement* Unskipped(PiElement* e, PiElement* PiElement::*link, unsigned mask);
    int ComputedInteger(int id) const;
    String ComputedText(int id) const;
    bool IsComputed(int id) const;
    bool Listed(int id) const { return FindAttribute(id) != nullptr; }
    PiAttribute* Append(PiAttribute* attribute);

    Chunk* FChunk;
    SyntaxNode* FNode;
    int FId;
    int FSequence;
    PiAttribute* FAttributes = nullptr;
    const char* FText = nullptr;
};

class PiWriter;

// Receives the queued comment and token nodes of a writer; the parse-info builder implements it.
class PiTokenEmitter {
public:
    virtual ~PiTokenEmitter() = default;
    virtual void EmitToken(PiWriter& writer, SyntaxNode* tokenNode) = 0;
};

class PiWriter {
public:
    static constexpr int TableSize = 1231;
    // Entry CategoryBase + c chains the token elements of token category c (1 to 8).
    static constexpr int CategoryBase = 1222;

    PiWriter(Chunk* chunk, int version, unsigned flags);
    virtual ~PiWriter() = default;
    PiWriter(const PiWriter&) = delete;
    PiWriter& operator=(const PiWriter&) = delete;

    int Version() const { return FVersion; }
    unsigned Flags() const { return FFlags; }
    Chunk* GetChunk() const { return FChunk; }
    PiElement* Root() const { return FRoot; }
    PiElement* Current() const { return FCurrent; }
    int ElementCount() const { return FElementCount; }
    PiElement* FirstOfKind(int index) const { return FFirst[index]; }
    PiElement* LastOfKind(int index) const { return FLast[index]; }
    int CountOfKind(int index) const { return FCount[index]; }
    void SetTokenEmitter(PiTokenEmitter* emitter) { FEmitter = emitter; }

    // Drains the queued token nodes through the emitter first.
    bool OpenElement(int id, SyntaxNode* node);
    bool OpenElementNoDrain(int id, SyntaxNode* node);
    void QueuePendingToken(SyntaxNode* node) { FPending.push_back(node); }
    std::size_t PendingCount() const { return FPending.size(); }
    bool CloseElement();
    bool SetElementText(const char* text);
    bool AddLeafElement(int id, const char* text);

    // Attributes of the current element; false without one.
    bool AddText(int id, const char* text);
    bool AddConstText(int id, const char* text);
    bool AddConcatenatedText(int id, const char* a, const char* b);
    bool AddLowerText(int id, const char* text);
    bool AddSpanText(int id, const char* start, std::size_t length);
    bool AddLowerSpanText(int id, const char* start, std::size_t length);
    bool AddNodeText(int id, const SyntaxNode* node);
    bool AddUnquotedNodeText(int id, const SyntaxNode* node);
    bool AddLowerNodeText(int id, const SyntaxNode* node);
    bool AddNodeKindName(int id, const SyntaxNode* node);
    bool AddInteger(int id, int n);
    bool AddBoolean(int id, int b);
    // Change the first listed attribute when the iteration visits the id, else add one.
    bool SetTextAttribute(int id, const char* text);
    bool SetNodeTextAttribute(int id, const SyntaxNode* node);
    bool SetLowerNodeTextAttribute(int id, const SyntaxNode* node);
    bool SetIntegerAttribute(int id, int n);
    bool SetBooleanAttribute(int id, int b);

    // The tree from the root; nothing without one.
    void WriteXml(XmlDoc& xml);

private:
    void Index(PiElement* element);
    bool Visited(int id) const;

    int FVersion;
    unsigned FFlags;
    Chunk* FChunk;
    PiElement* FRoot = nullptr;
    PiElement* FCurrent = nullptr;
    PiTokenEmitter* FEmitter = nullptr;
    std::deque<SyntaxNode*> FPending;
    std::array<PiElement*, TableSize> FFirst{};
    std::array<PiElement*, TableSize> FLast{};
    std::array<int, TableSize> FCount{};
    int FElementCount = 0;
};

} // namespace dovek5
