#pragma once
// Raised when the user declines to open a model file saved by a newer program. Every operation that
// opens models catches it and ends silently, without a message.

#include "platform/com/Com.h"
#include "platform/rtl/Exception.h"

class EAbortLoadingModel : public rtl::Exception {
public:
    // The id of the model whose loading was declined; the null GUID when the file does not tell it.
    explicit EAbortLoadingModel(const GUID& modelId)
        : rtl::Exception(QStringLiteral("Loading of the model was cancelled")), ModelId(modelId)
    {
    }
    const char* ClassName() const override { return "EAbortLoadingModel"; }

    GUID ModelId;
};
