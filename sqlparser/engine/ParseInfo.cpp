#include "sqlparser/engine/ParseInfo.h"

#include "sqlparser/Dovekbase/Token.h"
#include "sqlparser/Dovekbase/XmlDoc.h"
#include "sqlparser/engine/Chunk.h"
#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ChunkList.h"
#include "sqlparser/engine/SyntaxNode.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace dovek5 {

namespace {

const char* const PiElementNameTable[] = {
#define PI_NAME(name) name,
#include "sqlparser/engine/PiElementNames.inc"
#undef PI_NAME
};
const char* const PiAttributeNameTable[] = {
#define PI_NAME(name) name,
#include "sqlparser/engine/PiAttributeNames.inc"
#undef PI_NAME
};
static_assert(sizeof(PiElementNameTable) / sizeof(*PiElementNameTable) == pi::ElementCount);
static_assert(sizeof(PiAttributeNameTable) / sizeof(*PiAttributeNameTable) == pi::AttributeCount);

// A copy of the text in the chunk's heap.
const char* PiCopyText(Chunk* chunk, const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(ChunkPlace(length + 1, chunk));
    if (!copy) return "";
    if (length) std::memcpy(copy, text, length);
    return copy;
}

// A whole decimal number as strtod reads it; NaN when characters follow, 0 for an empty text.
double PiTextNumber(const char* text)
{
    if (!text || !*text) return 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return std::numeric_limits<double>::quiet_NaN();
    return *end ? std::numeric_limits<double>::quiet_NaN() : value;
}

const Token* PiFirstToken(const SyntaxNode* node)
{
    return node ? node->firstToken : nullptr;
}

String PiTokenText(const Token* token)
{
    return token && token->text ? String(token->text, unsigned(token->textLength)) : String();
}

} // namespace

const char* PiElementIdName(int id)
{
    return id > pi::ElementBase && id <= pi::ElementBase + pi::ElementCount
               ? PiElementNameTable[id - pi::ElementBase - 1]
               : "bad_ID";
}

const char* PiAttributeIdName(int id)
{
    return id > pi::AttributeBase && id <= pi::AttributeBase + pi::AttributeCount
               ? PiAttributeNameTable[id - pi::AttributeBase - 1]
               : "bad_ID";
}

// --- PiAttribute -------------------------------------------------------------------------------

void PiAttribute::SetInteger(int n)
{
    FValue.kind = PiInteger;
    FValue.text = nullptr;
    FValue.integer = n;
}

void PiAttribute::SetBoolean(int b)
{
    FValue.kind = PiBoolean;
    FValue.text = nullptr;
    FValue.boolean = static_cast<unsigned char>(b & 0xff);
}

void PiAttribute::SetText(Chunk* chunk, const char* text, std::size_t length)
{
    FValue.kind = PiText;
    FValue.text = PiCopyText(chunk, text ? text : "", text ? length : 0);
}

void PiAttribute::SetConstText(const char* text)
{
    FValue.kind = PiText;
    FValue.text = text ? text : "";
}

double PiAttribute::GetNumber() const
{
    switch (FValue.kind) {
    case PiInteger:
        return FValue.integer;
    case PiBoolean:
        return FValue.boolean;
    case PiText:
        return PiTextNumber(FValue.text);
    default:
        return 0;
    }
}

void PiAttribute::AppendValueText(String& out) const
{
    switch (FValue.kind) {
    case PiInteger:
        out += String::Format("%d", int(FValue.integer));
        break;
    case PiBoolean:
        out += FValue.boolean ? "true" : "false";
        break;
    case PiText:
        out += FValue.text;
        break;
    default:
        break;
    }
}

void PiValidationRecord::Add(Chunk* chunk, const char* text)
{
    auto* message = ChunkNew<PiMessageText>(chunk);
    if (!message) return;
    message->text = PiCopyText(chunk, text ? text : "", text ? std::strlen(text) : 0);
    (last ? last->next : first) = message;
    last = message;
}

// --- PiElement: identity -----------------------------------------------------------------------

PiElement::PiElement(int id, Chunk* chunk, SyntaxNode* node)
    : FChunk(chunk), FNode(node), FId(id), FSequence(chunk ? chunk->NextParseInfoSequence() : 0)
{
}

int PiElement::GetEndSequence(unsigned skipMask) const
{
    const PiElement* after = Following(skipMask);
    return after ? after->FSequence : 0x7fffffff;
}

const char* PiElement::GetName() const
{
    return PiElementIdName(FId) + 4;
}

void PiElement::SetText(const char* text)
{
    FText = text ? PiCopyText(FChunk, text, std::strlen(text)) : nullptr;
}

double PiElement::GetTextAsNumber() const
{
    if (!FText) return 0;
    const char* p = FText;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    return *p ? PiTextNumber(p) : 0;
}

// --- PiElement: attributes ---------------------------------------------------------------------

bool PiElement::IsComputed(int id) const
{
    switch (id) {
    case pi::PIA_line:
    case pi::PIA_col:
    case pi::PIA_offset:
    case pi::PIA_size:
        return computed & pi::ComputedPosition;
    case pi::PIA_value:
        return computed & pi::ComputedValue;
    case pi::PIA_undelimited_value:
        return computed & pi::ComputedUndelimited;
    case pi::PIA_cat:
        return computed & pi::ComputedCategory;
    default:
        return false;
    }
}

bool PiElement::HasAttribute(int id) const
{
    return IsComputed(id) || Listed(id);
}

PiAttribute* PiElement::FindAttribute(int id) const
{
    for (PiAttribute* a = FAttributes; a; a = a->next)
        if (a->GetId() == id) return a;
    return nullptr;
}

int PiElement::FirstAttribute() const
{
    if (computed & pi::ComputedPosition) return pi::PIA_line;
    if (computed & pi::ComputedValue) return pi::PIA_value;
    if (computed & pi::ComputedCategory) return pi::PIA_cat;
    return FAttributes ? FAttributes->GetId() : 0;
}

int PiElement::NextAttribute(int id) const
{
    const bool token = FId == pi::PIE_TOKEN;
    const auto present = [this](int attribute, unsigned bit) {
        return (computed & bit) || Listed(attribute);
    };
    const int firstListed = FAttributes ? FAttributes->GetId() : 0;
    if (IsComputed(id)) {
        switch (id) {
        case pi::PIA_line:
            return pi::PIA_col;
        case pi::PIA_col:
            return pi::PIA_offset;
        case pi::PIA_offset:
            return pi::PIA_size;
        case pi::PIA_size:
            if (token) {
                if (present(pi::PIA_value, pi::ComputedValue)) return pi::PIA_value;
                return present(pi::PIA_cat, pi::ComputedCategory) ? pi::PIA_cat : 0;
            }
            if (FId == pi::PIE_IDENTIFIER || FId == pi::PIE_QNAME) return pi::PIA_value;
            return firstListed;
        case pi::PIA_value:
            if (token) {
                if (present(pi::PIA_undelimited_value, pi::ComputedUndelimited))
                    return pi::PIA_undelimited_value;
                return present(pi::PIA_cat, pi::ComputedCategory) ? pi::PIA_cat : 0;
            }
            if (FId == pi::PIE_IDENTIFIER)
                return present(pi::PIA_undelimited_value, pi::ComputedUndelimited) ? pi::PIA_undelimited_value
                                                                                   : firstListed;
            return 0;
        case pi::PIA_undelimited_value:
            return token && present(pi::PIA_cat, pi::ComputedCategory) ? pi::PIA_cat : 0;
        default: // cat is always last
            return 0;
        }
    }
    if (id == pi::PIA_value && (computed & pi::ComputedUndelimited)) return pi::PIA_undelimited_value;
    for (PiAttribute* a = FAttributes; a; a = a->next)
        if (a->GetId() == id) return a->next ? a->next->GetId() : 0;
    return 0;
}

String PiElement::AttributeName(int id) const
{
    if (!HasAttribute(id)) return String();
    return String(PiAttributeIdName(id) + 4);
}

int PiElement::AttributeKind(int id) const
{
    if (IsComputed(id))
        return id == pi::PIA_line || id == pi::PIA_col || id == pi::PIA_offset || id == pi::PIA_size
                   ? PiInteger
                   : PiText;
    const PiAttribute* a = FindAttribute(id);
    return a ? a->Kind() : PiNoValue;
}

int PiElement::ComputedInteger(int id) const
{
    const Token* token = PiFirstToken(FNode);
    if (!token) return 0;
    switch (id) {
    case pi::PIA_line:
        return token->line;
    case pi::PIA_col:
        return token->charColumn;
    case pi::PIA_offset:
        return token->charOffset;
    default:
        return FId == pi::PIE_TOKEN ? token->charLength : FNode->GetCharLengthWithComments();
    }
}

String PiElement::ComputedText(int id) const
{
    const Token* token = PiFirstToken(FNode);
    if (!token) return String();
    if (id == pi::PIA_cat) return String(Token::CategoryName(token->Category()));
    String text = PiTokenText(token);
    if (id == pi::PIA_undelimited_value) text.Undelimit();
    return text;
}

int PiElement::GetIntegerValue(int id) const
{
    if (IsComputed(id)) return AttributeKind(id) == PiInteger ? ComputedInteger(id) : -1;
    const PiAttribute* a = FindAttribute(id);
    return a && a->Kind() == PiInteger ? a->Value().integer : -1;
}

int PiElement::GetBooleanValue(int id) const
{
    if (IsComputed(id)) return -1;
    const PiAttribute* a = FindAttribute(id);
    return a && a->Kind() == PiBoolean ? a->Value().boolean : -1;
}

String PiElement::GetTextValue(int id) const
{
    if (IsComputed(id)) return AttributeKind(id) == PiText ? ComputedText(id) : String();
    const PiAttribute* a = FindAttribute(id);
    return a && a->Kind() == PiText ? String(a->Value().text) : String();
}

String PiElement::GetAttributeValue(int id) const
{
    if (IsComputed(id))
        return AttributeKind(id) == PiInteger ? String::Format("%u", unsigned(ComputedInteger(id)))
                                              : ComputedText(id);
    String out;
    if (const PiAttribute* a = FindAttribute(id)) a->AppendValueText(out);
    return out;
}

double PiElement::GetNumberValue(int id) const
{
    if (IsComputed(id)) {
        if (AttributeKind(id) == PiInteger) return double(std::uint32_t(ComputedInteger(id)));
        return ComputedText(id).ToDouble();
    }
    const PiAttribute* a = FindAttribute(id);
    return a ? a->GetNumber() : 0;
}

String PiElement::GetValueText() const
{
    if (computed & pi::ComputedValue) return PiTokenText(PiFirstToken(FNode));
    String out;
    if (const PiAttribute* a = FindAttribute(pi::PIA_value)) a->AppendValueText(out);
    return out;
}

String PiElement::GetUndelimitedValueText() const
{
    String text = GetValueText();
    text.Undelimit();
    return text;
}

PiAttribute* PiElement::Append(PiAttribute* attribute)
{
    if (!attribute) return nullptr;
    PiAttribute** at = &FAttributes;
    while (*at)
        at = &(*at)->next;
    *at = attribute;
    return attribute;
}

PiAttribute* PiElement::AddTextAttribute(int id, const char* text)
{
    PiAttribute* a = Append(ChunkNew<PiAttribute>(FChunk, id));
    if (a) a->SetText(FChunk, text, text ? std::strlen(text) : 0);
    return a;
}

PiAttribute* PiElement::AddTextAttributeNoCopy(int id, const char* text)
{
    PiAttribute* a = Append(ChunkNew<PiAttribute>(FChunk, id));
    if (a) a->SetConstText(text);
    return a;
}

PiAttribute* PiElement::AddIntegerAttribute(int id, int n)
{
    PiAttribute* a = Append(ChunkNew<PiAttribute>(FChunk, id));
    if (a) a->SetInteger(n);
    return a;
}

PiAttribute* PiElement::AddBooleanAttribute(int id, int b)
{
    PiAttribute* a = Append(ChunkNew<PiAttribute>(FChunk, id));
    if (a) a->SetBoolean(b);
    return a;
}

void PiElement::SetTextValue(int id, const char* text)
{
    if (PiAttribute* a = FindAttribute(id)) a->SetText(FChunk, text, text ? std::strlen(text) : 0);
}

void PiElement::SetIntegerValue(int id, int n)
{
    if (PiAttribute* a = FindAttribute(id)) a->SetInteger(n);
}

void PiElement::SetBooleanValue(int id, int b)
{
    if (PiAttribute* a = FindAttribute(id)) a->SetBoolean(b);
}

// --- PiElement: positions ----------------------------------------------------------------------

namespace {
int PiListedInteger(const PiElement& e, int id)
{
    const PiAttribute* a = e.FindAttribute(id);
    return a && a->Kind() == PiInteger ? a->Value().integer : -1;
}
} // namespace

int PiElement::Line() const
{
    if (FId == pi::PIE_COMMENT && !(computed & pi::ComputedPosition))
        return PiListedInteger(*this, pi::PIA_line);
    const Token* token = PiFirstToken(FNode);
    return token ? token->line : 0;
}

int PiElement::Column() const
{
    if (FId == pi::PIE_COMMENT && !(computed & pi::ComputedPosition))
        return PiListedInteger(*this, pi::PIA_col);
    const Token* token = PiFirstToken(FNode);
    return token ? token->charColumn : 0;
}

int PiElement::Offset() const
{
    if (FId == pi::PIE_COMMENT && !(computed & pi::ComputedPosition))
        return PiListedInteger(*this, pi::PIA_offset);
    const Token* token = PiFirstToken(FNode);
    return token ? token->charOffset : 0;
}

int PiElement::Size() const
{
    if (FId == pi::PIE_COMMENT) {
        if (!(computed & pi::ComputedPosition)) return PiListedInteger(*this, pi::PIA_size);
        return FNode ? FNode->GetCharLengthWithComments() : 0;
    }
    return FNode ? FNode->GetCharLength() : 0;
}

// --- PiElement: tree ---------------------------------------------------------------------------

void PiElement::AppendChild(PiElement* child)
{
    child->prevSibling = lastChild;
    child->nextSibling = nullptr;
    if (lastChild) lastChild->nextSibling = child;
    if (!firstChild) firstChild = child;
    lastChild = child;
    child->parent = this;
}

void PiElement::Unlink()
{
    if (!parent) return;
    (prevSibling ? prevSibling->nextSibling : parent->firstChild) = nextSibling;
    (nextSibling ? nextSibling->prevSibling : parent->lastChild) = prevSibling;
    prevSibling = nextSibling = nullptr;
    parent = nullptr;
}

bool PiElement::Skipped(unsigned mask) const
{
    return ((mask & pi::SkipTokens) && FId == pi::PIE_TOKEN) ||
           ((mask & pi::SkipComments) && FId == pi::PIE_COMMENT) ||
           ((mask & pi::SkipSqlInfo) && FId == pi::PIE_SQL_INFO);
}

// The first element from e on along the link that the mask does not pass over.
PiElement* PiElement::Unskipped(PiElement* e, PiElement* PiElement::*link, unsigned mask)
{
    while (e && e->Skipped(mask))
        e = e->*link;
    return e;
}

PiElement* PiElement::FirstChild(unsigned mask) const
{
    return Unskipped(firstChild, &PiElement::nextSibling, mask);
}

PiElement* PiElement::LastChild(unsigned mask) const
{
    return Unskipped(lastChild, &PiElement::prevSibling, mask);
}

PiElement* PiElement::NextSibling(unsigned mask) const
{
    return Unskipped(nextSibling, &PiElement::nextSibling, mask);
}

PiElement* PiElement::PrevSibling(unsigned mask) const
{
    return Unskipped(prevSibling, &PiElement::prevSibling, mask);
}

PiElement* PiElement::NextSiblingWithin(const PiElement* bound, unsigned mask) const
{
    return this == bound ? nullptr : NextSibling(mask);
}

PiElement* PiElement::PrevSiblingWithin(const PiElement* bound, unsigned mask) const
{
    return this == bound ? nullptr : PrevSibling(mask);
}

PiElement* PiElement::NextInPreorder() const
{
    if (firstChild) return firstChild;
    for (const PiElement* e = this; e; e = e->parent)
        if (e->nextSibling) return e->nextSibling;
    return nullptr;
}

PiElement* PiElement::NextWithin(const PiElement* bound, unsigned mask) const
{
    PiElement* child = FirstChild(mask);
    if (child || this == bound) return child;
    if (PiElement* sibling = NextSibling(mask)) return sibling;
    for (const PiElement* e = parent; e && e != bound; e = e->parent)
        if (PiElement* sibling = e->NextSibling(mask)) return sibling;
    return nullptr;
}

PiElement* PiElement::NextWithinExclusive(const PiElement* bound, unsigned mask) const
{
    return this == bound ? nullptr : NextWithin(bound, mask);
}

PiElement* PiElement::PrevWithinExclusive(const PiElement* bound, unsigned mask) const
{
    if (this == bound) return nullptr;
    if (PiElement* child = LastChild(mask)) return child;
    if (PiElement* sibling = PrevSibling(mask)) return sibling;
    for (const PiElement* e = parent; e && e != bound; e = e->parent)
        if (PiElement* sibling = e->PrevSibling(mask)) return sibling;
    return nullptr;
}

PiElement* PiElement::FollowingWithin(const PiElement* bound, unsigned mask) const
{
    for (const PiElement* e = this; e && e != bound; e = e->parent)
        if (PiElement* sibling = e->NextSibling(mask)) return sibling;
    return nullptr;
}

PiElement* PiElement::PrecedingWithin(const PiElement* bound, unsigned mask) const
{
    for (const PiElement* e = this; e && e != bound; e = e->parent)
        if (PiElement* sibling = e->PrevSibling(mask)) return sibling;
    return nullptr;
}

PiElement* PiElement::Following(unsigned mask) const
{
    for (const PiElement* e = this; e; e = e->parent)
        if (PiElement* sibling = e->NextSibling(mask)) return sibling;
    return nullptr;
}

// --- PiElement: XML ----------------------------------------------------------------------------

void PiElement::WriteMessages(XmlDoc& xml)
{
    if (!validation) return;
    for (PiMessageText* m = validation->first; m; m = m->next) {
        String text("*** ");
        text += m->text;
        if (validation->summary && *validation->summary) {
            text += "\n{";
            text += validation->summary;
            text += "}";
            validation->summary = nullptr;
        }
        text += " ***";
        xml.WriteElement("M", text.Text(), true);
    }
    validation->first = validation->last = nullptr;
}

void PiElement::WriteXml(XmlDoc& xml)
{
    xml.OpenElement(GetName());
    for (int id = FirstAttribute(); id > 0; id = NextAttribute(id)) {
        const String name = AttributeName(id);
        switch (AttributeKind(id)) {
        case PiInteger:
            xml.WriteAttributeInt(name.Text(), GetIntegerValue(id));
            break;
        case PiBoolean:
            xml.WriteAttribute(name.Text(), GetBooleanValue(id) == 1 ? "true" : "false");
            break;
        case PiText:
            xml.WriteAttribute(name.Text(), GetTextValue(id).Text());
            break;
        default:
            break;
        }
    }
    if (validation) WriteMessages(xml);
    if (FText) xml.WriteText(FText, true);
    for (PiElement* child = firstChild; child; child = child->nextSibling)
        child->WriteXml(xml);
    xml.CloseElement();
}

String PiElement::ToXml()
{
    XmlTextWriter writer;
    const ChunkList* list = FChunk ? FChunk->List() : nullptr;
    if (list) writer.SetEncoding(list->EightBitEncodingName().Text(), list->IsUtf8());
    WriteXml(writer);
    writer.CloseAll();
    return writer.GetText();
}

// --- PiWriter ----------------------------------------------------------------------------------

PiWriter::PiWriter(Chunk* chunk, int version, unsigned flags)
    : FVersion(version), FFlags(flags), FChunk(chunk)
{
}

void PiWriter::Index(PiElement* element)
{
    const int id = element->GetId();
    if (id <= pi::ElementBase || id > pi::ElementBase + pi::ElementCount) return;
    int k = id - pi::ElementBase;
    if (!FFirst[k]) FFirst[k] = element;
    if (FLast[k]) FLast[k]->nextSameId = element;
    ++FCount[k];
    FLast[k] = element;
    if (id != pi::PIE_TOKEN) return;
    const Token* token = PiFirstToken(element->GetSyntaxNode());
    const int category = token ? token->Category() : 8;
    if (category < 1 || category > 8) return;
    k = CategoryBase + category;
    if (!FFirst[k]) FFirst[k] = element;
    if (FLast[k]) FLast[k]->nextSameCategory = element;
    ++FCount[k];
    FLast[k] = element;
}

bool PiWriter::OpenElement(int id, SyntaxNode* node)
{
    while (!FPending.empty()) {
        SyntaxNode* token = FPending.front();
        FPending.pop_front();
        if (FEmitter) FEmitter->EmitToken(*this, token);
    }
    return OpenElementNoDrain(id, node);
}

bool PiWriter::OpenElementNoDrain(int id, SyntaxNode* node)
{
    auto* element = ChunkNew<PiElement>(FChunk, id, FChunk, node);
    if (!element) return false;
    if (FCurrent)
        FCurrent->AppendChild(element);
    else
        FRoot = element;
    FCurrent = element;
    Index(element);
    ++FElementCount;
    return true;
}

bool PiWriter::CloseElement()
{
    if (!FCurrent) return false;
    FCurrent = FCurrent->GetParent();
    return true;
}

bool PiWriter::SetElementText(const char* text)
{
    if (!FCurrent) return false;
    FCurrent->SetText(text ? text : "");
    return true;
}

bool PiWriter::AddLeafElement(int id, const char* text)
{
    OpenElement(id, nullptr);
    SetElementText(text);
    CloseElement();
    return true;
}

bool PiWriter::AddText(int id, const char* text)
{
    return FCurrent && FCurrent->AddTextAttribute(id, text);
}

bool PiWriter::AddConstText(int id, const char* text)
{
    return FCurrent && FCurrent->AddTextAttributeNoCopy(id, text);
}

bool PiWriter::AddConcatenatedText(int id, const char* a, const char* b)
{
    if (!FCurrent) return false;
    String text(a ? a : "");
    if (b) text += b;
    return FCurrent->AddTextAttribute(id, text.Text());
}

bool PiWriter::AddLowerText(int id, const char* text)
{
    return FCurrent && FCurrent->AddTextAttribute(id, String(text ? text : "").Lower().Text());
}

bool PiWriter::AddSpanText(int id, const char* start, std::size_t length)
{
    if (!FCurrent) return false;
    PiAttribute* a = FCurrent->AddTextAttribute(id, "");
    if (a) a->SetText(FChunk, start, length);
    return true;
}

bool PiWriter::AddLowerSpanText(int id, const char* start, std::size_t length)
{
    if (!FCurrent) return false;
    const String text = start ? String(start, unsigned(length)).Lower() : String();
    return FCurrent->AddTextAttribute(id, text.Text());
}

bool PiWriter::AddNodeText(int id, const SyntaxNode* node)
{
    return FCurrent && FCurrent->AddTextAttribute(id, node ? node->GetText().Text() : "");
}

bool PiWriter::AddUnquotedNodeText(int id, const SyntaxNode* node)
{
    return FCurrent && FCurrent->AddTextAttribute(id, node ? node->GetText().Unquoted().Text() : "");
}

bool PiWriter::AddLowerNodeText(int id, const SyntaxNode* node)
{
    return FCurrent && FCurrent->AddTextAttribute(id, node ? node->GetText().Lower().Text() : "");
}

bool PiWriter::AddNodeKindName(int id, const SyntaxNode* node)
{
    return FCurrent && FCurrent->AddTextAttribute(id, node ? node->GetKindShortName(true).Text() : "");
}

bool PiWriter::AddInteger(int id, int n)
{
    return FCurrent && FCurrent->AddIntegerAttribute(id, n);
}

bool PiWriter::AddBoolean(int id, int b)
{
    return FCurrent && FCurrent->AddBooleanAttribute(id, b);
}

bool PiWriter::Visited(int id) const
{
    for (int a = FCurrent->FirstAttribute(); a > 0; a = FCurrent->NextAttribute(a))
        if (a == id) return true;
    return false;
}

bool PiWriter::SetTextAttribute(int id, const char* text)
{
    if (!FCurrent) return false;
    if (!Visited(id)) return AddText(id, text);
    FCurrent->SetTextValue(id, text);
    return true;
}

bool PiWriter::SetNodeTextAttribute(int id, const SyntaxNode* node)
{
    return SetTextAttribute(id, node ? node->GetText().Text() : "");
}

bool PiWriter::SetLowerNodeTextAttribute(int id, const SyntaxNode* node)
{
    return SetTextAttribute(id, node ? node->GetText().Lower().Text() : "");
}

bool PiWriter::SetIntegerAttribute(int id, int n)
{
    if (!FCurrent) return false;
    if (!Visited(id)) return AddInteger(id, n);
    FCurrent->SetIntegerValue(id, n);
    return true;
}

bool PiWriter::SetBooleanAttribute(int id, int b)
{
    if (!FCurrent) return false;
    if (!Visited(id)) return AddBoolean(id, b);
    FCurrent->SetBooleanValue(id, b);
    return true;
}

void PiWriter::WriteXml(XmlDoc& xml)
{
    if (FRoot) FRoot->WriteXml(xml);
}

} // namespace dovek5
