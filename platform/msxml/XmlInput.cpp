#include "platform/msxml/XmlInput.h"
