#pragma once
// A user interface that answers every question with its default button, so no test waits for a user.

#include "platform/rtl/UiPort.h"

namespace testsupport {

class SilentUi : public rtl::UiPort {
public:
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        return rtl::DefaultAnswer(request.buttons);
    }
};

} // namespace testsupport
