#pragma once

// FST has the SDK's two headers in one.
#include "aeffect.h"
