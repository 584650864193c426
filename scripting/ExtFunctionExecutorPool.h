#pragma once
// Hands the external sources of package-defined members their executors: the sources ask for an
// IExtFunctionExecutor per member call; this pool answers with the script engine manager's
// external-function executors and gives them back to the manager's pool afterwards.

#include "scripting/QuilAOExternalSource.h"

class TExtFunctionExecutorPool : public com::Object<IExtFunctionExecutorPool> {
public:
    com::Ptr<IExtFunctionExecutor> GetExtFunctionExecutor(const QString& className,
                                                          const QByteArray& memberName, IUnknown* context,
                                                          bool accessor, std::int32_t level,
                                                          const QByteArray& functionName,
                                                          const QByteArray& scriptName) override;
    void ReturnExecutor(IExtFunctionExecutor* executor) override;
};

// Makes the sources use the script engine manager (at start-up, after the manager), and stops it.
void InstallExtFunctionExecutorPool();
void UninstallExtFunctionExecutorPool();
