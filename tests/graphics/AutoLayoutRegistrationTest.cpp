#include "graphics/layout/AutoLayoutRegistration.h"

#include <gtest/gtest.h>

TEST(AutoLayoutRegistration, CanRunTwice)
{
    RegisterAutoLayoutEngines();
    RegisterAutoLayoutEngines();
}
