#include "model/report/ReportIntf.h"

TReportServices& ReportServices()
{
    static TReportServices services;
    return services;
}
