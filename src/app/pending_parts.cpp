/*
 * Gives LoadToolbarConfiguration an empty body, so calling it changes nothing.
 */
#include "app/pending_parts.h"

void LoadToolbarConfiguration() {}
