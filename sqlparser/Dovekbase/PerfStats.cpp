#include "sqlparser/Dovekbase/PerfStats.h"

#include "sqlparser/Dovekbase/ApiDescription.h"
#include "sqlparser/Dovekbase/CriticalSection.h"
#include "sqlparser/Dovekbase/DiagHooks.h"
#include "sqlparser/Dovekbase/DiagSettings.h"
#include "sqlparser/Dovekbase/SystemInfo.h"
#include "sqlparser/Dovekbase/ThreadStats.h"
#include "sqlparser/Dovekbase/Timing.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace dovek5 {

namespace {

std::atomic<bool> g_environmentFlag{false};
std::atomic<bool> g_apiTimingFlag{false};
String* g_reportDirectory = nullptr;

constexpr struct {
    const char* label;
    bool bytes;
} TimerRows[PerfStats::TimerCount] = {
    {"Chunking", true},
    {"Deep Parsing", true},
    {"Parser Explore/Replay", false},
    {"Parse Info - Tree Construction", true},
    {"Parse Info - XML Generation", true},
    {"XPath", true},
    {"XPath parser lock wait", false},
    {"XPath dup table read", false},
    {"XPath dup table write", false},
    {"XPath dup table rehashing", false},
    {"Formatting", true},
    {"Formatting - Serialization wait", false},
    {"Formatter Verification", true},
    {"Code Analysis - Dovek5 Advice", true},
    {"Code Analysis - Serialization wait", false},
    {"Code Analysis - Legacy", true},
};

constexpr unsigned FunctionSlots = PerfStats::LastFunction - PerfStats::FirstFunction + 1;

void UpdateMonitoringSwitch()
{
    diag::g_monitoring.store(g_environmentFlag.load() || g_apiTimingFlag.load());
}

double Threshold()
{
    const char* text = std::getenv("Dovek5PERFORMANCETHRESHOLD");
    return text ? String(text).ToFloat() : 0.0;
}

double Seconds(int64_t ticks)
{
    return double(ticks) / double(PerformanceFrequency());
}

String Dashes()
{
    String line;
    line.AppendRepeated('-', 104);
    line += '\n';
    return line;
}

long Throughput(uint32_t bytes, int64_t ticks)
{
    if (ticks <= 0) return 0;
    const double microseconds =
        double((ticks * 1000000 + PerformanceFrequency() / 2) / PerformanceFrequency());
    if (microseconds <= 0) return 0;
    return long(double(bytes) / (microseconds / 1000000.0) / 1024.0 + 0.5);
}

} // namespace

// A subexpression entry: the expression's child, or pending for the recording thread.
class PerfStats::Subexpression : public OrvObject {
public:
    String name;
    StatRow row;
    unsigned thread = 0;
};

class PerfStats::Expression : public OrvObject {
public:
    String text;
    StatRow row;
    int nodes = 0;
    DLListOf<Subexpression> children;
};

void StatRow::Add(int64_t ticks)
{
    ++count;
    total += ticks;
    if (ticks < minimum) minimum = ticks;
    if (ticks > maximum) maximum = ticks;
}

void StatRow::Merge(const StatRow& other)
{
    count += other.count;
    total += other.total;
    if (other.minimum < minimum) minimum = other.minimum;
    if (other.maximum > maximum) maximum = other.maximum;
}

String StatRow::Text(const char* name) const
{
    String text = String::Format("%45.45s %8u  ", name, count);
    text += FormatDuration(total);
    if (count > 1) {
        text += "  ";
        text += FormatDuration(total / count);
        text += "  ";
        text += FormatDuration(minimum);
        text += "  ";
        text += FormatDuration(maximum);
    }
    text += '\n';
    return text;
}

PerfStats::PerfStats(ThreadStats* owner)
    : FOwner(owner), FApiTicks(new int64_t[FunctionSlots]()), FApiCounts(new uint32_t[FunctionSlots]()),
      FTagTimes(new int64_t[TagCount]())
{
}

PerfStats::~PerfStats()
{
    delete[] FApiTicks;
    delete[] FApiCounts;
    delete[] FTagTimes;
}

PerfStats& PerfStats::Instance()
{
    ThreadStats* record = ThreadStats::ForCurrentThread();
    if (!record->Perf()) record->AttachPerf(new PerfStats(record));
    return *record->Perf();
}

bool PerfStats::MonitoringOn()
{
    return diag::MonitoringOn();
}

bool PerfStats::EnvironmentFlag()
{
    return g_environmentFlag.load();
}

bool PerfStats::ApiTimingFlag()
{
    return g_apiTimingFlag.load();
}

void PerfStats::ReadEnvironment()
{
    const char* value = std::getenv("Dovek5PERFORMANCE");
    if (value && std::strcmp(value, "0") != 0 && !String(value).EqualsIgnoreCase("off"))
        g_environmentFlag.store(true);
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    if (!g_reportDirectory) g_reportDirectory = new String;
    const char* file = std::getenv("Dovek5PERFORMANCEFILE");
    const char* setting = DiagSettings::Instance().Get("PerformanceFile");
    *g_reportDirectory = file ? file : setting ? setting : "./Dovek5Performance";
    UpdateMonitoringSwitch();
}

void PerfStats::SetApiTimingFlag()
{
    g_apiTimingFlag.store(true);
    UpdateMonitoringSwitch();
}

bool PerfStats::ActivateGlobalMonitoring()
{
    if (g_apiTimingFlag.load()) return false;
    g_environmentFlag.store(true);
    UpdateMonitoringSwitch();
    return true;
}

String PerfStats::ReportDirectory()
{
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    return g_reportDirectory ? *g_reportDirectory : String("./Dovek5Performance");
}

void PerfStats::Reset()
{
    FInitialization = 0;
    FDataProcessed = 0;
    FElapsed = 0;
    for (PhaseTimer& t : FTimers)
        t = PhaseTimer();
    for (unsigned i = 0; i < FunctionSlots; ++i) {
        FApiTicks[i] = 0;
        FApiCounts[i] = 0;
    }
    FBigTotal = FBigCount = 0;
    FBigLargest = 0;
    for (uint32_t& b : FVirtualBuckets)
        b = 0;
    FVirtualLargest = FVirtualTotal = 0;
    FVirtualCount = 0;
    for (int i = 0; i < TagCount; ++i)
        FTagTimes[i] = 0;
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    FExpressions.DeleteAll();
    FPending.DeleteAll();
    FNodeTests = StatRow();
}

String PerfStats::SettingsText() const
{
    String text;
    if (const char* v = std::getenv("Dovek5PERFORMANCE"))
        text.AppendFormat("\t- Dovek5PERFORMANCE = %s\n", v);
    if (const char* v = std::getenv("Dovek5PERFORMANCEFILE"))
        text.AppendFormat("\t- Dovek5PERFORMANCEFILE = %s\n", v);
    if (const char* v = std::getenv("Dovek5PERFORMANCETHRESHOLD"))
        text.AppendFormat("\t- Dovek5PERFORMANCETHRESHOLD = %s   ( --> %f seconds )\n", v, Threshold());
    return text;
}

String PerfStats::VersionText() const
{
    return String(FullVersionText());
}

PerfStats* PerfStats::CreateNew(ThreadStats* owner) const
{
    return new PerfStats(owner);
}

void PerfStats::AddTimer(Timer timer, int64_t ticks, uint32_t bytes)
{
    FTimers[timer].ticks += ticks;
    FTimers[timer].bytes += bytes;
    if (FOwner) FOwner->TotalApiTime() += ticks;
}

void PerfStats::AddApiCall(int functionId, int64_t ticks)
{
    if (functionId < FirstFunction || functionId > LastFunction) return;
    FApiTicks[functionId - FirstFunction] += ticks;
    ++FApiCounts[functionId - FirstFunction];
    FElapsed += ticks;
}

uint32_t PerfStats::ApiCalls(int functionId) const
{
    return functionId < FirstFunction || functionId > LastFunction ? 0
                                                                   : FApiCounts[functionId - FirstFunction];
}

int64_t PerfStats::ApiTicks(int functionId) const
{
    return functionId < FirstFunction || functionId > LastFunction ? 0
                                                                   : FApiTicks[functionId - FirstFunction];
}

void PerfStats::RecordHeapRelease(uint64_t bigBlockBytes, uint64_t virtualBytes)
{
    FBigTotal += bigBlockBytes;
    ++FBigCount;
    if (bigBlockBytes > FBigLargest) FBigLargest = bigBlockBytes;
    RecordVirtualAlloc(virtualBytes);
}

bool PerfStats::RecordVirtualAlloc(uint64_t size)
{
    static constexpr uint64_t Limits[] = {10240, 102400, 1048576, 10485760, 104857600};
    unsigned bucket = 0;
    while (bucket < 5 && size >= Limits[bucket])
        ++bucket;
    ++FVirtualBuckets[bucket];
    ++FVirtualCount;
    FVirtualTotal += size;
    if (size > FVirtualLargest) FVirtualLargest = size;
    return true;
}

void PerfStats::AddTagTime(int tag, int64_t ticks)
{
    if (tag >= 0 && tag < TagCount) FTagTimes[tag] += ticks;
}

PerfStats::Expression* PerfStats::FindExpression(const char* text, bool create)
{
    for (DLList::Node* node = FExpressions.Head(); node; node = node->next) {
        auto* e = static_cast<Expression*>(node->item);
        if (e->text == text) return e;
    }
    if (!create) return nullptr;
    auto* e = new Expression;
    e->text = text;
    FExpressions.Append(e);
    return e;
}

void PerfStats::RecordSubexpression(const char* name, int64_t ticks)
{
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    const unsigned thread = CurrentThreadId();
    for (DLList::Node* node = FPending.Head(); node; node = node->next) {
        auto* s = static_cast<Subexpression*>(node->item);
        if (s->thread == thread && s->name == name) {
            s->row.Add(ticks);
            return;
        }
    }
    auto* s = new Subexpression;
    s->name = name;
    s->thread = thread;
    s->row.Add(ticks);
    FPending.Append(s);
}

void PerfStats::RecordExpression(const char* text, int64_t ticks)
{
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    Expression* e = FindExpression(text, true);
    e->row.Add(ticks);
    const unsigned thread = CurrentThreadId();
    FPending.First();
    for (auto* s = static_cast<Subexpression*>(FPending.Current()); s;) {
        if (s->thread != thread) {
            s = static_cast<Subexpression*>(FPending.Next());
            continue;
        }
        Subexpression* child = nullptr;
        for (Subexpression* c = e->children.First(); c; c = e->children.Next())
            if (c->name == s->name) child = c;
        if (!child) {
            child = new Subexpression;
            child->name = s->name;
            e->children.Append(child);
        }
        child->row.Merge(s->row);
        FPending.RemoveCurrent();
        s = static_cast<Subexpression*>(FPending.Next());
    }
}

void PerfStats::AddExpressionNodes(const char* text, int nodes)
{
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    FindExpression(text, true)->nodes += nodes;
}

void PerfStats::AddNodeTest(int64_t ticks)
{
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    FNodeTests.Add(ticks);
}

void PerfStats::Merge(const PerfStats& other)
{
    FInitialization += other.FInitialization;
    FDataProcessed += other.FDataProcessed;
    FElapsed += other.FElapsed;
    for (unsigned i = 0; i < TimerCount; ++i) {
        FTimers[i].ticks += other.FTimers[i].ticks;
        FTimers[i].bytes += other.FTimers[i].bytes;
    }
    for (unsigned i = 0; i < FunctionSlots; ++i) {
        FApiTicks[i] += other.FApiTicks[i];
        FApiCounts[i] += other.FApiCounts[i];
    }
    FBigTotal += other.FBigTotal;
    FBigCount += other.FBigCount;
    if (other.FBigLargest > FBigLargest) FBigLargest = other.FBigLargest;
    for (unsigned i = 0; i < 6; ++i)
        FVirtualBuckets[i] += other.FVirtualBuckets[i];
    FVirtualCount += other.FVirtualCount;
    FVirtualTotal += other.FVirtualTotal;
    if (other.FVirtualLargest > FVirtualLargest) FVirtualLargest = other.FVirtualLargest;
    for (int i = 0; i < TagCount; ++i)
        FTagTimes[i] += other.FTagTimes[i];
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    for (const DLList::Node* node = other.FExpressions.Head(); node; node = node->next) {
        const auto* source = static_cast<const Expression*>(node->item);
        Expression* target = FindExpression(source->text.Text(), true);
        target->row.Merge(source->row);
        target->nodes += source->nodes;
        for (const DLList::Node* c = source->children.Head(); c; c = c->next) {
            const auto* sub = static_cast<const Subexpression*>(c->item);
            Subexpression* into = nullptr;
            for (Subexpression* t = target->children.First(); t; t = target->children.Next())
                if (t->name == sub->name) into = t;
            if (!into) {
                into = new Subexpression;
                into->name = sub->name;
                target->children.Append(into);
            }
            into->row.Merge(sub->row);
        }
    }
    FNodeTests.Merge(other.FNodeTests);
}

String PerfStats::Report() const
{
    const int64_t threadTotal = FOwner ? FOwner->TotalApiTime() : 0;
    const double threshold = Threshold();
    const char* filtered = threshold != 0 ? " (filtered by threshold)" : "";
    String out;

    out += "\n\nGLOBAL DATA\n";
    out += Dashes();
    out += String::Format("%50.50s:   ", "Elapsed Dovek5 time") + FormatDuration(FElapsed) + String("\n");
    out += String::Format("%50.50s:   ", "Data processed") + SizeText(FDataProcessed) + String("\n");

    out += "\n\nAPI\n";
    out += Dashes();
    int64_t grand = 0;
    for (unsigned i = 0; i < FunctionSlots; ++i)
        grand += FApiTicks[i];
    for (unsigned i = 0; i < FunctionSlots; ++i) {
        if (!FApiCounts[i] && FApiTicks[i] <= 0) continue;
        out.AppendFormat("%50.50s    ", Api().Function(int(i) + FirstFunction).name);
        out += FormatDuration(FApiTicks[i]);
        out.AppendFormat("%8u", FApiCounts[i]);
        if (grand > 0) {
            out += "  ";
            out += PercentBar(FApiTicks[i] * 100 / grand, 30);
        }
        out += '\n';
    }
    out += '\n';
    out += String::Format("%50.50s    ", "Total API") + FormatDuration(grand) + String("\n");

    Api().EmptyCall();
    TimedInterval overhead;
    for (int i = 0; i < 5; ++i)
        Api().EmptyCall();
    out += '\n';
    out += String::Format("%50.50s    ", "Additional call overhead") +
           FormatDuration(overhead.Elapsed() / 5) + String("\n");

    out += "\n\nFUNCTION TIMERS\n";
    out += Dashes();
    auto timerLine = [&](unsigned i) {
        const PhaseTimer& t = FTimers[i];
        out += String::Format("%50.50s:   ", TimerRows[i].label) + FormatDuration(t.ticks);
        if (!TimerRows[i].bytes) {
            out += '\n';
            return;
        }
        out.AppendFormat("  %5.1f %%", threadTotal > 0 ? double(t.ticks) * 100.0 / double(threadTotal) : 0.0);
        out.AppendFormat(" %8ld KB/s  (sz ", Throughput(t.bytes, t.ticks));
        out += SizeText(t.bytes);
        out += ")\n";
    };
    for (unsigned i = 0; i <= CodeAnalysisAdvice; ++i)
        timerLine(i);
    static constexpr const char* VirtualLabels[] = {"VirtualAlloc 0 - 10 KB",     "VirtualAlloc 10 - 100 KB",
                                                    "VirtualAlloc 100 KB - 1 MB", "VirtualAlloc 1 - 10 MB",
                                                    "VirtualAlloc 10 - 100 MB",   "VirtualAlloc > 100 MB"};
    for (unsigned i = 0; i < 6; ++i)
        out += CountLine(VirtualLabels[i], FVirtualBuckets[i]);
    out += CountLine("VirtualAlloc count", FVirtualCount);
    out += String::Format("%50.50s:   ", "Largest VirtualAlloc") + SizeText(FVirtualLargest) + String("\n");
    if (FVirtualCount)
        out += String::Format("%50.50s:   ", "Average VirtualAlloc") +
               SizeText(FVirtualTotal / FVirtualCount) + String("\n");
    timerLine(CodeAnalysisSerializationWait);
    timerLine(CodeAnalysisLegacy);
    out.AppendFormat("%50.50s:  %s\n", "Code Analysis - Xpath", "see XPath counter");
    out += String::Format("%50.50s:   ", "Dovek5 initialization") + FormatDuration(FInitialization) +
           String("\n");
    out += String::Format("%50.50s:   ", "4KB+ malloc") + SizeText(FBigTotal) + String("\n");
    out += CountLine("4KB+ malloc count", FBigCount);
    out += String::Format("%50.50s:   ", "Largest 4KB+ malloc") + SizeText(FBigLargest) + String("\n");
    if (FBigCount)
        out += String::Format("%50.50s:   ", "Average 4KB+ malloc") + SizeText(FBigTotal / FBigCount) +
               String("\n");

    out.AppendFormat("\nXPATH TAGGED EXPRESSIONS%s\n", filtered);
    out += Dashes();
    out += "\ntag        time\n";
    int64_t tagTotal = 0;
    for (int i = 0; i < TagCount; ++i)
        tagTotal += FTagTimes[i];
    for (int i = 0; i < TagCount; ++i) {
        const int64_t t = FTagTimes[i];
        if (t <= 0 || Seconds(t) < threshold) continue;
        out.AppendFormat("\n%4d   ", i);
        out += FormatDuration(t);
        if (tagTotal > 0) {
            out += "   ";
            out += PercentBar(t * 100 / tagTotal, 85);
        }
    }
    out += "\n\nTOTAL  ";
    out += FormatDuration(tagTotal);
    out += "\n\n";

    out.AppendFormat("\nXPATH API%s\n", filtered);
    out += Dashes();
    out += "                                             (calls include both successful and unsuccessful "
           "attempts)\n";
    CriticalSectionGuard guard(GlobalLock(GlobalLockId::Timings));
    int64_t largestPerNode = 0;
    for (const DLList::Node* node = FExpressions.Head(); node; node = node->next) {
        const auto* e = static_cast<const Expression*>(node->item);
        if (e->nodes > 0 && e->row.total / e->nodes > largestPerNode)
            largestPerNode = e->row.total / e->nodes;
    }
    static constexpr const char* Columns = "\n                                                    calls     "
                                           "total   average       min       max\n";
    StatRow totals;
    for (const DLList::Node* node = FExpressions.Head(); node; node = node->next) {
        const auto* e = static_cast<const Expression*>(node->item);
        totals.Merge(e->row);
        if (e->row.total <= 0 || Seconds(e->row.total) < threshold) continue;
        out += Columns;
        out += e->text.TrimmedLeft(" \t\r\n");
        out += "\n   ";
        out += e->row.Text("");
        const int64_t perNode = e->nodes > 0 ? e->row.total / e->nodes : 0;
        out.AppendFormat("   - %-60.60s    ",
                         String::Format("Time per processed Element Node (%d nodes)", e->nodes).Text());
        out += FormatDuration(perNode);
        out += '\n';
        if (largestPerNode > 0) {
            String bar = PercentBar(perNode * 100 / largestPerNode, 100);
            bar.TranslateCharsInPlace("*.");
            out += bar;
            out += '\n';
        }
        for (const DLList::Node* c = e->children.Head(); c; c = c->next) {
            const auto* sub = static_cast<const Subexpression*>(c->item);
            out += "   - ";
            out += sub->name;
            out += "\n   ";
            out += sub->row.Text("subexpression");
            if (e->row.total > 0) out += PercentBar(sub->row.total * 100 / e->row.total, 100);
            out += '\n';
        }
    }
    out += FNodeTests.Text("Total Node Tests");
    out += '\n';
    out += Columns;
    out += "   ";
    out += totals.Text("TOTALS");
    return out;
}

} // namespace dovek5
