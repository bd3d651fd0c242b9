#pragma once
// The checks of the fuzz targets: a broken one names itself before the fuzzer takes the input as
// a crash.

#include <cstdio>
#include <cstdlib>

#define require(condition)                                                               \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
