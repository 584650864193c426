#include "model/persistence/ModelFileServices.h"

TModelFileServices& ModelFileServices()
{
    static TModelFileServices services;
    return services;
}
