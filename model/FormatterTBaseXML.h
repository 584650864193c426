#pragma once
// The object XML formatter of model objects: which properties are written and how each data type
// is laid out come from the object's scripting class definition; creating, filing and resolving
// references while reading are asked of the objects through their serialization interfaces.
//
//     const auto formatter = Create<TFormatterTBaseXML>();
//     formatter->Serialize(model);            // or SetIndentedOutput(true) first
//     formatter->SaveToFile(fileName);
//     ...
//     formatter->LoadFromFile(fileName);
//     const auto loaded = formatter->Deserialize(owner);

#include "model/FormatterXML.h"
#include "model/QuilXMLDeserializer.h"

#include <QByteArray>

struct IQuilAO;
struct IQuilAOProperty;
struct QuilAOVariant;

// The general number format of stored reals: 15 significant digits, no trailing zeros, "." as
// separator; the exponent form below 0.00001 and from 16 integer digits on ("1E-6", "1.5E20").
QString RealText(double value);

class TFormatterTBaseXML : public TFormatterXML {
public:
    TFormatterTBaseXML();

    void WriteObject(_xmlNode* parent, IQuilBaseSerializable* object) override;
    com::Ptr<IQuilBaseSerializable> ReadObject(IQuilBaseSerializable* owner, _xmlNode* element,
                                               bool intoOwner) override;
    bool LoadFromFile(const QString& fileName) override;

    // A new object of the type and class for owner (its CreateObjectForLoading).
    virtual com::Ptr<IQuilBaseSerializable>
    CreateObject(IQuilBaseSerializable* owner, std::int32_t objectType, const QByteArray& className);
    // Whether a stored value is left out of the document: empty lists of objects are.
    virtual bool IsSkippedValue(IQuilAOProperty* property, const QuilAOVariant& value);

    com::Ptr<IQuilDeserializerXML> GetDeserializer() const { return FDeserializer; }

private:
    void WriteProperty(_xmlNode* element, IQuilAO* object, IQuilAOProperty* property, int index);
    void WriteText(_xmlNode* element, IQuilAOProperty* property, const QString& text);
    void ReadProperties(IQuilBaseSerializable* object, _xmlNode* element);
    void ReadProperty(IQuilBaseSerializable* object, IQuilAO* scripting, IQuilAOProperty* property, int index,
                      _xmlNode* element);

protected:
    // The object type and class name of an object element, with the rules of older versions.
    void ReadObjectClass(_xmlNode* element, std::int32_t& objectType, QByteArray& className);

private:
    com::Ptr<IQuilDeserializerXML> FDeserializer;
};

// Settings files keep empty lists too, so that loading them into an object empties its lists.
class TFormatterTBaseXMLConfig : public TFormatterTBaseXML {
public:
    bool IsSkippedValue(IQuilAOProperty* property, const QuilAOVariant& value) override;
};
