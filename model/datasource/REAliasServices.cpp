#include "model/datasource/REAliasServices.h"

TREAliasServices& REAliasServices()
{
    static TREAliasServices services;
    return services;
}
