/* The floor of a safe save: the given bytes into a new file beside the target, flushed to
   disk, renamed over the target, and the rename made durable; nothing else. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 on success, else the errno of the step that failed. */
int c_boden_schreiben(const char* ordner, const char* ziel, const char* daten, size_t laenge);

#ifdef __cplusplus
}
#endif
