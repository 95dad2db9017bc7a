/* What every example needs: the argument slots of the flat interface hold either a number or
 * the address of a text, and an example reads its settings from the command line. */
#ifndef ZENTRIK_EXAMPLE_H_
#define ZENTRIK_EXAMPLE_H_

#include <stdint.h>
#include <stdlib.h>

/* A text argument or property value travels as its address in a 64-bit slot. */
static inline int64_t zk_arg(const void* text) { return (int64_t)(intptr_t)text; }
static inline const char* zk_text(int64_t value) { return (const char*)(intptr_t)value; }

/* Command-line argument i, or the default when it is missing. */
static inline const char* arg_or(int argc, char** argv, int i, const char* fallback) {
  return i < argc ? argv[i] : fallback;
}

#endif /* ZENTRIK_EXAMPLE_H_ */
