#include "app/QuilToolBarItem.h"

#include "core/CompareLogical.h"
#include "platform/rtl/CodePage.h"

#include <QCoreApplication>
#include <QToolButton>

void TQuilToolBarItem::Construct(QObject* defaultData, const QByteArray& name, std::uint8_t flag, int id,
                                 QWidget* toolbar, int defaultPosition, QWidget* control)
{
    FControl = control;
    FId = id;
    if (!control) FControl = CreateControl(toolbar, name);
    FDefaultPosition = defaultPosition;
    FFlag = flag;
    FPosition = defaultPosition;
    FDefaultData = defaultData;
    SetData(defaultData);
}

TQuilToolBarItem::~TQuilToolBarItem()
{
    // A control that went with its window is left alone; without an application there is no event
    // loop left to free it.
    if (FControl && QCoreApplication::instance()) DestroyControl();
}

QByteArray TQuilToolBarItem::GetName()
{
    return FControl ? rtl::ToAnsi(FControl->objectName()) : QByteArray();
}

void TQuilToolBarItem::Assign(QObject* data, int position)
{
    SetData(data);
    FPosition = position;
}

void TQuilToolBarItem::ResetToDefault()
{
    SetData(FDefaultData);
    FPosition = FDefaultPosition;
}

void TQuilToolBarItem::UpdateControl()
{
    if (FControl) FControl->update();
}

void TQuilToolBarItem::DestroyControl()
{
    if (!FControl) return;
    FControl->hide();
    FControl->setParent(nullptr);
    FControl->deleteLater();
    FControl = nullptr;
}

QByteArray TQuilToolBarItem::SortName()
{
    const QByteArray name = GetName();
    if (!name.isEmpty()) return name;
    if (auto* button = qobject_cast<QToolButton*>(FControl.data()))
        if (QAction* action = button->defaultAction()) return rtl::ToAnsi(action->objectName());
    return name;
}

int CompareToolBarItems(TQuilToolBarItem* a, TQuilToolBarItem* b)
{
    if (a->GetId() > b->GetId()) return 1;
    if (a->GetId() < b->GetId()) return -1;
    return CompareLogical(rtl::FromAnsi(a->SortName()), rtl::FromAnsi(b->SortName()));
}
