#pragma once
// The global object: the settings store over the XML files of the installation's Configs folder.

#include "app/config/ConfigStore.h"

#include <memory>

class TGlobal {
public:
    // A store over an XML driver on the expanded "[CURRENTUSERZMRAPPLICATIONDATA]
    // [INSTALLATIONNUMBERDIR]Configs/" with the default file names, and the alias "Root" for the
    // root key of the Machine target. Made after the current installation is known, since the
    // folder depends on it.
    TGlobal();
    ~TGlobal();
    TGlobal(const TGlobal&) = delete;
    TGlobal& operator=(const TGlobal&) = delete;

    TConfigStore& Config() { return *FConfig; }

private:
    std::unique_ptr<TConfigStore> FConfig;
};

// Set by CreateGlobalObject during start-up, cleared by FreeGlobalObject.
extern TGlobal* GlobalObject;
void CreateGlobalObject();
void FreeGlobalObject();
