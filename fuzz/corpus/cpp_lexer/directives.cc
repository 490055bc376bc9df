#include <a"b>
#include "a.h"
#if a<b
#error don't
#pragma once