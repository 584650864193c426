#pragma once
// The component records of user forms as packages keep them: a tree of components, each with its
// property lines ("Name=Edit1", "Owner=Form.Panel1", "raw:<Font>...") and the names of children that
// a part deletes. Partial form definitions of several packages are merged into one tree and split
// back per package (packages/forms/ComponentMerger.h).
//
//     auto form = TQuilComponent::New({"Name=Form"});
//     auto panel = form->AddChild(TQuilComponent::New({"Name=Panel1", "Caption=Main"}));
//     panel->FullPath();   // "Form.Panel1" (from the "Owner" line, else from the tree)

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class TQuilComponent;
using TComponentPtr = std::shared_ptr<TQuilComponent>;
using TComponentList = std::vector<TComponentPtr>;

// A child that a part deletes, by name.
struct TQuilDeletedComponent {
    QString Name;
    QUuid Id;
};

class TQuilComponent {
public:
    TQuilComponent() : FId(QUuid::createUuid()) {}
    ~TQuilComponent();
    TQuilComponent(const TQuilComponent&) = delete;
    TQuilComponent& operator=(const TQuilComponent&) = delete;
    static TComponentPtr New(const QStringList& lines = {});

    // --- property lines ---
    QStringList& Lines() { return FLines; }
    const QStringList& Lines() const { return FLines; }
    // The name of a line: the text before "="; for a raw line the whole line.
    static QString LineName(const QString& line);
    static bool IsRawLine(const QString& line) { return line.startsWith(QLatin1String("raw:")); }
    // The key of a raw line: from the second character after "raw:" up to the following ">".
    static QString RawKey(const QString& line);
    // The index of the line of that name; -1 when there is none.
    int IndexOfLine(const QString& name) const;
    // The index of the raw line with that key; -1 when there is none.
    int IndexOfRawKey(const QString& key) const;
    bool HasLine(const QString& name) const { return IndexOfLine(name) >= 0; }
    QString Value(const QString& name) const;
    // Replaces the value, or appends the line.
    void SetValue(const QString& name, const QString& value);

    // --- identity and place ---
    QUuid GetId() const { return FId; }
    QString Name() const { return Value(QStringLiteral("Name")); }
    // The "Owner" line; without one, the full path of the enclosing component.
    QString OwnerPath() const;
    QString FullPath() const;
    // The number of names in the full path.
    int Level() const;
    // Same name and same owner path, compared exactly.
    bool Matches(const TQuilComponent& other) const;
    TQuilComponent* Parent() const { return FParent; }
    // Nil for a component that lies in a list of roots.
    void SetParent(TQuilComponent* parent) { FParent = parent; }

    // --- children ---
    TComponentList& Components() { return FComponents; }
    const TComponentList& Components() const { return FComponents; }
    TComponentPtr AddChild(const TComponentPtr& child);
    void InsertChild(int index, const TComponentPtr& child);
    void SetChild(int index, const TComponentPtr& child);
    // The parent link of each child (after a list changed by hand).
    void AdoptChildren();
    std::vector<TQuilDeletedComponent>& DeletedChildren() { return FDeleted; }
    const std::vector<TQuilDeletedComponent>& DeletedChildren() const { return FDeleted; }
    bool HasDeletedChild(const QString& name) const;
    void AddDeletedChild(const QString& name);

    // A copy with all lines, the deleted children by name and copies of the children, in order.
    TComponentPtr DeepCopy() const;

private:
    QUuid FId;
    QStringList FLines;
    TComponentList FComponents;
    std::vector<TQuilDeletedComponent> FDeleted;
    TQuilComponent* FParent = nullptr;
};

// One package's part of a form: its components, its package (the "PackageGUID" of the first
// component) and whether the package has to store it.
class TFormDefComponent {
public:
    TComponentList& Components() { return FComponents; }
    const TComponentList& Components() const { return FComponents; }
    // The null GUID, with "Package GUID can not be found out!" logged, when it cannot be read.
    QUuid GetPackageGUID() const;
    bool GetModified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

private:
    TComponentList FComponents;
    bool FModified = false;
};

// Every component of the list and of their subtrees, each before its children.
void CollectComponents(const TComponentList& list, std::vector<TQuilComponent*>& out);
