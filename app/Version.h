#pragma once

#include <QString>

// The program's version text: four dotted numbers ("0.1.0.0").
QString ZmrVersion();
