#include "model/ModelBaseServices.h"

TModelBaseServices& ModelBaseServices()
{
    static TModelBaseServices services;
    return services;
}
