#pragma once
// The reader that the XML formatter gives to the LoadExtraData hooks, standing on the element of
// the object being loaded.

#include "model/QuilSerializer.h"

#include "core/QuilInterfacedObject.h"

#include <QString>

struct _xmlNode;

struct IQuilDeserializerXML : virtual IQuilDeserializer {
    ZMR_INTERFACE("{59ADA336-BCC3-4E0C-9329-5B4D07B79C0F}")
    // The current node as XML text.
    virtual QString GetXML() = 0;
    virtual void SetNode(_xmlNode* node) = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
};

class TQuilXMLDeserializer : public TQuilInterfacedObject, public virtual IQuilDeserializerXML {
public:
    void MoveToChild(const QByteArray& name) override;
    // Stays where it is: hooks move back with MoveToParent.
    void LeaveChild() override {}
    int GetChildCount() override;
    // A position outside the children leaves the current node as it is.
    void MoveToChildIndex(int index) override;
    void MoveToParent() override;
    // Raises rtl::EConvertError for a text that is not a decimal integer.
    std::int32_t ReadInteger(const QByteArray& name) override;
    QByteArray ReadString(const QByteArray& name) override;
    QString ReadWideString(const QByteArray& name) override;

    QString GetXML() override;
    void SetNode(_xmlNode* node) override { FCurrentNode = node; }
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    _xmlNode* FCurrentNode = nullptr;
    QString FFileName;
};

// The text directly inside an element: its text and character-data children joined. Entity
// references are never expanded.
QString XmlElementText(const _xmlNode* element);
