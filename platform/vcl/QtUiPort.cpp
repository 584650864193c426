#include "platform/vcl/QtUiPort.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace vcl {

namespace {

struct ButtonMap {
    rtl::MsgDlgBtn button;
    QMessageBox::StandardButton qt;
};

constexpr ButtonMap kButtons[] = {
    {rtl::mbYes, QMessageBox::Yes},         {rtl::mbNo, QMessageBox::No},
    {rtl::mbOK, QMessageBox::Ok},           {rtl::mbCancel, QMessageBox::Cancel},
    {rtl::mbAbort, QMessageBox::Abort},     {rtl::mbRetry, QMessageBox::Retry},
    {rtl::mbIgnore, QMessageBox::Ignore},   {rtl::mbAll, QMessageBox::YesToAll},
    {rtl::mbNoToAll, QMessageBox::NoToAll}, {rtl::mbYesToAll, QMessageBox::YesToAll},
    {rtl::mbHelp, QMessageBox::Help},
};

QMessageBox::Icon IconOf(rtl::MsgDlgType type)
{
    switch (type) {
    case rtl::MsgDlgType::Warning: return QMessageBox::Warning;
    case rtl::MsgDlgType::Error: return QMessageBox::Critical;
    case rtl::MsgDlgType::Information: return QMessageBox::Information;
    case rtl::MsgDlgType::Confirmation: return QMessageBox::Question;
    case rtl::MsgDlgType::Custom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QString TitleOf(rtl::MsgDlgType type)
{
    switch (type) {
    case rtl::MsgDlgType::Warning: return QStringLiteral("Warning");
    case rtl::MsgDlgType::Error: return QStringLiteral("Error");
    case rtl::MsgDlgType::Information: return QStringLiteral("Information");
    case rtl::MsgDlgType::Confirmation: return QStringLiteral("Confirm");
    case rtl::MsgDlgType::Custom: break;
    }
    return QApplication::applicationName();
}

} // namespace

int QtUiPort::MessageDlg(const rtl::MessageRequest& request)
{
    QMessageBox box(IconOf(request.type), TitleOf(request.type), request.text);
    std::vector<std::pair<QAbstractButton*, rtl::MsgDlgBtn>> made;
    for (const ButtonMap& b : kButtons) {
        if (!(request.buttons & b.button)) continue;
        // "All" has no standard button of its own.
        QAbstractButton* button = b.button == rtl::mbAll
                                      ? box.addButton(QStringLiteral("&All"), QMessageBox::AcceptRole)
                                      : box.addButton(b.qt);
        made.emplace_back(button, b.button);
    }
    if (made.empty()) made.emplace_back(box.addButton(QMessageBox::Ok), rtl::mbOK);
    box.exec();
    for (const auto& [button, id] : made)
        if (box.clickedButton() == button) return rtl::ButtonResult(id);
    return (request.buttons & rtl::mbCancel) ? rtl::mrCancel : rtl::mrNone;
}

} // namespace vcl
