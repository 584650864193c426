#include "sqlparser/engine/ParseInfoValidation.h"

#include "sqlparser/engine/ChunkHeap.h"
#include "sqlparser/engine/ParseInfo.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace dovek5 {

namespace {

std::atomic<PiCatalog*> InstalledPiCatalog{nullptr};

constexpr int PivUnbounded = 900000;

std::string PivFormat(std::size_t limit, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    if (out.size() > limit) out = out.substr(0, limit - 3) + "...";
    return out;
}

// What one validation run tests against: the catalog, language and version stay in the run.
struct PivRun {
    PiCatalog& catalog;
    int language;
    int version;
    bool hasSecond = false;
    int secondLanguage = 0;
    int secondVersion = 0;

    bool Active(const PiCatalogItem* item) const
    {
        if (!item) return false;
        if (!item->properties) return true;
        if (item->properties->ActiveFor(language, version)) return true;
        return hasSecond && item->properties->ActiveFor(secondLanguage, secondVersion);
    }
    // Active top-level definitions of a name; with a tag (unless any), only those with the tag.
    std::vector<const PiCatalogItem*> TopLevel(const std::string& name, bool anyTag, const std::string& tag,
                                               bool activeOnly) const
    {
        std::vector<const PiCatalogItem*> out;
        for (const PiCatalogItem* d : catalog.TopLevel())
            if (d->kind == PiCatalogItem::Element && d->name == name && (anyTag || d->tag == tag) &&
                (!activeOnly || Active(d)))
                out.push_back(d);
        return out;
    }
};

using PivUsed = std::vector<const PiCatalogItem*>;

bool PivSkipped(const PiElement* e)
{
    return e->GetId() == pi::PIE_TOKEN || e->GetId() == pi::PIE_COMMENT;
}

void PivReport(PiElement& e, const std::string& text)
{
    if (!e.validation) return;
    std::string cut = text;
    if (cut.size() > 8000) cut = cut.substr(0, 7997) + "...";
    e.validation->Add(e.GetChunk(), cut.c_str());
}

void PivSummary(PiElement& e, const std::string& line)
{
    if (e.validation) e.validation->AddSummaryLine(e.GetChunk(), line.substr(0, 3999).c_str());
}

std::string PivAttributeValue(const PiElement& e, int id)
{
    const String v = e.GetAttributeValue(id);
    return std::string(v.Text() ? v.Text() : "", v.Length());
}

std::string PivAttributeName(const PiElement& e, int id)
{
    const String n = e.AttributeName(id);
    return std::string(n.Text() ? n.Text() : "", n.Length());
}

bool PivValueAllowed(const PivRun& run, const PiCatalogItem& attribute, const std::string& value,
                     const PiCatalogItem** match)
{
    for (const PiCatalogItem* v : attribute.values)
        if (run.Active(v) && run.catalog.ValueMatches(*v, value.c_str())) {
            if (match) *match = v;
            return true;
        }
    return false;
}

struct PivOccurrence {
    const PiCatalogItem* item = nullptr;
    std::string name;
    std::string tag;
    bool dots = false;
    int needed = 0;
    int allowed = 0;
    int Rank() const { return !tag.empty() ? 1 : dots ? 2 : 0; }
};

// Whether a child element qualifies for the top-level definitions of its name with the tag.
bool PivQualifies(const PivRun& run, const PiElement& child, const std::string& tag)
{
    for (const PiCatalogItem* d : run.TopLevel(child.GetName(), false, tag, true)) {
        if (d->discriminator.empty()) return true;
        for (const PiCatalogItem* a : d->attributes) {
            if (!run.Active(a) || a->name != d->discriminator) continue;
            for (int id = child.FirstAttribute(); id > 0; id = child.NextAttribute(id))
                if (PivAttributeName(child, id) == d->discriminator &&
                    PivValueAllowed(run, *a, PivAttributeValue(child, id), nullptr))
                    return true;
            break;
        }
    }
    return false;
}

int PivMatchAttributes(const PivRun& run, PiElement& e, const PiCatalogItem& d, bool output, PivUsed& used)
{
    int errors = 0;
    // The brief text is what a run without output counts; only the full one is ever recorded.
    const auto fail = [&](const std::string& brief, const std::string& full) {
        (void)brief;
        ++errors;
        if (output) PivReport(e, full);
    };
    const auto line = static_cast<unsigned long>(d.line);
    if (!d.hasAttributeGroup) {
        for (int id = e.FirstAttribute(); id > 0; id = e.NextAttribute(id)) {
            const std::string text =
                PivFormat(8000, "attribute '%s' not found in catalog", PivAttributeName(e, id).c_str());
            fail(text, text);
        }
        return errors;
    }
    for (const PiCatalogItem* a : d.attributes) {
        if (!run.Active(a)) continue;
        const char* n = a->name.c_str();
        bool present = false;
        for (int id = e.FirstAttribute(); id > 0 && !present; id = e.NextAttribute(id))
            present = PivAttributeName(e, id) == a->name;
        if (!present && a->properties && a->properties->Requirement(run.language) == 4)
            fail(PivFormat(8000, "attribute '%s' missing", n),
                 PivFormat(8000, "attribute '%s' missing in deepest definition with errors (line %lu)", n,
                           line));
        int seen = 0;
        for (int id = e.FirstAttribute(); id > 0; id = e.NextAttribute(id)) {
            if (PivAttributeName(e, id) != a->name) continue;
            used.push_back(a);
            if (++seen == 2) {
                fail(PivFormat(8000, "attribute '%s' occurs more than once", n),
                     PivFormat(
                         8000,
                         "attribute '%s' occurs more than once in deepest definition with errors (line %lu)",
                         n, line));
                break;
            }
            const PiCatalogItem* match = nullptr;
            if (PivValueAllowed(run, *a, PivAttributeValue(e, id), &match)) used.push_back(match);
        }
        for (int id = e.FirstAttribute(); id > 0; id = e.NextAttribute(id)) {
            if (PivAttributeName(e, id) != a->name) continue;
            const std::string value = PivAttributeValue(e, id);
            if (!PivValueAllowed(run, *a, value, nullptr))
                fail(PivFormat(8000, "value '%s' for attribute '%s' invalid", value.c_str(), n),
                     PivFormat(
                         8000,
                         "value '%s' for attribute '%s' invalid in deepest definition with errors (line %lu)",
                         value.c_str(), n, line));
        }
    }
    for (int id = e.FirstAttribute(); id > 0; id = e.NextAttribute(id)) {
        const std::string name = PivAttributeName(e, id);
        const PiCatalogItem* found = nullptr;
        for (const PiCatalogItem* a : d.attributes)
            if (a->name == name) {
                found = a;
                break;
            }
        if (found && !run.Active(found))
            fail(PivFormat(8000, "attribute '%s' invalid", name.c_str()),
                 PivFormat(8000, "attribute '%s' invalid in deepest definition with errors (line %lu)",
                           name.c_str(), line));
        else if (!found) {
            const std::string text = PivFormat(8000, "attribute '%s' not found in catalog", name.c_str());
            fail(text, text);
        }
    }
    return errors;
}

// The number of errors of the element against one definition, without looking below its children.
int PivMatchDefinition(const PivRun& run, PiElement& e, const PiCatalogItem& d, bool output, PivUsed& used)
{
    if (d.kind != PiCatalogItem::Element) return 0;
    if (int errors = PivMatchAttributes(run, e, d, output, used)) return errors;

    const std::vector<PiChildEntry> entries = run.catalog.ExpandChildren(d, "*", used);
    // The active alternatives of each choice group.
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int g = entries[i].group;
        if (g <= 0) continue;
        if (int(groups.size()) < g) groups.resize(std::size_t(g));
        if (run.Active(entries[i].item)) groups[std::size_t(g - 1)].push_back(i);
    }
    long long combinations = 1;
    for (const auto& g : groups)
        combinations *= std::max<long long>(1, static_cast<long long>(g.size()));

    std::string collected;
    for (long long k = 0; k < combinations; ++k) {
        std::vector<bool> chosen(entries.size(), false);
        long long divisor = 1;
        for (const auto& g : groups) {
            const long long size = std::max<long long>(1, static_cast<long long>(g.size()));
            if (!g.empty()) chosen[g[std::size_t((k / divisor) % size)]] = true;
            divisor *= size;
        }
        std::vector<PivOccurrence> records;
        const auto record = [&](const std::string& name, const std::string& tag,
                                bool dots) -> PivOccurrence& {
            for (PivOccurrence& r : records)
                if (r.name == name && r.tag == tag && r.dots == dots) return r;
            records.push_back({});
            records.back().name = name;
            records.back().tag = tag;
            records.back().dots = dots;
            return records.back();
        };
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const PiChildEntry& entry = entries[i];
            const PiCatalogItem* item = entry.item;
            if (!run.Active(item) || item->kind != PiCatalogItem::Element) continue;
            PivOccurrence& r = record(item->name, item->tag, item->Dots());
            r.item = item;
            const int f = entry.cardinality;
            const bool many = f == 3 || f == 5 || f == 6 || f == 7;
            if (entry.group == 0) {
                if (!(f == 1 || f == 2 || f == 3 || f == 6)) r.needed += 1;
                if (many)
                    r.allowed = PivUnbounded;
                else
                    r.allowed += 1;
            } else if (chosen[i]) {
                if (entry.groupMode == 1 || entry.groupMode == 2) r.needed += 1;
                r.allowed += 1;
                if (many) r.allowed = PivUnbounded;
            } else if (entry.groupMode == 2 || entry.groupMode == 4) {
                r.allowed += 1;
                if (many) r.allowed = PivUnbounded;
            }
        }
        std::stable_sort(records.begin(), records.end(), [](const PivOccurrence& a, const PivOccurrence& b) {
            if (a.name != b.name) return a.name < b.name;
            return a.Rank() < b.Rank();
        });
        for (PiElement* c = e.firstChild; c; c = c->nextSibling) {
            if (PivSkipped(c)) continue;
            const std::string name = c->GetName();
            PivOccurrence* match = nullptr;
            for (PivOccurrence& r : records)
                if (r.name == name && (r.tag.empty() || PivQualifies(run, *c, r.tag))) {
                    match = &r;
                    break;
                }
            if (!match) {
                records.push_back({});
                match = &records.back();
                match->name = name;
            }
            match->needed -= 1;
            match->allowed -= 1;
            if (match->item) used.push_back(match->item);
        }
        std::string text;
        int errors = 0;
        for (const PivOccurrence& r : records) {
            if (r.needed > 0) {
                text += "\n" + PivFormat(8000, "element '%s%s' occurs %lu times too less", r.name.c_str(),
                                         r.tag.empty() ? "" : (" $" + r.tag).c_str(),
                                         static_cast<unsigned long>(r.needed));
                ++errors;
            }
            if (r.allowed < 0) {
                text += "\n" + PivFormat(8000, "element '%s' occurs %lu times too often", r.name.c_str(),
                                         static_cast<unsigned long>(-r.allowed));
                ++errors;
            }
        }
        if (!errors) {
            used.push_back(&d);
            return 0;
        }
        if (output && collected.find(text) == std::string::npos) {
            if (!collected.empty()) collected += "\n -OR-";
            collected += text;
        }
    }
    if (output && !collected.empty()) PivReport(e, collected);
    return 1;
}

bool PivValidate(const PivRun& run, PiElement& e, const PiCatalogItem* parentCandidate, bool output,
                 int& depth, PivUsed& used)
{
    if (PivSkipped(&e)) return true;
    if (!e.validation) e.validation = ChunkNew<PiValidationRecord>(e.GetChunk());
    if (!e.validation) return false;
    e.validation->Clear();

    const std::string name = e.GetName();
    std::vector<const PiCatalogItem*> candidates;
    if (!parentCandidate) {
        candidates = run.TopLevel(name, true, std::string(), true);
        if (!candidates.empty())
            PivSummary(e, PivFormat(3999, "%lu candidate elements in catalog",
                                    static_cast<unsigned long>(candidates.size())));
    } else {
        PivUsed expansionUsed;
        std::vector<PiChildEntry> entries =
            run.catalog.ExpandChildren(*parentCandidate, name.c_str(), expansionUsed);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const PiChildEntry& x) { return !x.item || x.item->name != name; }),
                      entries.end());
        if (entries.size() > 1) {
            std::vector<std::string> keys;
            std::vector<PiChildEntry> kept;
            for (const PiChildEntry& x : entries) {
                const std::string key =
                    " " + x.item->name + (x.item->Dots() ? "..." : "") + "|" + x.item->tag + " ";
                const bool marked = x.item->Dots() || !x.item->tag.empty();
                const bool repeated = std::find(keys.begin(), keys.end(), key) != keys.end();
                keys.push_back(key);
                if (marked && repeated) continue;
                kept.push_back(x);
            }
            entries = kept;
        }
        if (!entries.empty()) {
            PivSummary(e, PivFormat(3999, "%lu candidate child elements",
                                    static_cast<unsigned long>(entries.size())));
            for (const PiChildEntry& x : entries) {
                const PiCatalogItem* item = x.item;
                if (!item->Dots() && item->tag.empty()) {
                    candidates.push_back(item);
                    continue;
                }
                const std::vector<const PiCatalogItem*> defs =
                    run.TopLevel(name, item->Dots(), item->tag, true);
                if (item->Dots())
                    PivSummary(e, PivFormat(3999, "%s ... (dots) was expanded to %lu elements", name.c_str(),
                                            static_cast<unsigned long>(defs.size())));
                else
                    PivSummary(e, PivFormat(3999, "%s $%s was expanded to %lu elements)", name.c_str(),
                                            item->tag.c_str(), static_cast<unsigned long>(defs.size())));
                if (!defs.empty()) {
                    candidates.insert(candidates.end(), defs.begin(), defs.end());
                    continue;
                }
                std::string text = "'" + name + (item->tag.empty() ? "" : " $" + item->tag) + "'";
                const std::vector<const PiCatalogItem*> any =
                    run.TopLevel(name, item->Dots(), item->tag, false);
                if (any.empty())
                    text += "  not found in catalog, cannot be expanded";
                else if (any.front()->properties && (any.front()->properties->Status(run.language) == 2 ||
                                                     any.front()->properties->Status(run.language) == 4))
                    text += " is blue or grey in the catalog, cannot be expanded";
                else
                    text += " has no matching version in the catalog, cannot be expanded";
                PivReport(e, text);
            }
        } else if (output) {
            PivReport(e, "Not a valid or active child for this element and attributes, cannot be expanded");
        }
    }
    if (candidates.empty()) return false;

    const int given = depth;
    int best = depth;
    const PiCatalogItem* chosen = nullptr;
    bool valid = false;
    std::string firstValidText;
    int firstValidLine = 0;
    bool firstValidReported = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const PiCatalogItem* d = candidates[i];
        PivUsed candidateUsed;
        if (PivMatchDefinition(run, e, *d, false, candidateUsed) > 0) {
            if (!chosen) chosen = d;
            continue;
        }
        int candidateDepth = given;
        bool childFailed = false;
        for (PiElement* c = e.firstChild; c; c = c->nextSibling) {
            if (PivSkipped(c)) continue;
            int childDepth = given + 1;
            if (!PivValidate(run, *c, d, false, childDepth, candidateUsed)) {
                childFailed = true;
                candidateDepth = std::max(candidateDepth, childDepth);
            }
        }
        if (childFailed) {
            if (candidateDepth > best) {
                best = candidateDepth;
                chosen = d;
            }
            continue;
        }
        const auto number = static_cast<unsigned long>(i + 1);
        if (!valid) {
            firstValidText = PivFormat(8000, "First valid definition #%lu, line %lu", number,
                                       static_cast<unsigned long>(d->line));
            firstValidLine = d->line;
        } else if (d->line != firstValidLine) {
            PivReport(e, PivFormat(8000, "Duplicate valid definition #%lu, line %lu", number,
                                   static_cast<unsigned long>(d->line)));
            if (!firstValidReported) PivReport(e, firstValidText);
            firstValidReported = true;
        }
        valid = true;
        used.insert(used.end(), candidateUsed.begin(), candidateUsed.end());
    }
    if (valid) return true;
    if (parentCandidate && !output) {
        depth = best;
        return false;
    }
    if (chosen) {
        PivMatchDefinition(run, e, *chosen, true, used);
        if (best > given)
            for (PiElement* c = e.firstChild; c; c = c->nextSibling) {
                if (PivSkipped(c)) continue;
                int fresh = 0;
                PivValidate(run, *c, chosen, true, fresh, used);
            }
    }
    depth = best;
    return false;
}

} // namespace

bool PiCatalogProperties::ActiveFor(int language, int version) const
{
    for (const Range& r : ranges)
        if (r.language == language && version >= r.fromVersion && version <= r.toVersion) return true;
    return false;
}

int PiCatalogProperties::Requirement(int language) const
{
    for (const Range& r : ranges)
        if (r.language == language) return r.requirement;
    return 2;
}

int PiCatalogProperties::Status(int language) const
{
    for (const Range& r : ranges)
        if (r.language == language) return r.status;
    return 1;
}

std::vector<PiChildEntry> PiCatalog::ExpandChildren(const PiCatalogItem& definition, const char* filter,
                                                    std::vector<const PiCatalogItem*>& used) const
{
    std::vector<PiChildEntry> out;
    const bool all = !filter || std::strcmp(filter, "*") == 0;
    int group = 0;
    const auto keep = [&](const PiCatalogItem* item) { return all || item->name == filter; };
    const auto add = [&](const PiCatalogItem& owner, const auto& self, int depth) -> void {
        if (depth > 32) return;
        for (const PiCatalogItem* c : owner.children) {
            if (!c) continue;
            if (c->kind == PiCatalogItem::Reference) {
                if (c->target) {
                    used.push_back(c->target);
                    self(*c->target, self, depth + 1);
                }
            } else if (c->kind == PiCatalogItem::ChoiceGroup) {
                ++group;
                for (const PiCatalogItem* alt : c->children)
                    if (alt && keep(alt)) out.push_back({alt, alt->cardinality, group, c->groupMode});
            } else if (keep(c)) {
                out.push_back({c, c->cardinality, 0, 1});
            }
        }
    };
    add(definition, add, 0);
    return out;
}

bool PiCatalog::ValueMatches(const PiCatalogItem& value, const char* text) const
{
    return value.name == "*" || value.name == (text ? text : "");
}

PiCatalog* SetParseInfoCatalog(PiCatalog* catalog)
{
    return InstalledPiCatalog.exchange(catalog);
}

PiCatalog* GetParseInfoCatalog()
{
    return InstalledPiCatalog.load();
}

bool ValidateParseInfo(PiWriter& writer, PiCatalog& catalog, int language, int version)
{
    PiElement* root = writer.Root();
    if (!root) return true;
    PivRun run{catalog, language == 21 ? 20 : language, version};
    run.hasSecond = catalog.SecondLanguage(run.secondLanguage, run.secondVersion);
    PivUsed used;
    int depth = 0;
    const bool valid = PivValidate(run, *root, nullptr, false, depth, used);
    for (const PiCatalogItem* item : used)
        if (item && item->properties) catalog.RecordUsage(*item, run.language, version);
    return valid;
}

} // namespace dovek5
