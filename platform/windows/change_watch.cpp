#include "platform/change_watch.h"
