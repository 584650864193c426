#pragma once
// The settings store's driver over XML files: the whole tree of one target in one file of a folder,
// read on the target's first Open and written only by Save.
//
// Layout: the document element "config"; a key is <Key Name="..." Type="vKey"> holding its items; a
// value is <Value Name="..." Type="vStr"|"vInt">text</Value>, an integer in decimal. Names are
// unique among the items of one key. Files are read as UTF-8 or UTF-16 with a byte-order mark and
// written as UTF-8 without a declaration.

#include "app/config/ConfigDriver.h"

#include "platform/com/Object.h"
#include "platform/msxml/Document.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct IXMLDriver : virtual IUnknown {
    ZMR_INTERFACE("{15A8DA06-3AFC-4F39-B0F9-3855C8272E08}")
    // "M4.xml" and "U4.xml" while no other name is set.
    virtual QString GetMachineFileName() = 0;
    virtual QString GetUserFileName() = 0;
    virtual void SetMachineFileName(const QString& name) = 0;
    virtual void SetUserFileName(const QString& name) = 0;
    // With a trailing separator; a target's file is the folder followed by its file name. Set it
    // and the file names before a target's first Open.
    virtual QString GetFolder() = 0;
    virtual void SetFolder(const QString& folder) = 0;
};

class TXMLDriver : public com::Object<IXMLDriver, IConfigDriver> {
public:
    TXMLDriver();
    ~TXMLDriver() override;

    QString GetMachineFileName() override;
    QString GetUserFileName() override;
    void SetMachineFileName(const QString& name) override { FMachineFileName = name; }
    void SetUserFileName(const QString& name) override { FUserFileName = name; }
    QString GetFolder() override { return FFolder; }
    void SetFolder(const QString& folder) override;

    // The first Open of a target reads its file, raising "Error reading XML file: %s." (Machine) or
    // "Error reading XML file:  %s." (User) when it cannot, and makes the path's key current. Later
    // Opens of that target only select it: they neither read the file again nor change the key.
    void Open(const QString& path, TAType type) override;
    // Writes the target's document, when it was read, through a temporary file renamed over the
    // old one; raises "Error writing XML file: %s." when that fails, leaving the old file intact.
    void Save(TAType type) override;
    QString GetItemName(int index) override;
    QString CheckItemName(const QString& name) override;
    QString GetItemString(int index) override;
    QString GetValueString(const QString& name) override;
    std::int32_t GetItemInteger(int index) override;
    std::int32_t GetValueInteger(const QString& name) override;
    void SetItemName(int index, const QString& name) override;
    void RenameItem(const QString& oldName, const QString& newName) override;
    void SetValueString(const QString& name, const QString& text) override;
    void SetValueInteger(const QString& name, std::int32_t value) override;
    // Never raises: every failure answers false.
    bool AddItem(const QString& name, const QString& value, TConfigItemType type) override;
    int ItemCount() override;
    TConfigItemType GetItemType(int index) override;
    TConfigItemType GetValueType(const QString& name) override;
    void SetKey(const QString& path) override;
    bool DeleteItem(const QString& name) override;
    bool ItemExists(const QString& itemPath) override;

    QString FileName(TAType type);

private:
    std::unique_ptr<msxml::Document>& Document(TAType type);
    // The element of a key path (names from the root) in the current target; empty when missing.
    msxml::Node KeyElement(const QStringList& names);
    msxml::Node CurrentKeyElement() { return KeyElement(FCurrentKey); }
    // The current key's items: its child elements, as the tree holds them now.
    std::vector<msxml::Node> CurrentItems();
    msxml::Node Item(int index);
    // The current key's child element of that name (of any tag, or of the tag given).
    msxml::Node FindItem(const QString& name, const QString& tag = QString());
    msxml::Node CheckedValue(const QString& name, const QString& type, const char* typeMessage);

    QString FMachineFileName;
    QString FUserFileName;
    QString FFolder;
    std::unique_ptr<msxml::Document> FMachineDocument;
    std::unique_ptr<msxml::Document> FUserDocument;
    // The current key as names from the root, and as its path was given.
    QStringList FCurrentKey;
    QString FCurrentKeyPath;
    TAType FCurrentType = TAType::Machine;
};
