#include "core/QuilException.h"
#include "core/QuilInterfacedObject.h"

#include <gtest/gtest.h>

namespace {

// Takes and drops a reference while it is being built.
class SelfReferencing : public TQuilInterfacedObject {
public:
    SelfReferencing()
    {
        com::Ptr<IQuilIdentity> me(this);
        seenId = me->GetId();
    }
    GUID seenId;
};

class Uncounted : public TQuilInterfacedObject {
public:
    Uncounted() { FNoRefCount = true; }
};

} // namespace

TEST(QuilInterfacedObject, UnreferencedObjectCanBeFreed)
{
    TQuilInterfacedObject* o = New<TQuilInterfacedObject>();
    EXPECT_EQ(o->RefCount(), 0);
    EXPECT_NO_THROW(o->Free());
}

TEST(QuilInterfacedObject, ReferenceInsideConstructorDoesNotFreeIt)
{
    com::Ptr<SelfReferencing> o = Create<SelfReferencing>();
    EXPECT_EQ(o->seenId, o->GetId());
    EXPECT_EQ(o->RefCount(), 1);
}

TEST(QuilInterfacedObject, UncountedObjectIgnoresCounting)
{
    Uncounted* o = New<Uncounted>();
    EXPECT_EQ(o->AddRef(), -1);
    EXPECT_EQ(o->Release(), -1);
    EXPECT_EQ(o->Release(), -1);
    {
        com::Ptr<IQuilIdentity> ref(o);
    }
    EXPECT_NO_THROW(o->Free());
}

TEST(QuilInterfacedObject, FreeingReferencedObjectRaisesAndKeepsIt)
{
    com::Ptr<TQuilInterfacedObject> held = Create<TQuilInterfacedObject>();
    try {
        held->Free();
        FAIL() << "no exception";
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("TQuilInterfacedObject RefCount = 1"));
        EXPECT_EQ(e.Code, 1001);
        EXPECT_EQ(e.Level, 6);
    }
    EXPECT_EQ(held->RefCount(), 1);
}

TEST(QuilInterfacedObject, IdentitiesDifferButSetIdCanShareThem)
{
    auto a = Create<TQuilInterfacedObject>();
    auto b = Create<TQuilInterfacedObject>();
    EXPECT_NE(a->GetId(), b->GetId());
    b->SetId(a->GetId());
    EXPECT_EQ(a->GetId(), b->GetId());
    b->SetId(QUuid());
    EXPECT_TRUE(b->GetId().isNull());
}

TEST(QuilInterfacedObject, QueryInterface)
{
    auto o = Create<_TBaseIdOnly>();
    EXPECT_TRUE(com::Query<_IBaseIdOnly>(o));
    EXPECT_TRUE(com::Query<IQuilIdentity>(o));
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(o->QueryInterface(IID_OF(INamedObject), &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // Both interfaces lead to one identity.
    EXPECT_EQ(com::Identity(com::Query<_IBaseIdOnly>(o).get()), com::Identity(com::Query<IQuilIdentity>(o).get()));
}

TEST(NamedObject, UpperNameFoldsOnlyAToZ)
{
    auto n = Create<TNamedObject>();
    n->SetName(QStringLiteral("Stra\u00dfe"));
    EXPECT_EQ(n->GetName(), QStringLiteral("Stra\u00dfe"));
    EXPECT_EQ(n->GetUpperName(), QStringLiteral("STRA\u00dfE"));
    n->SetName(QString());
    EXPECT_TRUE(n->GetName().isEmpty());
    EXPECT_TRUE(n->GetUpperName().isEmpty());
    auto m = Create<TNamedObject>();
    EXPECT_GT(m->Serial(), n->Serial());
}
