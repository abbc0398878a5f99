#pragma once
// The C runtime's <stdio.h>, and beside it fmemopen, which POSIX has and Windows lacks: the
// packer reads a file it holds in memory through the same stream reader as a file on disk.

#include_next <stdio.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// A stream that reads the size bytes at buffer. Only reading is offered ("r", "rb"); the bytes
// are copied, so later changes to buffer do not show. Null with errno set on failure.
FILE* fmemopen(void* buffer, size_t size, const char* mode);

#ifdef __cplusplus
}
#endif
