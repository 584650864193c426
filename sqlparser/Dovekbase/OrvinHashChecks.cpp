// The "Testing hash tables" group of the ORVIN suite, with the list checks.

#include "sqlparser/Dovekbase/AssocArray.h"
#include "sqlparser/Dovekbase/Hashtab.h"
#include "sqlparser/Dovekbase/OrvinChecks.h"
#include "sqlparser/Dovekbase/SLList.h"

namespace dovek5 {

namespace {

// A record keyed by ten times its number.
class OrvinNumberRecord : public IntKeyedItem {
public:
    OrvinNumberRecord(const char* name, int number) : name(name), number(number) {}
    long long IntKey() const override { return 10LL * number; }
    String name;
    int number;
};

unsigned CountRemaining(Hashtab& table)
{
    unsigned n = 0;
    while (table.Next())
        ++n;
    return n;
}

} // namespace

void OrvinSelfTest::HashTableChecks()
{
    Heading("class Hashtab");
    {
        Hashtab table(97, true);
        ORV_CHECK(table.Count() == 0);
        table.Add(new String("hello"));
        table.Add(new String("world"));
        ORV_CHECK(table.Count() == 2);
        for (int i = 0; i < 20; ++i)
            table.Add(new String(i));
        ORV_CHECK(table.Count() == 22);
        for (const char* key : {"2", "12"}) {
            const KeyedItem* found = table.Find(key);
            ORV_CHECK(found && *static_cast<const String*>(found) == key);
        }
        ORV_CHECK(table.Find("505") == nullptr);

        table.First();
        for (int i = 0; i < 6; ++i)
            table.Next();
        Hashtab copy(table);
        Hashtab assigned(3);
        assigned = table;
        const unsigned left = CountRemaining(copy);
        ORV_CHECK(left == CountRemaining(assigned) && left == CountRemaining(table) && left == 22 - 7);

        table.DeleteAll();
        for (int i = 0; i < 500; ++i)
            table.Add(new String(i));
        ORV_CHECK(table.Count() == 500);
        unsigned visited = table.First() ? 1 : 0;
        visited += CountRemaining(table);
        ORV_CHECK(visited == 500);
        ORV_CHECK(table.Find("123") != nullptr && table.Find("555") == nullptr);
    }
    Heading("class IntHashtab");
    {
        IntHashtab table(97, true);
        table.Add(new OrvinNumberRecord("hello", 1));
        table.Add(new OrvinNumberRecord("world", 2));
        ORV_CHECK(table.Count() == 2);
        for (int i = 0; i < 20; ++i)
            table.Add(new OrvinNumberRecord("n", i));
        ORV_CHECK(table.Count() == 22);
        const auto* two = static_cast<OrvinNumberRecord*>(table.Find(20));
        const auto* twelve = static_cast<OrvinNumberRecord*>(table.Find(120));
        ORV_CHECK(two && two->number == 2 && twelve && twelve->number == 12);
    }
    Heading("class AssocArray");
    {
        AssocArray array;
        ORV_CHECK(array.Count() == 0);
        String hello("hello"), world("world");
        array.Add(&hello, 1001);
        array.Add(&world, 1002);
        ORV_CHECK(array.Count() == 2);
        String numbers[501];
        for (unsigned i = 1; i <= 20; ++i) {
            numbers[i] = String(i);
            array.Add(&numbers[i], i);
        }
        ORV_CHECK(array.Count() == 22);
        ORV_CHECK(array.Find(2) && *array.Find(2) == "2" && array.Find(12) && *array.Find(12) == "12");
        ORV_CHECK(array.Find(99) == nullptr);
        ORV_CHECK(array.Remove(12) && array.Find(12) == nullptr);
        array.DeleteAll();
        for (unsigned i = 1; i <= 500; ++i) {
            numbers[i] = String(i);
            array.Add(&numbers[i], i);
        }
        unsigned visited = 0;
        for (unsigned key = array.First(); key; key = array.Next())
            ++visited;
        ORV_CHECK(visited == 500);
        ORV_CHECK(array.Find(123) && *array.Find(123) == "123" && array.Find(999) == nullptr);
    }
    Heading("class IntPtrHashMultiset");
    {
        IntPtrHashMultiset set(97);
        set.Add(1);
        set.Add(2);
        for (intptr_t i = 0; i < 20; ++i)
            set.Add(i);
        ORV_CHECK(set.Count() == 22);
        for (intptr_t v : {1, 2}) {
            ORV_CHECK(set.Find(v) == v);
            ORV_CHECK(set.FindNext() == v);
            ORV_CHECK(set.FindNext() == 0);
        }
        ORV_CHECK(set.Find(30) == 0);
    }
    Heading("class SLList");
    {
        SLList list;
        ORV_CHECK(list.Count() == 0);
        list.Append(new String("hello"));
        list.Append(new String("world"));
        ORV_CHECK(list.Count() == 2);
        for (int i = 0; i < 20; ++i)
            list.Append(new String(i));
        ORV_CHECK(list.Count() == 22);
        list.DeleteAll();
        ORV_CHECK(list.Count() == 0);
    }
    Heading("class DLList -      TO DO");
}

} // namespace dovek5
