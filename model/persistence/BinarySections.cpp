#include "model/persistence/BinarySections.h"

#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"

// --- TSpecialSection ---

TSpecialSection* TSpecialSection::AddChild(const QByteArray& name)
{
    FChildren.push_back(std::make_unique<TSpecialSection>(name, this));
    return FChildren.back().get();
}

void TSpecialSection::AddValue(std::unique_ptr<TSSValue> value)
{
    if (value) FValues.push_back(std::move(value));
}

TSpecialSection* TSpecialSection::FindChild(const QByteArray& name) const
{
    for (const auto& child : FChildren)
        if (child->FName == name) return child.get();
    return nullptr;
}

// --- TBinarySerializer ---

void* TBinarySerializer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilSerializer>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

IQuilSerializer* TBinarySerializer::Target()
{
    // An object that kept the writer beyond its save must not write into a freed formatter.
    if (!FFormatter)
        throw EQuilInternalException(QStringLiteral("The binary writer is no longer attached to a file."));
    return FFormatter;
}

void TBinarySerializer::BeginElement(const QString& name)
{
    Target()->BeginElement(name);
}

void TBinarySerializer::EndElement()
{
    Target()->EndElement();
}

void TBinarySerializer::WriteString(const QString& name, const QByteArray& value)
{
    Target()->WriteString(name, value);
}

void TBinarySerializer::WriteWideString(const QString& name, const QString& value)
{
    Target()->WriteWideString(name, value);
}

void TBinarySerializer::WriteInteger(const QString& name, std::int32_t value)
{
    Target()->WriteInteger(name, value);
}

void TBinarySerializer::WriteBoolean(const QString& name, bool value)
{
    Target()->WriteBoolean(name, value);
}

// --- TBinaryDeserializer ---

void* TBinaryDeserializer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilDeserializer, IBinaryDeserializer>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TBinaryDeserializer::AddSection(TSpecialSection* section)
{
    if (!section) return;
    section->FParent = nullptr;
    FSections.emplace_back(section);
}

void TBinaryDeserializer::OpenSection(const QByteArray& name)
{
    if (FCurrent) {
        FCurrent = FCurrent->FindChild(name);
        return;
    }
    for (const auto& section : FSections)
        if (section->FName == name) {
            FCurrent = section.get();
            return;
        }
}

void TBinaryDeserializer::CloseSection()
{
    if (FCurrent) FCurrent = FCurrent->FParent;
}

int TBinaryDeserializer::SectionCount() const
{
    return static_cast<int>(FCurrent ? FCurrent->FChildren.size() : FSections.size());
}

void TBinaryDeserializer::OpenSectionByIndex(int index)
{
    if (index < 0 || index >= SectionCount()) {
        FCurrent = nullptr;
        return;
    }
    FCurrent = FCurrent ? FCurrent->FChildren[static_cast<size_t>(index)].get()
                        : FSections[static_cast<size_t>(index)].get();
}

std::int32_t TBinaryDeserializer::ReadInteger(const QByteArray& name)
{
    const auto* value = FCurrent ? FCurrent->FindValue<TSSValueInt>(name) : nullptr;
    return value ? value->FValue : 0;
}

QByteArray TBinaryDeserializer::ReadString(const QByteArray& name)
{
    const auto* value = FCurrent ? FCurrent->FindValue<TSSValueString>(name) : nullptr;
    return value ? value->FValue : QByteArray();
}

QString TBinaryDeserializer::ReadWideString(const QByteArray& name)
{
    const auto* value = FCurrent ? FCurrent->FindValue<TSSValueWString>(name) : nullptr;
    return value ? value->FValue : QString();
}
