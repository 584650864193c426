#pragma once
// A tree-layout engine for tests: the i-th entity it is given goes to (1000 i, Top); it counts the
// relations it is given. TRowLayoutHook installs it for one test and puts the previous engine back.

#include "core/QuilInterfaceList.h"
#include "model/workspace/AutoLayoutIntf.h"

#include <QStringList>

namespace testsupport {

class TRowLayoutEngine : public com::Object<IAutoLayoutEngine> {
public:
    class TItem : public com::Object<IAutoLayoutItem> {
    public:
        TItem(QString id, std::int32_t left, std::int32_t top) : FId(std::move(id)), FLeft(left), FTop(top) {}
        void GetId(QString& id) override { id = FId; }
        std::int32_t GetLeft() override { return FLeft; }
        std::int32_t GetTop() override { return FTop; }
        std::int32_t GetWidth() override { return 0; }
        std::int32_t GetHeight() override { return 0; }

    private:
        QString FId;
        std::int32_t FLeft;
        std::int32_t FTop;
    };
    static inline int Top = 0;
    static inline int Relations = 0;
    void AddEntity(const QString& id, std::int32_t, std::int32_t) override { FIds << id; }
    void AddRelation(const QString&, const QString&) override { ++Relations; }
    void Clear() override {}
    bool Execute() override { return true; }
    void SetArea(const TAutoLayoutRect&) override {}
    com::Ptr<IInterfaceList> GetResults() override
    {
        com::Ptr<IInterfaceList> list(Create<TQuilInterfaceList>().get());
        for (int i = 0; i < FIds.size(); ++i)
            list->Add(static_cast<IAutoLayoutItem*>(new TItem(FIds[i], 1000 * i, Top)));
        return list;
    }
    void SetSpacing(std::int32_t) override {}

private:
    QStringList FIds;
};

struct TRowLayoutHook {
    decltype(TAutoLayoutServices::CreateTreeEngine) Saved = AutoLayoutServices().CreateTreeEngine;
    explicit TRowLayoutHook(int top)
    {
        TRowLayoutEngine::Top = top;
        AutoLayoutServices().CreateTreeEngine = [] { return com::Ptr<IAutoLayoutEngine>(new TRowLayoutEngine); };
    }
    ~TRowLayoutHook() { AutoLayoutServices().CreateTreeEngine = Saved; }
};

} // namespace testsupport
