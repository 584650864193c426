#pragma once
// The object-type registration table: which numeric object type the objects of each scripting
// factory class have. The scripting object model knows a class by its factory class name and needs
// the object type to create objects of it.
//
// One line per registration, in the order added; the table is neither sorted nor free of
// duplicates. Several factories may share one object type, but no name has two types, so a look-up
// by name does not depend on the order of registration.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

class TObjectTypeQuilAOClassNameTable {
public:
    void Add(const QByteArray& factoryClassName, std::int32_t objectType);
    int Count() const { return static_cast<int>(FLines.size()); }
    QByteArray Name(int index) const { return FLines.at(static_cast<std::size_t>(index)).Name; }
    std::int32_t ObjectType(int index) const { return FLines.at(static_cast<std::size_t>(index)).ObjectType; }

    // The first line of the name, compared ignoring case (a to z only); -1 when there is none.
    int IndexOf(const QByteArray& factoryClassName) const;
    // The object type registered for the name; false when the name is not registered.
    bool FindObjectType(const QByteArray& factoryClassName, std::int32_t& objectType) const;
    // The names registered for the object type, each once, in the order they were first added.
    QList<QByteArray> FactoryClassNames(std::int32_t objectType) const;

private:
    struct TLine {
        QByteArray Name;
        std::int32_t ObjectType;
    };
    std::vector<TLine> FLines;
};

void AddObjectType(TObjectTypeQuilAOClassNameTable& table, const QByteArray& factoryClassName,
                   std::int32_t objectType);
// Adds every registration of the program's scripting classes.
void RegisterObjectTypeClassNames(TObjectTypeQuilAOClassNameTable& table);

// The process's table, filled on first use. The application object hands it out; the start-up
// gives it to the class-definition structures.
const TObjectTypeQuilAOClassNameTable& ObjectTypeClassNames();
