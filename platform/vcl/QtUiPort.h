#pragma once
// The GUI's answer to the program's questions: Qt message boxes.

#include "platform/rtl/UiPort.h"

namespace vcl {

class QtUiPort : public rtl::UiPort {
public:
    int MessageDlg(const rtl::MessageRequest& request) override;
};

} // namespace vcl
