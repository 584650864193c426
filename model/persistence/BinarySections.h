#pragma once
// The extra data of objects in binary model files: a tree of named sections holding named integer,
// boolean, 8-bit and wide string entries. TBinarySerializer writes it into the formatter's stream
// as objects save; the formatter parses each section it meets into a TSpecialSection and hands
// the object's top-level sections to a TBinaryDeserializer, through which the object reads them.
//
//     serializer->BeginElement("Points");          // a section; nested begins nest
//     serializer->WriteInteger("x", 10);           // an entry of the current section
//     serializer->EndElement();
//     ...
//     deserializer->MoveToChild("Points");         // first top-level section of that name
//     deserializer->MoveToChildIndex(0);           // its first child section
//     deserializer->ReadInteger("x");              // 0 when there is no such integer entry

#include "core/QuilInterfacedObject.h"
#include "model/QuilSerializer.h"
#include "model/persistence/FormatterBinaryIntf.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A named entry of a section.
class TSSValue {
public:
    explicit TSSValue(const QByteArray& name) : FName(name) {}
    virtual ~TSSValue() = default;

    QByteArray FName;
};

class TSSValueInt : public TSSValue {
public:
    TSSValueInt(const QByteArray& name, std::int32_t value) : TSSValue(name), FValue(value) {}
    std::int32_t FValue;
};

class TSSValueBool : public TSSValue {
public:
    TSSValueBool(const QByteArray& name, bool value) : TSSValue(name), FValue(value) {}
    bool FValue;
};

class TSSValueString : public TSSValue {
public:
    TSSValueString(const QByteArray& name, const QByteArray& value) : TSSValue(name), FValue(value) {}
    QByteArray FValue;
};

class TSSValueWString : public TSSValue {
public:
    TSSValueWString(const QByteArray& name, const QString& value) : TSSValue(name), FValue(value) {}
    QString FValue;
};

// One section; it owns its entries and child sections.
class TSpecialSection {
public:
    explicit TSpecialSection(const QByteArray& name, TSpecialSection* parent = nullptr)
        : FName(name), FParent(parent)
    {
    }
    TSpecialSection(const TSpecialSection&) = delete;
    TSpecialSection& operator=(const TSpecialSection&) = delete;

    // A new last child section with this section as parent.
    TSpecialSection* AddChild(const QByteArray& name);
    void AddValue(std::unique_ptr<TSSValue> value);
    // The first child of exactly that name; nil when there is none.
    TSpecialSection* FindChild(const QByteArray& name) const;
    // The first entry of exactly that name and of that kind; entries of other kinds are passed over.
    template <class T> T* FindValue(const QByteArray& name) const
    {
        for (const auto& value : FValues)
            if (value->FName == name)
                if (auto* typed = dynamic_cast<T*>(value.get())) return typed;
        return nullptr;
    }

    QByteArray FName;
    std::vector<std::unique_ptr<TSSValue>> FValues;
    std::vector<std::unique_ptr<TSpecialSection>> FChildren;
    TSpecialSection* FParent = nullptr;
};

// The writer handed to the objects' SaveExtraData: forwards every call to the formatter that
// created it. It does not keep the formatter alive; once the formatter is gone (or has detached
// it) every call raises an error instead of writing.
class TBinarySerializer : public TQuilInterfacedObject, public virtual IQuilSerializer {
public:
    explicit TBinarySerializer(IQuilSerializer* formatter) : FFormatter(formatter) {}

    void BeginElement(const QString& name) override;
    void EndElement() override;
    void WriteString(const QString& name, const QByteArray& value) override;
    void WriteWideString(const QString& name, const QString& value) override;
    void WriteInteger(const QString& name, std::int32_t value) override;
    void WriteBoolean(const QString& name, bool value) override;

    void Detach() { FFormatter = nullptr; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    IQuilSerializer* Target();

    IQuilSerializer* FFormatter;
};

// The reader of one object's sections. No section is current at first (the top level).
class TBinaryDeserializer : public TQuilInterfacedObject,
                            public virtual IQuilDeserializer,
                            public virtual IBinaryDeserializer {
public:
    explicit TBinaryDeserializer(IFormatterBinary* formatter) : FFormatter(formatter) {}

    // Inside a section: its first child of that name, or no section when it has none. At the top
    // level: the first top-level section of that name; nothing changes when there is none.
    void OpenSection(const QByteArray& name);
    // The parent of the current section becomes current (the top level for a top-level one).
    void CloseSection();
    // The child sections of the current section, or the top-level sections.
    int SectionCount() const;
    // Outside 0 .. SectionCount-1 no section is current afterwards.
    void OpenSectionByIndex(int index);
    // The first entry of that name and kind in the current section: 0 / empty when there is none
    // or no section is current.
    std::int32_t ReadInteger(const QByteArray& name) override;
    QByteArray ReadString(const QByteArray& name) override;
    QString ReadWideString(const QByteArray& name) override;

    // IQuilDeserializer, as the objects call it.
    void MoveToChild(const QByteArray& name) override { OpenSection(name); }
    void LeaveChild() override { CloseSection(); }
    int GetChildCount() override { return SectionCount(); }
    void MoveToChildIndex(int index) override { OpenSectionByIndex(index); }
    void MoveToParent() override { CloseSection(); }

    // IBinaryDeserializer
    void AddSection(TSpecialSection* section) override;
    com::Ptr<IFormatterBinary> GetFormatter() override { return FFormatter; }

    const TSpecialSection* CurrentSection() const { return FCurrent; }
    int TopLevelCount() const { return static_cast<int>(FSections.size()); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::vector<std::unique_ptr<TSpecialSection>> FSections;
    TSpecialSection* FCurrent = nullptr;
    com::Ptr<IFormatterBinary> FFormatter;
};
