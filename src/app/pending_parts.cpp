#include "app/pending_parts.h"

void LoadKeyConfiguration() {}
void LoadToolbarConfiguration() {}
