#pragma once
// The base of toolbar items and the order of a toolbar. An item holds its control (a button, a
// combo box...), the data it was made with (for a button, its action) and its position; the toolbar
// makes each item through its class and sorts its items by id, then by name in natural order.

#include "platform/com/Object.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QObject;

struct IZMRToolbarItem : virtual IUnknown {
    ZMR_INTERFACE("{8C1D5B0E-2F7A-4C39-9E61-3B5A7D2F4E10}")
    virtual QWidget* GetControl() = 0;
    // The control's object name.
    virtual QByteArray GetName() = 0;
    virtual std::uint8_t GetFlag() = 0;
    virtual int GetDefaultPosition() = 0;
    virtual void Assign(QObject* data, int position) = 0;
    virtual void ResetToDefault() = 0;
    virtual int GetKind() = 0;
    virtual void UpdateControl() = 0;
    virtual void BeforeShow() = 0;
    virtual void AfterShow() = 0;
    virtual int GetPosition() = 0;
    virtual void SetPosition(int position) = 0;
    virtual int GetId() = 0;
    virtual void SetId(int id) = 0;
};

// Items are made through CreateToolBarItem, which runs Construct once the object is whole, so that
// the item class's own CreateControl and SetData take part.
class TQuilToolBarItem : public com::Object<IZMRToolbarItem> {
public:
    TQuilToolBarItem() = default;
    ~TQuilToolBarItem() override;

    // Without a control, CreateControl (toolbar, name) makes it; then the default position and
    // data are taken and SetData (default data) runs.
    void Construct(QObject* defaultData, const QByteArray& name, std::uint8_t flag, int id, QWidget* toolbar,
                   int defaultPosition, QWidget* control);

    QWidget* GetControl() override { return FControl; }
    QByteArray GetName() override;
    std::uint8_t GetFlag() override { return FFlag; }
    int GetDefaultPosition() override { return FDefaultPosition; }
    void Assign(QObject* data, int position) override;
    void ResetToDefault() override;
    int GetKind() override { return 0; }
    void UpdateControl() override;
    void BeforeShow() override {}
    void AfterShow() override {}
    int GetPosition() override { return FPosition; }
    void SetPosition(int position) override { FPosition = position; }
    int GetId() override { return FId; }
    void SetId(int id) override { FId = id; }

    QObject* DefaultData() const { return FDefaultData; }
    // The name the toolbar sorts by: GetName, else the object name of the control's action.
    QByteArray SortName();

protected:
    virtual void SetData(QObject* data) {}
    virtual QWidget* CreateControl(QWidget* toolbar, const QByteArray& name) { return nullptr; }
    // Hides the control, takes it from its parent and frees it once the event loop comes back to
    // it, since it may be the sender of the event being handled.
    virtual void DestroyControl();

private:
    int FId = 0;
    std::uint8_t FFlag = 0;
    int FDefaultPosition = 0;
    // Owned by its parent widget; gone when the toolbar or window was destroyed first.
    QPointer<QWidget> FControl;
    QPointer<QObject> FDefaultData;
    int FPosition = 0;
};

template <class T>
com::Ptr<T> CreateToolBarItem(QObject* defaultData, const QByteArray& name, std::uint8_t flag, int id,
                              QWidget* toolbar, int defaultPosition, QWidget* control = nullptr)
{
    com::Ptr<T> item(new T);
    item->Construct(defaultData, name, flag, id, toolbar, defaultPosition, control);
    return item;
}

// -1 when a comes first, 1 when b does, 0 when the toolbar sees no difference.
int CompareToolBarItems(TQuilToolBarItem* a, TQuilToolBarItem* b);
