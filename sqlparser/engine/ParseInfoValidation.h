#pragma once
// Validation of a parse-info tree against the catalog of parse-info elements: which attributes an
// element may or must have and with which values, which children in which numbers, per language and
// version. An element is valid when one of its candidate definitions validates with its whole
// subtree; otherwise the errors of the candidate that failed deepest are attached to the elements as
// messages, which the next XML output writes as M elements.
//
// The catalog itself is a narrow interface: its items are plain records, and the language and version
// a run tests against travel in the run's own context.

#include <string>
#include <vector>

namespace dovek5 {

class PiElement;
class PiWriter;

// When a catalog item exists: per language a version range, with the requirement code (4 required)
// and documentation status (2 or 4 blue or grey) it has there.
struct PiCatalogProperties {
    struct Range {
        int language = 0;
        int fromVersion = 0;
        int toVersion = 0x7fffffff;
        int requirement = 2;
        int status = 1;
    };
    std::vector<Range> ranges;
    bool dots = false;

    bool ActiveFor(int language, int version) const;
    // Of the language's first range; 2 (requirement) and 1 (status) when it has none.
    int Requirement(int language) const;
    int Status(int language) const;
};

struct PiCatalogItem {
    enum Kind { Attribute = 1, Value = 2, Element = 9, ChoiceGroup = 10, Reference = 11 };
    int kind = 0;
    // Element or attribute name; the value text of a value item.
    std::string name;
    int line = 0;
    const PiCatalogProperties* properties = nullptr;
    // Element definitions: the tag and the attribute that tells tagged definitions apart.
    std::string tag;
    std::string discriminator;
    bool hasAttributeGroup = false;
    std::vector<const PiCatalogItem*> attributes;
    // Attribute items: the allowed values.
    std::vector<const PiCatalogItem*> values;
    // Element definitions: child items; choice groups: their alternatives.
    std::vector<const PiCatalogItem*> children;
    // Child items: cardinality code 1 to 7; choice groups: mode 1 to 4.
    int cardinality = 4;
    int groupMode = 1;
    // References: the named definition.
    const PiCatalogItem* target = nullptr;

    bool Dots() const { return properties && properties->dots; }
};

// One entry of a definition's expanded child items.
struct PiChildEntry {
    const PiCatalogItem* item = nullptr;
    int cardinality = 4;
    // 0 outside a choice group; groups count from 1, their entries adjacent.
    int group = 0;
    int groupMode = 1;
};

class PiCatalog {
public:
    virtual ~PiCatalog() = default;
    // Every top-level element definition, in catalog order.
    virtual const std::vector<const PiCatalogItem*>& TopLevel() const = 0;
    // A second language and version that also count as active; false when none is set.
    virtual bool SecondLanguage(int& language, int& version) const
    {
        (void)language;
        (void)version;
        return false;
    }
    // A definition's child items as entries (filter "*" or an element name): choice groups numbered in
    // order, references resolved (the referenced definition joins used).
    virtual std::vector<PiChildEntry> ExpandChildren(const PiCatalogItem& definition, const char* filter,
                                                     std::vector<const PiCatalogItem*>& used) const;
    // Whether an allowed-value item admits a value text ("*" admits any).
    virtual bool ValueMatches(const PiCatalogItem& value, const char* text) const;
    // Usage statistics of the items a run used.
    virtual void RecordUsage(const PiCatalogItem& item, int language, int version)
    {
        (void)item;
        (void)language;
        (void)version;
    }
};

// The catalog validation reads; null until one is installed. Returns the previous one.
PiCatalog* SetParseInfoCatalog(PiCatalog* catalog);
PiCatalog* GetParseInfoCatalog();

// Validates the writer's tree from its root for the language (21 counts as 20) and parse-info
// version; true when there is no root or the tree is valid.
bool ValidateParseInfo(PiWriter& writer, PiCatalog& catalog, int language, int version);

} // namespace dovek5
