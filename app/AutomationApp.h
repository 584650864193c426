#pragma once
// The automation object other programs drive the running program through: one per client, all of
// them over the one application object of the process. Offered on the session bus when the program
// is started with "-Embedding".

#include "platform/com/AutoObject.h"
#include "platform/com/Variant.h"

#include <QString>

#include <cstdint>

struct IApp : virtual IDispatch {
    ZMR_INTERFACE("{AB4AE7CF-6E12-4EFA-8AFB-69197304DFA2}")
    virtual HRESULT Hello() = 0;
    virtual HRESULT Get_Application(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_System(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_REManager(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_Visible(VARIANT_BOOL& value) = 0;
    virtual HRESULT Set_Visible(VARIANT_BOOL value) = 0;
    virtual HRESULT Get_ActiveModel(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_ActiveWorspace(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_ApplicationConfig(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_WindowManager(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_MaxWorkspaceHeight(std::int32_t& value) = 0;
    virtual HRESULT Get_MaxWorkSpaceWidth(std::int32_t& value) = 0;
    virtual HRESULT Get_WinUserName(QString& value) = 0;
    virtual HRESULT Get_Models(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_Projects(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT Get_Galleries(com::Ptr<IDispatch>& value) = 0;
    virtual HRESULT ConvertMMToPixelsX(std::int32_t value, std::int32_t& result) = 0;
    virtual HRESULT ConvertMMToPixelsY(std::int32_t value, std::int32_t& result) = 0;
    virtual HRESULT GetConfig(const QString& configName, com::Ptr<IDispatch>& result) = 0;
    virtual HRESULT GetSelectedOTPFolder(const QString& modelDefId, com::Ptr<IDispatch>& result) = 0;
    virtual HRESULT NewModel(std::int32_t objectType, IDispatch* modelDef, VARIANT_BOOL temporary,
                             VARIANT_BOOL initialize, com::Ptr<IDispatch>& result) = 0;
    virtual HRESULT OpenModelFromFile(const QString& fileName, com::Ptr<IDispatch>& result) = 0;
    virtual HRESULT SaveModelToFile(IDispatch* model, const QString& fileName, VARIANT_BOOL& result) = 0;
};

class TApp : public com::AutoObject, public IApp {
public:
    void Initialize() override;

    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    HRESULT Hello() override;
    HRESULT Get_Application(com::Ptr<IDispatch>& value) override;
    HRESULT Get_System(com::Ptr<IDispatch>& value) override;
    HRESULT Get_REManager(com::Ptr<IDispatch>& value) override;
    HRESULT Get_Visible(VARIANT_BOOL& value) override;
    HRESULT Set_Visible(VARIANT_BOOL value) override;
    HRESULT Get_ActiveModel(com::Ptr<IDispatch>& value) override;
    HRESULT Get_ActiveWorspace(com::Ptr<IDispatch>& value) override;
    HRESULT Get_ApplicationConfig(com::Ptr<IDispatch>& value) override;
    HRESULT Get_WindowManager(com::Ptr<IDispatch>& value) override;
    HRESULT Get_MaxWorkspaceHeight(std::int32_t& value) override;
    HRESULT Get_MaxWorkSpaceWidth(std::int32_t& value) override;
    HRESULT Get_WinUserName(QString& value) override;
    HRESULT Get_Models(com::Ptr<IDispatch>& value) override;
    HRESULT Get_Projects(com::Ptr<IDispatch>& value) override;
    HRESULT Get_Galleries(com::Ptr<IDispatch>& value) override;
    HRESULT ConvertMMToPixelsX(std::int32_t value, std::int32_t& result) override;
    HRESULT ConvertMMToPixelsY(std::int32_t value, std::int32_t& result) override;
    HRESULT GetConfig(const QString& configName, com::Ptr<IDispatch>& result) override;
    HRESULT GetSelectedOTPFolder(const QString& modelDefId, com::Ptr<IDispatch>& result) override;
    HRESULT NewModel(std::int32_t objectType, IDispatch* modelDef, VARIANT_BOOL temporary,
                     VARIANT_BOOL initialize, com::Ptr<IDispatch>& result) override;
    HRESULT OpenModelFromFile(const QString& fileName, com::Ptr<IDispatch>& result) override;
    HRESULT SaveModelToFile(IDispatch* model, const QString& fileName, VARIANT_BOOL& result) override;

    // The text of the last failure of an operation.
    QString LastError() const { return FLastError; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    template <class Fn> HRESULT Safe(Fn&& fn);

    com::Ptr<IDispatch> System;
    QString FLastError;
};

// Bus name, object path and the class identity of the automation object.
inline constexpr char kAutomationServiceName[] = "org.zmr.ZMR";
inline constexpr char kAutomationObjectPath[] = "/App";
inline constexpr GUID kAppClassId = com::Guid("{5E7C2C8C-4299-4C40-8417-7BD6D184B639}");
inline constexpr GUID kZmrLibraryId = com::Guid("{6CF3700F-4D74-4BD2-983F-A99118E23556}");

// Lets the session bus start the program for a client that asks for the automation object: the
// activation file in the user's data folder, rewritten only when it changed. False when it cannot
// be written.
bool RegisterAutomationClass();

// Runs the program as an automation server on the session bus until its last client has gone.
// The exit code: 0, or 1 when the bus or the name cannot be had (the reason goes to stderr).
int RunAutomationServer();
