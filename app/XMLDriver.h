#pragma once
// Settings-store driver that keeps the key tree of each target in one XML file of a folder:
// root element "config"; a key is <Key Name="..." Type="vKey"> holding its items, a value is
// <Value Name="..." Type="vStr"|"vInt">text</Value>. A target's file is read on first use and
// written only by Save.

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The target of an alias and of a driver call.
enum class TAType : std::uint8_t { Machine = 0, User = 1 };

// Item type codes.
enum TConfigItemType : int { citString = 0, citInteger = 1, citKey = 2, citNone = 3 };

// One element of a settings file. Elements the store does not know are kept as read, so that
// saving does not lose them.
struct TConfigElement {
    QString Tag;
    QList<QPair<QString, QString>> Attributes;
    QString Text;
    std::vector<std::unique_ptr<TConfigElement>> Children;

    QString Attribute(const QString& name) const;
    // Replaces the attribute's value in place, or appends the attribute.
    void SetAttribute(const QString& name, const QString& value);
    QString Name() const { return Attribute(QStringLiteral("Name")); }
    TConfigItemType ItemType() const;
    // The child item of that name, or nullptr.
    TConfigElement* FindItem(const QString& name) const;
    // The child with that tag and name, or nullptr.
    TConfigElement* FindChild(const QString& tag, const QString& name) const;
};

class TXMLDriver {
public:
    TXMLDriver();
    ~TXMLDriver();
    TXMLDriver(const TXMLDriver&) = delete;
    TXMLDriver& operator=(const TXMLDriver&) = delete;

    QString GetFolder() const { return FFolder; }
    // The folder of the files, with a trailing separator; set before the first key is opened.
    void SetFolder(const QString& folder);
    // "M4.xml" and "U4.xml" while no other name is set.
    QString GetMachineFileName() const;
    QString GetUserFileName() const;
    void SetMachineFileName(const QString& name) { FMachineFileName = name; }
    void SetUserFileName(const QString& name) { FUserFileName = name; }
    QString FileName(TAType type) const;

    // The root element of the target's file, read on first use. Raises EQuilException (code 1)
    // "Error reading XML file: %s." when the file is missing or is not well-formed XML.
    TConfigElement& Root(TAType type);
    // Writes the target's document, when it was read, through a temporary file renamed over the old
    // one. Raises EQuilException (code 1) when writing fails; the old file then stays as it was.
    void Save(TAType type);

private:
    std::unique_ptr<TConfigElement>& Document(TAType type);

    QString FFolder;
    QString FMachineFileName;
    QString FUserFileName;
    std::unique_ptr<TConfigElement> FMachineDocument;
    std::unique_ptr<TConfigElement> FUserDocument;
};
