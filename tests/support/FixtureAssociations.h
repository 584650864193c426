#pragma once
// The package side of the base templates for tests: associations built from tables, a class
// definition for every class at their ends, and a source that answers for them and hands every
// other class to the source it was put in front of.

#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/QuilAOClassDef.h"

#include "platform/com/Guid.h"
#include "platform/com/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace testsupport {

// The role name of an end is the property of the class at the other end that holds it.
struct EndSpec {
    const char* className;
    std::int32_t objectType;
    const char* roleName;
    bool owned;
    bool many;
    // The end's own name; its role name when not given.
    const char* name = nullptr;
};

struct AssociationSpec {
    const char* id;
    const char* name;
    EndSpec end1, end2;
    bool external = true;
    // The declaring package; none when not given.
    const char* package = nullptr;
};

struct FixtureEnd : com::Object<IBaseTemplateAssociationEnd> {
    explicit FixtureEnd(const EndSpec& s) : spec(s) {}
    QString GetName() override { return QString::fromLatin1(spec.name ? spec.name : spec.roleName); }
    QString GetRoleName() override { return QString::fromLatin1(spec.roleName); }
    QByteArray GetClassName() override { return spec.className; }
    std::int32_t GetObjectType() override { return spec.objectType; }
    bool GetOwned() override { return spec.owned; }
    bool GetMany() override { return spec.many; }
    EndSpec spec;
};

// A package class definition as far as the templates use it: its key and a definition source that
// it keeps from the first time it is given one.
template <class... Extra>
struct FixtureClassDefOf : com::Object<IAbstractQuilAOClassDef, IQuilAOClassDefSource, Extra...> {
    explicit FixtureClassDefOf(QByteArray n) : name(std::move(n)) {}
    QByteArray GetNameA() override { return name; }
    QString GetName() override { return QString::fromLatin1(name); }
    com::Ptr<IUnknown> GetDefinitionSource() override { return source; }
    void SetDefinitionSource(IUnknown* s) override
    {
        ++setCalls;
        if (!source) source = s;
    }
    void ReleaseReferences() override {}
    void Prepare() override {}
    std::int32_t GetObjectType() override { return 0; }
    com::Ptr<IMemberList> GetMemberList() override { return nullptr; }
    void LoadBaseTemplates() override {}
    QString GetFactoryName() override { return {}; }
    void SetFactoryName(const QString&) override {}
    QString GetImplementationParentClassName() override { return {}; }
    QString GetImplementationClassName() override { return {}; }

    com::Ptr<IBaseTemplate> Template() { return com::Query<IBaseTemplate>(source); }
    QByteArray name;
    com::Ptr<IUnknown> source;
    int setCalls = 0;
};

using FixtureClassDef = FixtureClassDefOf<>;

struct FixturePackage : com::Object<IBaseTemplatePackage> {
    explicit FixturePackage(QString n) : name(std::move(n)) {}
    QString GetName() override { return name; }
    bool IsVisibleFor(IUnknown* modelDef) override
    {
        return visibleFor.empty() || visibleFor.count(modelDef);
    }
    com::Ptr<IAbstractQuilAOClassDef> FindClassDef(const QByteArray& className) override
    {
        auto it = classDefs.find(className);
        return it == classDefs.end() ? nullptr : it->second;
    }
    QString name;
    std::set<IUnknown*> visibleFor; // empty: visible everywhere
    std::map<QByteArray, com::Ptr<IAbstractQuilAOClassDef>> classDefs;
};

struct FixtureAssociation : com::Object<IBaseTemplateAssociation> {
    GUID GetId() override { return id; }
    QString GetName() override { return name; }
    bool GetExternal() override { return external; }
    com::Ptr<IBaseTemplateAssociationEnd> GetEnd1() override { return end1; }
    com::Ptr<IBaseTemplateAssociationEnd> GetEnd2() override { return end2; }
    com::Ptr<IBaseTemplatePackage> GetPackage() override { return package; }
    GUID id;
    QString name;
    bool external = false;
    com::Ptr<IBaseTemplateAssociationEnd> end1, end2;
    com::Ptr<IBaseTemplatePackage> package;
};

// The package manager's side: associations and the class definitions the packages provide. A
// class it knows no association of is asked of the previous source, if any.
struct FixturePackages : com::Object<IBaseTemplateAssociationSource> {
    FixturePackages() = default;
    // The associations of the table, each class at their ends with one class definition.
    explicit FixturePackages(std::span<const AssociationSpec> specs,
                             com::Ptr<IBaseTemplateAssociationSource> next = nullptr)
        : previous(std::move(next))
    {
        for (const AssociationSpec& s : specs)
            Add(s);
        AddClassDefsOfEnds();
    }

    std::vector<com::Ptr<IBaseTemplateAssociation>>
    GetAssociationsOfClass(const QByteArray& className) override
    {
        std::vector<com::Ptr<IBaseTemplateAssociation>> found;
        for (const auto& a : associations)
            if (a->end1->GetClassName() == className || a->end2->GetClassName() == className)
                found.emplace_back(a);
        if (found.empty() && previous) return previous->GetAssociationsOfClass(className);
        return found;
    }
    std::vector<com::Ptr<IAbstractQuilAOClassDef>> FindClassDefs(const QByteArray& className,
                                                                 IUnknown* modelDef) override
    {
        auto it = classDefs.find(className);
        if (it != classDefs.end()) return it->second;
        return previous ? previous->FindClassDefs(className, modelDef)
                        : std::vector<com::Ptr<IAbstractQuilAOClassDef>>{};
    }

    FixturePackage* Package(const char* name)
    {
        com::Ptr<FixturePackage>& p = packages[name];
        if (!p) p = new FixturePackage(QString::fromLatin1(name));
        return p.get();
    }
    FixtureAssociation* Add(const AssociationSpec& s)
    {
        com::Ptr<FixtureAssociation> a(new FixtureAssociation);
        com::TryParseGuid(QString::fromLatin1(s.id), a->id);
        a->name = QString::fromLatin1(s.name);
        a->external = s.external;
        a->end1 = new FixtureEnd(s.end1);
        a->end2 = new FixtureEnd(s.end2);
        if (s.package) a->package = Package(s.package);
        associations.push_back(a);
        return a.get();
    }
    // Every class named by an association gets one class definition from the packages.
    void AddClassDefsOfEnds()
    {
        for (const auto& a : associations)
            for (const auto& end : {a->end1, a->end2}) {
                auto& defs = classDefs[end->GetClassName()];
                if (defs.empty()) defs.emplace_back(new FixtureClassDef(end->GetClassName()));
            }
    }

    std::vector<com::Ptr<FixtureAssociation>> associations;
    std::map<QByteArray, std::vector<com::Ptr<IAbstractQuilAOClassDef>>> classDefs;
    std::map<QByteArray, com::Ptr<FixturePackage>> packages;
    com::Ptr<IBaseTemplateAssociationSource> previous;
};

} // namespace testsupport
