#include "model/HistoryServices.h"

THistoryServices& HistoryServices()
{
    static THistoryServices services;
    return services;
}
