#include "model/ModelServices.h"

TModelServices& ModelServices()
{
    static TModelServices services;
    return services;
}
