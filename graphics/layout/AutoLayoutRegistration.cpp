#include "graphics/layout/AutoLayoutRegistration.h"

void RegisterAutoLayoutEngines() {}
